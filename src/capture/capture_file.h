// Reading a capture file from disk for a replay or a decode, with the checks that keep the
// program alive: only a regular file is read, never a folder, a pipe or a device node (a
// pipe would hang the reader, a device such as /dev/zero never ends), and never one over
// kMaxCaptureFileBytes, so a wrong choice cannot exhaust memory. The file is read in pieces
// of at most kReadPiece bytes up to the size it had when it was opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyr::capture {

// The largest capture a replay reads: two hours of a busy 921600-baud serial line are
// well under a gigabyte.
inline constexpr uint64_t kMaxCaptureFileBytes = uint64_t{2} << 30;  // 2 GiB
inline constexpr std::size_t kReadPiece = std::size_t{1} << 20;

enum class FileRefusal {
    None,
    CannotOpen,  // missing, no permission, ... (`reason` holds the system's text)
    Folder,
    Pipe,    // a FIFO or a socket
    Device,  // a character or block device, or any other file that is not regular
    TooLarge,
    ReadFailed,  // an error while reading (`reason` holds the system's text)
};

struct FileReadError {
    FileRefusal refusal = FileRefusal::None;
    std::string reason;  // the system's text for CannotOpen and ReadFailed
};

// Reads `path` whole into `bytes` (replacing its content). False with `error` filled when
// the file is refused or cannot be read; `bytes` is then empty.
bool readCaptureFile(const std::string& path, std::vector<uint8_t>& bytes, FileReadError& error,
                     uint64_t limit = kMaxCaptureFileBytes);

// One English line for the command-line tool, e.g. "is a folder".
std::string refusalText(const FileReadError& error, uint64_t limit = kMaxCaptureFileBytes);

}  // namespace zyr::capture
