#include "cli/frame_tap.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "protocol/frame_layouts.h"
#include "protocol/json_text.h"

namespace zyr::cli {

namespace {

std::string codeText(uint8_t code) {
    char t[8];
    std::snprintf(t, sizeof t, "0x%02X", code);
    return t;
}

// The snapshot members a frame of `layout` stores, keyed by field name: floats with 7
// significant digits, the GPS degrees with 10. A GPS record lists latitude before longitude,
// the snapshot's order rather than the payload's, as it always has.
void addSnapshotFields(JsonObject& f, const FrameLayout& layout, const Telemetry& s) {
    std::array<const FrameField*, 16> fields{};
    std::size_t n = 0;
    for (const FrameField& field : layout.fields)
        if (field.use != FieldUse::Unread && field.use != FieldUse::ToHooks && n < fields.size()) fields[n++] = &field;
    if (layout.code == dev::GPSDATA)
        std::stable_sort(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(n),
                         [](const FrameField* a, const FrameField* b) {
                             return snapshotMemberRank(a->member) < snapshotMemberRank(b->member);
                         });
    for (std::size_t i = 0; i < n; ++i) {
        const auto value = snapshotMember(s, fields[i]->member);
        if (!value) continue;
        std::visit(
            [&](auto v) {
                using T = decltype(v);
                if constexpr (std::is_same_v<T, double>)
                    f.add(fields[i]->name, v, 10);
                else if constexpr (std::is_same_v<T, float>)
                    f.add(fields[i]->name, static_cast<double>(v));
                else
                    f.add(fields[i]->name, v);
            },
            *value);
    }
}

// The snapshot fields written by a frame of `code`, as a JSON object.
// `newMessage` is the message box text the frame caused, if any.
std::string fieldsOf(uint8_t code, Station& st, const std::string* newMessage) {
    const Telemetry& s = st.snap;
    JsonObject f;
    if (const FrameLayout* layout = frameLayout(code); layout && writesSnapshot(*layout)) {
        addSnapshotFields(f, *layout, s);
        return f.str();
    }
    switch (code) {
        case dev::MSG:
            if (newMessage) f.add("text", *newMessage);
            break;
        case dev::CHECK:
            f.add("Data_Check_Get_Fream", st.Data_Check_Get_Fream.load())
                .add("Data_Check_Get", st.Data_Check_Get.load());
            break;
        case dev::IAP_REPLY:
            f.add("Data_IAPCommand", st.Data_IAPCommand.load())
                .add("Data_IAPCommand_Data1", st.Data_IAPCommand_Data1.load());
            f.add("Data_IAPCommand_Data2", st.Data_IAPCommand_Data2.load());
            break;
        default:
            if (code >= dev::PID1 && code <= dev::PID6) {
                const int n = code - dev::PID1 + 1;
                std::string groups = "[";
                for (int g = 3 * n - 2; g <= 3 * n; ++g) {
                    JsonObject o;
                    o.add("group", g);
                    for (int t = 0; t < 3; ++t)
                        o.add(t == 0   ? "p"
                              : t == 1 ? "i"
                                       : "d",
                              int{st.pidReadBack[static_cast<std::size_t>(g - 1)][static_cast<std::size_t>(t)]});
                    groups += (g > 3 * n - 2 ? "," : "") + o.str();
                }
                f.addRaw("groups", groups + "]");
            }
            break;
    }
    return f.str();
}

}  // namespace

FrameTap::FrameTap(Station& station, CliHooks& hooks, Sink sink)
    : station_(station), hooks_(hooks), sink_(std::move(sink)) {
    // Messages shown before the tap existed must not be credited to its first frame.
    messagesSeen_ = hooks_.messageCount();
    hooks_.setFrameListener(this);
}

// The hooks hold a plain pointer to this object, so they must outlive it and be told when it goes.
FrameTap::~FrameTap() { hooks_.setFrameListener(nullptr); }

void FrameTap::feed(std::span<const uint8_t> chunk) {
    // Counted before the station sees the chunk, because the events raised from it advance
    // consumed_, which must not overtake fed_.
    fed_ += chunk.size();
    station_.DATA_ANL(chunk);
}

void FrameTap::frameAccepted(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status) {
    // An open stray run lies before this frame, so its record has to come first.
    flushStray();
    if (status == FrameStatus::BadChecksum) {
        // Only the first byte is done with: the road looks for a frame again from the next.
        JsonObject o;
        o.add("offset", consumed_).add("error", "checksum");
        report(o);
        ++badFrames_;
        // After a bad frame at offset 40 the next event starts at 41; the frame's other bytes are
        // accounted for by later events. The skipped byte is not added to the stray count.
        ++consumed_;
        return;
    }
    frameRecord(code, bytes, status);
    // Advanced only after the record is written, since the record uses consumed_ as its offset: a
    // 9-byte frame at 12 is reported at 12 and leaves 21.
    consumed_ += bytes.size();
}

void FrameTap::strayBytes(std::span<const uint8_t> bytes, StrayKind kind) {
    // Zero padding of HID reports is passed over without a record.
    if (kind == StrayKind::Noise) {
        // A run can grow over several calls, so only the first sets its start. Padding in between
        // does not end it: 3 bytes of noise at offset 10, 4 of padding and 2 of noise give offset
        // 10 and stray 5.
        if (strayRun_ == 0) strayStart_ = consumed_;
        strayRun_ += bytes.size();
        strayBytes_ += bytes.size();
    }
    // Padding counts here too, or the offsets of all later records would be too low.
    consumed_ += bytes.size();
}

void FrameTap::frameRecord(uint8_t code, std::span<const uint8_t> bytes, FrameStatus status) {
    const std::string* newMessage = nullptr;
    if (hooks_.messageCount() > messagesSeen_) newMessage = &hooks_.lastMessage();
    messagesSeen_ = hooks_.messageCount();
    JsonObject o;
    o.add("offset", consumed_).add("code", codeText(code));
    if (const FunctionCode* fc = deviceCode(code)) o.add("name", fc->name);
    o.add("len", static_cast<int>(bytes[3]));
    std::string raw;
    appendHex(raw, bytes.data(), bytes.size());
    o.add("raw", raw);
    // User frames and the codes above them carry no snapshot fields here: their layout
    // lives in the window's user-frame table.
    if (status == FrameStatus::Short)
        o.add("short", true);
    else if (code < dev::USER_FIRST)
        o.addRaw("fields", fieldsOf(code, station_, newMessage));
    report(o);
    ++frames_;
}

void FrameTap::flushStray() {
    if (strayRun_ == 0) return;
    JsonObject o;
    o.add("offset", strayStart_).add("stray", strayRun_);
    // Cleared so that the next noise starts a new run; the total in strayBytes_ stays.
    strayRun_ = 0;
    report(o);
}

void FrameTap::report(JsonObject& o) {
    // The time is that of the report, so a stray run carries the moment it was closed, not the
    // moment its bytes came in.
    if (clock) o.add("t", clock(), 6);
    sink_(o.str());
}

void FrameTap::finish() {
    flushStray();
    JsonObject o;
    JsonObject s;
    s.add("bytes", fed_).add("frames", frames_).add("bad_frames", badFrames_).add("stray_bytes", strayBytes_);
    // Bytes fed that no event has covered yet, such as a frame cut off at the end: 100 fed and 94
    // consumed leave 6.
    s.add("pending", static_cast<uint64_t>(fed_ - consumed_));
    o.addRaw("summary", s.str());
    // Goes straight to the sink, so the summary has no "t" even with a clock set.
    sink_(o.str());
}

}  // namespace zyr::cli
