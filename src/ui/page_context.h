// What a page gets from the shell when it is created: the station (snapshot, receive
// options, waveform staging, user-frame tables), its typed events, the command sender, the
// program data folder, the shell's switches and events, and the shell's services. A page is built from this alone, so a
// test can build any page without the main window.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace zyr {
class Station;
class CommandSender;
}  // namespace zyr
class PageForm;
class ShellEvents;
class ShellSwitches;
class StationEvents;

// Who a page is, from its row of the page table: the shell fills it in before it creates
// the page, so no page repeats its own row.
struct PageIdentity {
    QString objectName;  // Form_rx1
    QString floatTitle;  // the window title while floated; empty when it may not float
    bool canFloat = false;
};

struct PageContext {
    zyr::Station& station;
    // The station's reports and the shell's page events, as signals to connect to.
    StationEvents& events;
    // Command frames 0x01/0x02, the PID writer and every frame builder's way out.
    zyr::CommandSender& commands;
    // PROGRAM_DATA_FILE: the folder of the settings files, with a trailing separator.
    QString dataDir;
    // The shell's switches (fly control, camera control, MAVLink, 3D model, replay jump).
    ShellSwitches& switches;
    // The shell's page events (refresh tick, clear, link opened and closed, image offers).
    ShellEvents& shell;
    // Richedit_AddLine: a line for the log pane, from any thread.
    std::function<void(const QString&)> log = [](const QString&) {};
    // DATA_SEND_BYTES: false while no link is open or when the write fails.
    std::function<bool(std::span<const uint8_t>)> sendBytes = [](std::span<const uint8_t>) { return false; };
    // A periodic frame (function code `kind`, every `periodMs`): on a line too slow for the
    // rate it is skipped while the previous one of its kind is still on its way, so control
    // never queues up stale. Unset (tests), it goes out through sendBytes.
    std::function<bool(uint8_t, std::span<const uint8_t>, int)> sendPeriodic = nullptr;
    bool sendPeriodicFrame(uint8_t kind, std::span<const uint8_t> bytes, int periodMs) const {
        return sendPeriodic ? sendPeriodic(kind, bytes, periodMs) : sendBytes(bytes);
    }
    // DATA_SEND_STR: text or hex text to the link; logs "发送失败,请检查连接!!" on failure.
    std::function<bool(const QByteArray&, bool)> sendStr = [](const QByteArray&, bool) { return false; };
    // True while the page is the active tab of its frame, or floated.
    std::function<bool(const PageForm*)> isShowing = [](const PageForm*) { return false; };
    // The status bar's GPS cell.
    std::function<void(const QString&)> setGpsCell = [](const QString&) {};
    // The title-bar banner: shows the text still, and the scrolling banner returns five
    // seconds after the last such text. User-interface thread.
    std::function<void(const QString&)> setBanner = [](const QString&) {};
    // A standing alert (a control source lost): a red line in the log pane, and the title-bar
    // banner shows it in red until it is cleared with an empty text. User-interface thread.
    std::function<void(const QString&)> setAlert = [](const QString&) {};
    // Opens a help document by its installed name ("HELP-EXCEL.pdf") the way the help button
    // does: copied into the data folder and opened there, a failure shown to the user.
    std::function<bool(const QString&)> openHelp = [](const QString&) { return false; };
    // Brings the page with this objectName to the front (its tab, or its floating window).
    std::function<void(const QString&)> showPage = [](const QString&) {};
    // The page being created (set per page by the shell's page table).
    PageIdentity page = {};
};
