// A waveform page on a real station, settings in a temporary folder, points flowing
// through the station's receive road as the shell wires them.
#pragma once

#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "page_rig.h"
#include "protocol/station.h"
#include "wave/wave_page.h"

namespace zyr::test {

struct WavePageFixture {
    QTemporaryDir dir;
    PageRig rig;
    Station& station = rig.station;
    std::unique_ptr<TForm_wave> page;

    QString dataDir() const { return dir.path() + QStringLiteral("/"); }
    QString iniPath() const { return dataDir() + QStringLiteral("WAVESET.INI"); }

    void create() {
        page.reset();
        page = std::make_unique<TForm_wave>(rig.context(dataDir()));
        page->resize(1200, 600);
    }

    void feed(const std::vector<uint8_t>& bytes) { station.DATA_ANL(bytes); }
};

// A STATUS frame (roll, pitch, yaw ×100, fused altitude ×100, mode, armed).
inline std::vector<uint8_t> statusFrame(int16_t roll, int16_t pitch = 0, int16_t yaw = 0) {
    std::vector<uint8_t> f = {0xAA,
                              0xAA,
                              0x01,
                              12,
                              uint8_t(roll >> 8),
                              uint8_t(roll),
                              uint8_t(pitch >> 8),
                              uint8_t(pitch),
                              uint8_t(yaw >> 8),
                              uint8_t(yaw),
                              0,
                              0,
                              0x27,
                              0x10,
                              1,
                              0};
    uint8_t sum = 0;
    for (uint8_t b : f) sum = uint8_t(sum + b);
    f.push_back(sum);
    return f;
}

}  // namespace zyr::test
