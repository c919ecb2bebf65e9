#include "cli/cli_record_csv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <cinttypes>
#include <cstdio>

#include "excel/csv_writer.h"
#include "terminal/rx2_settings_core.h"
#include "ui/ini_file.h"
#include "ui/settings_files.h"

namespace zyr::cli {

namespace {

// Serves both as the period of the flush timer and as the part taken off the writer's delay limit,
// so the two move together: at 300 the limit would be 700.
constexpr int kFlushCheckMs = 200;

// "ACC_X,Angle_ROL" as the 32 check boxes of the page; false on an unknown name.
bool parseColumns(const std::string& list, std::array<bool, excel::kColumnCount>& checked, std::string& bad) {
    std::size_t from = 0;
    while (from <= list.size()) {
        // Without a further comma the name runs to the end of the list. "A,B" gives from = 0, then
        // 2, then 4, which is past the size of 3 and ends the loop.
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string name = list.substr(from, comma - from);
        const auto column = excel::columnByHeader(name);
        if (!column) {
            bad = name;
            return false;
        }
        // A name given twice sets the same flag again, and the order of the list is not kept.
        checked[static_cast<std::size_t>(*column)] = true;
        from = comma + 1;
    }
    return true;
}

}  // namespace

std::string checkRecordCsvOptions(const Options& o) {
    if (o.out.empty()) return "record-csv needs --out FILE";
    if (o.csvColumns.empty()) return "record-csv needs --columns, e.g. --columns ACC_X,Angle_ROL";
    if (o.csvTrigger.empty()) return "record-csv needs --trigger, e.g. --trigger Angle-PIT or --trigger Timer";
    std::array<bool, excel::kColumnCount> checked{};
    std::string bad;
    if (!parseColumns(o.csvColumns, checked, bad))
        return "--columns: no column '" + bad + "' (USER_DATA1 .. USER_DATA20, ACC_X .. MAG_Z, Angle_ROL .. Angle_YAW)";
    const auto trigger = excel::triggerByName(o.csvTrigger);
    if (!trigger)
        return "--trigger: no trigger '" + o.csvTrigger +
               "' (Timer, User_Data1 .. User_Data20, ACC-X .. MAG-Z, Angle-ROL .. Angle-YAW)";
    if (o.csvRate && *trigger != csv_event::Timer) return "--rate goes with --trigger Timer";
    return {};
}

std::string dataFolder(const Options& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    const QString fromEnvironment = qEnvironmentVariable("ZYR_GS_DATA_DIR");
    if (!fromEnvironment.isEmpty()) return fromEnvironment.toStdString();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("ZYR_GS"))
        .toStdString();
}

int loadUserFrameTables(const Options& o, std::optional<UserFrameConfig>& tables) {
    std::array<bool, excel::kColumnCount> checked{};
    std::string bad;
    parseColumns(o.csvColumns, checked, bad);
    const int trigger = *excel::triggerByName(o.csvTrigger);
    // The user values are the first columns and the triggers after Timer.
    std::string userName;
    for (int c = 0; c < kDataContainers && userName.empty(); ++c)
        if (checked[static_cast<std::size_t>(c)]) userName = excel::columnHeader(c);
    if (trigger >= 1 && trigger <= kDataContainers) userName = o.csvTrigger;

    const QString path = QDir(QString::fromStdString(dataFolder(o))).filePath(QLatin1String(settings_file::kRx2));
    tables.reset();
    if (QFileInfo(path).isFile()) {
        const IniFile ini(path);
        bool anyFrame = false;
        for (int k = 0; k < kUserFrames && !anyFrame; ++k)
            anyFrame = ini.lookup()(terminal::frameSection(k), "使能").has_value();
        if (anyFrame) tables = terminal::readRx2Settings(ini.lookup()).tables;
    }
    if (userName.empty() || tables) return kOk;
    complain(userName + " needs the user-frame tables, but " + path.toStdString() +
             " does not exist or holds none (set up the frames on the window's user-frame page, or give "
             "--data-dir DIR)");
    return kUsage;
}

int runRecordCsv(Session& session, const Options& o, const std::optional<UserFrameConfig>& tables) {
    std::array<bool, excel::kColumnCount> checked{};
    std::string bad;
    parseColumns(o.csvColumns, checked, bad);
    const int trigger = *excel::triggerByName(o.csvTrigger);
    // The receive road decodes the user frames as the window does with these tables.
    if (tables) session.station.userFrames = *tables;

    QElapsedTimer clock;
    clock.start();
    // A row waits at most a second: 800 ms, plus the period of the check below.
    excel::CsvWriter writer(excel::CsvWriter::Limits{.blockBytes = 64 * 1024, .maxDelayMs = 1000 - kFlushCheckMs});
    if (!writer.start(o.out, excel::RowFormatter(checked, o.csvTimestamp), 0)) {
        complain("cannot create " + o.out + ": " + writer.errorText());
        return kFileError;
    }
    bool failed = false;
    auto row = [&] {
        if (!failed && !writer.addRow(session.station.snap, clock.elapsed())) failed = true;
    };
    session.hooks.setCsvRowListener(row);
    session.station.options.cbb_writeevt = trigger;
    session.station.CSV_WRITE_ENABLE = true;

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(excel::timerIntervalMs(o.csvRate.value_or(100)));
    QObject::connect(&timer, &QTimer::timeout, row);
    if (trigger == csv_event::Timer) timer.start();
    QTimer flush;
    flush.setInterval(kFlushCheckMs);
    QObject::connect(&flush, &QTimer::timeout, [&] {
        if (!failed && !writer.flushDue(clock.elapsed())) failed = true;
    });
    flush.start();

    const int limitMs = o.duration ? static_cast<int>(*o.duration * 1000.0) : -1;
    session.runUntil([&] { return failed; }, limitMs);
    session.station.CSV_WRITE_ENABLE = false;
    session.hooks.setCsvRowListener(nullptr);
    timer.stop();

    if (failed || !writer.finish()) {
        complain("writing " + o.out + " failed: " + writer.errorText() + " (" + std::to_string(writer.rows()) +
                 " rows recorded before)");
        return kFileError;
    }
    std::fprintf(stderr, "%" PRIu64 " rows written to %s\n", writer.rows(), o.out.c_str());
    if (session.linkLost()) {
        complain("the link was lost");
        return kFailed;
    }
    return kOk;
}

}  // namespace zyr::cli
