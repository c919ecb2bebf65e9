// A settings file in the Windows INI format, as every page keeps its settings: sections
// and keys in the order they were first written, `key=value` lines without spaces,
// booleans as 1 and 0, UTF-8 without a byte-order mark. Files written by older versions of
// the program in the Chinese Windows code page are recognised and read correctly.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "ui/settings_entries.h"

class IniFile {
public:
    // Loads `path` when it exists; a missing or unreadable file reads as empty.
    explicit IniFile(const QString& path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // The text of a key; typed values go through lookup() and the settings entries
    // (zyr::iniInt, zyr::iniBool).
    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    // The file as the settings codecs read it, and their entries written into it (each
    // one replaces the key's value; new keys go after the section's existing ones).
    zyr::IniLookup lookup() const;
    void setEntries(const std::vector<zyr::IniEntry>& entries);

    // Writes the file; false when it cannot be written.
    bool save() const;
    // Writes the file; when that fails, says so through `log` ("<file name> 保存失败").
    bool save(const std::function<void(const QString&)>& log) const;

    // Every save that fails, wherever it happens, is also passed to this observer with the
    // file's path and the reason (the main window collects the failures of its closing).
    // Window's thread only; an empty function removes it.
    using SaveFailureObserver = std::function<void(const QString& path, const QString& reason)>;
    static void setSaveFailureObserver(SaveFailureObserver observer);

private:
    static SaveFailureObserver& saveFailureObserver();

    struct Impl;
    std::unique_ptr<Impl> d;
};
