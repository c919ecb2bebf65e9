#include "cam/cam_window.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFormLayout>
#include <QImage>
#include <QPixmap>
#include <QSlider>

#include <opencv2/videoio.hpp>

namespace zyr::cam {

CamWindow::CamWindow() {
    setWindowTitle(QStringLiteral("ZYR CAM"));
    setAlignment(Qt::AlignCenter);
    setMinimumSize(320, 240);
    setText(QCoreApplication::translate("CamWindow", "等待地面站打开摄像头..."));
}

void CamWindow::showImage(const cv::Mat& bgr) {
    // This QImage only borrows the Mat's pixels, with step as the row length because rows may be
    // padded. The copy gives the pixmap's source its own memory.
    const QImage image(bgr.data, bgr.cols, bgr.rows, int(bgr.step), QImage::Format_BGR888);
    setPixmap(QPixmap::fromImage(image.copy()));
}

void CamWindow::showMessage(const QString& text) {
    setPixmap({});
    setText(text);
}

void CamWindow::openImageSettings(FrameSource& source) {
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QCoreApplication::translate("CamWindow", "图像参数设置"));
    auto* form = new QFormLayout(dialog);
    const struct {
        int property;
        const char* caption;
    } settings[] = {{cv::CAP_PROP_BRIGHTNESS, QT_TRANSLATE_NOOP("CamWindow", "亮度")},
                    {cv::CAP_PROP_CONTRAST, QT_TRANSLATE_NOOP("CamWindow", "对比度")},
                    {cv::CAP_PROP_EXPOSURE, QT_TRANSLATE_NOOP("CamWindow", "曝光")}};
    int shown = 0;
    for (const auto& s : settings) {
        const double value = source.setting(s.property);
        if (value < 0) continue;  // not supported by this source
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 255);
        slider->setValue(int(value));
        const int property = s.property;
        connect(slider, &QSlider::valueChanged, dialog, [&source, property](int v) { source.setSetting(property, v); });
        form->addRow(QCoreApplication::translate("CamWindow", s.caption), slider);
        ++shown;
    }
    if (shown == 0) form->addRow(new QLabel(QCoreApplication::translate("CamWindow", "此图像源没有可调参数")));
    dialog->show();
}

}  // namespace zyr::cam
