#include "app/message_boxes.h"

#include <algorithm>

MessageBoxes::MessageBoxes(QWidget* window) : QObject(window), window_(window) {}

void MessageBoxes::forgetClosed() {
    std::erase_if(open_, [](const Open& o) { return !o.box || !o.box->isVisible(); });
}

void MessageBoxes::show(QMessageBox::Icon icon, const QString& text, Origin origin) {
    forgetClosed();
    for (Open& o : open_) {
        if (o.text != text) continue;
        ++o.shown;
        o.box->setText(tr("%1（×%2）").arg(text).arg(o.shown));
        return;
    }
    if (origin == Origin::DeviceFrame && std::count_if(open_.begin(), open_.end(), [](const Open& o) {
                                             return o.origin == Origin::DeviceFrame;
                                         }) >= kMaxDeviceBoxes)
        return;  // the frame's text is in the log already
    auto* box = new QMessageBox(icon, window_->windowTitle(), text, QMessageBox::Ok, window_);
    box->setObjectName(QStringLiteral("station_message"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    open_.push_back({box, text, 1, origin});
}
