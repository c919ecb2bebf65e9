/*
 * Drives ReplayCursor with made-up wall times in microseconds, so no test has to sleep. takeDue
 * hands out the next received record once the capture clock, which is wall time scaled by the
 * speed, has reached it; setSpeed, pause, resume and seek are told the wall time at which they
 * apply. The tests empty the cursor with drain and compare which records came.
 */
#include <gtest/gtest.h>

#include "capture/replay_cursor.h"

using namespace zyr::capture;

namespace {

// Received records at 0, 1000, 2000 ... 9000 µs, with a sent record at 4500 µs.
struct Fixture {
    Fixture() {
        file = encodeHeader(Header{});
        const uint8_t b[] = {1};
        for (uint64_t i = 0; i < 10; ++i) {
            appendRecord(file, i * 1000, Direction::Received, b);
            // The sent record goes in right after the one at 4000, which keeps the file in time
            // order.
            if (i == 4) appendRecord(file, 4500, Direction::Sent, b);
        }
        ReadError e;
        readCapture(file, capture, e);
    }
    std::vector<uint8_t> file;
    Capture capture;
};

// Times of the records taken at `wall`.
std::vector<uint64_t> drain(ReplayCursor& c, uint64_t wall) {
    std::vector<uint64_t> out;
    while (const Record* r = c.takeDue(wall)) out.push_back(r->micros);
    return out;
}

}  // namespace

TEST(ReplayCursor, RecordsComeAtTheirTimeScaledBySpeedAndSentOnesAreSkipped) {
    Fixture f;
    // taken counts the received records up to wall * speed: 2 * 1000 reaches 2000 and gives 0,
    // 1000 and 2000, while 8 * 1125 reaches 9000 and gives all ten.
    const struct {
        int speed;
        uint64_t wall;
        std::size_t taken;
    } cases[] = {{1, 0, 1}, {1, 999, 1}, {1, 1000, 2}, {1, 4999, 5}, {2, 1000, 3}, {4, 1000, 5}, {8, 1125, 10}};
    for (const auto& c : cases) {
        ReplayCursor cur(f.capture);
        cur.setSpeed(c.speed, 0);
        const auto got = drain(cur, c.wall);
        EXPECT_EQ(got.size(), c.taken) << "speed " << c.speed << " wall " << c.wall;
        for (uint64_t t : got) EXPECT_NE(t, 4500u);
    }
    ReplayCursor cur(f.capture);
    drain(cur, 0);
    EXPECT_EQ(cur.untilNext(0), 1000u);
    cur.setSpeed(4, 0);
    EXPECT_EQ(cur.untilNext(0), 250u);
}

TEST(ReplayCursor, FullSpeedGivesEverythingAtOnce) {
    Fixture f;
    ReplayCursor cur(f.capture);
    cur.setSpeed(ReplayCursor::kFullSpeed, 0);
    EXPECT_EQ(drain(cur, 0).size(), 10u);
    EXPECT_TRUE(cur.atEnd());
    EXPECT_FALSE(cur.untilNext(0));
}

TEST(ReplayCursor, PauseFreezesTheCaptureClock) {
    Fixture f;
    ReplayCursor cur(f.capture);
    EXPECT_EQ(drain(cur, 1500).size(), 2u);
    cur.pause(1500);
    EXPECT_TRUE(drain(cur, 100'000).empty());
    EXPECT_FALSE(cur.untilNext(100'000));
    cur.resume(100'000);
    EXPECT_EQ(cur.position(100'000), 1500u);
    // The clock stood at 1500, so the record at 2000 is due 500 after the resume: at 100'500 and
    // not a microsecond earlier.
    EXPECT_TRUE(drain(cur, 100'499).empty());
    EXPECT_EQ(drain(cur, 100'500), std::vector<uint64_t>{2000});
}

// A jump lands on the last received record at or before the target and goes on from there,
// backwards as well as forwards.
TEST(ReplayCursor, SeekRestartsFromTheNearestRecordBefore) {
    Fixture f;
    ReplayCursor cur(f.capture);
    drain(cur, 9000);
    ASSERT_TRUE(cur.atEnd());
    // One cursor runs through all the cases. 4700 gives 4000 because the record at 4500 was sent,
    // and the position becomes the record's time, not the target.
    const std::pair<uint64_t, uint64_t> cases[] = {{3500, 3000}, {4700, 4000}, {0, 0}, {50'000, 9000}};
    for (auto [target, first] : cases) {
        cur.seek(target, 20'000);
        EXPECT_EQ(cur.position(20'000), first) << target;
        const auto got = drain(cur, 20'000);
        ASSERT_FALSE(got.empty()) << target;
        EXPECT_EQ(got.front(), first) << target;
    }
}
