#include "cli/cli_flash.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <memory>

#include "binup/firmware_image.h"
#include "binup/iap_frames.h"
#include "binup/upgrade_run.h"

namespace zyr::cli {

namespace {

using namespace zyr::binup;

// Reads and loads the image; false after a complaint.
bool loadImage(const Options& o, BinImage& image) {
    QFile f(QString::fromStdString(o.file));
    if (!f.open(QIODevice::ReadOnly)) {
        complain(o.file + ": " + f.errorString().toStdString());
        return false;
    }
    const QByteArray bytes = f.readAll();
    // readAll() returns whatever it got even when reading failed, so without this check a
    // shortened image could be loaded.
    if (f.error() != QFileDevice::NoError) {
        complain(o.file + ": " + f.errorString().toStdString());
        return false;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    LoadBinStream(image, std::span(data, static_cast<std::size_t>(bytes.size())),
                  QFileInfo(f).fileName().toStdString());
    return true;
}

int frameTotal(const Options& o) { return o.frameLen.value_or(kDefaultFlashFrameLen); }

}  // namespace

int runFlashDryRun(const Options& o) {
    BinImage image;
    if (!loadImage(o, image)) return kFileError;
    const int total = frameTotal(o);
    const int perFrame = imageBytesPerFrame(total);
    std::printf("file: %s\n", image.Bin_Filename.c_str());
    if (image.custom) {
        std::printf("kind: custom image (no header)\n");
    } else {
        std::printf("kind: zyr image\n");
        std::printf("hardware type: %d (%s)\n", image.BIN_HW_TYPE, image.labels.lbl_bin_hw_type.c_str());
        std::printf("hardware version: %s\n", versionText(image.BIN_HW_VER).c_str());
        std::printf("software version: %s\n", versionText(image.BIN_SW_VER).c_str());
    }
    std::printf("length: %d bytes\n", image.BIN_LEN);
    std::printf("crc: 0x%04X\n", image.BIN_CRC);
    std::printf("frame length: %d (%d image bytes per frame)\n", total, perFrame);
    const int frames = frameCount(image.BIN_LEN, perFrame);
    std::printf("frames: %d\n", frames);
    // The empty and oversized cases are refused only after the figures are printed, so the user
    // sees the length and frame count behind the complaint.
    if (image.BIN_LEN == 0) {
        complain("the image is empty: nothing to send");
        return kFileError;
    }
    if (frames > kMaxFrames) {
        complain("the image needs more than 65535 frames");
        return kFileError;
    }
    return kOk;
}

int runFlash(Session& s, const Options& o) {
    BinImage image;
    if (!loadImage(o, image)) return kFileError;
    if (image.custom) s.hooks.logLine(QCoreApplication::translate("Cli", "您加载的是自定义固件！").toStdString());
    if (image.BIN_LEN == 0) {
        s.hooks.logLine(QCoreApplication::translate("Cli", "请先载入固件！").toStdString());
        return kFileError;
    }
    for (int i = 0; i < 6; ++i) s.sender.DATA_SEND_COMMAND_02(cmd::REQ_VERSION);

    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    bool progressShown = false;
    UpgradeCallbacks cb;
    cb.log = [&](const std::string& line) {
        if (progressShown) std::fputc('\n', stderr);
        progressShown = false;
        s.hooks.logLine(line);
    };
    if (terminal) {
        cb.frameAcknowledged = [&](int k, int n) {
            const QString progress =
                QCoreApplication::translate("Cli", "%1/%2 帧 %3%")
                    .arg(QString::number(k), QString::number(n),
                         QStringLiteral("%1").arg(static_cast<int>(std::lround(100.0 * k / n)), 3));
            std::fprintf(stderr, "\r%s", progress.toStdString().c_str());
            std::fflush(stderr);
            progressShown = true;
        };
    }
    Station& station = s.station;
    cb.clearDeviceVersion = [&station] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&station] {
                station.snap.HARDWARE_TYPE = 0;
                station.snap.VER_HARDWARE = station.snap.VER_SOFTWARE = station.snap.VER_PROTOCOL =
                    station.snap.VER_BOOTLOADER = 0;
            },
            Qt::QueuedConnection);
    };
    UpgradeJob job{image.Bin_Byte, image.BIN_CRC, imageBytesPerFrame(frameTotal(o)),
                   image.custom ? std::nullopt : std::optional<int>(image.BIN_SW_VER)};
    CommandSender& sender = s.sender;
    TBinUpdataThread run(
        station, [&sender](std::span<const uint8_t> b) { return sender.DATA_SEND_BYTES(b); }, std::move(job),
        std::move(cb));
    int versions = s.hooks.versionCount();
    s.runUntil(
        [&] {
            if (s.hooks.versionCount() != versions) {
                versions = s.hooks.versionCount();
                run.noteVersionReport(static_cast<int>(std::lround(station.snap.VER_SOFTWARE * 100.0)));
            }
            // After success the run still checks the new firmware's version: wait for its line.
            return run.ended();
        },
        -1);
    if (!run.finished()) {
        run.requestStop();
        run.join();
        if (g_interrupted) return kInterrupted;
        complain("the link was lost");
        return kFailed;
    }
    // Interrupted or cut off during the version check: the image is in the device all the same.
    run.requestStop();
    run.join();
    return run.result() == UpgradeResult::Done ? kOk : kFailed;
}

}  // namespace zyr::cli
