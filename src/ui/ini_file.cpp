#include "ui/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <SimpleIni.h>

#include <optional>
#include <string>

struct IniFile::Impl {
    QString path;
    CSimpleIniA ini{true, false, false};  // UTF-8, unique keys, single-line values
};

IniFile::IniFile(const QString& path) : d(std::make_unique<Impl>()) {
    d->path = path;
    d->ini.SetSpaces(false);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // Older files are in the Chinese Windows code page: anything that is not valid UTF-8
    // is read as GB18030 (a superset of GBK) and handled as UTF-8 from then on.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder gb("GB18030");
        if (gb.isValid()) bytes = QString(gb.decode(bytes)).toUtf8();
    } else {
        bytes = asUtf8.toUtf8();
    }
    d->ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size()));
}

IniFile::~IniFile() = default;

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return d->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr) != nullptr;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    const char* v = d->ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return v ? QString::fromUtf8(v) : fallback;
}

zyr::IniLookup IniFile::lookup() const {
    return [this](const std::string& section, const std::string& key) -> std::optional<std::string> {
        const char* v = d->ini.GetValue(section.c_str(), key.c_str(), nullptr);
        if (!v) return std::nullopt;
        return std::string(v);
    };
}

void IniFile::setEntries(const std::vector<zyr::IniEntry>& entries) {
    for (const zyr::IniEntry& e : entries) d->ini.SetValue(e.section.c_str(), e.key.c_str(), e.value.c_str());
}

int IniFile::intValue(const QString& section, const QString& key, int fallback) const {
    return zyr::iniInt(lookup(), section.toStdString(), key.toStdString(), fallback);
}

bool IniFile::boolValue(const QString& section, const QString& key, bool fallback) const {
    return zyr::iniBool(lookup(), section.toStdString(), key.toStdString(), fallback);
}

double IniFile::doubleValue(const QString& section, const QString& key, double fallback) const {
    bool ok = false;
    const double v = value(section, key).trimmed().toDouble(&ok);
    return ok ? v : fallback;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    d->ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), value.toUtf8().constData());
}

void IniFile::setInt(const QString& section, const QString& key, int value) {
    setValue(section, key, QString::number(value));
}

void IniFile::setBool(const QString& section, const QString& key, bool value) {
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::save() const {
    // Written as the Windows profile functions write: CR LF line ends, no blank lines,
    // sections and keys in the order they were first read or set.
    QByteArray out;
    CSimpleIniA::TNamesDepend sections;
    d->ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& section : sections) {
        out += '[';
        out += section.pItem;
        out += "]\r\n";
        CSimpleIniA::TNamesDepend keys;
        d->ini.GetAllKeys(section.pItem, keys);
        keys.sort(CSimpleIniA::Entry::LoadOrder());
        for (const auto& key : keys) {
            out += key.pItem;
            out += '=';
            out += d->ini.GetValue(section.pItem, key.pItem, "");
            out += "\r\n";
        }
    }
    QSaveFile f(d->path);
    if (f.open(QIODevice::WriteOnly) && f.write(out) == out.size() && f.commit()) return true;
    if (saveFailureObserver()) saveFailureObserver()(d->path, f.errorString());
    return false;
}

IniFile::SaveFailureObserver& IniFile::saveFailureObserver() {
    static SaveFailureObserver observer;
    return observer;
}

void IniFile::setSaveFailureObserver(SaveFailureObserver observer) { saveFailureObserver() = std::move(observer); }

bool IniFile::save(const std::function<void(const QString&)>& log) const {
    if (save()) return true;
    if (log) log(QFileInfo(d->path).fileName() + QStringLiteral(" 保存失败"));
    return false;
}
