// zyrgs-cam's window: the current image (raw with both targets marked, or a target's mask)
// and the image-settings dialog with brightness, contrast and exposure where the camera
// supports them.
#pragma once

#include <QLabel>

#include "cam/cam_program.h"

namespace zyr::cam {

class CamWindow : public QLabel, public CamDisplay {
public:
    CamWindow();
    void showImage(const cv::Mat& bgr) override;
    void showMessage(const QString& text) override;
    void openImageSettings(FrameSource& source) override;
};

}  // namespace zyr::cam
