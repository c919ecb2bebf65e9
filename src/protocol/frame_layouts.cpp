#include "protocol/frame_layouts.h"

namespace zyr {

const char* fieldTypeName(FieldType t) {
    switch (t) {
        case FieldType::U8:
            return "u8";
        case FieldType::I16:
            return "i16";
        case FieldType::U16:
            return "u16";
        case FieldType::I32:
            return "i32";
        case FieldType::U32:
            return "u32";
        case FieldType::F32:
            return "f32";
    }
    return "";
}

GpsReading decodeGpsPayload(const uint8_t* p) {
    static constexpr const FrameField& kSta = layoutField(layout::kGps, "Gps_Data.Sta");
    static constexpr const FrameField& kSvn = layoutField(layout::kGps, "Gps_Data.Svn");
    static constexpr const FrameField& kLat = layoutField(layout::kGps, "Gps_Data.Lat");
    static constexpr const FrameField& kLng = layoutField(layout::kGps, "Gps_Data.Lng");
    static constexpr const FrameField& kRtA = layoutField(layout::kGps, "Gps_Data.RtA");
    GpsReading g;
    g.sta = scaledField<uint8_t>(kSta, p);
    g.svn = scaledField<uint8_t>(kSvn, p);
    g.lat = scaledField<double>(kLat, p);
    g.lng = scaledField<double>(kLng, p);
    g.rta = scaledField<float>(kRtA, p);
    return g;
}

namespace {

struct MemberReader {
    const char* name;
    SnapshotValue (*read)(const Telemetry&);
};

// The members the layouts store into, in the snapshot's declaration order.
#define ZYR_MEMBER(path)                                                  \
    {                                                                     \
#path, [](const Telemetry& t) -> SnapshotValue { return t.path; } \
    }
#define ZYR_INT_MEMBER(path)                                                                    \
    {                                                                                           \
#path, [](const Telemetry& t) -> SnapshotValue { return static_cast<int32_t>(t.path); } \
    }
constexpr MemberReader kMembers[] = {
    ZYR_MEMBER(ANGLE_X),
    ZYR_MEMBER(ANGLE_Y),
    ZYR_MEMBER(ANGLE_Z),
    ZYR_MEMBER(FLY_ARMED),
    ZYR_MEMBER(ACC_X),
    ZYR_MEMBER(ACC_Y),
    ZYR_MEMBER(ACC_Z),
    ZYR_MEMBER(GYRO_X),
    ZYR_MEMBER(GYRO_Y),
    ZYR_MEMBER(GYRO_Z),
    ZYR_MEMBER(MAG_X),
    ZYR_MEMBER(MAG_Y),
    ZYR_MEMBER(MAG_Z),
    ZYR_MEMBER(ALT_USE),
    ZYR_MEMBER(ALT_BAR),
    ZYR_MEMBER(ALT_CSB),
    ZYR_MEMBER(RADIO_DIST_FL),
    ZYR_MEMBER(RADIO_DIST_FR),
    ZYR_MEMBER(RADIO_DIST_BL),
    ZYR_MEMBER(RADIO_DIST_BR),
    ZYR_MEMBER(RADIO_ALT_L_1),
    ZYR_MEMBER(RADIO_ALT_L_2),
    ZYR_MEMBER(RADIO_LOC_X),
    ZYR_MEMBER(RADIO_LOC_Y),
    ZYR_MEMBER(RADIO_LOC_Z),
    ZYR_MEMBER(RC_THROT),
    ZYR_MEMBER(RC_YAW),
    ZYR_MEMBER(RC_ROLL),
    ZYR_MEMBER(RC_PITCH),
    ZYR_MEMBER(RC_AUX1),
    ZYR_MEMBER(RC_AUX2),
    ZYR_MEMBER(RC_AUX3),
    ZYR_MEMBER(RC_AUX4),
    ZYR_MEMBER(RC_AUX5),
    ZYR_MEMBER(RC_AUX6),
    ZYR_MEMBER(PLANE_VOTAGE),
    ZYR_MEMBER(PLANE_CURRENT),
    ZYR_MEMBER(PLANE_SPEED_X),
    ZYR_MEMBER(PLANE_SPEED_Y),
    ZYR_MEMBER(PLANE_SPEED_Z),
    ZYR_MEMBER(MOTO_PWM_1),
    ZYR_MEMBER(MOTO_PWM_2),
    ZYR_MEMBER(MOTO_PWM_3),
    ZYR_MEMBER(MOTO_PWM_4),
    ZYR_MEMBER(MOTO_PWM_5),
    ZYR_MEMBER(MOTO_PWM_6),
    ZYR_MEMBER(MOTO_PWM_7),
    ZYR_MEMBER(MOTO_PWM_8),
    ZYR_INT_MEMBER(Gps_Data.Sta),
    ZYR_INT_MEMBER(Gps_Data.Svn),
    ZYR_MEMBER(Gps_Data.Lat),
    ZYR_MEMBER(Gps_Data.Lng),
    ZYR_MEMBER(Gps_Data.RtA),
    ZYR_INT_MEMBER(FLY_MODEL),
    ZYR_INT_MEMBER(FLY_MODEL_AUX1_LOW),
    ZYR_INT_MEMBER(FLY_MODEL_AUX1_MID),
    ZYR_INT_MEMBER(FLY_MODEL_AUX1_HIG),
    ZYR_INT_MEMBER(FLY_MODEL_AUX2_LOW),
    ZYR_INT_MEMBER(FLY_MODEL_AUX2_MID),
    ZYR_INT_MEMBER(FLY_MODEL_AUX2_HIG),
    ZYR_INT_MEMBER(FLY_MODEL_AUX3_LOW),
    ZYR_INT_MEMBER(FLY_MODEL_AUX3_MID),
    ZYR_INT_MEMBER(FLY_MODEL_AUX3_HIG),
    ZYR_INT_MEMBER(HARDWARE_TYPE),
    ZYR_MEMBER(VER_HARDWARE),
    ZYR_MEMBER(VER_SOFTWARE),
    ZYR_MEMBER(VER_PROTOCOL),
    ZYR_MEMBER(VER_BOOTLOADER),
};
#undef ZYR_MEMBER
#undef ZYR_INT_MEMBER

}  // namespace

std::optional<SnapshotValue> snapshotMember(const Telemetry& t, std::string_view member) {
    const int rank = snapshotMemberRank(member);
    if (rank < 0) return std::nullopt;
    return kMembers[rank].read(t);
}

int snapshotMemberRank(std::string_view member) {
    for (std::size_t i = 0; i < std::size(kMembers); ++i)
        if (member == kMembers[i].name) return static_cast<int>(i);
    return -1;
}

std::string_view snapshotMemberName(int rank) {
    if (rank < 0 || rank >= static_cast<int>(std::size(kMembers))) return {};
    return kMembers[rank].name;
}

}  // namespace zyr
