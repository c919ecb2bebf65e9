// TForm_waveset2, the slot dialog: colour, zoom and channel of the one slot whose legend
// entry was right-clicked (the page's CLICKED_LEGENDNUM). Opens at the mouse position.
#pragma once

#include <QColor>
#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class TForm_wave;

class TForm_waveset2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_waveset2(TForm_wave* page);

    void FormShow();
    void btn_okClick();

    QString caption() const;
    QColor color() const { return color_; }
    void setColor(const QColor& c);

private:
    TForm_wave* page_;
    int slot_;
    QColor color_;
    QPushButton* tbtnc_color = nullptr;
    QDoubleSpinBox* iAnalogOutput_zoom = nullptr;
    QComboBox* cbb_wave_name = nullptr;
};
