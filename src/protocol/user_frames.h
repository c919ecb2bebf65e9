// Layout tables of the ten user frames (codes 0xF1 .. 0xFA) and the twenty data containers
// they fill. Edited and stored by the user-frame page; read by the receive road.
#pragma once

#include <array>
#include <cstdint>

namespace zyr {

inline constexpr int kUserFrames = 10;
inline constexpr int kUserValues = 30;
inline constexpr int kDataContainers = 20;

enum UserValueType : int32_t { Uint8 = 0, Int16 = 1, Uint16 = 2, Int32 = 3, Float = 4 };

// Bytes a value of the type occupies; 0 for a type outside the table.
inline int userValueSize(int32_t type) {
    switch (type) {
        case Uint8:
            return 1;
        case Int16:
        case Uint16:
            return 2;
        case Int32:
        case Float:
            return 4;
        default:
            return 0;
    }
}

struct UserFrameConfig {
    std::array<bool, kUserFrames> Frame_Enable{};
    std::array<bool, kUserFrames> Frame_ShowEnable{};
    std::array<std::array<int32_t, kUserValues>, kUserFrames> Frame_DataType{};
    std::array<int32_t, kDataContainers> Data_From{};  // user frame 0..9 of each container
    std::array<int32_t, kDataContainers> Data_Addr{};  // value position 0..29 in that frame
};

}  // namespace zyr
