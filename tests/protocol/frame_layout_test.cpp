// The layout table against the receive road: each frame is built by the device sample code,
// fed to a station, and every field is checked in the snapshot at the offset, type and scale
// its row gives, with its wave channel; members and channels no row names stay untouched.
#include "ZYR_DT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "protocol/frame_layouts.h"
#include "protocol/station.h"
#include "recording_hooks.h"

using namespace zyr;
using namespace zyr::test;

namespace {

using Bytes = std::vector<uint8_t>;

template <typename T>
Bytes build(size_t (*builder)(uint8_t*, size_t, const T*), const T& value) {
    uint8_t buf[ZYR_DT_FRAME_MAX];
    const size_t n = builder(buf, sizeof buf, &value);
    return Bytes(buf, buf + n);
}

// One frame per layout, every field non-zero and most at the edges of their type, so a
// wrong sign, width, byte order or offset changes the value.
struct Case {
    const char* what;
    Bytes frame;
    std::vector<double> raw;  // what the sample code was given, in payload order
};

std::vector<Case> cases() {
    std::vector<Case> out;
    {
        zyr_dt_version_t v{ZYR_DT_HW_LOCATION, 0x8123, 0xFFFF, 0x0102, 0x7FFE};
        out.push_back({"VER", build(zyr_dt_build_version, v), {30, 0x8123, 0xFFFF, 0x0102, 0x7FFE}});
    }
    {
        zyr_dt_status_t v{-12345, 32767, -32768, -123456789, 7, 1};
        out.push_back({"STATUS", build(zyr_dt_build_status, v), {-12345, 32767, -32768, -123456789, 7, 1}});
    }
    {
        zyr_dt_sensor_t v{{-1, 32767, -32768}, {-2, 2, 300}, {-300, 1, -7}};
        out.push_back({"SENSER", build(zyr_dt_build_sensor, v), {-1, 32767, -32768, -2, 2, 300, -300, 1, -7}});
    }
    {
        zyr_dt_rc_t v{};
        std::vector<double> raw;
        for (int i = 0; i < ZYR_DT_CHANNELS; ++i) {
            v.ch[i] = static_cast<uint16_t>(0x8000 + 0x0F01 * i + 1);
            raw.push_back(v.ch[i]);
        }
        out.push_back({"RCDATA", build(zyr_dt_build_rcdata, v), raw});
    }
    {
        zyr_dt_gps_t v{3, 11, -1234567890, 456789012, -17999};
        out.push_back({"GPSDATA", build(zyr_dt_build_gps, v), {3, 11, -1234567890, 456789012, -17999}});
    }
    {
        zyr_dt_power_t v{0xFFFF, 0x8001};
        out.push_back({"POWER", build(zyr_dt_build_power, v), {0xFFFF, 0x8001}});
    }
    {
        zyr_dt_motor_t v{{1000, -1, 32767, -32768, 2000, 5, -5, 1500}};
        out.push_back({"MOTO", build(zyr_dt_build_motor, v), {1000, -1, 32767, -32768, 2000, 5, -5, 1500}});
    }
    {
        zyr_dt_sensor2_t v{-98765, 0xF00D};
        out.push_back({"SENSER2", build(zyr_dt_build_sensor2, v), {-98765, 0xF00D}});
    }
    {
        zyr_dt_fly_model_t v{0xEE, {{1, 2, 3}, {4, 5, 6}, {7, 8, 0xFF}}};
        out.push_back({"FLY_MODEL", build(zyr_dt_build_fly_model, v), {0xEE, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF}});
    }
    {
        zyr_dt_speed_t v{-300, 301, -32768};
        out.push_back({"SPEED", build(zyr_dt_build_speed, v), {-300, 301, -32768}});
    }
    {
        zyr_dt_distances_t v{0x2A, 0x8000, 0xFFFF, 1, 250, 0x7FFF, 0x8001};
        out.push_back({"DISTANCES", build(zyr_dt_build_distances, v), {0x2A, 0x8000, 0xFFFF, 1, 250, 0x7FFF, 0x8001}});
    }
    {
        zyr_dt_location_t v{-150, 150, -1};
        out.push_back({"LOCATION", build(zyr_dt_build_location, v), {-150, 150, -1}});
    }
    return out;
}

double asDouble(const SnapshotValue& v) {
    return std::visit([](auto x) { return static_cast<double>(x); }, v);
}

// Checks a stored member against raw / scale, in the precision of the member's type.
void expectStored(const Telemetry& snap, const FrameField& f, double raw) {
    const auto held = snapshotMember(snap, f.member);
    ASSERT_TRUE(held.has_value()) << f.member << " is no snapshot member";
    const double want = raw / f.scale;
    if (std::holds_alternative<float>(*held))
        EXPECT_FLOAT_EQ(std::get<float>(*held), static_cast<float>(want)) << f.member;
    else if (std::holds_alternative<double>(*held))
        EXPECT_DOUBLE_EQ(std::get<double>(*held), want) << f.member;
    else
        EXPECT_EQ(asDouble(*held), want) << f.member;
}

// A copy of `frame` with the field set to `value`, its checksum made anew.
Bytes withField(Bytes frame, const FrameField& f, uint32_t value) {
    const int n = fieldTypeSize(f.type);
    for (int i = 0; i < n; ++i)
        frame[4 + f.offset + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * (n - 1 - i)));
    frame.back() = checksum(frame.data(), frame.size() - 1);
    return frame;
}

