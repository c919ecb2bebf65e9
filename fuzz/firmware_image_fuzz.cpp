// Reads arbitrary bytes as a firmware file, as the upgrade page loads one. Whatever comes in
// is a ".zyr" image or a custom one; the body, its length and CRC must agree with the
// stream, and the labels and the hardware question must be built without reading past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "binup/firmware_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zyr::binup;
    const std::span<const uint8_t> stream(data, size);
    BinImage image;
    const ImageKind kind = LoadBinStream(image, stream, "fuzz.zyr");
    const std::size_t header = kind == ImageKind::Zyr ? kHeaderSize : 0;
    if (kind == ImageKind::Zyr && size < header) std::abort();
    if (image.Bin_Byte.size() != size - header) std::abort();
    if (image.BIN_LEN != static_cast<int32_t>(image.Bin_Byte.size())) std::abort();
    if (image.BIN_CRC != IdHashCRC16(stream.subspan(header))) std::abort();
    if (image.custom != (kind == ImageKind::Custom)) std::abort();
    // The question for every reported device type, whatever the header names.
    for (int device : {0, 1, 4, 30, 255})
        if (hardwareMismatch(image, device) && hardwareQuestionText(image, device).empty()) std::abort();
    // A second load replaces the first entirely.
    BinImage again = image;
    LoadBinStream(again, stream.subspan(size / 2), "half.bin");
    if (again.Bin_Byte.size() > size) std::abort();
    return 0;
}
