// The documents the program hands to its users: the help PDFs, the protocol workbook and
// the device-side sample code. They are installed beside the program (share/zyrgs/help and
// share/zyrgs/docs); to open one, it is copied into the program data folder, replacing an
// older copy, and the copy is opened with the desktop's default program.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace zyr::docs {

// Names in the program data folder; the installed copies keep the same names.
inline constexpr char kProtocolSheet[] = "ZYR_XIEYI.xlsx";
inline constexpr char kSampleSource[] = "ZYR_DT.c";
inline constexpr char kSampleHeader[] = "ZYR_DT.h";

// Where a help document (e.g. "HELP-EXCEL.pdf") is installed in the interface's language,
// and where the other documents are, relative to share/zyrgs. The English help and the
// English protocol workbook lie in help/en and docs/en under the same names.
QString helpInstalledPath(const QString& fileName);
QString docsInstalledPath(const QString& fileName);

class DocumentOpener {
public:
    // dataDir: the program data folder (with or without a trailing separator).
    // report: shows a failure to the user (a message box in the window).
    DocumentOpener(QString dataDir, std::function<void(const QString&)> report);

    // Copies the installed file to dataDir/fileName, replacing what is there, then opens the
    // copy. A file that is not installed, cannot be written or has no program to open it is
    // reported with the reason, and false returned.
    bool extractAndOpen(const QString& installedPath, const QString& fileName);

    // The help document of a page (the page table's name); an empty name does nothing.
    bool openHelp(const QString& fileName);
    // "通信协议": the protocol workbook.
    bool openProtocolSheet();
    // "通信协议下位机示例代码": the sample source file, then its header.
    bool openSampleCode();

    // How a written file is opened; the desktop's default program unless a test sets it.
    std::function<bool(const QUrl&)> openUrl;
    // Where installed files are looked for: the running program's folder unless set.
    QString appFolder;

private:
    QString dataDir_;
    std::function<void(const QString&)> report_;
};

}  // namespace zyr::docs