bool layoutStores(const FrameLayout& layout, std::string_view member) {
    for (const FrameField& f : layout.fields)
        if (f.use != FieldUse::ToHooks && member == f.member) return true;
    return false;
}

TEST(FrameLayouts, EveryLayoutFrameDecodesAsItsRowsSay) {
    const std::vector<Case> all = cases();
    std::size_t snapshotLayouts = 0;
    for (const FrameLayout& l : kFrameLayouts) snapshotLayouts += writesSnapshot(l) ? 1 : 0;
    ASSERT_EQ(all.size(), snapshotLayouts);
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        const FrameLayout* layout = frameLayout(c.frame.at(2));
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(c.frame.at(3), decoderPayloadLength(layout->code));
        ASSERT_EQ(c.raw.size(), layout->fields.size());

        RecordingHooks hooks;
        Station st{hooks};
        st.wave.Wave_Show_Enable = true;
        st.wave.WAVE_XCNT = 1;  // a staged channel holds the x it was staged at, never 0
        st.DATA_ANL(c.frame);
        const uint8_t* payload = c.frame.data() + 4;

        for (std::size_t i = 0; i < layout->fields.size(); ++i) {
            const FrameField& f = layout->fields[i];
            SCOPED_TRACE(f.name);
            // Offset, type and byte order: the table reads back what the sample code was given.
            EXPECT_EQ(rawField<double>(f, payload), c.raw[i]);
            switch (f.use) {
                case FieldUse::Stored:
                case FieldUse::StoredIfNonZero:
                case FieldUse::StoredIfFlag:
                    expectStored(st.snap, f, c.raw[i]);
                    break;
                case FieldUse::ToHooks:
                    EXPECT_EQ(hooks.anchors, std::vector<uint8_t>{static_cast<uint8_t>(c.raw[i])});
                    break;
                case FieldUse::Unread:
                case FieldUse::ToStation:  // replies only, see below
                    break;
            }
            if (f.wave != kNoWave) {
                EXPECT_NE(st.wave.waveXWaveDataTemp[f.wave], 0) << "channel " << int{f.wave} << " not staged";
                EXPECT_FLOAT_EQ(st.wave.waveYWaveDataTemp[f.wave],
                                static_cast<float>(asDouble(*snapshotMember(st.snap, f.member))));
            }
        }

        // Nothing the layout does not name: other members keep their defaults, other
        // channels stay unstaged.
        const Telemetry fresh;
        for (int r = 0; !snapshotMemberName(r).empty(); ++r) {
            const std::string_view m = snapshotMemberName(r);
            if (!layoutStores(*layout, m)) {
                EXPECT_EQ(asDouble(*snapshotMember(st.snap, m)), asDouble(*snapshotMember(fresh, m))) << m;
            }
        }
        for (int ch = 0; ch < kWaveChannels; ++ch) {
            bool named = false;
            for (const FrameField& f : layout->fields) named = named || f.wave == ch;
            if (!named) {
                EXPECT_EQ(st.wave.waveXWaveDataTemp[ch], 0) << "channel " << ch;
            }
        }
    }
}

