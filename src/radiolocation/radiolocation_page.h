// TForm_radiolocation, the wireless positioning module page ("无线定位"): configures a
// module (read, change, write back, restore defaults, its firmware to the upgrade page) and
// shows the live ranging data in a 3D view of the anchor rectangle and the tag.
#pragma once

#include <QMessageBox>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <array>

#include "protocol/module_settings.h"
#include "radiolocation/radiolocation_core.h"
#include "ui/page_context.h"
#include "ui/page_form.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class RadioGroup;
class SceneView;

class TForm_radiolocation : public PageForm {
    Q_OBJECT
public:
    explicit TForm_radiolocation(const PageContext& context, QWidget* parent = nullptr);
    ~TForm_radiolocation() override;

    static constexpr int kUiIntervalMs = 200;

    const zyr::LocationSettings& environment() const { return env_; }
    const zyr::LocationSettings2& advanced() const { return adv_; }

    void SetChange();
    // Takes the settings from the controls and sends 0x3A then 0x3B. False when nothing
    // was sent (a baud text that is not a whole number, or no link).
    bool writeSettings();
    bool DATA_SEND_RadioLocationSet();
    bool DATA_SEND_RadioLocationSet2();
    void RoundCube_SetScale(float scale);
    void ct_uiTimer();
    // "固件升级v1.11": the module image from the firmware folders to the upgrade page.
    void btn_binupClick();
    // Folders searched for the module image, in order (the installed firmware folder, then
    // the program data folder); tests point them elsewhere.
    void setFirmwareFolders(const QStringList& folders) { firmwareFolders_ = folders; }
    static constexpr const char* kFirmwareFile = "ZYR_LOC.zyr";

    // Anchors answering now (bit 0 FL .. bit 5 ALT2), from the distance reports.
    uint8_t DwmAnchorActive = 0;

    QMessageBox* questionBox() const { return question_; }
    SceneView* sceneView() const { return dxScene1; }
    const zyr::radiolocation::LocationScene& scene() const { return scene_; }

    RadioGroup* rgp_dwmMode = nullptr;
    RadioGroup* rgp_dwmAnchorLocation = nullptr;
    QDoubleSpinBox* num_width = nullptr;
    QDoubleSpinBox* num_length = nullptr;
    std::array<QCheckBox*, 6> chk_anchor{};
    QSlider* trb_runmode = nullptr;
    QSlider* trb_filter = nullptr;
    QDoubleSpinBox* nbe_antdelay = nullptr;
    QComboBox* cbb_uart_b = nullptr;
    std::array<QDoubleSpinBox*, 3> num_offset{};
    QCheckBox* chk_ins = nullptr;
    QCheckBox* chk_out_dist = nullptr;
    QCheckBox* chk_out_dist_d = nullptr;
    QCheckBox* chk_out_loc = nullptr;
    QCheckBox* chk_out_loc_d = nullptr;
    QGroupBox* grp_exset = nullptr;
    QPushButton* btn_read_set = nullptr;
    QPushButton* btn_default_set = nullptr;
    QPushButton* btn_write_set = nullptr;
    QPushButton* btn_binup = nullptr;
    // Live values: D_FL, D_FR, D_BR, D_BL, D_A1, D_A2, then L_X, L_Y, L_Z.
    std::array<QLabel*, 9> lbl_value{};
    std::array<QPushButton*, 6> btn_anchor_state{};
    QTimer* ct_ui = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showingChanged(bool showing) override;

private:
    QWidget* buildSettingsPanel();
    QGroupBox* buildAdvancedGroup();
    QWidget* buildViewPanel();
    void widthChanged(double value);
    void lengthChanged(double value);
    void askAdvanced();
    void environmentRead(const zyr::LocationSettings& s);
    void advancedRead(const zyr::LocationSettings2& s);
    // Write needs both answers of a read (0x3A and 0x3B) since the link opened.
    void updateWriteButton();
    // A read-back value outside its edit's usual range: logged, and shown as received.
    void warnOutside(const QString& what, double value, double min, double max);
    // Hands the module image to the upgrade page; filled in once that page can load images.
    void handToUpgradePage(const QByteArray& image, const QString& fileName);

    PageContext ctx_;
    zyr::LocationSettings env_;
    zyr::LocationSettings2 adv_;
    SceneView* dxScene1 = nullptr;
    zyr::radiolocation::LocationScene scene_;
    QPointer<QMessageBox> question_;
    bool haveEnvironment_ = false;
    bool haveAdvanced_ = false;
    bool showing_ = false;  // the page can be seen (its live tick runs only then)
    QStringList firmwareFolders_;
    QPoint Down;  // last mouse position in the 3D view
};
