#include "excel/excel_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "protocol/station.h"
#include "ui/station_events.h"

using namespace zyr::excel;

namespace {

constexpr int kRefreshMs = 200;  // the row count changes at most five times a second

// The length is passed along because a string_view need not end in a zero byte.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Object names of the 32 check boxes, in column order.
QString boxName(int column) {
    static const char* const kSensors[] = {"accx", "accy", "accz", "gyrx",     "gyry",     "gyrz",
                                           "magx", "magy", "magz", "anglerol", "anglepit", "angleyaw"};
    // Columns 0 to 19 are numbered from one, so column 0 is "sCheckBox1" and column 19 is
    // "sCheckBox20".
    if (column < 20) return QStringLiteral("sCheckBox%1").arg(column + 1);
    // The sensor names start at column 20: column 20 takes "accx" and column 31, the last valid
    // one, takes "angleyaw".
    return QStringLiteral("sCheckBox_") + QLatin1String(kSensors[column - 20]);
}

// The current date and time as the default file name wants them: the system's short date
// and long time formats (the time without its zone, which a file name does not need).
std::string proposedName() {
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Removes the zone letters with the blanks around them, then the brackets they may leave
    // empty: "HH:mm:ss (t)" becomes "HH:mm:ss ()" and then "HH:mm:ss ", which is trimmed below.
    timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*"))).remove(QStringLiteral("()"));
    return defaultFileName(locale.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString(),
                           locale.toString(QTime::currentTime(), timeFormat.trimmed()).toStdString());
}

// `path` itself when no file of that name exists, else the first free name with a number:
// "rec.csv" → "rec(2).csv", "rec(3).csv", ...
QString freeName(const QString& path) {
    if (!QFileInfo::exists(path)) return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    for (int n = 2;; ++n) {
        const QString candidate = info.dir().filePath(QStringLiteral("%1(%2)%3").arg(base).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate)) return candidate;
    }
}

// Steps by 1024 with one decimal for KB and two for MB: 1536 gives "1.5 KB" and 1572864 gives
// "1.50 MB". MB is the largest unit, so bigger files just show a larger number.
QString sizeText(uint64_t bytes) {
    if (bytes < 1024) return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg(static_cast<double>(bytes) / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(static_cast<double>(bytes) / (1024.0 * 1024.0), 0, 'f', 2);
}

}  // namespace

TForm_excel::TForm_excel(const PageContext& context, QWidget* parent) : PageForm(context, parent), ctx_(context) {
    setWindowTitle(QStringLiteral("EXCEL"));
    clock_.start();

    auto* root = new QVBoxLayout(this);
    root->addWidget(buildSaveGroup());
    root->addWidget(buildDataGroup(), 1);

    tim_save = new QTimer(this);
    tim_save->setObjectName(QStringLiteral("tim_save"));
    tim_save->setTimerType(Qt::PreciseTimer);
    connect(tim_save, &QTimer::timeout, this, &TForm_excel::WriteDataToCSV);

    refresh_ = new QTimer(this);
    refresh_->setInterval(kRefreshMs);
    connect(refresh_, &QTimer::timeout, this, &TForm_excel::refreshTick);

    connect(&ctx_.events, &StationEvents::csvRowTriggered, this, &TForm_excel::WriteDataToCSV);
    ctx_.station.options.cbb_writeevt = cbb_writeevt->currentIndex();
    resetSaveAddress();
}

// The main window's station and events are gone before its pages: nothing here touches
// them. A recording still open is finished by the writer.
TForm_excel::~TForm_excel() = default;

