// TForm_set, the flight controller setup page ("飞控设置"): the PID table of 18 groups of
// P, I and D, read from and written to the flight controller, restoring the device's
// defaults, the sensor calibrations with the six-face accelerometer dialogue, and the inert
// flight mode group.
//
// The spin edits are the page's own copy of the table: the device's read-back frames are
// shown in them, and "写入飞控" hands their values to the PID writer.
#pragma once

#include <QMessageBox>
#include <QPointer>

#include <array>

#include "protocol/pid_table.h"
#include "setup/setup_core.h"
#include "ui/page_context.h"
#include "ui/page_form.h"
#include "ui/station_events.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

class TForm_set : public PageForm {
    Q_OBJECT
public:
    explicit TForm_set(const PageContext& context, QWidget* parent = nullptr);
    ~TForm_set() override;

    // A PID write in progress stops when the program closes; the shell asks first.
    std::optional<RunningWork> runningWork() const override;
    void formClose() override;

    // The value of group g (1 .. 18) and term t (0 = P, 1 = I, 2 = D), and the whole table
    // as the edits hold it.
    int pidEditValue(int group, int term) const;
    zyr::PidTable pidTable() const;

    // The spin edit of group g (1 .. 18) and term t (0 = P, 1 = I, 2 = D).
    QSpinBox* pidEdit(int group, int term) const;

    // True while group g's term t differs from what the device last sent or acknowledged:
    // the edit is marked, so the operator sees what "写入飞控" will change.
    bool pidEditChanged(int group, int term) const;

    // The 54 values as a PID table file, and back; an import that breaks the file's rules
    // changes no edit and says why (group and key) in `error`.
    bool exportPid(const QString& path, QString& error) const;
    bool importPid(const QString& path, QString& error);

    // The pause between two faces of the six-face dialogue (2 s).
    void setSixFacePause(int ms);
    // The question of the six-face dialogue that is open now, or nullptr.
    QMessageBox* sixFaceBox() const { return sixFaceBox_; }
    bool sixFaceRunning() const { return sixFace_.running(); }

    QGroupBox* grp_pid = nullptr;
    QGroupBox* grp_cal = nullptr;
    QGroupBox* grp_mode = nullptr;
    QPushButton* btn_read_set = nullptr;
    QPushButton* btn_write_set = nullptr;
    QPushButton* btn_reset = nullptr;
    QPushButton* btn_cal_gyr = nullptr;
    QPushButton* btn_cal_acc = nullptr;
    QPushButton* btn_cal_mag = nullptr;
    QPushButton* btn_cal_bar = nullptr;
    QPushButton* btn_cal_acc6 = nullptr;
    QPushButton* btn_export_pid = nullptr;
    QPushButton* btn_import_pid = nullptr;
    // Progress of the PID writer, frames 0 .. 6; shown from the first write on.
    QProgressBar* prb_write = nullptr;
    std::array<QSlider*, 4> aux{};
    std::array<std::array<QComboBox*, 3>, 4> auxModes{};

private:
    static constexpr int kCells = zyr::setup::kPidGroups * zyr::setup::kPidTerms;

    QWidget* buildPidGroup();
    QWidget* buildCalibrationGroup();
    QWidget* buildModeGroup();
    QWidget* buildBottomBar();

    void btn_read_setClick();
    void btn_write_setClick();
    void btn_resetClick();
    void btn_cal_acc6Click();

    void askSixFace();
    void sixFaceAnswered(bool ok);
    void sixFacePauseOver();

    void showReadBack(int n, const zyr::PidTable& table);
    void markChanged(int cell);
    void updateWriteButton();
    void pollWriter();
    void btn_export_pidClick();
    void btn_import_pidClick();

    PageContext ctx_;
    std::array<QSpinBox*, kCells> edits_{};
    std::array<int, kCells> baseline_{};  // last read back or written
    zyr::PidTable writing_{};             // the table of the running write
    bool writeAllowed_ = false;           // a read request left and the link has not closed since
    bool writerBusy_ = false;
    QTimer* writerPoll_ = nullptr;

    zyr::setup::SixFaceSequence sixFace_;
    QPointer<QMessageBox> sixFaceBox_;
    QTimer* sixFaceTimer_ = nullptr;
};
