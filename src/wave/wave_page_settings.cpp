// WAVESET.INI of the waveform page: one section per slot ("波形设置0" .. "波形设置19") and
// the common section "波形设置". The key spellings are those of files already in use.
#include <QLocale>

#include <charconv>

#include "ini_file.h"
#include "station.h"
#include "wave_page.h"

using zyr::wave::kSlots;

namespace {

const QString kCommon = QStringLiteral("波形设置");

QString sectionOf(int slot) { return kCommon + QString::number(slot); }

// The zoom is written as the shortest decimal that reads back as the same float, with the
// system's decimal separator.
QString zoomText(float zoom) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, zoom);
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    return s.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

float zoomValue(const QString& text) {
    bool ok = false;
    double v = QLocale::system().toDouble(text.trimmed(), &ok);
    if (!ok) v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return zyr::wave::sanitizeZoom(ok ? static_cast<float>(v) : 1.0f);
}

}  // namespace

void TForm_wave::Read_Set() {
    IniFile ini(ctx_.dataDir + QStringLiteral("WAVESET.INI"));
    auto& wave = ctx_.station.wave;
    const int width = std::clamp(ini.intValue(kCommon, QStringLiteral("LINE_WITH"), 1), 1, 20);
    const bool drawAll = ini.boolValue(kCommon, QStringLiteral("DrawAllPoints"), false);
    for (int i = 0; i < kSlots; ++i) {
        const QString sec = sectionOf(i);
        const auto u = static_cast<std::size_t>(i);
        setSlotVisible(i, ini.boolValue(sec, QStringLiteral("Visable"), false));
        setLineWidth(i, width);
        const int color = ini.intValue(sec, QStringLiteral("color"),
                                       static_cast<int>(zyr::wave::rgbToIniColor(zyr::wave::W_COLOR[u])));
        setSlotColor(i, QColor::fromRgb(zyr::wave::iniColorToRgb(static_cast<uint32_t>(color))));
        const int channel = ini.intValue(sec, QStringLiteral("NameSet"), zyr::wave::defaultChannel(i));
        // A channel number outside the list would never draw: take the default instead.
        wave.WAVE_NAME_SET[u] = channel >= 0 && channel < zyr::wave::kChannels ? channel : zyr::wave::defaultChannel(i);
        wave.WAVE_ZOOM[u] = ini.hasKey(sec, QStringLiteral("Zoom")) ? zoomValue(ini.value(sec, QStringLiteral("Zoom")))
                                                                    : 1.0f;
        setDrawAllPoints(i, drawAll);
    }
    setSlotVisible(0, true);
    const int back = ini.intValue(kCommon, QStringLiteral("backwall_color"),
                                  static_cast<int>(zyr::wave::rgbToIniColor(zyr::wave::B_WALL_COLOR)));
    setBackColor(QColor::fromRgb(zyr::wave::iniColorToRgb(static_cast<uint32_t>(back))));
    setLegendShown(true);
    view_.pagenum = zyr::wave::sanitizePagenum(
        ini.intValue(kCommon, QStringLiteral("WAVE_PAGENUM"), zyr::wave::kDefaultPagenum));
    setPagenumBox(view_.pagenum);
    Pagenum_change();
}

void TForm_wave::Save_Set() {
    IniFile ini(ctx_.dataDir + QStringLiteral("WAVESET.INI"));
    const auto& wave = ctx_.station.wave;
    for (int i = 0; i < kSlots; ++i) {
        const QString sec = sectionOf(i);
        const auto u = static_cast<std::size_t>(i);
        ini.setBool(sec, QStringLiteral("Visable"), slotVisible(i));
        ini.setInt(sec, QStringLiteral("color"), static_cast<int>(zyr::wave::rgbToIniColor(slotColor(i).rgb() & 0xFFFFFF)));
        ini.setValue(sec, QStringLiteral("Zoom"), zoomText(wave.WAVE_ZOOM[u]));
        ini.setInt(sec, QStringLiteral("NameSet"), wave.WAVE_NAME_SET[u]);
    }
    ini.setInt(kCommon, QStringLiteral("backwall_color"), static_cast<int>(zyr::wave::rgbToIniColor(backColor().rgb() & 0xFFFFFF)));
    ini.setBool(kCommon, QStringLiteral("DrawAllPoints"), drawAllPoints());
    ini.setInt(kCommon, QStringLiteral("WAVE_PAGENUM"), view_.pagenum);
    ini.setInt(kCommon, QStringLiteral("LINE_WITH"), lineWidth());
    ini.save(ctx_.log);
}
