#include "binup/flash_tool.h"

#include <QDir>
#include <QStandardPaths>

#include <string_view>

#include "ui/platform.h"
#include "ui/whole_file.h"

using namespace zyr::binup;

FlashTool::FlashTool(std::function<void(const QString&)> log, QObject* parent) : QObject(parent), log_(std::move(log)) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // The tool and whatever it starts end together on a kill: it leads a process group of
    // its own (Qt runs a child modifier on POSIX systems only), or on Windows it is put into
    // a job object as soon as it runs.
#ifdef Q_OS_UNIX
    process_.setChildProcessModifier([] { zyr::platform::becomeProcessGroupLeader(); });
#endif
    connect(&process_, &QProcess::started, this, [this] {
        toolPid_ = process_.processId();
        if (!zyr::platform::adoptIntoProcessGroup(toolPid_)) log_(tr("烧写工具的子进程可能在停止后继续运行"));
    });
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { killTool(ToolEnd::TimedOut); });
    connect(&process_, &QProcess::readyRead, this, &FlashTool::readOutput);
    connect(&process_, &QProcess::finished, this, &FlashTool::finished);
    connect(&process_, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
        // Starting and Running are both "running" to the page; only the edges are told.
        if (state == QProcess::Starting) emit runningChanged(true);
        if (state == QProcess::NotRunning) emit runningChanged(false);
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        timer_.stop();
        const QString text = tr("无法启动烧写工具%1：%2").arg(program_, process_.errorString());
        log_(text);
        emit startFailed(text);
        emit toolFinished(false);
    });
}

FlashTool::~FlashTool() {
    // The program is going: nothing is reported any more, and a tool still running is ended
    // with everything it started (QProcess then reaps it).
    disconnect(&process_, nullptr, this, nullptr);
    timer_.stop();
    if (running()) {
        if (const qint64 pid = process_.processId(); pid > 0) zyr::platform::killProcessGroup(pid);
        process_.kill();
    }
    zyr::platform::releaseProcessGroup(toolPid_);
}

// Set search paths replace both PATH and the extra folders. Otherwise PATH wins, and the extra
// folders catch an installation that was not added to it.
QString FlashTool::find(const QString& name, const QStringList& extraFolders) const {
    if (!searchPaths_.isEmpty()) return QStandardPaths::findExecutable(name, searchPaths_);
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty()) found = QStandardPaths::findExecutable(name, extraFolders);
    return found;
}

// J-Link Commander is preferred when both tools are installed; OpenOCD is looked for only when it
// is absent.
FlashTool::Tool FlashTool::findTool() const {
#ifdef Q_OS_WIN
    const QString jlink = find(QStringLiteral("JLink.exe"), {QStringLiteral("C:/Program Files/SEGGER/JLink"),
                                                             QStringLiteral("C:/Program Files (x86)/SEGGER/JLink")});
#else
    const QString jlink = find(QStringLiteral("JLinkExe"), {QStringLiteral("/opt/SEGGER/JLink")});
#endif
    if (!jlink.isEmpty()) return {Kind::JLink, jlink};
    const QString openocd = find(QStringLiteral("openocd"), {});
    if (!openocd.isEmpty()) return {Kind::OpenOcd, openocd};
    return {};
}

QString FlashTool::missingToolText() {
    return tr(
        "未找到烧写工具：请安装SEGGER J-Link软件包（J-Link Commander），"
        "或安装OpenOCD（Debian/Ubuntu：sudo apt-get install openocd）。");
}

QString FlashTool::scriptPath(const QString& workDir) const {
    return QDir(workDir).filePath(QString::fromLatin1(kScriptName));
}

