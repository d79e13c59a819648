/*
 * Finds the relocation tables of the loaded libraries and, on request, tells the kernel to drop
 * their pages. WalkLibraries has dl_iterate_phdr call VisitLibrary for each loaded object, with a
 * Walk carrying the mode in and the totals out. Releasing and listing share this path, so they
 * pick pages by the same tests.
 */
#include "engine/LoadedLibraries.h"

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstring>
#include <utility>

namespace eng {

#if defined(__linux__)
namespace {

struct Range {
  uintptr_t begin = 0, end = 0;
};

// Whether [begin, end) lies inside one loaded segment that is never writable.
bool InReadOnlySegment(const dl_phdr_info& info, Range r) {
  for (int i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info.dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    const uintptr_t lo = info.dlpi_addr + ph.p_vaddr, hi = lo + ph.p_memsz;
    // A range that runs across two segments fits in neither and ends as false.
    if (r.begin >= lo && r.end <= hi) return (ph.p_flags & PF_W) == 0;
  }
  return false;
}

struct Walk {
  bool release = true;
  RelocationRelease found;
};

// Returning 0 keeps dl_iterate_phdr going, so a skipped library does not end the walk.
int VisitLibrary(dl_phdr_info* info, size_t, void* data) {
  auto* walk = static_cast<Walk*>(data);
  RelocationRelease* out = &walk->found;
  const ElfW(Dyn)* dyn = nullptr;
  for (int i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
      dyn = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
  // A program not built position-independent, or the kernel's own page of calls.
  if (!dyn || info->dlpi_addr == 0 || (info->dlpi_name && std::strstr(info->dlpi_name, "vdso"))) return 0;
  // Tables the library lacks stay at 0 and are passed over in the loop below.
  uintptr_t rela = 0, relaSize = 0, rel = 0, relSize = 0, relr = 0, relrSize = 0;
  bool textRelocations = false;
  for (; dyn->d_tag != DT_NULL; ++dyn) {
    switch (dyn->d_tag) {
      case DT_RELA: rela = dyn->d_un.d_ptr; break;
      case DT_RELASZ: relaSize = dyn->d_un.d_val; break;
      case DT_REL: rel = dyn->d_un.d_ptr; break;
      case DT_RELSZ: relSize = dyn->d_un.d_val; break;
#ifdef DT_RELR
      case DT_RELR: relr = dyn->d_un.d_ptr; break;
      case DT_RELRSZ: relrSize = dyn->d_un.d_val; break;
#endif
      case DT_TEXTREL: textRelocations = true; break;
      case DT_FLAGS:
        if (dyn->d_un.d_val & DF_TEXTREL) textRelocations = true;
        break;
      default: break;
    }
  }
  if (textRelocations) return 0;
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  bool released = false;
  for (auto [address, size] : {std::pair{rela, relaSize}, std::pair{rel, relSize}, std::pair{relr, relrSize}}) {
    if (!address || size < page) continue;
    // The loader may have turned the entry into an address already; otherwise it is relative.
    const uintptr_t start = address < info->dlpi_addr ? info->dlpi_addr + address : address;
    // Rounds the start up and the end down, so pages shared with neighbouring data are kept. With
    // 4096-byte pages, a table from 0x1100 to 0x4100 gives 0x2000 to 0x4000, two pages.
    Range whole{(start + page - 1) & ~(page - 1), (start + size) & ~(page - 1)};
    // An unaligned table may hold no whole page. A changed page would come back from the file
    // without its changes, so writable segments are out.
    if (whole.end <= whole.begin || !InReadOnlySegment(*info, {start, start + size})) continue;
    // When only listing, the test stops before madvise; when releasing, a range counts only if the
    // call succeeded.
    if (!walk->release || madvise(reinterpret_cast<void*>(whole.begin), whole.end - whole.begin, MADV_DONTNEED) == 0) {
      out->ranges.emplace_back(whole.begin, whole.end - whole.begin);
      released = true;
    }
  }
  // Counts the library once, however many of its tables were released.
  if (released) ++out->libraries;
  return 0;
}

RelocationRelease WalkLibraries(bool release) {
  Walk walk;
  walk.release = release;
  dl_iterate_phdr(VisitLibrary, &walk);
  return walk.found;
}

}  // namespace

RelocationRelease ReleaseRelocationTables() { return WalkLibraries(true); }
RelocationRelease ListRelocationTables() { return WalkLibraries(false); }
#else
RelocationRelease ReleaseRelocationTables() { return {}; }
RelocationRelease ListRelocationTables() { return {}; }
#endif

}  // namespace eng
