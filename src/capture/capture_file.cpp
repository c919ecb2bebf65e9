#include "capture/capture_file.h"

#ifdef _WIN32
#include <cstdio>
#include <filesystem>
#include <memory>

#include "protocol/utf8_file.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zyr::capture {

namespace {

bool refuse(std::vector<uint8_t>& bytes, FileReadError& error, FileRefusal refusal, std::string reason = {}) {
    bytes.clear();
    bytes.shrink_to_fit();
    error.refusal = refusal;
    error.reason = std::move(reason);
    return false;
}

#ifdef _WIN32

FileRefusal kindRefusal(const std::filesystem::file_status& st) {
    namespace fs = std::filesystem;
    if (fs::is_directory(st)) return FileRefusal::Folder;
    if (fs::is_fifo(st) || fs::is_socket(st)) return FileRefusal::Pipe;
    if (!fs::is_regular_file(st)) return FileRefusal::Device;
    return FileRefusal::None;
}

#else

FileRefusal kindRefusal(mode_t mode) {
    if (S_ISDIR(mode)) return FileRefusal::Folder;
    if (S_ISFIFO(mode) || S_ISSOCK(mode)) return FileRefusal::Pipe;
    if (!S_ISREG(mode)) return FileRefusal::Device;
    return FileRefusal::None;
}

#endif

}  // namespace

#ifdef _WIN32

// Windows: the name is taken as UTF-8 and opened in its wide form; a pipe or a device has
// no regular-file status there either.
bool readCaptureFile(const std::string& path, std::vector<uint8_t>& bytes, FileReadError& error, uint64_t limit) {
    namespace fs = std::filesystem;
    error = {};
    const fs::path name = pathFromUtf8(path);
    std::error_code ec;
    const fs::file_status st = fs::status(name, ec);
    if (ec) return refuse(bytes, error, FileRefusal::CannotOpen, ec.message());
    if (const FileRefusal r = kindRefusal(st); r != FileRefusal::None) return refuse(bytes, error, r);
    const uint64_t size = fs::file_size(name, ec);
    if (ec) return refuse(bytes, error, FileRefusal::CannotOpen, ec.message());
    if (size > limit) return refuse(bytes, error, FileRefusal::TooLarge);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(openFileUtf8(path, "rb"), &std::fclose);
    if (!f) return refuse(bytes, error, FileRefusal::CannotOpen, std::strerror(errno));
    bytes.assign(static_cast<std::size_t>(size), 0);
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t n = std::fread(bytes.data() + at, 1, std::min(kReadPiece, bytes.size() - at), f.get());
        if (n == 0) {
            if (std::ferror(f.get())) return refuse(bytes, error, FileRefusal::ReadFailed, std::strerror(errno));
            break;  // the file was cut short after it was opened: what is there
        }
        at += n;
    }
    bytes.resize(at);
    return true;
}

#else

bool readCaptureFile(const std::string& path, std::vector<uint8_t>& bytes, FileReadError& error, uint64_t limit) {
    error = {};
    // Looked at before opening: opening a pipe for reading waits for a writer.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return refuse(bytes, error, FileRefusal::CannotOpen, std::strerror(errno));
    if (const FileRefusal r = kindRefusal(st.st_mode); r != FileRefusal::None) return refuse(bytes, error, r);
    if (static_cast<uint64_t>(st.st_size) > limit) return refuse(bytes, error, FileRefusal::TooLarge);

    // Non-blocking, and looked at again once open: the name may have changed in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(bytes, error, FileRefusal::CannotOpen, std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) return refuse(bytes, error, FileRefusal::ReadFailed, std::strerror(errno));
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
            return refuse(bytes, error, FileRefusal::ReadFailed, std::strerror(errno));
        }
        if (n == 0) break;  // the file was cut short after it was opened: what is there
        at += static_cast<std::size_t>(n);
    }
    bytes.resize(at);
    return true;
}

#endif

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
