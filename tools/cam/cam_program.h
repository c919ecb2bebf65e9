// zyrgs-cam's work without its window: serves the command socket, opens the image source
// when the station sends the camera start, tracks both targets in every image and reports
// them on the station's socket (reconnecting while the station is away). A display, when
// given, shows each image and the image-settings dialog.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "cam/cam_core.h"
#include "cam/cam_tracker.h"
#include "cam/frame_source.h"

class QTimer;

namespace zyr::cam {

class MessageClient;
class MessageServer;

// What a window does for the program; headless runs have none.
class CamDisplay {
public:
    virtual ~CamDisplay() = default;
    virtual void showImage(const cv::Mat& bgr) = 0;
    virtual void showMessage(const QString& text) = 0;
    virtual void openImageSettings(FrameSource& source) = 0;
};

struct CamOptions {
    std::string source;        // "test", a video file, or empty for the camera
    int frameIntervalMs = 33;  // pace of the synthetic scene and files; a camera paces itself
    int reconnectMs = 200;     // retry period while the station's report socket is away
    int reopenMs = 1000;       // a failed camera is tried again after this with the same request
};

class CamProgram : public QObject {
    Q_OBJECT
public:
    explicit CamProgram(const CamOptions& options, QObject* parent = nullptr);
    ~CamProgram() override;

    // Creates the command socket; false (with the reason logged) when it cannot.
    bool start();
    void setDisplay(CamDisplay* display) { display_ = display; }
    // Where log lines go (standard error by default).
    void setLog(std::function<void(const QString&)> log) { log_ = std::move(log); }

    // A command message as it arrived; malformed ones are ignored.
    void handleMessage(std::span<const uint8_t> message);
    // One image: read, track, report, show.
    void processFrame();

    const TrackingParams& params() const { return params_; }
    long framesProcessed() const { return frames_; }

signals:
    // 0xFA arrived: the program ends.
    void closeRequested();

private:
    void startCamera(const CameraStart& c);
    void reportCameraFailure(const QString& why);

    CamOptions options_;
    std::unique_ptr<FrameSource> source_;
    Tracker tracker_;
    TrackingParams params_;
    MessageServer* commands_ = nullptr;
    MessageClient* reports_ = nullptr;
    QTimer* frameTimer_ = nullptr;
    CamDisplay* display_ = nullptr;
    std::function<void(const QString&)> log_;
    std::optional<CameraStart> requested_;
    qint64 failedAt_ = -1;  // ms since epoch of the last failed open, -1 when none
    long frames_ = 0;
};

}  // namespace zyr::cam
