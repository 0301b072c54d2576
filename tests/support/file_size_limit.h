// Limits the size of the files this process writes to nothing while it
// lives, so that a save fails in the middle of writing, as on a full disk.
// As root a read-only folder would not stop a write; this does.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace sk {

struct FileSizeLimit {
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = 0;
        active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
    bool active = false;
};

}  // namespace sk
