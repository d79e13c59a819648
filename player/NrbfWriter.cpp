#include "player/NrbfDocument.h"

namespace nrbf {

Result<std::vector<uint8_t>> Write(const Document&) { return Error{"not implemented yet", 0}; }

}  // namespace nrbf
