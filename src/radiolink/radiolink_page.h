// TForm_radiolink, the radio link module page ("ZYR数传"): reads a module's settings, lets
// the operator change them and writes them back in one frame.
//
// The work mode and air rate are kept by the page (runMode(), airSpeed()); their buttons
// only show the choice, in the highlight colour.
#pragma once

#include <QMessageBox>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>

#include "protocol/module_settings.h"
#include "ui/page_context.h"
#include "ui/page_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

class TForm_radiolink : public PageForm {
    Q_OBJECT
public:
    explicit TForm_radiolink(const PageContext& context, QWidget* parent = nullptr);
    ~TForm_radiolink() override;

    // The settings fields (RLink_...).
    const zyr::RadioLinkSettings& settings() const { return settings_; }

    // Fields to controls.
    void SetChange();
    // Controls to fields. When the addresses differ the operator is asked first. `done`
    // runs when it is over, told whether the fields now hold the controls' values (false on
    // Cancel, and when the baud text is not a whole number: then no field changed).
    void SetGet(std::function<void(bool taken)> done = {});
    bool DATA_SEND_RadioLinkSet();

    // The page's choices, which the buttons show.
    int runMode() const { return runMode_; }
    int airSpeed() const { return airSpeed_; }
    // The address question while it is open, or nullptr.
    QMessageBox* questionBox() const { return question_; }

    QPushButton* btn_txmode = nullptr;
    QPushButton* btn_rxmode = nullptr;
    QPushButton* btn_airspeed2m = nullptr;
    QPushButton* btn_airspeed1m = nullptr;
    QPushButton* btn_airspeed250k = nullptr;
    QPushButton* btn_setRead = nullptr;
    QPushButton* btn_setWrite = nullptr;
    QPushButton* btn_setReSet = nullptr;
    QPushButton* btn_binup = nullptr;
    QCheckBox* chk_enable_uart = nullptr;
    QComboBox* cbb_uart_baud = nullptr;
    QSlider* trb_channel = nullptr;
    QSlider* trb_ard = nullptr;
    std::array<QSpinBox*, 3> nbe_laddr{};
    std::array<QSpinBox*, 3> nbe_raddr{};

protected:
    void showingChanged(bool showing) override;

private:
    QGroupBox* buildModeGroup();
    QGroupBox* buildAirSpeedGroup();
    QGroupBox* buildChannelGroup();
    QGroupBox* buildRetransferGroup();
    QGroupBox* buildAddressGroup(bool local);
    QGroupBox* buildOtherGroup();
    void paintChoices();
    bool takeNow();
    void settingsRead(const zyr::RadioLinkSettings& s);

    PageContext ctx_;
    zyr::RadioLinkSettings settings_;
    int runMode_ = 1;
    int airSpeed_ = 0;
    QLabel* lbl_channel = nullptr;
    QLabel* lbl_ard = nullptr;
    QPointer<QMessageBox> question_;
    std::optional<zyr::RadioLinkSettings> readDuringQuestion_;
};
