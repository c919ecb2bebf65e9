#include "wave/wave_chart_file_core.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

namespace zyr::wave {

namespace {

// One decoded CBOR item. Maps keep their pairs in order (key, value, key, value, ...).
struct Item {
    enum class Kind { Unsigned, Negative, Bytes, Text, Array, Map, False, True, Null, Undefined, Float, Simple };
    Kind kind = Kind::Null;
    uint64_t number = 0;  // Unsigned: the value; Negative: -1 - number
    std::string bytes;    // Bytes, Text
    std::vector<Item> items;

    bool isInteger() const {
        if (kind == Kind::Unsigned) return number <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        if (kind == Kind::Negative) return number <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        return false;
    }
    int64_t integer() const {
        return kind == Kind::Unsigned ? static_cast<int64_t>(number) : -1 - static_cast<int64_t>(number);
    }
    bool isBool() const { return kind == Kind::False || kind == Kind::True; }
    // The value of the first text key `key` in a map, or null.
    const Item* value(std::string_view key) const {
        if (kind != Kind::Map) return nullptr;
        for (std::size_t i = 0; i + 1 < items.size(); i += 2)
            if (items[i].kind == Kind::Text && items[i].bytes == key) return &items[i + 1];
        return nullptr;
    }
};

// A decoder of one item with definite and indefinite lengths, tags and floats
// (kept as a kind only: the chart file holds none). Every length is checked against the
// bytes left before anything is allocated, and nesting is bounded.
class Decoder {
public:
    explicit Decoder(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool item(Item& out, int depth = 0) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        uint8_t major = 0;
        uint64_t arg = 0;
        bool indefinite = false;
        if (!head(major, arg, indefinite)) return false;
        switch (major) {
            case 0:
            case 1:
                if (indefinite) return fail("indefinite integer");
                out.kind = major == 0 ? Item::Kind::Unsigned : Item::Kind::Negative;
                out.number = arg;
                return true;
            case 2:
            case 3:
                out.kind = major == 2 ? Item::Kind::Bytes : Item::Kind::Text;
                return string(major, arg, indefinite, out.bytes);
            case 4:
            case 5: {
                out.kind = major == 4 ? Item::Kind::Array : Item::Kind::Map;
                const uint64_t per = major == 4 ? 1 : 2;
                if (indefinite) {
                    while (true) {
                        if (at_ >= bytes_.size()) return fail("cut short");
                        if (bytes_[at_] == 0xFF) {
                            ++at_;
                            break;
                        }
                        for (uint64_t k = 0; k < per; ++k) {
                            out.items.emplace_back();
                            if (!item(out.items.back(), depth + 1)) return false;
                        }
                    }
                    return major == 4 || out.items.size() % 2 == 0 || fail("odd map");
                }
                // Each item takes at least one byte.
                if (arg > (bytes_.size() - at_) / per) return fail("cut short");
                out.items.resize(static_cast<std::size_t>(arg * per));
                for (Item& child : out.items)
                    if (!item(child, depth + 1)) return false;
                return true;
            }
            case 6: {
                // A tagged item (a date, a big number, ...) is none of the types a chart
                // file holds, as Qt's reader sees it too.
                if (indefinite) return fail("indefinite tag");
                if (!item(out, depth + 1)) return false;
                out = Item{};
                out.kind = Item::Kind::Simple;
                return true;
            }
            default:
                break;
        }
        // Major type 7.
        if (indefinite) return fail("unexpected break");
        switch (arg) {
            case 20:
                out.kind = Item::Kind::False;
                break;
            case 21:
                out.kind = Item::Kind::True;
                break;
            case 22:
                out.kind = Item::Kind::Null;
                break;
            case 23:
                out.kind = Item::Kind::Undefined;
                break;
            default:
                out.kind = floatArg_ ? Item::Kind::Float : Item::Kind::Simple;
                break;
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    static constexpr int kMaxDepth = 64;

    bool fail(const char* why) {
        if (error_.empty()) error_ = why;
        return false;
    }

    bool head(uint8_t& major, uint64_t& arg, bool& indefinite) {
        if (at_ >= bytes_.size()) return fail("cut short");
        const uint8_t first = bytes_[at_++];
        major = static_cast<uint8_t>(first >> 5);
        const uint8_t info = first & 0x1F;
        indefinite = false;
        floatArg_ = false;
        if (info < 24) {
            arg = info;
            return true;
        }
        if (info == 31) {
            if (major == 0 || major == 1 || major == 6) return fail("reserved length");
            indefinite = true;
            return true;
        }
        if (info > 27) return fail("reserved length");
        const std::size_t n = std::size_t{1} << (info - 24);
        if (bytes_.size() - at_ < n) return fail("cut short");
        arg = 0;
        for (std::size_t k = 0; k < n; ++k) arg = (arg << 8) | bytes_[at_++];
        floatArg_ = major == 7 && info >= 25;
        if (major == 7 && info == 24 && arg < 32) return fail("bad simple value");
        return true;
    }

    bool string(uint8_t major, uint64_t arg, bool indefinite, std::string& out) {
        if (!indefinite) {
            if (arg > bytes_.size() - at_) return fail("cut short");
            out.append(reinterpret_cast<const char*>(bytes_.data() + at_), static_cast<std::size_t>(arg));
            at_ += static_cast<std::size_t>(arg);
            return true;
        }
        // Chunks of the same major type with definite lengths, up to the break.
        while (true) {
            if (at_ >= bytes_.size()) return fail("cut short");
            if (bytes_[at_] == 0xFF) {
                ++at_;
                return true;
            }
            uint8_t chunkMajor = 0;
            uint64_t chunkLen = 0;
            bool chunkIndefinite = false;
            if (!head(chunkMajor, chunkLen, chunkIndefinite)) return false;
            if (chunkMajor != major || chunkIndefinite) return fail("bad string chunk");
            if (chunkLen > bytes_.size() - at_) return fail("cut short");
            out.append(reinterpret_cast<const char*>(bytes_.data() + at_), static_cast<std::size_t>(chunkLen));
            at_ += static_cast<std::size_t>(chunkLen);
        }
    }

    std::span<const uint8_t> bytes_;
    std::size_t at_ = 0;
    bool floatArg_ = false;
    std::string error_;
};

uint32_t readLe32(const std::string& b, std::size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

}  // namespace

bool parseChartFile(std::span<const uint8_t> bytes, ChartFileData& out, ChartFileError& error) {
    error = {};
    auto fault = [&](ChartFileFault f) {
        error.fault = f;
        return false;
    };
    Item root;
    Decoder decoder(bytes);
    if (!decoder.item(root)) {
        // A file that does not even start as our document is someone else's.
        if (bytes.empty() || bytes[0] != 0xA4) return fault(ChartFileFault::Foreign);
        error.detail = decoder.error();
        return fault(ChartFileFault::Damaged);
    }
    const Item* format = root.value("format");
    if (root.kind != Item::Kind::Map || !format || format->kind != Item::Kind::Text || format->bytes != kChartFormat)
        return fault(ChartFileFault::Foreign);
    const Item* version = root.value("version");
    if (!version || !version->isInteger()) return fault(ChartFileFault::Damaged);
    if (version->integer() > kChartVersion || version->integer() < 1) {
        error.version = version->integer();
        return fault(ChartFileFault::Version);
    }
    const Item* background = root.value("background");
    const Item* slotList = root.value("slots");
    if (!background || !background->isInteger() || !slotList || slotList->kind != Item::Kind::Array ||
        slotList->items.size() != static_cast<std::size_t>(kSlots))
        return fault(ChartFileFault::Damaged);

    auto data = std::make_unique<ChartFileData>();
    data->background = static_cast<uint32_t>(background->integer() & 0xFFFFFF);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kSlots); ++i) {
        const Item& m = slotList->items[i];
        if (m.kind != Item::Kind::Map) return fault(ChartFileFault::Damaged);
        const Item *title = m.value("title"), *color = m.value("color"), *width = m.value("width"),
                   *visible = m.value("visible"), *all = m.value("drawAllPoints"), *count = m.value("count"),
                   *xs = m.value("x"), *ys = m.value("y");
        if (!title || title->kind != Item::Kind::Text || !color || !color->isInteger() || !width ||
            !width->isInteger() || !visible || !visible->isBool() || !all || !all->isBool() || !count ||
            !count->isInteger() || !xs || xs->kind != Item::Kind::Bytes || !ys || ys->kind != Item::Kind::Bytes)
            return fault(ChartFileFault::Damaged);
        const int64_t n = count->integer();
        if (n < 0 || xs->bytes.size() / 4 != static_cast<uint64_t>(n) || xs->bytes.size() % 4 != 0 ||
            ys->bytes.size() != xs->bytes.size())
            return fault(ChartFileFault::Damaged);
        ChartFileSlot& s = data->entries[i];
        s.title = title->bytes;
        s.color = static_cast<uint32_t>(color->integer() & 0xFFFFFF);
        s.lineWidth = static_cast<int>(std::clamp<int64_t>(width->integer(), 1, 20));
        s.visible = visible->kind == Item::Kind::True;
        s.drawAllPoints = all->kind == Item::Kind::True;
        const auto points = static_cast<std::size_t>(n);
        s.x.resize(points);
        s.y.resize(points);
        for (std::size_t k = 0; k < points; ++k) {
            s.x[k] = static_cast<int32_t>(readLe32(xs->bytes, 4 * k));
            const uint32_t bits = readLe32(ys->bytes, 4 * k);
            std::memcpy(&s.y[k], &bits, 4);
            // Points are stored in the order of their x; anything else is not our file.
            if (k > 0 && s.x[k] < s.x[k - 1]) return fault(ChartFileFault::Damaged);
        }
    }
    out = std::move(*data);
    return true;
}

}  // namespace zyr::wave
