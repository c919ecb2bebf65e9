#include "binup/flash_tool.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace zyr::binup;

FlashTool::FlashTool(std::function<void(const QString&)> log, QObject* parent) : QObject(parent), log_(std::move(log)) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    connect(&process_, &QProcess::readyRead, this, &FlashTool::readOutput);
    connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        readOutput();
        if (!partial_.isEmpty()) log_(QString::fromLocal8Bit(partial_));
        partial_.clear();
        const bool normal = status == QProcess::NormalExit;
        log_(normal && code == 0 ? QStringLiteral("烧写完成")
                                 : QStringLiteral("烧写失败（退出码%1）").arg(normal ? code : -1));
        emit toolFinished(code, normal);
    });
}

QString FlashTool::find(const QString& name, const QStringList& extraFolders) const {
    if (!searchPaths_.isEmpty()) return QStandardPaths::findExecutable(name, searchPaths_);
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty()) found = QStandardPaths::findExecutable(name, extraFolders);
    return found;
}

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
    return QStringLiteral(
        "未找到烧写工具：请安装SEGGER J-Link软件包（J-Link Commander），"
        "或安装OpenOCD（Debian/Ubuntu：sudo apt-get install openocd）。");
}

QString FlashTool::scriptPath(const QString& workDir) const {
    return QDir(workDir).filePath(QString::fromLatin1(kScriptName));
}

bool FlashTool::start(const FlashTarget& target, const QString& file, const QString& workDir, QString& error) {
    if (running()) {
        error = QStringLiteral("烧写工具仍在运行，请等待它结束。");
        return false;
    }
    const Tool tool = findTool();
    const QString native = QDir::toNativeSeparators(file);
    const std::string path = native.toStdString();
    QStringList args;
    if (tool.kind == Kind::JLink) {
        const auto script = jlinkScript(target, path);
        if (!script) {
            error = QStringLiteral("J-Link Commander无法接受这个文件路径：") + native;
            return false;
        }
        QDir().mkpath(workDir);
        QFile f(scriptPath(workDir));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(script->data(), static_cast<qint64>(script->size())) != static_cast<qint64>(script->size())) {
            error = QStringLiteral("无法写入烧写脚本") + f.fileName() + QStringLiteral("：") + f.errorString();
            return false;
        }
        f.close();
        args << QDir::toNativeSeparators(f.fileName());
        log_(QStringLiteral("使用J-Link Commander烧写：") + native);
    } else if (tool.kind == Kind::OpenOcd) {
        const auto list = openocdArguments(target, path);
        if (!list) {
            error = QStringLiteral("OpenOCD无法接受这个文件路径：") + native;
            return false;
        }
        for (const auto& a : *list) args << QString::fromStdString(a);
        log_(QStringLiteral("未找到J-Link Commander，使用OpenOCD烧写：") + native);
    } else {
        error = missingToolText();
        return false;
    }
    partial_.clear();
    process_.setWorkingDirectory(workDir);
    process_.start(tool.program, args);
    if (!process_.waitForStarted(5000)) {
        error = QStringLiteral("无法启动烧写工具") + tool.program + QStringLiteral("：") + process_.errorString();
        return false;
    }
    return true;
}

void FlashTool::readOutput() {
    partial_ += process_.readAll();
    for (;;) {
        qsizetype end = -1;
        for (qsizetype i = 0; i < partial_.size(); ++i) {
            if (partial_[i] == '\n' || partial_[i] == '\r') {
                end = i;
                break;
            }
        }
        if (end < 0) break;
        const QByteArray line = partial_.left(end);
        partial_.remove(0, end + 1);
        if (!line.trimmed().isEmpty()) log_(QString::fromLocal8Bit(line));
    }
}
