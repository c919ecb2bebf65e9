/*
 * Turns the command line into one plain options record and holds the help text that describes it.
 * A single pass from left to right fills the record; an option with a value accepts it as the next
 * argument or after an equals sign, and a later valid value replaces an earlier one. Nothing is
 * printed or acted on here: a value that is absent or unusable leaves a message in the record, and
 * the pass goes on.
 */
#include "app/start_options.h"

namespace zyr::app {

StartOptions parseStartOptions(const QStringList& args, const QString& envDataDir) {
    StartOptions o;
    // The environment's folder goes in first, so a --data-dir met in the loop replaces it.
    o.dataDir = envDataDir;
    // Position 0 alone counts: for "--demo -fast" the flag stays false, and the loop passes over
    // -fast as it does over other arguments it does not know.
    o.fast = !args.isEmpty() && args.first() == QLatin1String("-fast");
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--demo")) {
            o.demo = true;
        } else if (a == QLatin1String("--data-dir")) {
            // The next argument is taken as it stands, even if it looks like an option; ++i keeps
            // the loop from reading it a second time.
            if (i + 1 < args.size())
                o.dataDir = args[++i];
            else
                o.problem = QStringLiteral("--data-dir needs a folder");
        } else if (a.startsWith(QLatin1String("--data-dir="))) {
            // 11 is the length of "--data-dir=", so "--data-dir=/tmp/x" leaves "/tmp/x".
            o.dataDir = a.mid(11);
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (a == QLatin1String("--paths")) {
            o.paths = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--quit-after-ms") || a.startsWith(QLatin1String("--quit-after-ms="))) {
            // Both spellings meet in one check. Section 1 onwards is whatever follows the first
            // equals sign; with no next argument the value stays empty and toInt reports failure.
            QString value;
            if (a.contains(QLatin1Char('=')))
                value = a.section(QLatin1Char('='), 1);
            else if (i + 1 < args.size())
                value = args[++i];
            bool ok = false;
            const int ms = value.toInt(&ok);
            // 0 passes; "-5" and "2s" are refused, and quitAfterMs keeps what it had, -1 by
            // default.
            if (ok && ms >= 0)
                o.quitAfterMs = ms;
            else
                o.problem = QStringLiteral("--quit-after-ms needs milliseconds from 0 up");
        } else if (a == QLatin1String("--replay")) {
            if (i + 1 < args.size())
                o.replayFile = args[++i];
            else
                o.problem = QStringLiteral("--replay needs a capture file");
        } else if (a.startsWith(QLatin1String("--replay="))) {
            o.replayFile = a.mid(9);
        }
    }
    return o;
}

// A fixed text that nothing derives from the parser: a new option has to be added in both places.
QString startUsageText() {
    return QStringLiteral(
        "Usage: zyrgs [-fast] [--demo] [--data-dir DIR] [--replay FILE] [--quit-after-ms MS]\n"
        "       zyrgs --version | --paths | --help\n\n"
        "The ground station window: connects to one device over a serial port, USB HID or UDP,\n"
        "shows and plots its telemetry and writes settings, PID tables and firmware to it.\n\n"
        "  -fast               as the first argument only: skip the splash, the route-planning pipe,\n"
        "                      the HID search, the automatic serial port choice and the status refresh\n"
        "  --demo              start a built-in simulated flight controller on UDP 127.0.0.1 and\n"
        "                      connect to it; the main settings file is left untouched\n"
        "  --data-dir DIR      keep the settings files in DIR instead of ~/Documents/ZYR_GS/\n"
        "                      (the environment variable ZYR_GS_DATA_DIR does the same)\n"
        "  --replay FILE       play a capture file (.zyrcap) as the link once the window is up\n"
        "  --quit-after-ms MS  close the window MS milliseconds after it is shown, as its close\n"
        "                      button does (for start-up checks)\n"
        "  --version           print the version and leave\n"
        "  --paths             print the folders searched for companion programs and for\n"
        "                      data files (help, documents, firmware), in order, and leave\n"
        "  --help, -h          this text\n");
}

}  // namespace zyr::app
