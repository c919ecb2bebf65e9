/*
 * Turns received chunks into frames and runs the decoder that belongs to each frame's function
 * code. A chunk is counted, echoed and copied into the reassembly buffer, from which complete
 * frames are cut while an unfinished tail waits for the next chunk. Decoders stage chart points,
 * which are flushed to the chart before the frame itself is reported to the hooks. The buffer, its
 * fill count and the display texts are plain members without a lock, so the whole path has to stay
 * on one thread.
 */
#include "protocol/station.h"

#include <algorithm>
#include <cstring>

namespace zyr {

// Grows the string once and then writes in place behind the existing text: bytes 0xAA 0x05 append
// "AA05".
void appendHex(std::string& out, const uint8_t* data, std::size_t n) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::size_t at = out.size();
    out.resize(at + 2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        out[at + 2 * i] = kDigits[data[i] >> 4];
        out[at + 2 * i + 1] = kDigits[data[i] & 0x0F];
    }
}

Station::Station(StationHooks& hooks) : hooks_(hooks) { str_temp_gaoji.reserve(256); }

void Station::clearCounters() {
    RX_Count = 0;
    TX_Count = 0;
    wave.WAVE_XCNT = 0;
    // Text received since the last refresh is not dropped: it shows at the next one.
}

// The outermost call also parses what hooks feed meanwhile, in the order it was fed. A nested call
// returns before its bytes are parsed, so a hook must not expect their effect in the snapshot yet.
void Station::DATA_ANL(std::span<const uint8_t> data) {
    if (inPass_) {
        // Re-entered from inside a pass (a hook fed a chunk): parse it after the running pass.
        pending_.emplace_back(data.begin(), data.end());
        return;
    }
    inPass_ = true;
    feedAndParse(data);
    while (!pending_.empty()) {
        // Moved out before parsing because a hook may append to pending_ during feedAndParse, and
        // that can reallocate the vector under a reference into it.
        std::vector<uint8_t> next = std::move(pending_.front());
        pending_.erase(pending_.begin());
        feedAndParse(next);
    }
    inPass_ = false;
}

// Counting, the MAVLink copy and the echo run once per chunk ahead of parsing, so they also cover
// bytes that later turn out to be noise.
void Station::feedAndParse(std::span<const uint8_t> data) {
    LINK_STA += 1;
    RX_Count += data.size();

    if (options.sSlider_mavlink) hooks_.mavlinkChunk(data);

    if (options.terminalEcho) {
        if (options.rdb_commrx1chr)
            str_temp_jiben.append(reinterpret_cast<const char*>(data.data()), data.size());
        else
            appendHex(str_temp_jiben, data.data(), data.size());
        if (!str_temp_jiben.empty()) {
            RX1_SHOW_TEMP += str_temp_jiben;
            str_temp_jiben.clear();
        }
    }

    // Copy into the reassembly buffer in pieces that always fit: after a parse at most one
    // incomplete frame (< 56 bytes) remains, so a large chunk never costs a valid frame.
    std::size_t off = 0;
    while (off < data.size()) {
        std::size_t room = static_cast<std::size_t>(kBufferSize - 1 - dataTempCnt_);
        std::size_t n = std::min(room, data.size() - off);
        std::memcpy(DATA_TEMP_.data() + dataTempCnt_, data.data() + off, n);
        dataTempCnt_ += static_cast<int>(n);
        off += n;
        parseBuffer();
    }
}