QWidget* TForm_excel::buildSaveGroup() {
    grp_saveset = new QGroupBox(tr("保存设置"));
    grp_saveset->setObjectName(QStringLiteral("grp_saveset"));
    auto* grid = new QGridLayout(grp_saveset);

    edt_saveaddr = new QLineEdit;
    edt_saveaddr->setObjectName(QStringLiteral("edt_saveaddr"));
    btn_saveaddr = new QPushButton(QStringLiteral("..."));
    btn_saveaddr->setObjectName(QStringLiteral("btn_saveaddr"));
    btn_saveaddr->setFixedWidth(40);
    grid->addWidget(new QLabel(tr("保存位置")), 0, 0);
    grid->addWidget(edt_saveaddr, 0, 1, 1, 4);
    grid->addWidget(btn_saveaddr, 0, 5);

    cbb_writeevt = new QComboBox;
    cbb_writeevt->setObjectName(QStringLiteral("cbb_writeevt"));
    for (int k = 0; k < kTriggerCount; ++k) cbb_writeevt->addItem(qs(triggerName(k)));
    cbb_writeevt->setCurrentIndex(0);
    cbb_writeevt->setMaxVisibleItems(kTriggerCount);
    spe_writespeed = new QSpinBox;
    spe_writespeed->setObjectName(QStringLiteral("spe_writespeed"));
    spe_writespeed->setRange(1, 500);
    spe_writespeed->setValue(100);
    btn_begin = new QPushButton(tr("开始写入"));
    btn_begin->setObjectName(QStringLiteral("btn_begin"));
    btn_begin->setMinimumHeight(30);
    lbl_recorded = new QLabel;
    lbl_recorded->setObjectName(QStringLiteral("lbl_recorded"));
    lbl_recorded->setMinimumWidth(200);

    grid->addWidget(new QLabel(tr("写入触发源")), 1, 0);
    grid->addWidget(cbb_writeevt, 1, 1);
    grid->addWidget(new QLabel(tr("写入频率")), 1, 2);
    grid->addWidget(spe_writespeed, 1, 3);
    grid->addWidget(btn_begin, 1, 4, 1, 2);
    grid->addWidget(lbl_recorded, 2, 0, 1, 6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    connect(btn_saveaddr, &QPushButton::clicked, this, &TForm_excel::btn_saveaddrClick);
    connect(btn_begin, &QPushButton::clicked, this, &TForm_excel::btn_beginClick);
    connect(cbb_writeevt, &QComboBox::currentIndexChanged, this, &TForm_excel::cbb_writeevtChange);
    return grp_saveset;
}

QWidget* TForm_excel::buildDataGroup() {
    grp_dataset = new QGroupBox(tr("数据选择"));
    grp_dataset->setObjectName(QStringLiteral("grp_dataset"));
    auto* grid = new QGridLayout(grp_dataset);
    // User data in four columns of five, then the sensors by kind, then the angles.
    for (int c = 0; c < kColumnCount; ++c) {
        auto* b = new QCheckBox(qs(columnHeader(c)));
        b->setObjectName(boxName(c));
        boxes_[static_cast<std::size_t>(c)] = b;
        if (c < 20)
            grid->addWidget(b, c % 5, c / 5);
        else
            grid->addWidget(b, (c - 20) % 3 + 6, (c - 20) / 3);
    }
    // The caption only: the column's header in the file stays kTimeHeader.
    chk_timestamp = new QCheckBox(tr("时间戳"));
    chk_timestamp->setObjectName(QStringLiteral("chk_timestamp"));
    chk_timestamp->setToolTip(tr("在第一列写入自开始记录以来的秒数（毫秒分辨率）"));
    grid->addWidget(chk_timestamp, 10, 0);
    grid->setRowMinimumHeight(5, 12);
    grid->setRowStretch(11, 1);
    return grp_dataset;
}

void TForm_excel::showingChanged(bool showing) {
    // FormShow: a fresh default location, but never under a running recording and never in
    // place of one the user chose.
    if (showing && !recording() && untouchedDefault()) resetSaveAddress();
}

bool TForm_excel::untouchedDefault() const {
    const QString shown = edt_saveaddr->text();
    return shown.isEmpty() || shown == defaultPath_;
}

// Qt can name a desktop folder that does not exist, so it is checked first. Next comes the data
// folder, and the current directory if that is empty.
QString TForm_excel::saveFolder() const {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir()) return desktop;
    return ctx_.dataDir.isEmpty() ? QDir::currentPath() : ctx_.dataDir;
}

void TForm_excel::resetSaveAddress() {
    // Two recordings within the same second get a number rather than one file.
    defaultPath_ = freeName(QDir(saveFolder()).filePath(QString::fromStdString(proposedName())));
    edt_saveaddr->setText(defaultPath_);
}

void TForm_excel::btn_saveaddrClick() {
    if (saveDialog_ && saveDialog_->isVisible()) return;
    auto* dlg = new QFileDialog(this, tr("保存"), saveFolder(), QStringLiteral("*.csv (*.csv)"));
    dlg->setObjectName(QStringLiteral("dlg_saveaddr"));
    dlg->setAcceptMode(QFileDialog::AcceptSave);
    connect(dlg, &QDialog::finished, dlg, &QObject::deleteLater);
    dlg->selectFile(QString::fromStdString(proposedName()));
    connect(dlg, &QFileDialog::fileSelected, this, [this](const QString& file) {
        if (!file.isEmpty()) edt_saveaddr->setText(QString::fromStdString(withCsvExtension(file.toStdString())));
    });
    saveDialog_ = dlg;
    dlg->open();
}

void TForm_excel::btn_beginClick() {
    // The button shows "停止写入" exactly while a recording runs.
    if (recording())
        Write_Stop();
    else
        Write_Begin();
}

// The rate has a meaning for the timer trigger alone, so the spin box is greyed for the others.
void TForm_excel::cbb_writeevtChange(int index) {
    spe_writespeed->setEnabled(index == zyr::csv_event::Timer);
    ctx_.station.options.cbb_writeevt = index;
}

void TForm_excel::Write_Begin() {
    if (recording() || question_) return;
    const QString path = edt_saveaddr->text();
    // A file with something in it is never emptied without asking.
    const QFileInfo existing(path);
    if (existing.isFile() && existing.size() > 0) {
        askAboutExistingFile(path);
        return;
    }
    startRecording(path);
}

