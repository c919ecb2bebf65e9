// A captioned group of radio buttons addressed by item index, and a combo box that asks
// for its list to be refreshed just before it drops down.
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QStringList>

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& objectName, const QString& caption, const QStringList& items, QWidget* parent = nullptr,
               Qt::Orientation orientation = Qt::Horizontal);
    int itemIndex() const { return buttons_.checkedId(); }
    void setItemIndex(int index);  // runs the click handler when the selection changes
    QString itemText() const;
    int count() const { return static_cast<int>(buttons_.buttons().size()); }

signals:
    void itemClicked(int index);

private:
    QButtonGroup buttons_;
};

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