void Station::parseBuffer() {
    uint8_t* const buf = DATA_TEMP_.data();
    const bool hid = Link_Model.load(std::memory_order_relaxed) == T_Link_Model::HID;
    int pos = 0;
    // Stray bytes [strayFrom, pos) of one kind, not yet reported.
    int strayFrom = 0;
    StrayKind strayKind = StrayKind::Noise;
    auto reportStray = [&] {
        if (pos > strayFrom)
            hooks_.strayBytes(std::span<const uint8_t>(buf + strayFrom, static_cast<std::size_t>(pos - strayFrom)),
                              strayKind);
        strayFrom = pos;
    };
    // Five bytes are the smallest frame (four header bytes, no payload, SUM), so the header can be
    // read here without running past the received data.
    while (pos < dataTempCnt_ - 4) {
        const uint8_t* f = buf + pos;
        // The LEN limit belongs to the header test: without it a damaged length byte could hold up
        // the stream waiting for a payload that never comes.
        if (!(f[0] == kFrameHead && f[1] == kHeadFromDevice && f[3] <= kMaxDeviceLen)) {
            // Stray byte. HID reports pad with zeros, so those pass silently.
            const StrayKind kind = hid && f[0] == 0x00 ? StrayKind::HidPadding : StrayKind::Noise;
            // One strayBytes call carries one kind, so a change closes the current run first. On
            // HID, 00 00 7F gives a padding run of two bytes, then a noise run starting at 7F.
            if (kind != strayKind) {
                reportStray();
                strayKind = kind;
            }
            if (kind == StrayKind::Noise) {
                DATA_ERROR = true;
                if (options.sSlider_errcodeshow) {
                    appendHex(str_temp_gaoji, f[0]);
                    str_temp_gaoji += "-*-";
                }
            }
            pos += 1;
        } else {
            // Strays ahead of the frame are reported first to keep the hooks in stream order.
            reportStray();
            C_Frame_num = f[2];
            C_Frame_Len = f[3];
            // LEN 6 needs 11 bytes: with 10 left from pos, 10 - 5 = 5 is less than 6, so the loop
            // stops with pos on the header and the frame is kept.
            if (dataTempCnt_ - pos - 5 < C_Frame_Len) break;  // completed by a later chunk
            const std::span<const uint8_t> frame(f, static_cast<std::size_t>(C_Frame_Len) + kFrameOverhead);
            // The sum covers the four header bytes and the payload, and is compared with the byte
            // right behind them. With the check switched off, a frame with a wrong sum is decoded
            // like a good one.
            com_datacheck_sum = checksum(f, 4 + static_cast<std::size_t>(C_Frame_Len));
            if (f[4 + C_Frame_Len] != com_datacheck_sum && options.sSlider_datasumcheck) {
                DATA_ERROR = true;
                if (options.sSlider_errcodeshow) {
                    appendHex(str_temp_gaoji, f[0]);
                    str_temp_gaoji += "-S-\r\n";
                }
                waveFlush();
                hooks_.frameAccepted(f[2], frame, FrameStatus::BadChecksum);
                pos += 1;  // resume at the second header byte: a real frame may hide inside
            } else {
                DATA_ERROR = false;
                // A chunk fed by a hook from here on goes to pending_, so f and frame keep
                // pointing at this frame until frameAccepted returns.
                const FrameStatus status = dispatch(f, C_Frame_Len);
                waveFlush();
                hooks_.frameAccepted(f[2], frame, status);
                pos += C_Frame_Len + 5;
            }
            // The bytes passed over were already reported through frameAccepted or are still being
            // collected as a run; after a wrong SUM this keeps the first byte from being reported
            // twice.
            strayFrom = pos;
        }
        if (!str_temp_gaoji.empty()) {
            RX2_SHOW_TEMP += str_temp_gaoji;
            str_temp_gaoji.clear();
        }
    }
    reportStray();
    if (pos > 0) {
        // Source and target may overlap, hence memmove. With 10 bytes and pos 7, the last 3 move
        // to the front and the next chunk is appended behind them.
        std::memmove(buf, buf + pos, static_cast<std::size_t>(dataTempCnt_ - pos));
        dataTempCnt_ -= pos;
    }
}

