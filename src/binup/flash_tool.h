// The boot loader programmer behind the "自定义烧写" tab: J-Link Commander when it is
// installed (JLinkExe on the search path or in SEGGER's install folder; JLink.exe on
// Windows), OpenOCD with its J-Link interface otherwise. The tool runs as a child process
// with one argument per path (no shell); its output goes to the log line by line as it
// comes, and its exit status is reported when it ends.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

#include "binup/bootloader_flash.h"

class FlashTool : public QObject {
    Q_OBJECT
public:
    enum class Kind { None, JLink, OpenOcd };
    struct Tool {
        Kind kind = Kind::None;
        QString program;
    };

    explicit FlashTool(std::function<void(const QString&)> log, QObject* parent = nullptr);

    // Folders searched instead of the system's path and the usual install folders (tests).
    void setSearchPaths(const QStringList& folders) { searchPaths_ = folders; }
    Tool findTool() const;
    // What to install when no tool is found.
    static QString missingToolText();

    // Writes the command script "write.jlink" into `workDir` (J-Link) and starts the tool
    // for `file`. False with `error` set when the tool cannot be found or started, the
    // script cannot be written or the path cannot be handed to the tool.
    bool start(const zyr::binup::FlashTarget& target, const QString& file, const QString& workDir, QString& error);
    bool running() const { return process_.state() != QProcess::NotRunning; }
    QString scriptPath(const QString& workDir) const;

signals:
    // The tool ended: exit code, and whether it ended normally.
    void toolFinished(int exitCode, bool normalExit);

private:
    void readOutput();
    QString find(const QString& name, const QStringList& extraFolders) const;

    std::function<void(const QString&)> log_;
    QStringList searchPaths_;
    QProcess process_;
    QByteArray partial_;
};
