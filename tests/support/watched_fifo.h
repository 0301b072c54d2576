// A FIFO for tests of what must never wait on one: a watcher opens its
// writing end whenever a reader has opened it, so that a reader the code
// under test should never have opened sees an empty file instead of hanging
// the test, and is counted.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <utility>

namespace sk::test {

class WatchedFifo {
public:
    explicit WatchedFifo(std::filesystem::path path) : path_(std::move(path)) {
        made_ = mkfifo(path_.c_str(), 0600) == 0;
        watcher_ = std::thread([this] {
            while (!stop_.load()) {
                const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) {
                    readers_.fetch_add(1);
                    close(writer);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~WatchedFifo() {
        stop_.store(true);
        watcher_.join();
    }
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    bool made() const { return made_; }
    int32_t readersSeen() const { return readers_.load(); }

private:
    std::filesystem::path path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int32_t> readers_{0};
    std::thread watcher_;
};

}  // namespace sk::test
