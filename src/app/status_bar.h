// The bottom status bar: armed state, voltage, GPS, counters, the data-error and link
// lights, the link description, and the shell's buttons. refresh() is the status-bar part
// of the 50 ms status refresh.
#pragma once

#include <QToolButton>
#include <QWidget>

class QLabel;
class QPushButton;

namespace zyr {
class Station;
}

// An image with a caption; the image is one of the status images by index.
class GlyphStatus : public QToolButton {
    Q_OBJECT
public:
    GlyphStatus(const QString& objectName, int image, const QString& caption, QWidget* parent = nullptr);
    void setImage(int index);
    int image() const { return image_; }

private:
    int image_ = -1;
};

class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);
    static constexpr int kHeight = 28;

    // Status refresh, steps 1 to 5: link activity (every half second at a 50 ms interval),
    // data error, counters, armed state, voltage.
    void refresh(zyr::Station& station, int intervalMs);
    void setLinkType(const QString& twoLines);

    QPushButton* btn_groundcontrol = nullptr;
    GlyphStatus* RzGlyphStatus_armed = nullptr;
    GlyphStatus* RzGlyphStatus_votage = nullptr;
    GlyphStatus* RzGlyphStatus8 = nullptr;
    QLabel* RzLabel_sta_gps = nullptr;
    QPushButton* btn_clear = nullptr;
    GlyphStatus* RzGlyphStatus_dataerror = nullptr;
    QLabel* RzLabel_rxtx = nullptr;
    GlyphStatus* RzGlyphStatus_sta_link = nullptr;
    QLabel* RzLabel_linktype = nullptr;
    QPushButton* btn_link = nullptr;
    QToolButton* RzToolButton_help = nullptr;

private:
    int tim_item1_cnt = 0;
};

// "0.00" followed by "V": 12.345 shows as 12.35V.
QString voltageText(float volts);
// Labels show the carriage return between their two lines as a line break.
QString twoLineText(const QString& withCarriageReturn);
