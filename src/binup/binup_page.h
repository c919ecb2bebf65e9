// TForm_binup, the firmware page ("固件烧写"): loading an image, the in-application upgrade
// through the device's loader, and writing a boot loader through a J-Link probe.
//
// The loaded image, its CRC and the upgrade run are the Qt-free core's (firmware_image.h,
// upgrade_run.h); the page wires widgets to them. The upgrade runs on its own thread and
// hands its log lines, banner text, progress and end to the page's thread.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "binup/firmware_image.h"
#include "binup/upgrade_run.h"
#include "protocol/job_slot.h"
#include "protocol/station_hooks.h"
#include "ui/page_context.h"
#include "ui/page_form.h"

class FlashTool;
class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class RadioGroup;

class TForm_binup : public PageForm {
    Q_OBJECT
public:
    explicit TForm_binup(const PageContext& context, QWidget* parent = nullptr);
    ~TForm_binup() override;

    // Open-dialog filters, as the page offers them.
    static const char* const kBinFilter;  // "ZYR固件|*.zyr|bin固件|*.bin|所有文件|*.*"
    static const char* const kBlFilter;   // "ZYRBootloader固件|*.zyrbl|bin格式固件|*.bin|所有文件|*.*"
    // "A|*.a|B|*.b" as a Qt dialog filter "A (*.a);;B (*.b)".
    static QString dialogFilter(const char* filter);

    // The file dialog: returns the chosen path, or an empty string when cancelled. Tests
    // replace it.
    using FileChooser = std::function<QString(const QString& caption, const QString& filter)>;
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void setUpgradeTiming(const zyr::binup::UpgradeTiming& timing) { timing_ = timing; }
    FlashTool* flashTool() const { return flashTool_; }

    // "载入固件": asks for a file and loads it.
    void btn_loadbinClick();
    // Loads a file; a file that cannot be read is reported and changes nothing.
    bool loadFile(const QString& path);
    // The loader with the name shown for the image (Bin_Filename); a custom image is
    // announced with "您加载的是自定义固件！". The positioning module page calls it too.
    void LoadBinStream(const QByteArray& stream, const QString& filename);
    const zyr::binup::BinImage& image() const { return image_; }
    // Brings the "APP固件在线升级" tab to the front, as the positioning module page does
    // before it hands its image to LoadBinStream.
    void showUpgradeTab();

    // "写入固件": starts an upgrade, stopping one that still runs. When the image's header
    // names a hardware type other than the one the device reported, the operator is asked
    // first (the question "hardwareQuestion", opened without a nested event loop); Ok starts
    // the upgrade, Cancel starts nothing. A custom image, or a device that has not reported
    // its type yet, starts without a question.
    void btn_linkClick();
    // The open hardware question, or null.
    QMessageBox* hardwareQuestion() const;
    // "停止升级": stops a running upgrade at once.
    void btn_stopClick();
    bool upgradeRunning() const { return runs_.running(); }
    // The image bytes per data frame the current choice gives (FRAME_LEN).
    int frameLen() const;

    // "自定义烧写": ask for a boot loader file and write it with the probe.
    void Write_BL_F103();
    void Write_BL_F407();
    // Writes the command script for `target` (103 or 407) and starts the tool.
    bool Write_Flash(const QString& path, int target, const QString& address = QStringLiteral("0x08000000"));
    // "停止烧写": kills the running tool; the run is reported as stopped.
    void btn_stop_flashClick();

    void formClose() override;
    std::optional<RunningWork> runningWork() const override;

    QTabWidget* pgc_binup = nullptr;
    // "固件信息"
    QLabel* lbl_binfilename = nullptr;
    QLabel* lbl_bin_hw_type = nullptr;
    QLabel* lbl_bin_hw_ver = nullptr;
    QLabel* lbl_bin_sw_ver = nullptr;
    QLabel* lbl_binlen = nullptr;
    // "下位机信息"
    QLabel* lbl_hw_type = nullptr;
    QLabel* lbl_hw_ver = nullptr;
    QLabel* lbl_bl_ver = nullptr;
    RadioGroup* rdg_link_model = nullptr;
    QSpinBox* num_fream_len = nullptr;
    QLabel* lbl_fream_len_hint = nullptr;
    QPushButton* btn_loadbin = nullptr;
    QPushButton* btn_link = nullptr;
    QPushButton* btn_stop = nullptr;
    QProgressBar* prb_binup = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn_stop_flash = nullptr;

signals:
    // An upgrade ended (not emitted for one stopped by a newer start).
    void upgradeFinished(zyr::binup::UpgradeResult result);

private:
    QWidget* buildUpgradeTab();
    QWidget* buildBootloaderTab();
    QWidget* buildNoteTab();
    void showLabels();
    void onVersionLabels(const zyr::VersionLabels& labels);
    void startUpgrade();
    void endRun(int generation, zyr::binup::UpgradeResult result);
    void writeBootloader(int target);

    PageContext ctx_;
    zyr::binup::BinImage image_;
    zyr::binup::UpgradeTiming timing_;
    FileChooser chooseFile_;
    FlashTool* flashTool_ = nullptr;
    QPointer<QMessageBox> question_;
    zyr::JobSlot<zyr::binup::TBinUpdataThread> runs_;  // Thread_BinUpdata, and stopped runs not yet reaped
};
