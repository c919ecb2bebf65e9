// WAVESET.INI of the waveform page: one section per slot ("波形设置0" .. "波形设置19") and
// the common section "波形设置". The key spellings are those of files already in use.
#include <QLocale>

#include "protocol/station.h"
#include "ui/ini_file.h"
#include "ui/settings_files.h"
#include "wave/wave_page.h"
#include "wave/wave_settings_core.h"

using zyr::wave::kSlots;

void TForm_wave::Read_Set() {
    const IniFile ini(ctx_.dataDir + QLatin1String(zyr::settings_file::kWave));
    const zyr::wave::WaveSettings s = zyr::wave::readWaveSettings(ini.lookup());
    auto& wave = ctx_.station.wave;
    for (int i = 0; i < kSlots; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const zyr::wave::WaveSlotSettings& slot = s.perSlot[u];
        setSlotVisible(i, slot.visible);
        setLineWidth(i, s.lineWidth);
        setSlotColor(i, QColor::fromRgb(slot.color));
        wave.WAVE_NAME_SET[u] = slot.channel;
        wave.WAVE_ZOOM[u] = slot.zoom;
        setDrawAllPoints(i, s.drawAllPoints);
    }
    setSlotVisible(0, true);
    setBackColor(QColor::fromRgb(s.backColor));
    setLegendShown(true);
    view_.pagenum = s.pagenum;
    setPagenumBox(view_.pagenum);
    Pagenum_change();
}

void TForm_wave::Save_Set() {
    const auto& wave = ctx_.station.wave;
    zyr::wave::WaveSettings s;
    for (int i = 0; i < kSlots; ++i) {
        const auto u = static_cast<std::size_t>(i);
        s.perSlot[u] = {slotVisible(i), slotColor(i).rgb() & 0xFFFFFF, wave.WAVE_ZOOM[u], wave.WAVE_NAME_SET[u]};
    }
    s.backColor = backColor().rgb() & 0xFFFFFF;
    s.drawAllPoints = drawAllPoints();
    s.pagenum = view_.pagenum;
    s.lineWidth = lineWidth();
    const QString point = QLocale::system().decimalPoint();
    IniFile ini(ctx_.dataDir + QLatin1String(zyr::settings_file::kWave));
    ini.setEntries(zyr::wave::waveSettingsEntries(s, point.size() == 1 ? point.at(0).toLatin1() : '.'));
    ini.save(ctx_.log);
}
