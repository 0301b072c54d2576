#include "platform/startup.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace sk {

std::thread startFontConfigurationRead() {
    // Looked up rather than linked: the program brings no fontconfig of its
    // own, and uses the one Qt's libraries loaded, if they loaded one.
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
    return init != nullptr ? std::thread(init) : std::thread();
}

void prefaultPages(void* buffer, size_t bytes) {
    // Kernel headers older than the request do not define it; the fill then
    // maps the pages as before.
#if defined(MADV_POPULATE_WRITE)
    constexpr size_t LARGE = size_t{256} * 1024;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    if (bytes < LARGE || page == 0) {
        return;
    }
    const uintptr_t first = (reinterpret_cast<uintptr_t>(buffer) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(buffer) + bytes) / page * page;
    if (end > first) {
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    }
#else
    (void)buffer;
    (void)bytes;
#endif
}

}  // namespace sk
