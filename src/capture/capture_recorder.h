// Records the chunks of an open link to a capture file without slowing the receive road.
//
// append() only copies the chunk into a memory buffer under a short lock; a writer thread
// of the recorder swaps the buffer out and writes it to the file at least every flush
// period (and sooner when much is waiting). close() writes what is left and closes the
// file. When a write fails the recorder stops: the error callback gets one line (on the
// writer thread), and later chunks are dropped; the link itself is not affected.
//
// When the disk stalls (a network share that hangs, a USB stick that stops answering) the
// writer thread waits in its write while chunks keep arriving: the waiting buffer is bounded
// (kMaxPendingBytes), chunks beyond it are dropped and counted, and onDropped is called once
// per recording when the first one goes.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "capture/capture_format.h"

namespace zyr::capture {

class CaptureRecorder {
public:
    using Clock = std::chrono::steady_clock;
    using ErrorFn = std::function<void(const std::string& message)>;

    static constexpr std::chrono::milliseconds kFlushPeriod{1000};
    // Waiting bytes that wake the writer before its period is up.
    static constexpr std::size_t kFlushBytes = 1 << 20;
    // The most that waits in memory for a writer that cannot write.
    static constexpr std::size_t kMaxPendingBytes = std::size_t{64} << 20;

    CaptureRecorder() = default;
    ~CaptureRecorder();
    CaptureRecorder(const CaptureRecorder&) = delete;
    CaptureRecorder& operator=(const CaptureRecorder&) = delete;

    // Creates (or replaces) `path` and writes the header; times of later chunks count from
    // now. False with `error` filled when the file cannot be created.
    bool open(const std::string& path, const Header& header, std::string& error,
              std::chrono::milliseconds flushPeriod = kFlushPeriod);
    // The bound of the waiting buffer for the next open() (kMaxPendingBytes by default).
    void setPendingLimit(std::size_t bytes) { pendingLimit_ = bytes; }
    // Any thread. Dropped when not open, after a write error, or when the waiting buffer
    // would pass its bound (counted in droppedBytes()).
    void append(Direction direction, std::span<const uint8_t> bytes);
    // Writes what is waiting and closes the file. True when everything reached the file.
    bool close();

    bool isOpen() const { return open_; }
    bool failed() const;
    const std::string& path() const { return path_; }
    // Why the recording failed; empty while it has not.
    std::string error() const;
    // Bytes of chunks written to the file so far (record headers not counted).
    uint64_t bytesWritten() const;
    // Waits until at least `bytes` of chunks are in the file, the recording failed or
    // `limit` passed; true in the first case.
    bool waitWritten(uint64_t bytes, std::chrono::milliseconds limit) const;

    // Bytes of chunks dropped because the waiting buffer was full, and the size of that
    // buffer now.
    uint64_t droppedBytes() const;
    std::size_t pendingBytes() const;

    // Called once, from the writer thread, when a write fails.
    ErrorFn onError;
    // Called once per recording, from the thread that appends, when the first chunk is
    // dropped because the writer cannot keep up.
    ErrorFn onDropped;

private:
    void run();
    // Writes `data` to the file; false (and the recorder failed) when it could not.
    bool writeOut(const std::vector<uint8_t>& data, uint64_t payload);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::atomic<bool> open_{false};
    Clock::time_point start_;
    std::chrono::milliseconds period_{kFlushPeriod};

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    mutable std::condition_variable wrote_;  // after each write out, and when one failed
    std::vector<uint8_t> pending_;
    uint64_t pendingPayload_ = 0;
    bool stopping_ = false;
    bool failed_ = false;
    std::string error_;
    uint64_t written_ = 0;
    uint64_t dropped_ = 0;
    std::size_t pendingLimit_ = kMaxPendingBytes;
    std::thread writer_;
};

}  // namespace zyr::capture
