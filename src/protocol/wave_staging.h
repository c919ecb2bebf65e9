// Waveform points waiting between a decoder and the chart. Decoders stage at most one point
// per channel and frame; the receive road flushes them into the 20 chart slots after every
// frame.
#pragma once

#include <array>
#include <cstdint>

namespace zyr {

inline constexpr int kWaveChannels = 54;
inline constexpr int kWaveSlots = 20;

// Channel numbers of the waveform channel list.
inline constexpr int W_NAME_USER_DATA1 = 0;  // containers 1 .. 20 = channels 0 .. 19
inline constexpr int W_NAME_ACC_X = 20, W_NAME_ACC_Y = 21, W_NAME_ACC_Z = 22;
inline constexpr int W_NAME_GYR_X = 23, W_NAME_GYR_Y = 24, W_NAME_GYR_Z = 25;
inline constexpr int W_NAME_MAG_X = 26, W_NAME_MAG_Y = 27, W_NAME_MAG_Z = 28;
inline constexpr int W_NAME_ROL = 29, W_NAME_PIT = 30, W_NAME_YAW = 31;
inline constexpr int W_NAME_ALT = 32, W_NAME_ALT_BAR = 33, W_NAME_ALT_CSB = 34;
inline constexpr int W_NAME_MOTO1 = 35;                        // motor n on channel 34 + n
inline constexpr int W_NAME_VOTAGE = 43, W_NAME_CURRENT = 44;  // no frame feeds these
inline constexpr int W_NAME_DIST1 = 45, W_NAME_DIST2 = 46, W_NAME_DIST3 = 47, W_NAME_DIST4 = 48;
inline constexpr int W_NAME_ALT_L_1 = 49, W_NAME_ALT_L_2 = 50;
inline constexpr int W_NAME_LOC_X = 51, W_NAME_LOC_Y = 52, W_NAME_LOC_Z = 53;

struct WaveStaging {
    bool Wave_Show_Enable = false;                           // the chart is running
    int32_t WAVE_XCNT = 0;                                   // x of the next point
    std::array<int32_t, kWaveSlots> WAVE_NAME_SET{};         // channel shown by each slot
    std::array<float, kWaveSlots> WAVE_ZOOM{};               // scale of each slot
    std::array<int32_t, kWaveChannels> waveXWaveDataTemp{};  // 0 = nothing waiting
    std::array<float, kWaveChannels> waveYWaveDataTemp{};

    WaveStaging() {
        for (int i = 0; i < kWaveSlots; ++i) {
            WAVE_NAME_SET[i] = i;
            WAVE_ZOOM[i] = 1.0f;
        }
    }
};

}  // namespace zyr