void TForm_excel::askAboutExistingFile(const QString& path) {
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("EXCEL"),
                                tr("文件 %1 已存在，其中已有数据。\n是替换它，还是写入一个新文件？").arg(path),
                                QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("msg_excel_exists"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    replace_ = box->addButton(tr("替换"), QMessageBox::DestructiveRole);
    newName_ = box->addButton(tr("新文件名"), QMessageBox::AcceptRole);
    cancel_ = box->addButton(tr("取消"), QMessageBox::RejectRole);
    box->setDefaultButton(newName_);
    box->setEscapeButton(cancel_);
    // Answered or closed, the question is over at once (the box itself goes later).
    connect(box, &QDialog::finished, this, [this] { question_ = nullptr; });
    connect(box, &QMessageBox::buttonClicked, this, [this, path](QAbstractButton* clicked) {
        question_ = nullptr;
        if (clicked == replace_) {
            startRecording(path);
        } else if (clicked == newName_) {
            const bool wasDefault = untouchedDefault();
            const QString fresh = freeName(path);
            if (wasDefault) defaultPath_ = fresh;
            edt_saveaddr->setText(fresh);
            startRecording(fresh);
        }
    });
    question_ = box;
    box->open();
}

bool TForm_excel::startRecording(const QString& path) {
    if (recording()) return false;
    std::array<bool, kColumnCount> checked{};
    for (int c = 0; c < kColumnCount; ++c) checked[static_cast<std::size_t>(c)] = columnBox(c)->isChecked();
    // The file first: a recording never runs without one.
    if (!writer_.start(path.toStdString(), RowFormatter(checked, chk_timestamp->isChecked()), nowMs())) {
        showMessage(tr("无法创建文件 %1：%2").arg(path, qs(writer_.errorText())));
        return false;
    }
    recordingDefault_ = untouchedDefault();
    btn_begin->setText(tr("停止写入"));
    grp_dataset->setEnabled(false);
    cbb_writeevt->setEnabled(false);
    ctx_.station.CSV_WRITE_ENABLE = true;
    if (cbb_writeevt->currentIndex() == zyr::csv_event::Timer) {
        tim_save->setInterval(timerIntervalMs(spe_writespeed->value()));
        tim_save->start();
    }
    refresh_->start();
    showRecorded();
    return true;
}

void TForm_excel::Write_Stop() {
    ctx_.station.CSV_WRITE_ENABLE = false;
    tim_save->stop();
    refresh_->stop();
    if (writer_.isOpen() && !writer_.finish())
        showMessage(tr("写入文件 %1 失败：%2").arg(qs(writer_.path()), qs(writer_.errorText())));
    setIdle();
    showRecorded();
}

// Adds one row from the snapshot as it is at this moment, whichever trigger called.
void TForm_excel::WriteDataToCSV() {
    if (!writer_.isOpen()) return;
    if (!writer_.addRow(ctx_.station.snap, nowMs())) writeFailed();
}

void TForm_excel::formClose() {
    // The program ends: a running recording is finished with every row on disk.
    if (recording()) Write_Stop();
    tim_save->stop();
    setIdle();
}

QFileDialog* TForm_excel::saveDialog() const { return saveDialog_.data(); }
QMessageBox* TForm_excel::messageBox() const { return message_.data(); }
QMessageBox* TForm_excel::existsQuestion() const { return question_.data(); }
QPushButton* TForm_excel::replaceButton() const { return replace_.data(); }
QPushButton* TForm_excel::newNameButton() const { return newName_.data(); }
QPushButton* TForm_excel::cancelButton() const { return cancel_.data(); }

void TForm_excel::setRefreshInterval(int ms) { refresh_->setInterval(ms); }

void TForm_excel::refreshTick() {
    if (!writer_.isOpen()) return;
    // A trigger that goes quiet brings no further addRow calls, so the waiting time of the last
    // rows has to be checked from here.
    if (!writer_.flushDue(nowMs())) {
        writeFailed();
        return;
    }
    showRecorded();
}

void TForm_excel::showRecorded() {
    lbl_recorded->setText(tr("已写入 %1 行，%2").arg(writer_.rows()).arg(sizeText(writer_.bytes())));
}

void TForm_excel::setIdle() {
    // The recording that went to the untouched default leaves a fresh one for the next.
    if (recordingDefault_) {
        recordingDefault_ = false;
        if (untouchedDefault()) resetSaveAddress();
    }
    btn_begin->setText(tr("开始写入"));
    grp_dataset->setEnabled(true);
    cbb_writeevt->setEnabled(true);
}

void TForm_excel::writeFailed() {
    // The disk is full or the file went away: the recording ends, the rows written stay.
    ctx_.station.CSV_WRITE_ENABLE = false;
    tim_save->stop();
    refresh_->stop();
    setIdle();
    showRecorded();
    showMessage(tr("写入文件 %1 失败：%2。记录已停止，已写入的数据保留在文件中。")
                    .arg(qs(writer_.path()), qs(writer_.errorText())));
}

// Logs the text and shows it in a box that returns at once. An earlier box is closed first, so at
// most one is up, and message_ turns null when the user closes it.
void TForm_excel::showMessage(const QString& text) {
    ctx_.log(text);
    if (message_) message_->close();
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("EXCEL"), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("msg_excel"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    message_ = box;
    box->open();
}
