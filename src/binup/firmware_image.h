// Firmware images as the upgrade page loads them: the ".zyr" file kind with its 10-byte
// header (magic "ZYR", hardware type, hardware and software version ×100, two reserved
// bytes), plain custom images, and the CRC-16/ARC of the image body.
//
// LoadBinStream is the one loader of the program: the upgrade page calls it with a file's
// bytes, the positioning module page with the image it carries. It is Qt-free, so the
// command-line tool and the benchmarks load images the same way.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zyr::binup {

inline constexpr std::size_t kHeaderSize = 10;

// CRC-16/ARC: polynomial 0x8005 bit-reflected (0xA001), initial value 0, no final XOR.
// `crc` continues an earlier call, so an image can be checked block by block.
uint16_t IdHashCRC16(std::span<const uint8_t> data, uint16_t crc = 0);

// The hardware a header's type names ("ZYRVell飞控"; "未知硬件" for a type not listed).
const char* hardwareName(int type);
// "适用硬件名称：…" for a header's hardware type.
std::string hardwareTypeText(int type);
// "V1.10" for 110: a version ×100 with two decimals.
std::string versionText(int versionX100);

// The labels of the "固件信息" group.
struct BinLabels {
    std::string lbl_binfilename = "已选文件：";
    std::string lbl_bin_hw_type = "适用硬件名称：";
    std::string lbl_bin_hw_ver = "适用硬件版本：";
    std::string lbl_bin_sw_ver = "固件版本：";
    std::string lbl_binlen = "固件大小：";
};

// The loaded image. BIN_LEN 0 means that nothing is loaded (the start state).
struct BinImage {
    std::vector<uint8_t> BinStream;  // the file's bytes as read
    std::vector<uint8_t> Bin_Byte;   // the image body: what is sent to the device
    int32_t BIN_LEN = 0;
    uint16_t BIN_CRC = 0;
    // Header fields of the last ".zyr" image; a custom image leaves them as they were.
    int32_t BIN_HW_TYPE = 0;
    int32_t BIN_HW_VER = 0;
    int32_t BIN_SW_VER = 0;
    bool custom = false;  // the last image had no header
    std::string Bin_Filename;
    BinLabels labels;
};

// What LoadBinStream found.
enum class ImageKind : uint8_t {
    Zyr,     // a ".zyr" image: header read, body after it
    Custom,  // no header: the whole stream is the image ("您加载的是自定义固件！" is due)
};

// Loads a complete file or embedded image into `image`, replacing what it held, and writes
// the labels with `filename` (the name without its folder). A stream of at least 10 bytes
// whose first three are "ZYR" is a ".zyr" image, whatever the file was called; anything
// else, shorter streams included, is a custom image. Nothing is read beyond the stream.
ImageKind LoadBinStream(BinImage& image, std::span<const uint8_t> stream, std::string_view filename);

// Whether an upgrade asks before it starts: the image's header names a hardware type and the
// device has reported a type of its own (`deviceType`, 0 = not reported yet) that differs.
// A custom image carries no type and is never asked about.
bool hardwareMismatch(const BinImage& image, int deviceType);
// The question then: both hardware names, the image's from its header's table and the
// device's as its version report names it.
std::string hardwareQuestionText(const BinImage& image, int deviceType);

}  // namespace zyr::binup
