#pragma once
// The process's loaded libraries, as the memory figures see them.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

struct RelocationRelease {
  int libraries = 0;                                      // libraries whose tables were given back
  std::vector<std::pair<uintptr_t, std::size_t>> ranges;  // what was given back: start, length
  // Bytes of whole pages given back (resident or not).
  std::size_t bytes() const {
    std::size_t n = 0;
    for (const auto& r : ranges) n += r.second;
    return n;
  }
};

// Gives back to the system the pages of every loaded library's load-time relocation table
// (DT_RELA/DT_REL/DT_RELR: read once, when the library is loaded, and never again). They stay
// mapped: a page read again comes back from the file unchanged. Only whole pages that lie in the
// table and in a segment that is never written are released, and a library whose code the loader
// patched (DT_TEXTREL) is left alone. Libraries loaded later keep theirs until the next call.
// LLVM, which the software GL driver loads, has 8.7 MiB of them. A no-op off Linux.
RelocationRelease ReleaseRelocationTables();
// The same pages, found but left as they are.
RelocationRelease ListRelocationTables();

}  // namespace eng
