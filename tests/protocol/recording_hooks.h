// A StationHooks that records every call, for tests. Thread-safe: the PID writer logs from
// its own thread.
#pragma once

#include <array>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/frame.h"
#include "protocol/station_hooks.h"

namespace zyr::test {

// Equality is member by member, with y compared exactly, so expected values must be the very float
// the station computes.
struct WavePoint {
    int slot;
    int32_t x;
    float y;
    bool operator==(const WavePoint&) const = default;
};

class RecordingHooks : public StationHooks {
public:
    void logLine(std::string_view text) override {
        std::lock_guard lock(m);
        logs.emplace_back(text);
    }
    void messageBox(std::string_view text) override { boxes.emplace_back(text); }
    void versionLabels(const VersionLabels& l) override {
        labels = l;
        ++labelUpdates;
    }
    // The groups of read-back frame n, as the signed 16-bit numbers the device sent.
    void pidFrameRead(int n, const PidTable& table) override {
        ++pidFrames;
        for (int g = 3 * n - 3; g < 3 * n; ++g)
            for (int t = 0; t < 3; ++t) pid[g][t] = static_cast<int16_t>(table[g][t]);
    }
    void wavePoint(int slot, int32_t x, float y) override { points.push_back({slot, x, y}); }
    void csvRowRequested() override { ++csvRows; }
    void gpsForward(std::span<const uint8_t> frame) override { gps.emplace_back(frame.begin(), frame.end()); }
    void mavlinkChunk(std::span<const uint8_t> chunk) override { mavlink.emplace_back(chunk.begin(), chunk.end()); }
    bool radioLinkSettingsRead(const RadioLinkSettings& s) override {
        radioLink.push_back(s);
        return modulePagesExist;
    }
    bool locationSettingsRead(const LocationSettings& s) override {
        location.push_back(s);
        return modulePagesExist;
    }
    bool locationSettings2Read(const LocationSettings2& s) override {
        location2.push_back(s);
        return modulePagesExist;
    }
    void anchorActive(uint8_t bits) override { anchors.push_back(bits); }
    // Frame events as short texts: "A 05 AAAA0504..." (accepted), "S ..." (short),
    // "B ..." (bad checksum), "N 1234" (stray noise), "P 0000" (HID padding).
    void frameAccepted(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status) override {
        static constexpr char kStatus[] = {'A', 'S', 'B'};
        std::string e(1, kStatus[static_cast<int>(status)]);
        e += ' ';
        appendHexText(e, &code, 1);
        e += ' ';
        appendHexText(e, bytes.data(), bytes.size());
        frameEvents.push_back(e);
        // What left the receive buffer: the whole frame, or a rejected frame's first byte.
        const std::size_t gone = status == FrameStatus::BadChecksum ? 1 : bytes.size();
        consumed.insert(consumed.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(gone));
    }
    void strayBytes(std::span<const uint8_t> bytes, StrayKind kind) override {
        std::string e = kind == StrayKind::Noise ? "N " : "P ";
        appendHexText(e, bytes.data(), bytes.size());
        frameEvents.push_back(e);
        consumed.insert(consumed.end(), bytes.begin(), bytes.end());
    }

    std::vector<std::string> logSnapshot() {
        std::lock_guard lock(m);
        return logs;
    }

    std::mutex m;
    std::vector<std::string> logs;
    std::vector<std::string> boxes;
    VersionLabels labels;
    int labelUpdates = 0;
    std::array<std::array<int, 3>, 18> pid{};
    int pidFrames = 0;
    std::vector<WavePoint> points;
    int csvRows = 0;
    std::vector<std::vector<uint8_t>> gps;
    std::vector<std::vector<uint8_t>> mavlink;
    bool modulePagesExist = true;
    std::vector<RadioLinkSettings> radioLink;
    std::vector<LocationSettings> location;
    std::vector<LocationSettings2> location2;
    std::vector<uint8_t> anchors;
    std::vector<std::string> frameEvents;
    std::vector<uint8_t> consumed;  // the bytes the frame events account for, in order

private:
    static void appendHexText(std::string& out, const uint8_t* p, std::size_t n) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        // Two digits per byte without separators, high half first: 0x05 becomes "05".
        for (std::size_t i = 0; i < n; ++i) {
            out += kDigits[p[i] >> 4];
            out += kDigits[p[i] & 0x0F];
        }
    }
};

// Parses "AA AA 01 0C" style hex into bytes (spaces ignored).
inline std::vector<uint8_t> hex(std::string_view s) {
    std::vector<uint8_t> out;
    // -1 means no first digit is pending; a real digit is 0 to 15.
    int hi = -1;
    for (char c : s) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else
            continue;
        if (hi < 0)
            hi = v;
        else {
            // "AF" gives 10 << 4 | 15 = 0xAF. Skipped characters do not reset a pending digit, so
            // an 0x prefix must not be used: its 0 would count as a digit and "0x12" would yield
            // 01.
            out.push_back(static_cast<uint8_t>(hi << 4 | v));
            hi = -1;
        }
    }
    // A last digit without a partner is dropped silently.
    return out;
}

// A device frame (AA AA code LEN payload SUM) from a payload in hex.
inline std::vector<uint8_t> devFrame(uint8_t code, std::string_view payloadHex) {
    auto payload = hex(payloadHex);
    // LEN and SUM follow from the payload, so "01 02" under code F1 becomes AA AA F1 02 01 02 4A.
    // A payload shorter than its decoder needs still gets a correct sum.
    return buildFrame(0xAA, code, payload);
}

inline std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace zyr::test
