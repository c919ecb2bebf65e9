/*
 * Turns commands from one socket into camera work and sends the results out through another. A
 * start command opens the source and sets the frame timer going; each tick then reads, tracks,
 * reports and shows one image. Failed opens and failed reads share one report path, and the time
 * of the last failure decides when a repeated request may open the source again. Commands and
 * reports flow only after start() has succeeded.
 */
#include "cam/cam_program.h"

#include <QDateTime>
#include <QTimer>

#include <cstdio>

#include "cam/cam_link.h"

namespace zyr::cam {

CamProgram::CamProgram(const CamOptions& options, QObject* parent)
    : QObject(parent), options_(options), source_(makeSource(options.source)) {
    log_ = [](const QString& line) { std::fprintf(stderr, "zyrgs-cam: %s\n", line.toLocal8Bit().constData()); };
    frameTimer_ = new QTimer(this);
    // A zero interval fires on every pass of the event loop, so for the camera the pace comes from
    // reading it.
    frameTimer_->setInterval(options_.source.empty() ? 0 : options_.frameIntervalMs);
    connect(frameTimer_, &QTimer::timeout, this, &CamProgram::processFrame);
}

CamProgram::~CamProgram() = default;

bool CamProgram::start() {
    commands_ = new MessageServer(commandLength, this);
    // The span only borrows the bytes of m, so it must not be kept after handleMessage returns.
    connect(commands_, &MessageServer::message, this, [this](const QByteArray& m) {
        handleMessage(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(m.constData()), std::size_t(m.size())));
    });
    if (!commands_->listen(socketPath(kCommandSocketName))) {
        log_(QStringLiteral("command socket %1: %2").arg(socketPath(kCommandSocketName), commands_->errorString()));
        return false;
    }
    reports_ = new MessageClient(socketPath(kReportSocketName), options_.reconnectMs, this);
    connect(reports_, &MessageClient::connectedChanged, this,
            [this](bool on) { log_(on ? QStringLiteral("station connected") : QStringLiteral("station went away")); });
    log_(QStringLiteral("waiting for the station's camera start"));
    return true;
}

void CamProgram::handleMessage(std::span<const uint8_t> message) {
    const auto command = parseCommand(message);
    if (!command) return;
    if (const auto* c = std::get_if<CameraStart>(&*command)) {
        startCamera(*c);
    } else if (const auto* p = std::get_if<TrackingParams>(&*command)) {
        // Takes effect with the next image; the source and the timer are left alone.
        params_ = *p;
    } else if (std::holds_alternative<OpenImageSettings>(*command)) {
        if (display_)
            display_->openImageSettings(*source_);
        else
            log_(QStringLiteral("image settings need the window"));
    } else {
        log_(QStringLiteral("closed by the station"));
        emit closeRequested();
    }
}

void CamProgram::startCamera(const CameraStart& c) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The station repeats the start every tick until it has a report: a source already
    // open at that request stays open, a failed one is retried only after a pause.
    if (requested_ == c && source_->isOpen() && frameTimer_->isActive()) return;
    // With a pause of 1000 ms and a failure at 5000, a repeat at 5400 only reports the failure
    // again, while one at 6000 opens the source. A different request does not wait. The empty
    // reason keeps repeats out of the log.
    if (requested_ == c && failedAt_ >= 0 && now - failedAt_ < options_.reopenMs) {
        reportCameraFailure(QString());
        return;
    }
    // Stored before opening, so that a repeat of a request that failed is recognised and held
    // back.
    requested_ = c;
    // Stopped first, so that after a failed open no tick reads from the source.
    frameTimer_->stop();
    if (!source_->open(c.camera, c.width, c.height)) {
        failedAt_ = now;
        reportCameraFailure(QString::fromStdString(source_->error()));
        return;
    }
    failedAt_ = -1;
    log_(QStringLiteral("source open, camera %1 at %2x%3").arg(c.camera).arg(c.width).arg(c.height));
    frameTimer_->start();
}

void CamProgram::reportCameraFailure(const QString& why) {
    // Both targets not found and no image size: the station shows the camera failed and
    // keeps asking for it.
    if (!why.isEmpty()) {
        log_(why);
        if (display_) display_->showMessage(why);
    }
    // Null until start() has created the client, hence the check.
    if (reports_) reports_->send(encodeReport(Report{}));
}

void CamProgram::processFrame() {
    cv::Mat image;
    if (!source_->read(image)) {
        frameTimer_->stop();
        // The request stays stored, so the same start command reopens the source once the pause is
        // over.
        failedAt_ = QDateTime::currentMSecsSinceEpoch();
        reportCameraFailure(QStringLiteral("no image from the source"));
        return;
    }
    tracker_.track(image, params_);
    ++frames_;
    // The report goes out before the image is drawn, so display work does not delay it.
    if (reports_) reports_->send(encodeReport(tracker_.report()));
    if (display_) display_->showImage(displayImage(image, tracker_, params_.display));
}

}  // namespace zyr::cam
