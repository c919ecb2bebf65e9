// Chart files (*.tee): every slot's title, colour, line width, visibility and all its
// points, plus the chart background, in one CBOR document. The layout is described in this
// folder's README. Reading checks the whole file before anything is handed back, so a
// damaged or foreign file changes nothing.
#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

#include "wave/wave_channels_core.h"
#include "wave/wave_store_core.h"

struct WaveChartSlot {
    QString title;
    QColor color;
    int lineWidth = 1;
    bool visible = false;
    bool drawAllPoints = false;
    std::vector<int32_t> x;
    std::vector<float> y;
};

struct WaveChartData {
    QColor background = Qt::white;
    std::array<WaveChartSlot, zyr::wave::kSlots> entries;
};

class WaveChartFile {
public:
    static constexpr int kVersion = 1;

    // Slot settings without points, plus the stores that hold them.
    static bool save(const QString& path, const WaveChartData& settings,
                     const std::array<const zyr::wave::WaveStore*, zyr::wave::kSlots>& stores, QString* error);
    static bool load(const QString& path, WaveChartData* out, QString* error);
};
