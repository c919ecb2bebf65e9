/*
 * Encodes capture headers and records into byte vectors and parses a complete buffer back into a
 * Capture. Writing takes encodeHeader() once and then appendRecord() for each chunk; reading
 * checks the magic, the fixed header and the two texts, then walks the records by their lengths.
 * The helpers at the top fix the byte order by shifting, so the result does not depend on the
 * host's endianness. Header problems make the read fail, while a bad record just ends the walk and
 * leaves the earlier records usable.
 */
#include "capture/capture_format.h"

#include <algorithm>
#include <cstring>

namespace zyr::capture {

namespace {

// Fixed part of the header after the magic: version, header length, link model, reserved,
// start time.
constexpr std::size_t kFixedHeaderSize = kMagic.size() + 2 + 2 + 1 + 1 + 8;

void putLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t getLe(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

void putText(std::vector<uint8_t>& out, const std::string& text) {
    // The count field has 16 bits, so a longer text is cut to 65535 bytes and the count still
    // matches what follows.
    const std::size_t n = std::min<std::size_t>(text.size(), 0xFFFF);
    putLe(out, n, 2);
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

// Reads a length-counted text at `pos` inside the header's `end`; false when it does not fit.
bool getText(std::span<const uint8_t> bytes, std::size_t& pos, std::size_t end, std::string& text) {
    // Needs pos <= end, as the subtraction is unsigned. Comparing with the room left keeps a large
    // count from reading past the header.
    if (end - pos < 2) return false;
    const auto n = static_cast<std::size_t>(getLe(bytes.data() + pos, 2));
    pos += 2;
    if (end - pos < n) return false;
    text.assign(reinterpret_cast<const char*>(bytes.data() + pos), n);
    pos += n;
    return true;
}

}  // namespace

std::string_view programVersion() { return ZYRGS_PROGRAM_VERSION; }

std::vector<uint8_t> encodeHeader(const Header& header) {
    std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
    putLe(out, header.version, 2);
    putLe(out, 0, 2);  // header length, filled in below
    out.push_back(header.linkModel);
    out.push_back(0);
    putLe(out, header.startMicros, 8);
    putText(out, header.link);
    putText(out, header.programVersion);
    // The length is known once both texts are in, so it is patched over the placeholder at offsets
    // 10 and 11. With two empty texts it is 22 + 2 + 2 = 26.
    out[kMagic.size() + 2] = static_cast<uint8_t>(out.size());
    out[kMagic.size() + 3] = static_cast<uint8_t>(out.size() >> 8);
    return out;
}

void appendRecord(std::vector<uint8_t>& out, uint64_t micros, Direction direction, std::span<const uint8_t> bytes) {
    // One resize and two copies per record: this runs for every chunk of a recorded link.
    do {
        // The loop body runs at least once, so an empty chunk still yields a record of length 0. A
        // chunk of 70000 bytes becomes records of 65535 and 4465 bytes.
        const std::size_t n = std::min(bytes.size(), kMaxRecordBytes);
        uint8_t head[kRecordHeaderSize];
        for (int i = 0; i < 8; ++i) head[i] = static_cast<uint8_t>(micros >> (8 * i));
        head[8] = static_cast<uint8_t>(direction);
        head[9] = 0;
        head[10] = static_cast<uint8_t>(n);
        head[11] = static_cast<uint8_t>(n >> 8);
        const std::size_t at = out.size();
        out.resize(at + kRecordHeaderSize + n);
        std::memcpy(out.data() + at, head, kRecordHeaderSize);
        if (n) std::memcpy(out.data() + at + kRecordHeaderSize, bytes.data(), n);
        bytes = bytes.subspan(n);
    } while (!bytes.empty());
}

bool looksLikeCapture(std::span<const uint8_t> bytes) {
    return bytes.size() >= kMagic.size() && std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) == 0;
}

bool readCapture(std::span<const uint8_t> bytes, Capture& out, ReadError& error) {
    out = Capture{};
    if (!looksLikeCapture(bytes)) {
        out.kind = Capture::Kind::RawDump;
        if (!bytes.empty()) out.records.push_back({0, Direction::Received, bytes});
        return true;
    }
    out.kind = Capture::Kind::Capture;
    if (bytes.size() < kFixedHeaderSize) {
        error.message = "the capture's header is cut short";
        return false;
    }
    const uint8_t* p = bytes.data() + kMagic.size();
    Header& h = out.header;
    h.version = static_cast<uint16_t>(getLe(p, 2));
    const auto headerSize = static_cast<std::size_t>(getLe(p + 2, 2));
    h.linkModel = p[4];
    h.startMicros = getLe(p + 6, 8);
    if (h.version != kVersion) {
        error.message = "capture format version " + std::to_string(h.version) +
                        " is not supported (this program reads " + std::to_string(kVersion) + ")";
        return false;
    }
    // Two empty texts still need their 2-byte counts, hence the 4. This also gives the first
    // getText() below its pos <= end.
    if (headerSize < kFixedHeaderSize + 4) {
        error.message = "the capture's header length " + std::to_string(headerSize) + " is too small";
        return false;
    }
    if (headerSize > bytes.size()) {
        error.message = "the capture's header is cut short";
        return false;
    }
    std::size_t pos = kFixedHeaderSize;
    if (!getText(bytes, pos, headerSize, h.link) || !getText(bytes, pos, headerSize, h.programVersion)) {
        error.message = "the capture's header texts do not fit in its length";
        return false;
    }
    // A later minor addition to the header is skipped by its length.
    pos = headerSize;
    while (pos < bytes.size()) {
        const std::size_t left = bytes.size() - pos;
        if (left < kRecordHeaderSize) {
            out.tornBytes = left;
            break;
        }
        const uint8_t* r = bytes.data() + pos;
        const uint8_t direction = r[8];
        // Checked before the length is used: after a bad direction byte the length is not relied
        // on to find the next record.
        if (direction > static_cast<uint8_t>(Direction::Sent)) {
            out.damagedAt = pos;
            break;
        }
        const auto n = static_cast<std::size_t>(getLe(r + 10, 2));
        if (left - kRecordHeaderSize < n) {
            out.tornBytes = left;
            break;
        }
        out.records.push_back(
            {getLe(r, 8), static_cast<Direction>(direction), bytes.subspan(pos + kRecordHeaderSize, n)});
        pos += kRecordHeaderSize + n;
    }
    return true;
}

std::size_t recordAtOrBefore(const Capture& capture, uint64_t micros) {
    const auto& r = capture.records;
    // Binary search, so the records must be in ascending time order. It finds the first record
    // later than micros and steps back one: for times 0, 10, 10, 20 and micros 10 it stops at
    // index 3 and returns 2, the last of the equal ones.
    const auto it =
        std::upper_bound(r.begin(), r.end(), micros, [](uint64_t t, const Record& rec) { return t < rec.micros; });
    return it == r.begin() ? 0 : static_cast<std::size_t>(it - r.begin()) - 1;
}

}  // namespace zyr::capture
