// The names of the settings files in the program data folder, written once: the pages, the
// shell and zyrgs-cli all take them from here.
#pragma once

namespace zyr::settings_file {

inline constexpr const char* kMain = "MainSet.INI";        // program settings (the shell)
inline constexpr const char* kRx1 = "RX1SET.INI";          // the terminal page
inline constexpr const char* kRx2 = "RX2SET.INI";          // the user-frame tables, and the camera's CAMSET
inline constexpr const char* kWave = "WAVESET.INI";        // the waveform page
inline constexpr const char* kControl = "ControlSet.INI";  // the joystick page

}  // namespace zyr::settings_file
