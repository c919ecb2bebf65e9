#include "capture/capture_recorder.h"

#include <cerrno>
#include <cstring>

#include "protocol/utf8_file.h"

namespace zyr::capture {

CaptureRecorder::~CaptureRecorder() { close(); }

bool CaptureRecorder::open(const std::string& path, const Header& header, std::string& error,
                           std::chrono::milliseconds flushPeriod) {
    close();
    std::FILE* f = openFileUtf8(path, "wb");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const std::vector<uint8_t> head = encodeHeader(header);
    if (std::fwrite(head.data(), 1, head.size(), f) != head.size() || std::fflush(f) != 0) {
        error = path + ": " + std::strerror(errno);
        std::fclose(f);
        return false;
    }
    file_ = f;
    path_ = path;
    period_ = flushPeriod;
    start_ = Clock::now();
    {
        const std::lock_guard lock(mutex_);
        pending_.clear();
        // Room for what arrives between two flushes, so appending rarely reallocates.
        pending_.reserve(kFlushBytes + (64 << 10));
        pendingPayload_ = 0;
        stopping_ = false;
        failed_ = false;
        error_.clear();
        written_ = 0;
        dropped_ = 0;
    }
    open_ = true;
    writer_ = std::thread([this] { run(); });
    return true;
}

void CaptureRecorder::append(Direction direction, std::span<const uint8_t> bytes) {
    if (!open_ || bytes.empty()) return;
    const auto micros =
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count());
    bool wakeNow = false;
    bool firstDrop = false;
    {
        const std::lock_guard lock(mutex_);
        if (failed_ || stopping_) return;
        const std::size_t grows = bytes.size() + kRecordHeaderSize * (bytes.size() / kMaxRecordBytes + 1);
        if (pending_.size() + grows > pendingLimit_) {
            // The writer is stuck: the chunk is dropped rather than memory growing without end.
            firstDrop = dropped_ == 0;
            dropped_ += bytes.size();
        } else {
            appendRecord(pending_, micros, direction, bytes);
            pendingPayload_ += bytes.size();
        }
        wakeNow = pending_.size() >= kFlushBytes;
    }
    if (wakeNow) wake_.notify_one();
    if (firstDrop && onDropped) onDropped(path_);
}

void CaptureRecorder::run() {
    std::vector<uint8_t> out;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, period_, [this] { return stopping_ || pending_.size() >= kFlushBytes; });
        // Read under the same lock as the swap. If close() sets stopping_ during a write, last is
        // still false from before, so the loop goes round again and takes what was appended
        // meanwhile.
        const bool last = stopping_;
        out.clear();
        out.swap(pending_);
        // The buffer handed back keeps its capacity for the next round of appends.
        if (pending_.capacity() < kFlushBytes) pending_.reserve(kFlushBytes + (64 << 10));
        const uint64_t payload = pendingPayload_;
        pendingPayload_ = 0;
        if (!out.empty() && !failed_) {
            // writeOut() locks mutex_ itself, and append() should not have to wait for the disk.
            lock.unlock();
            const bool ok = writeOut(out, payload);
            lock.lock();
            if (!ok) return;
        }
        if (last) return;
    }
}

bool CaptureRecorder::writeOut(const std::vector<uint8_t>& data, uint64_t payload) {
    const bool ok = std::fwrite(data.data(), 1, data.size(), file_) == data.size() && std::fflush(file_) == 0;
    if (ok) {
        {
            const std::lock_guard lock(mutex_);
            written_ += payload;
        }
        wrote_.notify_all();
        return true;
    }
    const std::string why = path_ + ": " + std::strerror(errno);
    {
        const std::lock_guard lock(mutex_);
        failed_ = true;
        error_ = why;
        pending_.clear();
        pending_.shrink_to_fit();
    }
    wrote_.notify_all();
    // Called without the lock, so the callback can use failed() or error().
    if (onError) onError(why);
    return false;
}

bool CaptureRecorder::close() {
    if (!open_) return true;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // The writer may still be using file_, so it has to finish before fclose().
    writer_.join();
    open_ = false;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    const std::string why = path_ + ": " + std::strerror(errno);
    bool newlyFailed = false;
    bool ok = false;
    {
        const std::lock_guard lock(mutex_);
        // Closing can fail too, but an earlier write error keeps its message and is not reported a
        // second time.
        if (!closed && !failed_) {
            failed_ = newlyFailed = true;
            error_ = why;
        }
        ok = !failed_;
    }
    if (newlyFailed && onError) onError(why);
    return ok;
}

bool CaptureRecorder::failed() const {
    const std::lock_guard lock(mutex_);
    return failed_;
}

std::string CaptureRecorder::error() const {
    const std::lock_guard lock(mutex_);
    return error_;
}

uint64_t CaptureRecorder::droppedBytes() const {
    const std::lock_guard lock(mutex_);
    return dropped_;
}

std::size_t CaptureRecorder::pendingBytes() const {
    const std::lock_guard lock(mutex_);
    return pending_.size();
}

uint64_t CaptureRecorder::bytesWritten() const {
    const std::lock_guard lock(mutex_);
    return written_;
}

bool CaptureRecorder::waitWritten(uint64_t bytes, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    wrote_.wait_for(lock, limit, [&] { return written_ >= bytes || failed_; });
    // A failure also ends the wait, so the result comes from the count and not from the wait.
    return written_ >= bytes;
}

}  // namespace zyr::capture
