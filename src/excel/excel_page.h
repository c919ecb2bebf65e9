// TForm_excel, the CSV recorder page ("EXCEL"): the values to record (32 check boxes and
// the optional time column), the file, the row trigger (a timer at a chosen rate, or the
// arrival of a chosen value), and "开始写入"/"停止写入".
//
// Rows go to the file in blocks while recording (CsvWriter), so nothing waits in memory
// for the stop, and the program's close stops a running recording with every row on disk.
//
// The location starts as a default name with the date and time. While it is that untouched
// default, it is renewed when the page shows and after each recording, so a second
// recording never lands on the first; a location the user chose (typed or picked) stays.
// A start on a file that exists and is not empty asks first: replace it, record under a
// new numbered name, or cancel.
#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include <array>

#include "excel/csv_format.h"
#include "excel/csv_writer.h"
#include "ui/page_context.h"
#include "ui/page_form.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QSpinBox;
class QTimer;

class TForm_excel : public PageForm {
    Q_OBJECT
public:
    explicit TForm_excel(const PageContext& context, QWidget* parent = nullptr);
    ~TForm_excel() override;

    void formClose() override;

    bool recording() const { return writer_.isOpen(); }
    const zyr::excel::CsvWriter& writer() const { return writer_; }
    // The check box of column 0 .. 31, in column order.
    QCheckBox* columnBox(int column) const { return boxes_[static_cast<std::size_t>(column)]; }
    // The save dialog of "..." while it is open, and the last message shown.
    QFileDialog* saveDialog() const;
    QMessageBox* messageBox() const;
    // The question "replace, new name or cancel" while it is open, and its buttons.
    QMessageBox* existsQuestion() const;
    QPushButton* replaceButton() const;
    QPushButton* newNameButton() const;
    QPushButton* cancelButton() const;
    // The location is the default the page proposed (or empty), not one the user chose.
    bool untouchedDefault() const;
    // Where the save location starts: the desktop, else the program data folder.
    QString saveFolder() const;
    // How often the waiting rows and the row count are looked at (200 ms).
    void setRefreshInterval(int ms);

    QGroupBox* grp_saveset = nullptr;
    QLineEdit* edt_saveaddr = nullptr;
    QPushButton* btn_saveaddr = nullptr;
    QComboBox* cbb_writeevt = nullptr;
    QSpinBox* spe_writespeed = nullptr;
    QPushButton* btn_begin = nullptr;
    QGroupBox* grp_dataset = nullptr;
    QCheckBox* chk_timestamp = nullptr;
    QLabel* lbl_recorded = nullptr;
    QTimer* tim_save = nullptr;

    // The operations of the page, public for the shell and the tests.
    void Write_Begin();
    void Write_Stop();
    void WriteDataToCSV();

protected:
    void showingChanged(bool showing) override;

private:
    QWidget* buildSaveGroup();
    QWidget* buildDataGroup();
    void resetSaveAddress();
    bool startRecording(const QString& path);
    void askAboutExistingFile(const QString& path);
    void btn_saveaddrClick();
    void btn_beginClick();
    void cbb_writeevtChange(int index);
    void refreshTick();
    void showRecorded();
    void setIdle();
    void writeFailed();
    void showMessage(const QString& text);
    int64_t nowMs() const { return clock_.elapsed(); }

    PageContext ctx_;
    std::array<QCheckBox*, zyr::excel::kColumnCount> boxes_{};
    // Rows wait at most 800 ms plus one refresh period (200 ms): a second at the most.
    zyr::excel::CsvWriter writer_{zyr::excel::CsvWriter::Limits{.blockBytes = 64 * 1024, .maxDelayMs = 800}};
    QElapsedTimer clock_;
    QTimer* refresh_ = nullptr;
    QPointer<QFileDialog> saveDialog_;
    QPointer<QMessageBox> message_;
    QPointer<QMessageBox> question_;
    QPointer<QPushButton> replace_, newName_, cancel_;
    QString defaultPath_;            // the last default proposed
    bool recordingDefault_ = false;  // the running recording went to the untouched default
};
