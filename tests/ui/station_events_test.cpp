// The typed station events on a real station: what the receive road reports reaches the
// subscribed page as a signal, and only subscribed pages make the station announce a read.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "category_log.h"
#include "protocol/frame.h"
#include "protocol/station.h"
#include "ui/station_events.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes deviceFrame(uint8_t code, Bytes payload) { return zyr::buildDeviceFrame(code, payload); }

class StationEventsTest : public ::testing::Test {
protected:
    StationEventsTest() {
        events.setLog([this](const QString& l) { logs << l; });
        events.setMessageBox([this](const QString& t) { boxes << t; });
    }
    void feed(const Bytes& b) { station.DATA_ANL(b); }

    StationEvents events;
    zyr::Station station{events};
    QStringList logs, boxes;
};

TEST_F(StationEventsTest, MessagesAndCalibrationReports) {
    QSignalSpy replies(&events, &StationEvents::replyMessage);
    QSignalSpy calibrations(&events, &StationEvents::calibrationReported);
    feed(deviceFrame(zyr::dev::MSG, {0x02, 0x01}));  // gyroscope done
    feed(deviceFrame(zyr::dev::MSG, {0x01, 0xE1}));  // not a shown pair
    feed(deviceFrame(zyr::dev::MSG, {0x10, 0x40}));  // radio link written
    ASSERT_EQ(replies.count(), 3);
    EXPECT_EQ(replies.at(1).at(0).toInt(), 0x01);
    EXPECT_EQ(replies.at(1).at(1).toInt(), 0xE1);
    ASSERT_EQ(calibrations.count(), 1);
    EXPECT_EQ(calibrations.at(0).at(0).toInt(), 2);
    EXPECT_EQ(logs, (QStringList{QStringLiteral("陀螺仪校准完成！"), QStringLiteral("ZYR数传模块设置成功！")}));
    EXPECT_EQ(boxes, logs);
}

// The station keeps the read-back table; each frame is one event naming the frame, and the
// whole read completes after the sixth.
TEST_F(StationEventsTest, PidReadBackIsOneEventPerFrameAndCompletesAfterTheSixthFrame) {
    std::vector<int> frames;
    zyr::PidTable seen{};
    QObject page;
    QObject::connect(&events, &StationEvents::pidFrameReceived, &page, [&](int n, const zyr::PidTable& table) {
        frames.push_back(n);
        seen = table;
    });
    QSignalSpy complete(&events, &StationEvents::pidReadCompleted);
    for (int n = 1; n <= 6; ++n) {
        Bytes payload(18, 0);
        payload[17] = uint8_t(n);    // the D of the frame's third group
        if (n == 1) payload[1] = 7;  // group 1 P = 7
        feed(deviceFrame(uint8_t(zyr::dev::PID1 + n - 1), payload));
        EXPECT_EQ(complete.count(), n == 6 ? 1 : 0);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(seen[17][2], 6);
    EXPECT_EQ(seen[2][2], 1);
    EXPECT_EQ(seen[0][0], 7);
    EXPECT_EQ(seen, station.pidReadBack);
    EXPECT_TRUE(logs.contains(QStringLiteral("PID读取完成！")));
}

TEST_F(StationEventsTest, ModuleSettingsAreAnnouncedOnlyWhenAPageTakesThem) {
    const Bytes payload(zyr::RadioLinkSettings::kPayloadLen, 0);
    feed(deviceFrame(zyr::dev::RADIOLINK_SET, payload));
    EXPECT_TRUE(boxes.isEmpty());  // no radio link page: no read message

    // Listening alone (a spy, a log) does not make the read a page's.
    QSignalSpy spy(&events, &StationEvents::radioLinkSettingsReceived);
    feed(deviceFrame(zyr::dev::RADIOLINK_SET, payload));
    EXPECT_TRUE(boxes.isEmpty());

    int received = 0;
    QObject page;
    QObject::connect(&events, &StationEvents::radioLinkSettingsReceived, &page,
                     [&](const zyr::RadioLinkSettings&) { ++received; });
    events.setTakesModuleSettings(StationEvents::ModuleSettings::RadioLink, true);
    feed(deviceFrame(zyr::dev::RADIOLINK_SET, payload));
    EXPECT_EQ(received, 1);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("ZYR数传模块设置读取成功！")});
    events.setTakesModuleSettings(StationEvents::ModuleSettings::RadioLink, false);
    feed(deviceFrame(zyr::dev::RADIOLINK_SET, payload));
    EXPECT_EQ(boxes.size(), 1) << "the page went";
}

TEST_F(StationEventsTest, UpgradeRepliesArriveBeforeTheirEventIsSet) {
    bool eventSetAtSignal = true;
    QObject::connect(&events, &StationEvents::iapReplied, [&](int command, int data1, int data2) {
        eventSetAtSignal = station.Event_IAPCommand.isSet();
        EXPECT_EQ(command, 0x02);
        EXPECT_EQ(data1, 0x05);
        EXPECT_EQ(data2, 0x06);
    });
    station.Event_IAPCommand.reset();
    feed(deviceFrame(zyr::dev::IAP_REPLY, {0x02, 0x00, 0x05, 0x06}));
    EXPECT_FALSE(eventSetAtSignal);
    EXPECT_TRUE(station.Event_IAPCommand.isSet());
    EXPECT_EQ(station.Data_IAPCommand.load(), 0x02);
}

// zyrgs.protocol (off by default) names each frame the receive road accepts or rejects
// and each run of bytes that starts no frame.
TEST_F(StationEventsTest, TheProtocolCategoryNamesEveryFrameAndStrayRun) {
    Bytes bad = deviceFrame(zyr::dev::MSG, {0x02, 0x01});
    bad.back() ^= 0xFF;
    {
        zyr::test::CategoryLog quiet{QString()};
        feed(deviceFrame(zyr::dev::MSG, {0x02, 0x01}));
        EXPECT_TRUE(quiet.lines().isEmpty());
    }
    zyr::test::CategoryLog log{QStringLiteral("zyrgs.protocol.debug=true")};
    feed(deviceFrame(zyr::dev::MSG, {0x02, 0x01}));
    feed(bad);
    feed({0x01, 0x02, 0x03});
    const QStringList lines = log.lines();
    ASSERT_GE(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("zyrgs.protocol: frame 0xEE 7 bytes accepted AAAAEE02020147"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("zyrgs.protocol: frame 0xEE 7 bytes rejected: wrong checksum")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines.last().contains(QStringLiteral("start no frame"))) << lines.last().toStdString();
}

}  // namespace
