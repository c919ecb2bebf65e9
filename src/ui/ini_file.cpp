#include "ui/ini_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>
#include <string>
#include <string_view>

#include "ui/ini_file_core.h"

namespace {

std::string_view view(const QByteArray& bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

}  // namespace

struct IniFile::Impl {
    QString path;
    zyr::IniDocument doc;
};

IniFile::IniFile(const QString& path) : d(std::make_unique<Impl>()) {
    d->path = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = f.readAll();
    const zyr::IniText text = zyr::iniTextOf(view(bytes));
    if (text.utf8) {
        d->doc.load(text.text);
        return;
    }
    // Older files are in the Chinese Windows code page: anything that is not valid UTF-8
    // is read as GB18030 (a superset of GBK) and handled as UTF-8 from then on.
    QByteArray converted(text.text.data(), static_cast<qsizetype>(text.text.size()));
    QStringDecoder gb("GB18030");
    if (gb.isValid()) converted = QString(gb.decode(converted)).toUtf8();
    d->doc.load(view(converted));
}

IniFile::~IniFile() = default;

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    const auto v = d->doc.value(section.toStdString(), key.toStdString());
    return v ? QString::fromStdString(*v) : fallback;
}

zyr::IniLookup IniFile::lookup() const {
    return [this](const std::string& section, const std::string& key) { return d->doc.value(section, key); };
}

void IniFile::setEntries(const std::vector<zyr::IniEntry>& entries) {
    for (const zyr::IniEntry& e : entries) d->doc.setValue(e.section, e.key, e.value);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    d->doc.setValue(section.toStdString(), key.toStdString(), value.toStdString());
}

bool IniFile::save() const {
    // Written as the Windows profile functions write: CR LF line ends, no blank lines,
    // sections and keys in the order they were first read or set.
    const std::string out = d->doc.text();
    QSaveFile f(d->path);
    // commit() does not see the last buffered write fail: the flush is checked first.
    if (f.open(QIODevice::WriteOnly) &&
        f.write(out.data(), static_cast<qint64>(out.size())) == static_cast<qint64>(out.size()) && f.flush() &&
        f.commit())
        return true;
    if (saveFailureObserver()) saveFailureObserver()(d->path, f.errorString());
    f.cancelWriting();
    return false;
}

IniFile::SaveFailureObserver& IniFile::saveFailureObserver() {
    static SaveFailureObserver observer;
    return observer;
}

void IniFile::setSaveFailureObserver(SaveFailureObserver observer) { saveFailureObserver() = std::move(observer); }

bool IniFile::save(const std::function<void(const QString&)>& log) const {
    if (save()) return true;
    if (log) log(QCoreApplication::translate("IniFile", "%1 保存失败").arg(QFileInfo(d->path).fileName()));
    return false;
}
