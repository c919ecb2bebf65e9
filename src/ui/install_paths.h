#pragma once

#include <QString>

// Where the program finds what is installed beside it. An installed program has
//   PREFIX/bin/zyrgs, PREFIX/libexec/zyrgs/<companion>, PREFIX/share/zyrgs/<data>;
// a program run from its build folder finds the same files in BUILD/libexec/zyrgs and
// BUILD/share/zyrgs, where the build puts them. The installed place is tried first.
namespace zyr {

// The full path of a companion program (e.g. "zyrgs-cam"), or an empty string when it is
// neither installed nor built.
// appFolder is the folder of the running program unless given (tests give a prefix's bin).
QString companionProgram(const QString& name, const QString& appFolder = {});

// The full path of a data file below share/zyrgs (e.g. "help/HELP-EXCEL.pdf"), or an empty
// string when no such file exists.
QString installedDataFile(const QString& relativePath, const QString& appFolder = {});

// The folders searched, in order (for messages that say where a file was looked for).
QStringList companionFolders(const QString& appFolder = {});
QStringList dataFolders(const QString& appFolder = {});

}  // namespace zyr
