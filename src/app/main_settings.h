// MainSet.INI: the program-settings page across runs. Read once at the first show, written
// once when the main window closes. Keys in the order below; a missing key or file gives
// the default of the table, not the form's own value; values outside a control's range
// are clamped to it.
#pragma once

#include <QString>

#include <functional>

class ProgramSettingsPage;

namespace main_settings {

// Applies the file to the controls through their normal setters, so their change handlers
// run (a stored MAVLink "1" switches the monitor on).
// The program data folder: `given` (--data-dir, ZYR_GS_DATA_DIR) or ZYR_GS in the documents
// folder.
QString dataFolder(const QString& given);

// The language choice of a start (zh, en or system): `given` (--lang) when not empty, else
// MainSet.INI's "界面语言" in the data folder `dataDir` names (see dataFolder), zh when the
// file or the key is missing. Read before the window is built, so that it is built in that
// language.
QString languageForStart(const QString& given, const QString& dataDir);

void Read_Set(const QString& path, ProgramSettingsPage& page);
// Writes every key from the controls. False when the file cannot be written; then `log`
// gets a line saying so.
bool Save_Set(const QString& path, const ProgramSettingsPage& page,
              const std::function<void(const QString&)>& log = {});

}  // namespace main_settings
