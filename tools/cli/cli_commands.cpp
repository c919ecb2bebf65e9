#include "cli/cli_commands.h"

#include "cli/cli_capture.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

#include "capture/capture_file.h"
#include "cli/frame_tap.h"
#include "cli/pid_file.h"
#include "protocol/json_text.h"
#include "protocol/ui_text.h"

namespace zyr::cli {

namespace {

constexpr int kRequestRepeatMs = 500;
// Six frames, five attempts of one acknowledgement wait each at worst, and some room.
constexpr int kPidWriteLimitMs = static_cast<int>(6 * 5 * CommandSender::kAckTimeout.count() + 5000);

// Compares whole lines, so the expected text must match the logged one exactly.
bool contains(const std::vector<std::string>& lines, std::string_view line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

// Chooses the exit code for a wait that ended early. Ctrl-C comes before a lost link, and the
// given code is returned only when neither happened.
int interruptedOr(Session& s, int code) {
    if (g_interrupted) return kInterrupted;
    if (s.linkLost()) {
        complain("the link was lost");
        return kFailed;
    }
    return code;
}

}  // namespace

int runVersion(Session& s, const Options& o) {
    const int limit = o.timeoutMs.value_or(2000);
    QDeadlineTimer deadline(limit);
    // Success is a rise in this count, not a change of value, so a device that repeats a version
    // already known still counts as answering.
    const int before = s.hooks.versionCount();
    // Asked again every half second: a request or its answer may be lost on the way.
    while (s.hooks.versionCount() == before && !deadline.hasExpired() && !g_interrupted && !s.linkLost()) {
        s.sender.DATA_SEND_COMMAND_02(cmd::REQ_VERSION);
        // Each wait ends at the next repeat or at the deadline, whichever is first: a limit of
        // 1200 ms gives waits of 500, 500 and 200 ms.
        s.runUntil([&] { return s.hooks.versionCount() != before; },
                   static_cast<int>(std::min<qint64>(kRequestRepeatMs, deadline.remainingTime())));
    }
    // Tested before interruption and link loss, so an answer that did arrive is still printed.
    if (s.hooks.versionCount() == before) {
        if (g_interrupted || s.linkLost()) return interruptedOr(s, kFailed);
        complain("the device sent no version within " + std::to_string(limit) + " ms");
        return kFailed;
    }
    const VersionLabels& l = s.hooks.labels();
    if (o.json) {
        const Telemetry& t = s.station.snap;
        JsonObject j;
        j.add("HARDWARE_TYPE", t.HARDWARE_TYPE).add("VER_HARDWARE", t.VER_HARDWARE).add("VER_SOFTWARE", t.VER_SOFTWARE);
        j.add("VER_PROTOCOL", t.VER_PROTOCOL).add("VER_BOOTLOADER", t.VER_BOOTLOADER).add("name", l.lbl_hw_type);
        std::printf("%s\n", j.str().c_str());
    } else {
        for (const std::string* line : {&l.lbl_hw_type, &l.lbl_hw_ver, &l.lbl_sw_ver, &l.lbl_pt_ver, &l.lbl_bl_ver})
            std::printf("%s\n", line->c_str());
    }
    return kOk;
}

int runPidRead(Session& s, const Options& o) {
    const int limit = o.timeoutMs.value_or(3000);
    QDeadlineTimer deadline(limit);
    int& state = s.station.snap.PID_READ_STATES;
    state = 0;
    s.hooks.setEcho(false);  // "PID读取完成！" is not part of the output
    // The request goes again while nothing has come in: the request or the table was lost.
    while (state != 6 && !deadline.hasExpired() && !g_interrupted && !s.linkLost()) {
        if (state == 0) s.sender.DATA_SEND_COMMAND_02(cmd::REQ_PID);
        s.runUntil([&] { return state == 6; }, static_cast<int>(std::min<qint64>(1000, deadline.remainingTime())));
    }
    s.hooks.setEcho(true);
    if (state != 6) {
        if (g_interrupted || s.linkLost()) return interruptedOr(s, kFailed);
        complain("the device sent no complete PID table within " + std::to_string(limit) + " ms (" +
                 std::to_string(state) + " of 6 frames in order)");
        return kFailed;
    }
    const std::string json = pidTableJson(s.station.pidReadBack);
    if (o.out.empty()) {
        std::fputs(json.c_str(), stdout);
        return kOk;
    }
    std::string error;
    if (!writeTextFile(o.out, json, error)) {
        complain(error);
        return kFileError;
    }
    return kOk;
}

int runPidWrite(Session& s, const Options& o) {
    std::string error;
    const auto text = readTextFile(o.file, error);
    if (!text) {
        complain(error);
        return kFileError;
    }
    const auto table = parsePidTableJson(*text, error);
    if (!table) {
        complain(o.file + ": " + error);
        return kFileError;
    }
    s.sender.DATA_SEND_SET(*table);
    s.runUntil([&] { return !s.sender.writerRunning(); }, kPidWriteLimitMs);
    if (g_interrupted || s.linkLost()) return interruptedOr(s, kFailed);
    s.sender.waitWriter();
    // The writer's line for the last frame, as it wrote it (in the chosen language).
    if (!contains(s.hooks.logs(), textArgs(uiText("CommandSender", "PID数据帧%1发送成功！"), {"6"}))) {
        complain("the PID table was not written completely (see the lines above)");
        return kFailed;
    }
    return kOk;
}

int runCalibrate(Session& s, const Options& o) {
    struct Plain {
        const char* what;
        uint8_t command;
        // The device's completion message as the station's table has it (shown translated in
        // the station's context); none for the barometer.
        const char* report;
    };
    static const Plain kPlain[] = {{"acc", cmd::CAL_ACC, ZYR_TEXT_NOOP("Station", "加速度计校准完成！")},
                                   {"gyro", cmd::CAL_GYRO, ZYR_TEXT_NOOP("Station", "陀螺仪校准完成！")},
                                   {"mag", cmd::CAL_MAG, ZYR_TEXT_NOOP("Station", "磁罗盘校准完成！")},
                                   {"baro", cmd::CAL_BARO, nullptr}};
    for (const Plain& p : kPlain) {
        if (o.calibration != p.what) continue;
        if (!s.sender.DATA_SEND_COMMAND_01(p.command)) {
            complain("the calibration command could not be sent");
            return kFailed;
        }
        if (!p.report) {
            std::printf("barometer calibration started\n");
            return kOk;
        }
        const int limit = o.timeoutMs.value_or(10000);
        const std::string report = uiText("Station", p.report);
        s.hooks.setEcho(false);
        const bool done = s.runUntil([&] { return contains(s.hooks.messages(), report); }, limit);
        s.hooks.setEcho(true);
        if (!done) {
            if (g_interrupted || s.linkLost()) return interruptedOr(s, kFailed);
            complain(std::string("no completion report from the device within ") + std::to_string(limit) + " ms");
            return kFailed;
        }
        std::printf("%s\n", report.c_str());
        return kOk;
    }

    // Six faces, each confirmed on the terminal; the device gets face k as 0x20 + k and,
    // when the user gives up, 0x20.
    static const char* const kFaces[6] = {QT_TRANSLATE_NOOP("Cli", "请将飞行器水平稳定放置，然后点击确定。"),
                                          QT_TRANSLATE_NOOP("Cli", "请将飞行器机头朝上垂直稳定放置，然后点击确定。"),
                                          QT_TRANSLATE_NOOP("Cli", "请将飞行器左侧朝上垂直稳定放置，然后点击确定。"),
                                          QT_TRANSLATE_NOOP("Cli", "请将飞行器右侧朝上垂直稳定放置，然后点击确定。"),
                                          QT_TRANSLATE_NOOP("Cli", "请将飞行器机尾朝上垂直稳定放置，然后点击确定。"),
                                          QT_TRANSLATE_NOOP("Cli", "请将飞行器背面朝上水平稳定放置，然后点击确定。")};
    for (int k = 1; k <= 6; ++k) {
        const std::string title = QCoreApplication::translate("Cli", "传感器六面校准:%1").arg(k).toStdString();
        const std::string face = QCoreApplication::translate("Cli", kFaces[k - 1]).toStdString();
        std::printf("%s\n%s\n[Enter = OK, q = cancel] ", title.c_str(), face.c_str());
        std::fflush(stdout);
        std::string answer;
        const bool ok =
            static_cast<bool>(std::getline(std::cin, answer)) && answer.find_first_of("qQnN") == std::string::npos;
        if (!ok || g_interrupted) {
            s.sender.DATA_SEND_COMMAND_01(cmd::CAL_SIX_FACE_EXIT);
            s.runUntil([] { return false; }, 50);  // let the frame leave
            std::printf("\n");
            complain("six-face calibration cancelled at face " + std::to_string(k));
            return kFailed;
        }
        if (!s.sender.DATA_SEND_COMMAND_01(static_cast<uint8_t>(cmd::CAL_SIX_FACE_EXIT + k))) {
            complain("the calibration command could not be sent");
            return kFailed;
        }
        s.runUntil([] { return false; }, 2000);  // the device settles before the next face
        if (g_interrupted || s.linkLost()) return interruptedOr(s, kFailed);
    }
    std::printf("six-face calibration sent\n");
    return kOk;
}

int runSend(Session& s, const Options& o) {
    if (!s.links.DATA_SEND_STR(o.hex, true)) return kFailed;  // the link logged why
    s.runUntil([] { return false; }, 20);                     // let the bytes leave
    return kOk;
}

int runDecode(const Options& o) {
    std::vector<uint8_t> bytes;
    capture::FileReadError error;
    if (!capture::readCaptureFile(o.file, bytes, error)) {
        complain(o.file + " " + capture::refusalText(error));
        return kFileError;
    }
    return decodeBytes(bytes);
}

}  // namespace zyr::cli
