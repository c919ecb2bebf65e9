#include "app/start_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include "ui/language.h"

namespace zyr::app {

StartOptions parseStartOptions(const QStringList& args, const QString& envDataDir) {
    StartOptions o;
    o.dataDir = envDataDir;
    // "-fast" counts only as the very first argument, in exactly this case; anywhere else it
    // is an unknown option like any other.
    QStringList rest = args;
    o.fast = !rest.isEmpty() && rest.first() == QLatin1String("-fast");
    if (o.fast) rest.removeFirst();

    QCommandLineParser parser;
    // "-demo" reads as "--demo", never as the short options -d -e -m -o.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption demo(QStringLiteral("demo"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), {}, QStringLiteral("DIR"));
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption paths(QStringLiteral("paths"));
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    const QCommandLineOption quitAfter(QStringLiteral("quit-after-ms"), {}, QStringLiteral("MS"));
    const QCommandLineOption replay(QStringLiteral("replay"), {}, QStringLiteral("FILE"));
    const QCommandLineOption lang(QStringLiteral("lang"), {}, QStringLiteral("LANG"));
    parser.addOptions({demo, dataDir, version, paths, help, quitAfter, replay, lang});
    if (!parser.parse(QStringList{QStringLiteral("zyrgs")} + rest)) {
        const QString error = parser.errorText();
        o.problem = error;
        // No unknown option: a value is missing; said as this program always said it.
        if (parser.unknownOptionNames().isEmpty()) {
            if (error.contains(QLatin1String("data-dir")))
                o.problem = QStringLiteral("--data-dir needs a folder");
            else if (error.contains(QLatin1String("quit-after-ms")))
                o.problem = QStringLiteral("--quit-after-ms needs milliseconds from 0 up");
            else if (error.contains(QLatin1String("replay")))
                o.problem = QStringLiteral("--replay needs a capture file");
            else if (error.contains(QLatin1String("lang")))
                o.problem = QStringLiteral("--lang needs zh, en or system");
        }
        return o;
    }
    if (!parser.positionalArguments().isEmpty()) {
        o.problem = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return o;
    }
    o.demo = parser.isSet(demo);
    o.version = parser.isSet(version);
    o.paths = parser.isSet(paths);
    o.help = parser.isSet(help);
    if (parser.isSet(dataDir)) o.dataDir = parser.value(dataDir);
    if (parser.isSet(replay)) o.replayFile = parser.value(replay);
    if (parser.isSet(lang)) {
        o.language = parser.value(lang);
        if (!zyr::isLanguageChoice(o.language)) o.problem = QStringLiteral("--lang needs zh, en or system");
    }
    if (parser.isSet(quitAfter)) {
        bool ok = false;
        const int ms = parser.value(quitAfter).toInt(&ok);
        if (ok && ms >= 0)
            o.quitAfterMs = ms;
        else
            o.problem = QStringLiteral("--quit-after-ms needs milliseconds from 0 up");
    }
    return o;
}

QStringList withoutQtArguments(const QStringList& args) {
    static const QStringList withValue = {QStringLiteral("-platform"),        QStringLiteral("-platformpluginpath"),
                                          QStringLiteral("-platformtheme"),   QStringLiteral("-plugin"),
                                          QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"),
                                          QStringLiteral("-qwindowtitle"),    QStringLiteral("-session"),
                                          QStringLiteral("-display"),         QStringLiteral("-geometry"),
                                          QStringLiteral("-style"),           QStringLiteral("-stylesheet"),
                                          QStringLiteral("-qmljsdebugger"),   QStringLiteral("-name"),
                                          QStringLiteral("-title"),           QStringLiteral("-visual")};
    static const QStringList flags = {QStringLiteral("-reverse"), QStringLiteral("-widgetcount"),
                                      QStringLiteral("-nograb"), QStringLiteral("-dograb"), QStringLiteral("-sync")};
    QStringList out;
    for (int i = 0; i < args.size(); ++i) {
        QString a = args[i];
        if (a.startsWith(QLatin1String("--"))) a.remove(0, 1);  // Qt takes both -style and --style
        const QString name = a.section(QLatin1Char('='), 0, 0);
        if (withValue.contains(name)) {
            if (!a.contains(QLatin1Char('='))) ++i;
            continue;
        }
        if (flags.contains(a)) continue;
        out << args[i];
    }
    return out;
}

QString startUsageText() {
    return QStringLiteral(
        "Usage: zyrgs [-fast] [--demo] [--data-dir DIR] [--lang LANG] [--replay FILE] [--quit-after-ms MS]\n"
        "       zyrgs --version | --paths | --help\n\n"
        "The ground station window: connects to one device over a serial port, USB HID or UDP,\n"
        "shows and plots its telemetry and writes settings, PID tables and firmware to it.\n\n"
        "  -fast               as the first argument only: skip the splash, the route-planning pipe,\n"
        "                      the HID search, the automatic serial port choice and the status refresh\n"
        "  --demo              start a built-in simulated flight controller on UDP 127.0.0.1 and\n"
        "                      connect to it, without the splash; the main settings file is left\n"
        "                      untouched\n"
        "  --data-dir DIR      keep the settings files in DIR instead of ~/Documents/ZYR_GS/\n"
        "                      (the environment variable ZYR_GS_DATA_DIR does the same)\n"
        "  --lang LANG         the interface language for this start: zh (Chinese), en (English) or\n"
        "                      system (English for an English locale, otherwise Chinese); without it\n"
        "                      the choice on the program settings page holds (Chinese by default)\n"
        "  --replay FILE       play a capture file (.zyrcap) as the link once the window is up\n"
        "  --quit-after-ms MS  close the window MS milliseconds after it is shown, as its close\n"
        "                      button does (for start-up checks)\n"
        "  --version           print the version and leave\n"
        "  --paths             print the folders searched for companion programs and for\n"
        "                      data files (help, documents, firmware), in order, and leave\n"
        "  --help, -h          this text\n\n"
        "An unknown option or a missing value is an error: the program prints it with this text\n"
        "and leaves with status 2.\n");
}

}  // namespace zyr::app
