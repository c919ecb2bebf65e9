// The boot loader programmer behind the "自定义烧写" tab: J-Link Commander when it is
// installed (JLinkExe on the search path or in SEGGER's install folder; JLink.exe on
// Windows), OpenOCD with its J-Link interface otherwise. The tool runs as a child process
// with one argument per path (no shell) and its standard input closed, so a tool that asks
// for input ends instead of waiting. Starting it does not block: its start, output and end
// arrive as signals. Its output goes to the log line by line as it comes; the last lines are
// kept (bounded) for the report of a failure.
//
// The verdict is taken from what the tool printed (flash_verdict.h) and from its exit code:
// both must say success for "烧写完成". A tool that runs past the time allowed, or that
// the operator stops, is killed and reported as failed.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

#include "binup/bootloader_flash.h"
#include "binup/flash_verdict.h"
#include "binup/line_tail.h"

class FlashTool : public QObject {
    Q_OBJECT
public:
    enum class Kind { None, JLink, OpenOcd };
    struct Tool {
        Kind kind = Kind::None;
        QString program;
    };

    // How long the tool may run before it is killed.
    static constexpr std::chrono::milliseconds kDefaultTimeout{120000};
    // How many of the last output lines a failure report shows.
    static constexpr int kReportLines = 10;
    // A run of output without a line end is cut into lines of at most this many bytes; the
    // log shows the first piece and says once that the rest is not shown.
    static constexpr qsizetype kMaxLineBytes = 4096;

    explicit FlashTool(std::function<void(const QString&)> log, QObject* parent = nullptr);
    ~FlashTool() override;

    // Folders searched instead of the system's path and the usual install folders (tests).
    void setSearchPaths(const QStringList& folders) { searchPaths_ = folders; }
    Tool findTool() const;
    // What to install when no tool is found.
    static QString missingToolText();

    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds timeout() const { return timeout_; }

    // Writes the command script "write.jlink" into `workDir` (J-Link) and starts the tool
    // for `file`. False with `error` set when the tool cannot be found, the script cannot be
    // written, the path cannot be handed to the tool, or a tool still runs. A tool that
    // turns out not to start is reported later, through startFailed and toolFinished.
    bool start(const zyr::binup::FlashTarget& target, const QString& file, const QString& workDir, QString& error);
    // "停止烧写": kills a running tool; it is reported as stopped, never as a success.
    void stop();
    bool running() const { return process_.state() != QProcess::NotRunning; }
    QString scriptPath(const QString& workDir) const;
    // The last lines of the current (or last) run's output.
    const zyr::binup::LineTail& output() const { return tail_; }

signals:
    // The tool started running, or it is no longer running.
    void runningChanged(bool running);
    // The tool could not be started; `error` says why (also in the log).
    void startFailed(const QString& error);
    // A run ended, with its verdict (also in the log).
    void toolFinished(bool success);

private:
    void readOutput();
    void takeLine(const QByteArray& line, bool cut);
    void finished(int exitCode, QProcess::ExitStatus status);
    void killTool(zyr::binup::ToolEnd reason);
    void reportTail();
    QString find(const QString& name, const QStringList& extraFolders) const;

    std::function<void(const QString&)> log_;
    QStringList searchPaths_;
    std::chrono::milliseconds timeout_ = kDefaultTimeout;
    QProcess process_;
    qint64 toolPid_ = 0;  // the running tool's process id, kept past its end for the release
    QTimer timer_;
    QString program_;
    QByteArray partial_;
    bool cutting_ = false;  // the last line taken was cut: what follows continues it
    zyr::binup::LineTail tail_;
    std::optional<zyr::binup::FlashVerdictParser> parser_;
    std::optional<zyr::binup::ToolEnd> killedFor_;
};
