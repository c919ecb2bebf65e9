/*
 * Steps through a capture's received records in time with a clock supplied by the caller. The
 * position is computed from an anchor, a pair of capture time and wall time, plus the elapsed wall
 * time multiplied by the speed; a change of speed, pause, resume or jump sets a new anchor. next_
 * rests on a received record or past the end, because each place that moves it calls skipSent()
 * afterwards.
 */
#include "capture/replay_cursor.h"

namespace zyr::capture {

ReplayCursor::ReplayCursor(const Capture& capture) : capture_(capture) { skipSent(); }

void ReplayCursor::skipSent() {
    const auto& r = capture_.records;
    while (next_ < r.size() && r[next_].direction != Direction::Received) ++next_;
}

void ReplayCursor::anchor(uint64_t captureMicros, uint64_t wallMicros) {
    anchorCapture_ = captureMicros;
    anchorWall_ = wallMicros;
}

uint64_t ReplayCursor::position(uint64_t wallMicros) const {
    if (paused_ || wallMicros < anchorWall_) return anchorCapture_;
    if (speed_ == kFullSpeed) {
        // At full speed the clock is wherever the feeding has got to.
        if (next_ < capture_.records.size()) return capture_.records[next_].micros;
        return duration();
    }
    return anchorCapture_ + (wallMicros - anchorWall_) * static_cast<uint64_t>(speed_);
}

void ReplayCursor::setSpeed(int speed, uint64_t wallMicros) {
    // Must come before speed_ changes, since position() applies the old speed to the time up to
    // now.
    anchor(position(wallMicros), wallMicros);
    speed_ = speed < 0 ? 1 : speed;
}

void ReplayCursor::pause(uint64_t wallMicros) {
    if (paused_) return;
    anchor(position(wallMicros), wallMicros);
    paused_ = true;
}

void ReplayCursor::resume(uint64_t wallMicros) {
    if (!paused_) return;
    paused_ = false;
    // A new wall time with the old capture time leaves the pause out of the count.
    anchor(anchorCapture_, wallMicros);
}

void ReplayCursor::seek(uint64_t captureMicros, uint64_t wallMicros) {
    const auto& r = capture_.records;
    std::size_t i = recordAtOrBefore(capture_, captureMicros);
    while (i > 0 && r[i].direction != Direction::Received) --i;
    next_ = i;
    skipSent();
    // The clock restarts at the record the jump lands on, so it is due at once.
    anchor(next_ < r.size() ? r[next_].micros : duration(), wallMicros);
}

const Record* ReplayCursor::takeDue(uint64_t wallMicros) {
    if (paused_ || atEnd()) return nullptr;
    const Record& rec = capture_.records[next_];
    if (speed_ != kFullSpeed && rec.micros > position(wallMicros)) return nullptr;
    ++next_;
    skipSent();
    if (speed_ == kFullSpeed) anchor(rec.micros, wallMicros);
    return &rec;
}

std::optional<uint64_t> ReplayCursor::untilNext(uint64_t wallMicros) const {
    if (paused_ || atEnd()) return std::nullopt;
    if (speed_ == kFullSpeed) return 0;
    const uint64_t now = position(wallMicros);
    const uint64_t due = capture_.records[next_].micros;
    if (due <= now) return 0;
    const auto s = static_cast<uint64_t>(speed_);
    // Rounded up, so that the record is due when the wait is over: 10 capture microseconds at
    // speed 4 give 3, not 2, which would reach just 8.
    return (due - now + s - 1) / s;
}

bool ReplayCursor::atEnd() const { return next_ >= capture_.records.size(); }

}  // namespace zyr::capture