// The fields a decoder treats specially: a version of 0, an armed byte other than 0 or 1,
// and a byte the decoder skips.
TEST(FrameLayouts, ConditionalAndUnreadFieldsKeepTheMember) {
    for (const Case& c : cases()) {
        const FrameLayout& layout = *frameLayout(c.frame.at(2));
        for (const FrameField& f : layout.fields) {
            SCOPED_TRACE(std::string(c.what) + " " + f.name);
            RecordingHooks hooks;
            Station st{hooks};
            st.DATA_ANL(c.frame);
            const Telemetry before = st.snap;
            switch (f.use) {
                case FieldUse::StoredIfNonZero:
                    st.DATA_ANL(withField(c.frame, f, 0));
                    EXPECT_EQ(asDouble(*snapshotMember(st.snap, f.member)),
                              asDouble(*snapshotMember(before, f.member)));
                    break;
                case FieldUse::StoredIfFlag:
                    st.DATA_ANL(withField(c.frame, f, 0));
                    EXPECT_EQ(asDouble(*snapshotMember(st.snap, f.member)), 0.0);
                    st.DATA_ANL(withField(c.frame, f, 2));
                    EXPECT_EQ(asDouble(*snapshotMember(st.snap, f.member)), 0.0);
                    st.DATA_ANL(withField(c.frame, f, 1));
                    EXPECT_EQ(asDouble(*snapshotMember(st.snap, f.member)), 1.0);
                    break;
                case FieldUse::Unread:
                    st.DATA_ANL(withField(c.frame, f, 0x5A));
                    for (const FrameField& g : layout.fields)
                        if (g.use != FieldUse::Unread && g.use != FieldUse::ToHooks) {
                            EXPECT_EQ(asDouble(*snapshotMember(st.snap, g.member)),
                                      asDouble(*snapshotMember(before, g.member)))
                                << g.member;
                        }
                    break;
                default:
                    break;
            }
        }
    }
}

