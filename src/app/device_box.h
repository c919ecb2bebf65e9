// A combo box that asks for its list to be refreshed just before it drops down (the port
// and HID device lists of the program-settings page).
#pragma once

#include <QComboBox>

class DeviceBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override {
        emit dropDown();
        QComboBox::showPopup();
    }

signals:
    void dropDown();
};
