// Frame-by-frame records of what the station's receive road makes of a byte stream, for
// `decode` and `monitor --json`.
//
// The bytes go through the station one at a time, so each call completes at most one
// frame, and the receive road's own frame listing (function-frame display and error
// marks) says what it found: a frame, a frame with a wrong checksum, or a stray byte. The
// snapshot fields that frame wrote are then read back. Nothing here cuts frames itself.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>

#include "cli_hooks.h"
#include "station.h"

namespace zyr::cli {

class JsonObject;

class FrameTap {
public:
    using Sink = std::function<void(const std::string& jsonLine)>;

    FrameTap(Station& station, CliHooks& hooks, Sink sink);

    void feed(std::span<const uint8_t> chunk);
    // Reports a run of stray bytes still open, then the summary line.
    void finish();

    // Seconds to stamp each record with ("t"); none when not set.
    std::function<double()> clock;

    uint64_t frames() const { return frames_; }
    uint64_t badFrames() const { return badFrames_; }
    uint64_t strayBytes() const { return strayBytes_; }

private:
    void feedByte(uint8_t b);
    void takeListing();
    void frameRecord(const std::string& listing);
    void unlistedBytes(uint64_t upTo);
    void flushStray();
    void report(JsonObject& o);
    uint8_t byteAt(uint64_t offset) const;

    Station& station_;
    CliHooks& hooks_;
    Sink sink_;
    uint64_t fed_ = 0;       // bytes given to the station
    uint64_t consumed_ = 0;  // bytes the receive road has finished with
    std::deque<uint8_t> recent_;  // the bytes from offset recentStart_ on
    uint64_t recentStart_ = 0;
    uint64_t strayStart_ = 0, strayRun_ = 0;
    uint64_t frames_ = 0, badFrames_ = 0, strayBytes_ = 0;
    std::size_t messagesSeen_ = 0;
};

}  // namespace zyr::cli