bool FlashTool::start(const FlashTarget& target, const QString& file, const QString& workDir, QString& error) {
    if (running()) {
        error = tr("烧写工具仍在运行，请等待它结束。");
        return false;
    }
    const Tool tool = findTool();
    const QString native = QDir::toNativeSeparators(file);
    const std::string path = native.toStdString();
    QStringList args;
    if (tool.kind == Kind::JLink) {
        const auto script = jlinkScript(target, path);
        if (!script) {
            error = tr("J-Link Commander无法接受这个文件路径：%1").arg(native);
            return false;
        }
        QDir().mkpath(workDir);
        const QString scriptFile = scriptPath(workDir);
        QString why;
        // Whole or not at all: the tool must never run a script cut short by a full disk.
        if (!zyr::ui::writeWholeFile(scriptFile, QByteArrayView(script->data(), static_cast<qsizetype>(script->size())),
                                     why)) {
            error = tr("无法写入烧写脚本%1：%2").arg(scriptFile, why);
            return false;
        }
        args << QDir::toNativeSeparators(scriptFile);
        log_(tr("使用J-Link Commander烧写：%1").arg(native));
    } else if (tool.kind == Kind::OpenOcd) {
        const auto list = openocdArguments(target, path);
        if (!list) {
            error = tr("OpenOCD无法接受这个文件路径：%1").arg(native);
            return false;
        }
        for (const auto& a : *list) args << QString::fromStdString(a);
        log_(tr("未找到J-Link Commander，使用OpenOCD烧写：%1").arg(native));
    } else {
        error = missingToolText();
        return false;
    }
    partial_.clear();
    cutting_ = false;
    tail_.clear();
    parser_.emplace(tool.kind == Kind::JLink ? FlashToolKind::JLink : FlashToolKind::OpenOcd);
    killedFor_.reset();
    program_ = tool.program;
    process_.setWorkingDirectory(workDir);
    // Start and end arrive as signals: the window's thread never waits for the tool.
    process_.start(tool.program, args);
    // Nothing is ever typed into the tool: a tool that waits for input reads its end at once.
    process_.closeWriteChannel();
    if (running()) timer_.start(timeout_);
    return true;
}

void FlashTool::stop() { killTool(ToolEnd::Stopped); }

void FlashTool::killTool(ToolEnd reason) {
    if (!running()) return;
    timer_.stop();
    if (!killedFor_) killedFor_ = reason;
    if (const qint64 pid = process_.processId(); pid > 0) zyr::platform::killProcessGroup(pid);
    process_.kill();
}

void FlashTool::readOutput() {
    partial_ += process_.readAll();
    qsizetype from = 0;
    for (qsizetype i = 0; i < partial_.size(); ++i) {
        if (partial_[i] == '\n' || partial_[i] == '\r') {
            takeLine(partial_.mid(from, i - from), false);
            from = i + 1;
        } else if (i - from + 1 >= kMaxLineBytes) {
            // A run without a line end: cut, so the buffer stays bounded.
            takeLine(partial_.mid(from, i - from + 1), true);
            from = i + 1;
        }
    }
    partial_.remove(0, from);
}

void FlashTool::takeLine(const QByteArray& line, bool cut) {
    // The pieces of a line that was cut still reach the verdict and the kept output, but only
    // the first one is shown, with one note: a tool printing an endless line would otherwise
    // fill the log with pieces.
    const bool continued = cutting_;
    cutting_ = cut;
    if (line.trimmed().isEmpty()) return;
    if (!continued) log_(QString::fromLocal8Bit(line));
    if (cut && !continued) log_(tr("（烧写工具输出的这一行超过%1字节，其余部分不再显示）").arg(kMaxLineBytes));
    const std::string_view bytes(line.constData(), static_cast<std::size_t>(line.size()));
    if (parser_) parser_->addLine(bytes);
    tail_.push(bytes);
}

void FlashTool::finished(int exitCode, QProcess::ExitStatus status) {
    timer_.stop();
    zyr::platform::releaseProcessGroup(toolPid_);
    toolPid_ = 0;
    readOutput();
    if (!partial_.isEmpty()) takeLine(partial_, false);
    partial_.clear();
    cutting_ = false;
    const ToolEnd end = killedFor_ ? *killedFor_ : status == QProcess::NormalExit ? ToolEnd::Exited : ToolEnd::Crashed;
    killedFor_.reset();
    const FlashVerdict output = parser_ ? parser_->verdict() : FlashVerdict{};
    const FlashVerdict verdict = judgeFlash(output, end, exitCode, timeout_);
    if (!verdict.ok) reportTail();
    log_(QString::fromStdString(flashResultText(verdict)));
    emit toolFinished(verdict.ok);
}

// The last lines the tool printed, together, right before the failure line.
void FlashTool::reportTail() {
    const std::vector<std::string> lines = tail_.last(kReportLines);
    if (lines.empty()) {
        log_(tr("烧写工具没有任何输出"));
        return;
    }
    if (tail_.dropped() > 0)
        log_(tr("烧写工具最后%1行输出（共%2行，较早的%3行已不再保留）：")
                 .arg(lines.size())
                 .arg(tail_.lines().size() + tail_.dropped())
                 .arg(tail_.dropped()));
    else
        log_(tr("烧写工具最后%1行输出：").arg(lines.size()));
    for (const std::string& l : lines)
        log_(QStringLiteral("  ") + QString::fromLocal8Bit(l.data(), static_cast<qsizetype>(l.size())));
}
