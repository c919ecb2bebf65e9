/*
 * Stores a chart as one CBOR map and reads it back. Saving streams the settings and packs each
 * slot's points into two little-endian byte strings, one for x and one for the bits of y, through
 * a QSaveFile that replaces the target only on commit. Loading parses the file in memory, tests
 * the type of each value it uses, fills a local WaveChartData and moves that to the caller as its
 * last step. Both directions rely on the same key names and packing, so a change on one side needs
 * its match on the other.
 */
#include "wave/wave_chart_file.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

const QString kFormat = QStringLiteral("ZYR wave chart");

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

// The points come from the stores; the x and y vectors inside the settings are not read. Each
// store pointer is dereferenced without a test and so must not be null, while error may be.
bool WaveChartFile::save(const QString& path, const WaveChartData& settings,
                         const std::array<const zyr::wave::WaveStore*, zyr::wave::kSlots>& stores, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("无法写入文件：") + file.errorString();
        return false;
    }
    QCborStreamWriter w(&file);
    // Map sizes are announced up front and must match the pairs that follow: four here, eight for
    // each slot. A map of four also makes the first byte 0xA4, which load() looks for when parsing
    // fails, so a fifth key would need a change there too.
    w.startMap(4);
    writeKey(w, "format");
    w.append(kFormat);
    writeKey(w, "version");
    w.append(kVersion);
    writeKey(w, "background");
    // Only the low 24 bits are kept, so alpha is dropped: opaque red, 0xFFFF0000, is written as
    // 0xFF0000.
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
    // The appends above are not checked one by one. A write error among them makes commit() fail,
    // and the previous file at this path then stays as it was.
    if (!file.commit()) {
        if (error) *error = QStringLiteral("无法写入文件：") + file.errorString();
        return false;
    }
    return true;
}

bool WaveChartFile::load(const QString& path, WaveChartData* out, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QString damaged = QStringLiteral("文件已损坏");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("无法打开文件：") + file.errorString());
    const QByteArray bytes = file.readAll();
    QCborParserError perr;
    const QCborValue root = QCborValue::fromCbor(bytes, &perr);
    if (perr.error != QCborError::NoError) {
        // A file that does not even start as our document is someone else's.
        if (!bytes.startsWith("\xa4")) return fail(QStringLiteral("不是波形文件"));
        return fail(damaged + QStringLiteral("（") + perr.errorString() + QStringLiteral("）"));
    }
    // A missing or non-text "format" turns into an empty string here, which differs from kFormat
    // and is refused like a foreign name.
    if (!root.isMap() || root.toMap().value(QStringLiteral("format")).toString() != kFormat)
        return fail(QStringLiteral("不是波形文件"));
    const QCborMap map = root.toMap();
    const QCborValue version = map.value(QStringLiteral("version"));
    if (!version.isInteger()) return fail(damaged);
    if (version.toInteger() > kVersion || version.toInteger() < 1)
        return fail(QStringLiteral("文件版本不支持（版本 %1）").arg(version.toInteger()));
    const QCborValue background = map.value(QStringLiteral("background"));
    const QCborValue slotList = map.value(QStringLiteral("slots"));
    if (!background.isInteger() || !slotList.isArray() || slotList.toArray().size() != zyr::wave::kSlots)
        return fail(damaged);

    WaveChartData data;
    data.background = QColor::fromRgb(static_cast<QRgb>(background.toInteger() & 0xFFFFFF));
    const QCborArray arr = slotList.toArray();
    for (int i = 0; i < zyr::wave::kSlots; ++i) {
        if (!arr.at(i).isMap()) return fail(damaged);
        const QCborMap m = arr.at(i).toMap();
        const QCborValue title = m.value(QStringLiteral("title")), color = m.value(QStringLiteral("color")),
                         width = m.value(QStringLiteral("width")), visible = m.value(QStringLiteral("visible")),
                         all = m.value(QStringLiteral("drawAllPoints")), count = m.value(QStringLiteral("count")),
                         xs = m.value(QStringLiteral("x")), ys = m.value(QStringLiteral("y"));
        // A missing key gives an undefined value, which fails its type test, so absent and wrongly
        // typed entries are refused together.
        if (!title.isString() || !color.isInteger() || !width.isInteger() || !visible.isBool() || !all.isBool() ||
            !count.isInteger() || !xs.isByteArray() || !ys.isByteArray())
            return fail(damaged);
        const qint64 n = count.toInteger();
        const QByteArray xb = xs.toByteArray(), yb = ys.toByteArray();
        // Both strings hold four bytes a point, so a count of 3 calls for 12 bytes in each.
        if (n < 0 || xb.size() != n * 4 || yb.size() != n * 4) return fail(damaged);
        WaveChartSlot& s = data.entries[static_cast<std::size_t>(i)];
        s.title = title.toString();
        s.color = QColor::fromRgb(static_cast<QRgb>(color.toInteger() & 0xFFFFFF));
        // An odd width is pulled into 1 to 20 instead of failing the load: 0 becomes 1 and 50
        // becomes 20.
        s.lineWidth = static_cast<int>(std::clamp<qint64>(width.toInteger(), 1, 20));
        s.visible = visible.toBool();
        s.drawAllPoints = all.toBool();
        s.x.resize(static_cast<std::size_t>(n));
        s.y.resize(static_cast<std::size_t>(n));
        const auto* px = reinterpret_cast<const uchar*>(xb.constData());
        const auto* py = reinterpret_cast<const uchar*>(yb.constData());
        for (qint64 k = 0; k < n; ++k) {
            s.x[static_cast<std::size_t>(k)] = qFromLittleEndian<int32_t>(px + 4 * k);
            const uint32_t bits = qFromLittleEndian<uint32_t>(py + 4 * k);
            std::memcpy(&s.y[static_cast<std::size_t>(k)], &bits, 4);
            // Points are stored in the order of their x; anything else is not our file.
            if (k > 0 && s.x[static_cast<std::size_t>(k)] < s.x[static_cast<std::size_t>(k - 1)]) return fail(damaged);
        }
    }
    *out = std::move(data);
    return true;
}
