#include "wave/wave_chart_file.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include "wave/wave_chart_file_core.h"

namespace {

const QString kFormat =
    QString::fromUtf8(zyr::wave::kChartFormat.data(), static_cast<qsizetype>(zyr::wave::kChartFormat.size()));

// Each point takes four bytes and the loop writes them all, which is why the buffer can start
// uninitialized. An x of 258 is stored as 02 01 00 00.
QByteArray packX(const zyr::wave::WaveStore& s) {
    QByteArray b(static_cast<qsizetype>(s.size() * 4), Qt::Uninitialized);
    auto* p = reinterpret_cast<uchar*>(b.data());
    for (std::size_t i = 0; i < s.size(); ++i) qToLittleEndian<int32_t>(s.x(i), p + 4 * i);
    return b;
}

// The float is stored as its bit pattern, so a value comes back bit for bit, NaN and infinity
// included. For example 1.0f has the bits 0x3F800000 and is stored as 00 00 80 3F.
QByteArray packY(const zyr::wave::WaveStore& s) {
    QByteArray b(static_cast<qsizetype>(s.size() * 4), Qt::Uninitialized);
    auto* p = reinterpret_cast<uchar*>(b.data());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float v = s.y(i);
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        qToLittleEndian<uint32_t>(bits, p + 4 * i);
    }
    return b;
}

void writeKey(QCborStreamWriter& w, const char* key) { w.append(QLatin1StringView(key)); }

}  // namespace

bool WaveChartFile::save(const QString& path, const WaveChartData& settings,
                         const std::array<const zyr::wave::WaveStore*, zyr::wave::kSlots>& stores, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = QCoreApplication::translate("WaveChartFile", "无法写入文件：%1").arg(file.errorString());
        return false;
    }
    QCborStreamWriter w(&file);
    w.startMap(4);
    writeKey(w, "format");
    w.append(kFormat);
    writeKey(w, "version");
    w.append(kVersion);
    writeKey(w, "background");
    w.append(static_cast<quint64>(settings.background.rgb() & 0xFFFFFF));
    writeKey(w, "slots");
    w.startArray(zyr::wave::kSlots);
    for (int i = 0; i < zyr::wave::kSlots; ++i) {
        const WaveChartSlot& s = settings.entries[static_cast<std::size_t>(i)];
        const zyr::wave::WaveStore& st = *stores[static_cast<std::size_t>(i)];
        w.startMap(8);
        writeKey(w, "title");
        w.append(s.title);
        writeKey(w, "color");
        w.append(static_cast<quint64>(s.color.rgb() & 0xFFFFFF));
        writeKey(w, "width");
        w.append(s.lineWidth);
        writeKey(w, "visible");
        w.append(s.visible);
        writeKey(w, "drawAllPoints");
        w.append(s.drawAllPoints);
        writeKey(w, "count");
        w.append(static_cast<quint64>(st.size()));
        writeKey(w, "x");
        w.append(packX(st));
        writeKey(w, "y");
        w.append(packY(st));
        w.endMap();
    }
    w.endArray();
    w.endMap();
    // commit() does not see the last buffered write fail: the flush is checked first.
    if (!file.flush() || !file.commit()) {
        if (error) *error = QCoreApplication::translate("WaveChartFile", "无法写入文件：%1").arg(file.errorString());
        return false;
    }
    return true;
}

bool WaveChartFile::load(const QString& path, WaveChartData* out, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QCoreApplication::translate("WaveChartFile", "无法打开文件：%1").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    zyr::wave::ChartFileData parsed;
    zyr::wave::ChartFileError why;
    if (!zyr::wave::parseChartFile(
            {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())}, parsed,
            why)) {
        switch (why.fault) {
            case zyr::wave::ChartFileFault::Foreign:
                return fail(QCoreApplication::translate("WaveChartFile", "不是波形文件"));
            case zyr::wave::ChartFileFault::Version:
                return fail(QCoreApplication::translate("WaveChartFile", "文件版本不支持（版本 %1）").arg(why.version));
            default:
                if (why.detail.empty()) return fail(QCoreApplication::translate("WaveChartFile", "文件已损坏"));
                return fail(QCoreApplication::translate("WaveChartFile", "文件已损坏（%1）")
                                .arg(QString::fromStdString(why.detail)));
        }
    }
    WaveChartData data;
    data.background = QColor::fromRgb(static_cast<QRgb>(parsed.background));
    for (std::size_t i = 0; i < parsed.entries.size(); ++i) {
        zyr::wave::ChartFileSlot& from = parsed.entries[i];
        WaveChartSlot& s = data.entries[i];
        s.title = QString::fromStdString(from.title);
        s.color = QColor::fromRgb(static_cast<QRgb>(from.color));
        s.lineWidth = from.lineWidth;
        s.visible = from.visible;
        s.drawAllPoints = from.drawAllPoints;
        s.x = std::move(from.x);
        s.y = std::move(from.y);
    }
    *out = std::move(data);
    return true;
}
