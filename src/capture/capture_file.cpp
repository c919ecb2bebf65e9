#include "capture/capture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zyr::capture {

namespace {

FileRefusal kindRefusal(mode_t mode) {
    if (S_ISDIR(mode)) return FileRefusal::Folder;
    if (S_ISFIFO(mode) || S_ISSOCK(mode)) return FileRefusal::Pipe;
    if (!S_ISREG(mode)) return FileRefusal::Device;
    return FileRefusal::None;
}

bool refuse(std::vector<uint8_t>& bytes, FileReadError& error, FileRefusal refusal, int err = 0) {
    bytes.clear();
    bytes.shrink_to_fit();
    error.refusal = refusal;
    error.reason = err ? std::strerror(err) : "";
    return false;
}

}  // namespace

bool readCaptureFile(const std::string& path, std::vector<uint8_t>& bytes, FileReadError& error, uint64_t limit) {
    error = {};
    // Looked at before opening: opening a pipe for reading waits for a writer.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return refuse(bytes, error, FileRefusal::CannotOpen, errno);
    if (const FileRefusal r = kindRefusal(st.st_mode); r != FileRefusal::None) return refuse(bytes, error, r);
    if (static_cast<uint64_t>(st.st_size) > limit) return refuse(bytes, error, FileRefusal::TooLarge);

    // Non-blocking, and looked at again once open: the name may have changed in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(bytes, error, FileRefusal::CannotOpen, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) return refuse(bytes, error, FileRefusal::ReadFailed, errno);
    if (const FileRefusal r = kindRefusal(st.st_mode); r != FileRefusal::None) return refuse(bytes, error, r);
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size > limit) return refuse(bytes, error, FileRefusal::TooLarge);

    bytes.assign(static_cast<std::size_t>(size), 0);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t want = std::min(kReadPiece, bytes.size() - at);
        const ssize_t n = ::read(fd, bytes.data() + at, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(bytes, error, FileRefusal::ReadFailed, errno);
        }
        if (n == 0) break;  // the file was cut short after it was opened: what is there
        at += static_cast<std::size_t>(n);
    }
    bytes.resize(at);
    return true;
}

std::string refusalText(const FileReadError& error, uint64_t limit) {
    switch (error.refusal) {
        case FileRefusal::None:
            return {};
        case FileRefusal::CannotOpen:
            return "cannot be opened: " + error.reason;
        case FileRefusal::Folder:
            return "is a folder, not a capture file";
        case FileRefusal::Pipe:
            return "is a pipe, not a capture file";
        case FileRefusal::Device:
            return "is a device, not a capture file";
        case FileRefusal::TooLarge:
            return "is larger than " + std::to_string(limit >> 20) + " MiB";
        case FileRefusal::ReadFailed:
            return "cannot be read: " + error.reason;
    }
    return {};
}

}  // namespace zyr::capture
