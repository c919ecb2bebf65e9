// One CSV recording on disk. Rows are formatted into a buffer that goes to the file in
// blocks: when 64 KiB wait, or when the last write is a second old, whichever comes
// first. So memory stays bounded however long the recording runs, and a crash of the
// program loses at most the last second of rows. Clock values are passed in (steady
// milliseconds), which keeps the writer free of timers and testable.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "excel/csv_format.h"

namespace zyr::excel {

class CsvWriter {
public:
    struct Limits {
        std::size_t blockBytes = 64 * 1024;  // a write as soon as this much waits
        int64_t maxDelayMs = 1000;           // and no row waits longer than this
    };

    CsvWriter() = default;
    explicit CsvWriter(const Limits& limits) : limits_(limits) {}
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;
    // Finishes a recording that is still open.
    ~CsvWriter();

    // Replaces a file of that name by an empty one (or creates it) and writes the byte-order mark, the line ",",
    // the banner and the header line, at once, so the file is complete from the start.
    // False when the file cannot be created or written; errorText() says why.
    bool start(const std::string& path, const RowFormatter& format, int64_t nowMs);
    // One data line of the snapshot at `nowMs`. False on a write error: the file is then
    // closed (the rows written before stay) and the recording is over.
    bool addRow(const Telemetry& t, int64_t nowMs);
    // Writes the waiting rows once the oldest of them waits `maxDelayMs`; for a timer that
    // runs while the rows trickle or stop. False on a write error, as addRow.
    bool flushDue(int64_t nowMs);
    // Writes the waiting rows and the final line break, and closes the file. False when
    // that fails (the file is closed all the same).
    bool finish();

    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    // The system's reason for the last failure.
    const std::string& errorText() const { return error_; }
    // Data lines recorded, and the size of the file once the waiting rows are written.
    uint64_t rows() const { return rows_; }
    uint64_t bytes() const { return written_ + buffer_.size(); }
    // Bytes waiting in memory.
    std::size_t pendingBytes() const { return buffer_.size(); }

private:
    bool writeBuffer();
    void fail();

    Limits limits_;
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    std::string buffer_;
    RowFormatter format_;
    int64_t startMs_ = 0;
    int64_t oldestPendingMs_ = -1;  // arrival of the oldest waiting row; -1 when none waits
    uint64_t rows_ = 0;
    uint64_t written_ = 0;
};

}  // namespace zyr::excel
