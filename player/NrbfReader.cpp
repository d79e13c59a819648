#include "player/NrbfDocument.h"

namespace nrbf {

Result<Document> Read(std::span<const uint8_t>, const ReadLimits&) { return Error{"not implemented yet", 0}; }

}  // namespace nrbf
