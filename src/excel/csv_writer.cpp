#include "excel/csv_writer.h"

#include <cerrno>
#include <cstring>

#include "protocol/utf8_file.h"

namespace zyr::excel {

CsvWriter::~CsvWriter() {
    if (file_) finish();
}

bool CsvWriter::start(const std::string& path, const RowFormatter& format, int64_t nowMs) {
    if (file_) finish();
    path_ = path;
    error_.clear();
    format_ = format;
    startMs_ = nowMs;
    oldestPendingMs_ = -1;
    rows_ = 0;
    written_ = 0;
    buffer_.clear();
    buffer_.reserve(limits_.blockBytes + 4096);

    // A file of that name is replaced: opened for writing, it starts empty. (Never deleted
    // first: the name may be a device or a folder, which must be refused, not removed.)
    errno = 0;
    file_ = openFileUtf8(path, "wb");
    if (!file_) {
        error_ = std::strerror(errno ? errno : EIO);
        return false;
    }
    // The writer does its own blocking; the stream must not keep a second buffer.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    buffer_ = fileIntro();
    format_.appendHeader(buffer_);
    buffer_ += kLineEnd;
    return writeBuffer();
}

bool CsvWriter::addRow(const Telemetry& t, int64_t nowMs) {
    if (!file_) return false;
    format_.appendRow(buffer_, t, nowMs - startMs_);
    buffer_ += kLineEnd;
    ++rows_;
    if (oldestPendingMs_ < 0) oldestPendingMs_ = nowMs;
    if (buffer_.size() >= limits_.blockBytes || nowMs - oldestPendingMs_ >= limits_.maxDelayMs) return writeBuffer();
    return true;
}

bool CsvWriter::flushDue(int64_t nowMs) {
    if (!file_) return false;
    if (oldestPendingMs_ < 0 || nowMs - oldestPendingMs_ < limits_.maxDelayMs) return true;
    return writeBuffer();
}

bool CsvWriter::finish() {
    if (!file_) return false;
    buffer_ += kLineEnd;  // the file ends with one empty line
    if (!writeBuffer()) return false;
    errno = 0;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        error_ = std::strerror(errno ? errno : EIO);
        return false;
    }
    buffer_.clear();
    buffer_.shrink_to_fit();
    return true;
}

bool CsvWriter::writeBuffer() {
    if (buffer_.empty()) return true;
    errno = 0;
    const std::size_t n = std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    if (n != buffer_.size()) {
        fail();
        return false;
    }
    written_ += n;
    buffer_.clear();
    oldestPendingMs_ = -1;
    return true;
}

void CsvWriter::fail() {
    error_ = std::strerror(errno ? errno : EIO);
    std::fclose(file_);
    file_ = nullptr;
    buffer_.clear();
    buffer_.shrink_to_fit();
    oldestPendingMs_ = -1;
}

}  // namespace zyr::excel
