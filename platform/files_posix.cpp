#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace sk {

// Paths go to the system as the bytes they are: a name that is no UTF-8
// (a folder named in Latin-1, say) is found and written as it stands, which
// any decoding to text and back would not do.
//
// Only regular files are read or replaced, and nothing here waits: a file is
// looked at before it is opened, opened without waiting (so that a FIFO put
// in its place since could not hold the game) and looked at again once open.

namespace {

constexpr int32_t SUFFIX_LENGTH = 6;
constexpr char SUFFIX_CHARACTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool isRegular(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isSuffixCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Six letters or digits that differ from call to call and from process to
// process; O_EXCL makes sure the name is new.
std::string freshSuffix() {
    static uint64_t counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t mixed = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30) ^
                     (static_cast<uint64_t>(::getpid()) << 16) ^ (++counter * 0x9e3779b97f4a7c15ull);
    mixed ^= mixed >> 31;
    mixed *= 0xbf58476d1ce4e5b9ull;
    mixed ^= mixed >> 27;
    std::string suffix(SUFFIX_LENGTH, 'x');
    for (char& c : suffix) {
        c = SUFFIX_CHARACTERS[mixed % (sizeof SUFFIX_CHARACTERS - 1)];
        mixed /= sizeof SUFFIX_CHARACTERS - 1;
    }
    return suffix;
}

bool writeAll(int fd, const uint8_t* bytes, int64_t size) {
    int64_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd, bytes + done, static_cast<size_t>(size - done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += wrote;
    }
    return true;
}

// The file a save replaces: the path itself, or the regular file at the end
// of a link the player made, which stays a link. Empty when the path is
// neither a regular file, a link to one nor free.
std::string saveTarget(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        return errno == ENOENT ? path : std::string{};
    }
    if (S_ISREG(link.st_mode)) {
        return path;
    }
    if (!S_ISLNK(link.st_mode) || !isRegular(path)) {
        return {};
    }
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string{};
}

}  // namespace

int OpenedFile::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

OpenedFile::~OpenedFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

OpenedFile openRegularFile(const std::string& path) {
    if (!isRegular(path)) {
        return OpenedFile(-1);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return OpenedFile(-1);
    }
    OpenedFile file(fd);
    // The name could have been given to a FIFO or a device since.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return OpenedFile(-1);
    }
    // Reads of a regular file never wait anyway; the flag is dropped so that
    // nothing reading it later sees a short read for it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file;
}

int64_t readFileStart(const std::string& path, uint8_t* buffer, int64_t capacity) {
    const OpenedFile file = openRegularFile(path);
    if (!file.isOpen() || capacity < 0) {
        return -1;
    }
    int64_t total = 0;
    while (total < capacity) {
        const ssize_t got = ::read(file.fd(), buffer + total, static_cast<size_t>(capacity - total));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        total += got;
    }
    return total;
}

int64_t readDataFileStart(const std::string& path, uint8_t* buffer, int64_t capacity) {
    return readFileStart(path, buffer, capacity);
}

ReadOutcome readWholeFile(const std::string& path, int64_t limit, std::string& bytes) {
    bytes.clear();
    switch (pathKind(path)) {
    case PathKind::Missing:
        return ReadOutcome::Missing;
    case PathKind::Other:
        return ReadOutcome::NotRegular;
    case PathKind::File:
        break;
    }
    bytes.resize(static_cast<size_t>(limit) + 1);
    const int64_t got = readFileStart(path, reinterpret_cast<uint8_t*>(bytes.data()), limit + 1);
    if (got < 0) {
        bytes.clear();
        return ReadOutcome::Unreadable;
    }
    bytes.resize(static_cast<size_t>(got));
    if (got > limit) {
        bytes.clear();
        return ReadOutcome::TooLong;
    }
    return ReadOutcome::Read;
}

bool writeFileWhole(const std::string& path, const uint8_t* bytes, int64_t size) {
    const std::string target = saveTarget(path);
    if (target.empty() || size < 0) {
        return false;
    }
    // A file that is replaced keeps who may read it; a new one gets what the
    // player's umask leaves of read and write for all.
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0666;
    std::string temporary;
    int fd = -1;
    for (int32_t attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + SAVING_MARK + freshSuffix();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    if (old.st_mode != 0) {
        ::fchmod(fd, mode);
    }
    // The bytes are on the disk before the name moves, so that a machine
    // that stops at the wrong moment leaves the old file or the new one.
    const bool written = writeAll(fd, bytes, size) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

PathKind pathKind(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return PathKind::Missing;
    }
    return S_ISREG(info.st_mode) ? PathKind::File : PathKind::Other;
}

bool pathTaken(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string setFileAside(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISREG(link.st_mode)) {
        // A link is left where it is, as whatever it points at.
        if (!(S_ISLNK(link.st_mode) && isRegular(path))) {
            return {};
        }
    }
    for (int32_t n = 1; n < 1000; ++n) {
        const std::string aside = path + (n == 1 ? ".damaged" : ".damaged-" + std::to_string(n));
        if (pathTaken(aside)) {
            continue;
        }
        return ::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string{};
    }
    return {};
}

bool removeFile(const std::string& path) {
    return isRegular(path) && ::unlink(path.c_str()) == 0;
}

bool isInterruptedSaveName(const std::string& fileName, const std::string& name) {
    const std::string mark = fileName + SAVING_MARK;
    if (name.size() != mark.size() + SUFFIX_LENGTH || name.compare(0, mark.size(), mark) != 0) {
        return false;
    }
    for (size_t i = mark.size(); i < name.size(); ++i) {
        if (!isSuffixCharacter(name[i])) {
            return false;
        }
    }
    return true;
}

int32_t removeInterruptedSaves(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string fileName = nameOf(path);
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) {
        return 0;
    }
    int32_t removed = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (!isInterruptedSaveName(fileName, name)) {
            continue;
        }
        // Links and folders of such names are not ours.
        const std::string found = folder + "/" + name;
        struct stat info {};
        if (::lstat(found.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(found.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace sk
