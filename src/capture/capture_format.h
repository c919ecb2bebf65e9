// The capture file: every chunk a link received or sent, with its time.
//
// A capture is a short header followed by records, all little-endian:
//
//   header  magic "ZYRCAP\r\n" (8 bytes), u16 format version, u16 header length (all of the
//           header, magic included), u8 link model, u8 reserved (0), u64 start time
//           (microseconds since 1970-01-01 UTC), u16 + bytes: the link as text (UTF-8),
//           u16 + bytes: the program version (UTF-8)
//   record  u64 microseconds since the start, u8 direction (0 received, 1 sent), u8 reserved
//           (0), u16 length, then that many bytes
//
// The file is only ever appended to, so it can be read while it is being written: a last
// record cut short (the writer was stopped mid-write, or has not finished it yet) is
// ignored. A file that does not begin with the magic is a raw dump of received bytes and
// reads as one received record without timing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zyr::capture {

inline constexpr std::string_view kMagic{"ZYRCAP\r\n", 8};
inline constexpr uint16_t kVersion = 1;
inline constexpr std::size_t kRecordHeaderSize = 12;
// A record carries at most this many bytes; a longer chunk is written as several records
// with the same time.
inline constexpr std::size_t kMaxRecordBytes = 0xFFFF;
// The file name extension of captures.
inline constexpr std::string_view kExtension = ".zyrcap";

enum class Direction : uint8_t { Received = 0, Sent = 1 };

// Link model in the header when the link is not one of the station's models.
inline constexpr uint8_t kUnknownLink = 0xFF;

struct Header {
    uint16_t version = kVersion;
    uint8_t linkModel = kUnknownLink;  // T_Link_Model value
    uint64_t startMicros = 0;          // since 1970-01-01 UTC
    std::string link;                  // e.g. "UDP 192.168.4.1:9000 local 9000"
    std::string programVersion;
    bool operator==(const Header&) const = default;
};

// One record of a read capture; its bytes are a view into the buffer that was read.
struct Record {
    uint64_t micros = 0;
    Direction direction = Direction::Received;
    std::span<const uint8_t> bytes;
};

// What reading a buffer found.
struct Capture {
    enum class Kind { Capture, RawDump };
    Kind kind = Kind::RawDump;
    Header header;
    std::vector<Record> records;
    bool timed() const { return kind == Kind::Capture; }
    // The record at the end was cut short and left out, `tornBytes` long.
    std::size_t tornBytes = 0;
    // Where reading stopped early at a damaged record (a direction that is neither received
    // nor sent); the records before it are kept. Empty when the file read to its end.
    std::optional<std::size_t> damagedAt;
    uint64_t durationMicros() const { return records.empty() ? 0 : records.back().micros; }
};

struct ReadError {
    std::string message;  // English, one line
};

// This program's version, as captures record it.
std::string_view programVersion();

// The header as bytes.
std::vector<uint8_t> encodeHeader(const Header& header);
// Appends one chunk as records (several when it is longer than kMaxRecordBytes).
void appendRecord(std::vector<uint8_t>& out, uint64_t micros, Direction direction, std::span<const uint8_t> bytes);

// True when `bytes` begins like a capture (the magic), whatever follows.
bool looksLikeCapture(std::span<const uint8_t> bytes);

// Reads a whole buffer. A buffer without the magic is a raw dump. Fails only for a buffer
// that has the magic but an unreadable header (cut short, unknown version, lengths that
// do not fit). Records point into `bytes`, which must outlive the result.
bool readCapture(std::span<const uint8_t> bytes, Capture& out, ReadError& error);

// The index of the last record at or before `micros` (0 when every record is later).
std::size_t recordAtOrBefore(const Capture& capture, uint64_t micros);

}  // namespace zyr::capture
