// TForm_waveset, the waveform settings dialog ("设置 "): channel, colour and zoom of all
// 20 slots, background, line width, draw-all-points and page width, with two presets and
// the defaults. Works on the waveform page's state; nothing changes until "确定".
#pragma once

#include <QColor>
#include <QDialog>

#include <array>

#include "wave/wave_channels_core.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;
class TForm_wave;

class TForm_waveset : public QDialog {
    Q_OBJECT
public:
    explicit TForm_waveset(TForm_wave* page);

    void FormShow();
    void btn_okClick();
    void btn_renewClick();
    void btn_setwaveflyClick();
    void btn_setwaveuserClick();

    // The colour a colour button holds (slot 0..19, or -1 for the background).
    QColor buttonColor(int slot) const;
    void setButtonColor(int slot, const QColor& c);

    std::array<QPushButton*, zyr::wave::kSlots> Tbtnc_array{};
    std::array<QDoubleSpinBox*, zyr::wave::kSlots> i_wavezoom{};
    std::array<QComboBox*, zyr::wave::kSlots> cmbWaveNameArray{};

private:
    void pickColor(int slot);

    TForm_wave* page_;
    std::array<QColor, zyr::wave::kSlots> colors_;
    QColor back_;
    QPushButton* tbtnc_back = nullptr;
    QCheckBox* chk_drawallpoints = nullptr;
    QComboBox* cbb_linewith = nullptr;
    QSpinBox* iint_axes_b_x = nullptr;
};