// The replies' rows: PID values reach the station's read-back table by group and term (as
// the unsigned 16-bit numbers the writer sends back), a message's
// id and result pick its text, CHECK and the upgrade reply land in the station's reply state.
TEST(FrameLayouts, ReplyRowsMatchTheirDecoders) {
    for (uint8_t n = 1; n <= 6; ++n) {
        zyr_dt_pid_t v{n, {{0x8001, 2, 0xFFFF}, {300, 0x7FFF, 7}, {1, 0x8000, 65000}}};
        const Bytes frame = build(zyr_dt_build_pid, v);
        const FrameLayout* l = frameLayout(frame.at(2));
        ASSERT_NE(l, nullptr);
        RecordingHooks hooks;
        Station st{hooks};
        st.DATA_ANL(frame);
        for (std::size_t k = 0; k < l->fields.size(); ++k) {
            const int group = 3 * n - 2 + static_cast<int>(k) / 3, term = static_cast<int>(k) % 3;
            const auto sent = static_cast<int>(rawField<double>(l->fields[k], frame.data() + 4));
            EXPECT_EQ(st.pidReadBack[static_cast<std::size_t>(group - 1)][static_cast<std::size_t>(term)],
                      static_cast<uint16_t>(sent))
                << "frame " << int{n} << " " << l->fields[k].name;
        }
    }
    {
        const FrameLayout* l = frameLayout(dev::MSG);
        ASSERT_NE(l, nullptr);
        uint8_t buf[ZYR_DT_FRAME_MAX];
        const Bytes frame(buf, buf + zyr_dt_build_msg(buf, sizeof buf, 0x10, 0x40));
        RecordingHooks hooks;
        Station st{hooks};
        st.DATA_ANL(frame);
        const uint8_t id = static_cast<uint8_t>(rawField<double>(l->fields[0], frame.data() + 4));
        const uint8_t result = static_cast<uint8_t>(rawField<double>(l->fields[1], frame.data() + 4));
        EXPECT_EQ(id, 0x10);
        EXPECT_EQ(result, 0x40);
        EXPECT_EQ(hooks.boxes, std::vector<std::string>{messageTextFor(id, result)});
    }
    {
        const FrameLayout* l = frameLayout(dev::CHECK);
        ASSERT_NE(l, nullptr);
        uint8_t buf[ZYR_DT_FRAME_MAX];
        const Bytes frame(buf, buf + zyr_dt_build_check(buf, sizeof buf, 0x12, 0xC7));
        RecordingHooks hooks;
        Station st{hooks};
        st.DATA_ANL(frame);
        EXPECT_EQ(st.Data_Check_Get_Fream.load(), rawField<double>(l->fields[0], frame.data() + 4));
        EXPECT_EQ(st.Data_Check_Get.load(), rawField<double>(l->fields[1], frame.data() + 4));
        EXPECT_EQ(st.Data_Check_Get.load(), 0xC7);
    }
    {
        const FrameLayout* l = frameLayout(dev::IAP_REPLY);
        ASSERT_NE(l, nullptr);
        uint8_t buf[ZYR_DT_FRAME_MAX];
        Bytes frame(buf, buf + zyr_dt_build_upgrade_reply(buf, sizeof buf, 0x5A, 0x3C));
        frame = withField(frame, l->fields[2], 0x81);  // the sample code sends 0 there
        frame = withField(frame, l->fields[1], 0xEE);  // the byte no one reads
        RecordingHooks hooks;
        Station st{hooks};
        st.DATA_ANL(frame);
        const uint8_t* p = frame.data() + 4;
        EXPECT_EQ(st.Data_IAPCommand.load(), rawField<double>(l->fields[0], p));
        EXPECT_EQ(st.Data_IAPCommand_Data1.load(), rawField<double>(l->fields[2], p));
        EXPECT_EQ(st.Data_IAPCommand_Data2.load(), rawField<double>(l->fields[3], p));
        EXPECT_EQ(st.Data_IAPCommand_Data2.load(), 0x3C);
        EXPECT_EQ(l->fields[1].use, FieldUse::Unread);
    }
}

// The one GPS reading is what the station stores, and it agrees with the sample code's
// degrees for positions across the whole range.
TEST(FrameLayouts, GpsReadingMatchesTheStation) {
    const zyr_dt_gps_t fixes[] = {
        {0, 0, 0, 0, 0},
        {3, 11, 1256000000, 385000000, -200},
        {2, 4, -1799999999, -899999999, 32767},
        {1, 255, 1800000000, 900000000, -32768},
    };
    for (const zyr_dt_gps_t& v : fixes) {
        const Bytes frame = build(zyr_dt_build_gps, v);
        RecordingHooks hooks;
        Station st{hooks};
        st.DATA_ANL(frame);
        const GpsReading g = decodeGpsPayload(frame.data() + 4);
        EXPECT_EQ(g.sta, v.fix);
        EXPECT_EQ(g.svn, v.satellites);
        EXPECT_DOUBLE_EQ(g.lng, v.lng_e7 / 1e7);
        EXPECT_DOUBLE_EQ(g.lat, v.lat_e7 / 1e7);
        EXPECT_FLOAT_EQ(g.rta, static_cast<float>(v.home_bearing_cdeg) / 100.0f);
        EXPECT_EQ(st.snap.Gps_Data.Sta, g.sta);
        EXPECT_EQ(st.snap.Gps_Data.Svn, g.svn);
        EXPECT_EQ(st.snap.Gps_Data.Lng, g.lng);
        EXPECT_EQ(st.snap.Gps_Data.Lat, g.lat);
        EXPECT_EQ(st.snap.Gps_Data.RtA, g.rta);
    }
}

}  // namespace