FrameStatus Station::dispatch(const uint8_t* f, int len) {
    const uint8_t code = f[2];
    const FunctionCode* const fc = deviceCode(code);
    // The decoder kind is tested before Frame_Enable is indexed, which keeps codes above the user
    // frames from being used as an index.
    if (code >= dev::USER_FIRST) {
        // User frames list themselves under their own display switch; the codes above them
        // are accepted and not listed.
        if (fc && fc->decoder == Decoder::UserFrame && userFrames.Frame_Enable[code - dev::USER_FIRST])
            decodeUserFrame(f, len);
        return FrameStatus::Accepted;
    }
    const uint8_t* p = f + 4;
    // Decoders that get only p read fixed offsets and rely on this check for their length. A
    // longer frame still fits, and a code without a table entry is accepted undecoded.
    const bool fits = !fc || len >= fc->minLen;
    if (fc && fits) {
        switch (fc->decoder) {
            case Decoder::Version:
                decodeVersion(p);
                break;
            case Decoder::Status:
                decodeStatus(p);
                break;
            case Decoder::Senser:
                decodeSenser(p);
                break;
            case Decoder::RcData:
                decodeRcData(p);
                break;
            case Decoder::Gps:
                decodeGps(f, p, len);
                break;
            case Decoder::Power:
                decodePower(p);
                break;
            case Decoder::Moto:
                decodeMoto(p);
                break;
            case Decoder::Senser2:
                decodeSenser2(p);
                break;
            case Decoder::FlyModel:
                decodeFlyModel(p);
                break;
            case Decoder::Speed:
                decodeSpeed(p);
                break;
            case Decoder::Distances:
                decodeDistances(p);
                break;
            case Decoder::Location:
                decodeLocation(p);
                break;
            case Decoder::PidReadBack:
                decodePidReadBack(code, p);
                break;
            case Decoder::ModuleSettings:
                decodeModuleSettings(code, p, len);
                break;
            case Decoder::Message:
                decodeMessage(p);
                break;
            case Decoder::Check:
                decodeCheck(p);
                break;
            case Decoder::IapReply:
                decodeIapReply(p);
                break;
            case Decoder::UserFrame:
                break;  // only above USER_FIRST
        }
    }
    // Short and unknown frames are listed too. The second part takes len + 1 bytes so that SUM is
    // shown after the payload.
    if (options.sSlider_funframeshow) {
        appendHex(str_temp_gaoji, f, 4);
        str_temp_gaoji += ' ';
        appendHex(str_temp_gaoji, f + 4, static_cast<std::size_t>(len) + 1);
        str_temp_gaoji += "\r\n";
    }
    return fits ? FrameStatus::Accepted : FrameStatus::Short;
}

// The stored x doubles as the mark of a waiting point, which waveFlush resets to 0. A second value
// for the same channel before the flush replaces the first.
void Station::stagePoint(int channel, float value) {
    wave.waveXWaveDataTemp[channel] = wave.WAVE_XCNT;
    wave.waveYWaveDataTemp[channel] = value;
}

void Station::waveFlush() {
    if (!wave.Wave_Show_Enable) return;
    for (int i = 0; i < kWaveSlots; ++i) {
        const int c = wave.WAVE_NAME_SET[i];
        // A slot may hold a number that is no channel; it is skipped before being used as an
        // index.
        if (c < 0 || c >= kWaveChannels) continue;
        if (wave.waveXWaveDataTemp[c] >= 1) {
            // The zoom belongs to the slot and is applied only on the way out, so the staged value
            // stays unscaled.
            hooks_.wavePoint(i, wave.waveXWaveDataTemp[c], wave.waveYWaveDataTemp[c] * wave.WAVE_ZOOM[i]);
            wave.waveXWaveDataTemp[c] = 0;
        }
    }
}

// Both ends are included: for 21 to 29, a selected event of 29 requests a row and 30 does not. The
// value -1 matches no range that starts at 0 or above.
void Station::csvTrigger(int first, int last) {
    if (!CSV_WRITE_ENABLE) return;
    const int k = options.cbb_writeevt;
    if (k >= first && k <= last) hooks_.csvRowRequested();
}

}  // namespace zyr
