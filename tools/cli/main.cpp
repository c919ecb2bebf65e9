// zyrgs-cli: the ground station without a window, for scripts, production benches and
// companion computers.
#include <QCoreApplication>

#include <cstdio>

#include "cli/cli_capture.h"
#include "cli/cli_commands.h"
#include "cli/cli_flash.h"
#include "cli/cli_monitor.h"
#include "cli/cli_options.h"
#include "cli/cli_record_csv.h"
#include "cli/cli_session.h"
#include "ui/language.h"
#include "zyrgs_version.h"

using namespace zyr::cli;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zyrgs-cli"));

    std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseArguments(args);
    if (!parsed.options) {
        complain(parsed.error);
        return kUsage;
    }
    const Options& o = *parsed.options;
    // Chinese, the language the texts are written in, needs no translation.
    if (o.lang == "en") {
        QString error;
        if (!zyr::installTranslation(zyr::UiLanguage::English, &error)) complain(error.toStdString());
    }
    if (o.version && !o.help) {
        std::printf("zyrgs-cli %s\n", zyr::kVersion);
        return kOk;
    }
    if (o.help) {
        std::fputs(usageText(o.command).c_str(), stdout);
        return kOk;
    }
    if (o.command[0] == "decode") return runDecode(o);
    if (o.command[0] == "flash" && o.dryRun) return runFlashDryRun(o);
    if (o.command[0] == "replay") return runReplay(o);

    std::optional<zyr::UserFrameConfig> userFrames;
    if (o.command[0] == "record-csv")
        if (const int code = loadUserFrameTables(o, userFrames); code != kOk) return code;

    installInterruptHandler();
    Session session;
    recordFromOpening(session, o);
    if (const int code = session.open(o.link); code != kOk) return code;
    if (const int code = checkRecording(session, o); code != kOk) return code;

    const std::string& cmd = o.command[0];
    if (cmd == "monitor") return runMonitor(session, o);
    if (cmd == "record") return runRecord(session, o);
    if (cmd == "version") return runVersion(session, o);
    if (cmd == "pid") return o.command[1] == "read" ? runPidRead(session, o) : runPidWrite(session, o);
    if (cmd == "calibrate") return runCalibrate(session, o);
    if (cmd == "send") return runSend(session, o);
    if (cmd == "record-csv") return runRecordCsv(session, o, userFrames);
    if (cmd == "flash") return runFlash(session, o);
    return kUsage;
}
