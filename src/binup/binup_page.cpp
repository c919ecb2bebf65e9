#include "binup/binup_page.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "binup/flash_tool.h"
#include "binup/iap_frames.h"
#include "protocol/command_sender.h"
#include "protocol/station.h"
#include "ui/named_widgets.h"
#include "ui/radio_group.h"
#include "ui/shell_events.h"
#include "ui/station_events.h"

using namespace zyr::binup;

const char* const TForm_binup::kBinFilter =
    QT_TRANSLATE_NOOP("TForm_binup", "ZYR固件|*.zyr|bin固件|*.bin|所有文件|*.*");
const char* const TForm_binup::kBlFilter =
    QT_TRANSLATE_NOOP("TForm_binup", "ZYRBootloader固件|*.zyrbl|bin格式固件|*.bin|所有文件|*.*");

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

using zyr::ui::button;
using zyr::ui::label;

}  // namespace

QString TForm_binup::dialogFilter(const char* filter) {
    // The page's filters are marked for translation in this class's context.
    const QStringList parts = QCoreApplication::translate("TForm_binup", filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

TForm_binup::TForm_binup(const PageContext& context, QWidget* parent) : PageForm(context, parent), ctx_(context) {
    chooseFile_ = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, QString(), filter);
    };
    flashTool_ = new FlashTool(ctx_.log, this);
    connect(flashTool_, &FlashTool::startFailed, this,
            [this](const QString& error) { ctx_.events.messageBox(error.toStdString()); });

    pgc_binup = new QTabWidget(this);
    pgc_binup->setObjectName(QStringLiteral("pgc_binup"));
    pgc_binup->addTab(buildUpgradeTab(), tr("APP固件在线升级"));
    pgc_binup->addTab(buildBootloaderTab(), tr("自定义烧写"));
    pgc_binup->addTab(buildNoteTab(), tr("ZYR固件烧写"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pgc_binup);

    connect(&ctx_.events, &StationEvents::versionLabelsChanged, this, &TForm_binup::onVersionLabels);
    connect(&ctx_.shell, &ShellEvents::upgradeImageOffered, this, [this](const QByteArray& image, const QString& name) {
        showUpgradeTab();
        LoadBinStream(image, name);
    });
}

TForm_binup::~TForm_binup() {
    formClose();
    runs_.joinAll();
}

QWidget* TForm_binup::buildUpgradeTab() {
    auto* tab = new QWidget;
    auto* info = new QGroupBox(tr("固件信息"));
    auto* infoLayout = new QVBoxLayout(info);
    lbl_binfilename = label("lbl_binfilename", tr("已选文件："));
    lbl_bin_hw_type = label("lbl_bin_hw_type", tr("适用硬件名称："));
    lbl_bin_hw_ver = label("lbl_bin_hw_ver", tr("适用硬件版本："));
    lbl_bin_sw_ver = label("lbl_bin_sw_ver", tr("固件版本："));
    lbl_binlen = label("lbl_binlen", tr("固件大小："));
    for (QLabel* l : {lbl_binfilename, lbl_bin_hw_type, lbl_bin_hw_ver, lbl_bin_sw_ver, lbl_binlen})
        infoLayout->addWidget(l);

    auto* device = new QGroupBox(tr("下位机信息"));
    auto* deviceLayout = new QVBoxLayout(device);
    lbl_hw_type = label("lbl_hw_type", tr("硬件名称："));
    lbl_hw_ver = label("lbl_hw_ver", tr("硬件版本："));
    lbl_bl_ver = label("lbl_bl_ver", tr("Bootloader版本："));
    for (QLabel* l : {lbl_hw_type, lbl_hw_ver, lbl_bl_ver}) deviceLayout->addWidget(l);
    deviceLayout->addStretch();

    rdg_link_model =
        new RadioGroup(QStringLiteral("rdg_link_model"), tr("连接方式"),
                       {tr("无线NRF24L01（帧长度32Byte）"), tr("无线串口（蓝牙、433模块、WIFI模块等，帧长度50Byte）"),
                        tr("USB_HID（帧长度64Byte）"), tr("有线串口（串口芯片、虚拟串口等，帧长度256Byte）"),
                        tr("自定义（请手动设置帧长度）")},
                       1);
    rdg_link_model->setItemIndex(kDefaultLinkModelItem);

    // One frame's length byte describes at most 253 image bytes, so the box stops at 260.
    num_fream_len = new QSpinBox;
    num_fream_len->setObjectName(QStringLiteral("num_fream_len"));
    num_fream_len->setRange(kMinFrameLen, kMaxFrameLen);
    num_fream_len->setValue(kDefaultCustomFrameLen);
    num_fream_len->setGroupSeparatorShown(true);
    lbl_fream_len_hint = label("lbl_fream_len_hint", tr("（10～260：一帧最多携带253字节固件）"));
    num_fream_len->setToolTip(lbl_fream_len_hint->text());
    auto* lenRow = new QHBoxLayout;
    lenRow->addWidget(new QLabel(tr("自定义帧长度：")));
    lenRow->addWidget(num_fream_len);
    lenRow->addWidget(lbl_fream_len_hint);
    lenRow->addStretch();

    btn_loadbin = button("btn_loadbin", tr("载入固件"));
    btn_link = button("btn_link", tr("写入固件"));
    btn_stop = button("btn_stop", tr("停止升级"));
    btn_stop->setEnabled(false);
    connect(btn_loadbin, &QPushButton::clicked, this, &TForm_binup::btn_loadbinClick);
    connect(btn_link, &QPushButton::clicked, this, &TForm_binup::btn_linkClick);
    connect(btn_stop, &QPushButton::clicked, this, &TForm_binup::btn_stopClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_loadbin);
    buttons->addWidget(btn_link);
    buttons->addWidget(btn_stop);
    buttons->addStretch();

    prb_binup = new QProgressBar;
    prb_binup->setObjectName(QStringLiteral("prb_binup"));
    prb_binup->setRange(0, 100);
    prb_binup->setValue(0);

    auto* top = new QHBoxLayout;
    top->addWidget(info, 2);
    top->addWidget(device, 1);
    auto* v = new QVBoxLayout(tab);
    v->addLayout(top);
    v->addWidget(rdg_link_model);
    v->addLayout(lenRow);
    v->addLayout(buttons);
    v->addWidget(prb_binup);
    v->addWidget(label("lbl_note_iap", tr("  注意：APP固件升级功能必须配合ZYR官方BootLoader使用。")));
    v->addStretch();
    return tab;
}

QWidget* TForm_binup::buildBootloaderTab() {
    auto* tab = new QWidget;
    btn1 = button("btn1", tr("写入STM32F103C8 && CB"));
    btn2 = button("btn2", tr("写入STM32F407VG"));
    // Enabled only while the tool runs: it kills a tool that hangs (the time-out does too).
    btn_stop_flash = button("btn_stop_flash", tr("停止烧写"));
    btn_stop_flash->setEnabled(false);
    connect(btn1, &QPushButton::clicked, this, &TForm_binup::Write_BL_F103);
    connect(btn2, &QPushButton::clicked, this, &TForm_binup::Write_BL_F407);
    connect(btn_stop_flash, &QPushButton::clicked, this, &TForm_binup::btn_stop_flashClick);
    connect(flashTool_, &FlashTool::runningChanged, btn_stop_flash, &QPushButton::setEnabled);
    auto* v = new QVBoxLayout(tab);
    v->addWidget(btn1);
    v->addWidget(btn2);
    v->addWidget(btn_stop_flash);
    v->addWidget(label("lbl_note_swd", tr("  注意：使用此功能时请使用SWD连接目标板。")));
    v->addStretch();
    return tab;
}

QWidget* TForm_binup::buildNoteTab() {
    auto* tab = new QWidget;
    auto* v = new QVBoxLayout(tab);
    v->addWidget(label("lbl_note_zyr", tr("  注意：使用此功能时请使用SWD连接目标板。")));
    v->addStretch();
    return tab;
}

// ----------------------------------------------------------------------------------------
// Image

void TForm_binup::btn_loadbinClick() {
    const QString path = chooseFile_(tr("载入固件"), dialogFilter(kBinFilter));
    if (path.isEmpty()) return;
    loadFile(path);
}

bool TForm_binup::loadFile(const QString& path) {
    QFile f(path);
    QByteArray bytes;
    bool ok = f.open(QIODevice::ReadOnly);
    if (ok) {
        bytes = f.readAll();
        ok = f.error() == QFileDevice::NoError;
    }
    if (!ok) {
        ctx_.events.messageBox(tr("无法读取文件%1：%2").arg(path, f.errorString()).toStdString());
        return false;
    }
    LoadBinStream(bytes, QFileInfo(path).fileName());
    return true;
}

void TForm_binup::LoadBinStream(const QByteArray& stream, const QString& filename) {
    const auto* data = reinterpret_cast<const uint8_t*>(stream.constData());
    const ImageKind kind = zyr::binup::LoadBinStream(image_, std::span(data, static_cast<std::size_t>(stream.size())),
                                                     filename.toStdString());
    if (kind == ImageKind::Custom) ctx_.events.messageBox(tr("您加载的是自定义固件！").toStdString());
    showLabels();
}

void TForm_binup::showUpgradeTab() { pgc_binup->setCurrentIndex(0); }

void TForm_binup::showLabels() {
    const BinLabels& l = image_.labels;
    lbl_binfilename->setText(qs(l.lbl_binfilename));
    lbl_bin_hw_type->setText(qs(l.lbl_bin_hw_type));
    lbl_bin_hw_ver->setText(qs(l.lbl_bin_hw_ver));
    lbl_bin_sw_ver->setText(qs(l.lbl_bin_sw_ver));
    lbl_binlen->setText(qs(l.lbl_binlen));
}

void TForm_binup::onVersionLabels(const zyr::VersionLabels& labels) {
    lbl_hw_type->setText(qs(labels.lbl_hw_type));
    lbl_hw_ver->setText(qs(labels.lbl_hw_ver));
    lbl_bl_ver->setText(qs(labels.lbl_bl_ver));
    if (TBinUpdataThread* run = runs_.current())
        run->noteVersionReport(static_cast<int>(std::lround(ctx_.station.snap.VER_SOFTWARE * 100.0)));
}

// ----------------------------------------------------------------------------------------
// Upgrade

int TForm_binup::frameLen() const {
    // The spin box value is passed along with whichever item is chosen. If that yields no length,
    // the default item's length is used; value() would throw if the default had none, so it must
    // keep one.
    const auto total = frameTotalFor(rdg_link_model->itemIndex(), num_fream_len->value());
    return imageBytesPerFrame(total.value_or(frameTotalFor(kDefaultLinkModelItem, 0).value()));
}

void TForm_binup::btn_linkClick() {
    if (image_.BIN_LEN == 0) {
        ctx_.events.messageBox(tr("请先载入固件！").toStdString());
        return;
    }
    if (!ctx_.station.Link_OK.load()) return;
    if (question_) return;  // already asked
    const int deviceType = ctx_.station.snap.HARDWARE_TYPE;
    if (!hardwareMismatch(image_, deviceType)) {
        startUpgrade();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, tr("警告！！！"), qs(hardwareQuestionText(image_, deviceType)),
                                QMessageBox::Ok | QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("hardwareQuestion"));
    box->setDefaultButton(QMessageBox::Cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box] {
        question_ = nullptr;
        if (box->standardButton(box->clickedButton()) != QMessageBox::Ok) return;
        // The same checks again: the link may have closed while the operator was asked.
        if (image_.BIN_LEN == 0 || !ctx_.station.Link_OK.load()) return;
        startUpgrade();
    });
    question_ = box;
    box->open();
}

QMessageBox* TForm_binup::hardwareQuestion() const { return question_.data(); }

void TForm_binup::startUpgrade() {
    for (int i = 0; i < 6; ++i) ctx_.commands.DATA_SEND_COMMAND_02(zyr::cmd::REQ_VERSION);

    // The run started below (a running one is stopped then, not joined: its last send may
    // be waiting for this thread to pass it to the link).
    const int generation = runs_.generation() + 1;
    QPointer<TForm_binup> self(this);
    auto post = [self](std::function<void(TForm_binup*)> f) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, f = std::move(f)] {
                if (self) f(self.data());
            },
            Qt::QueuedConnection);
    };
    UpgradeCallbacks cb;
    cb.log = [log = ctx_.log](const std::string& line) { log(qs(line)); };
    cb.banner = [post](const std::string& text) { post([t = qs(text)](TForm_binup* p) { p->ctx_.setBanner(t); }); };
    cb.progress = [post, generation](int value) {
        post([value, generation](TForm_binup* p) {
            if (p->runs_.generation() == generation) p->prb_binup->setValue(value);
        });
    };
    cb.clearDeviceVersion = [post](void) {
        post([](TForm_binup* p) {
            zyr::Telemetry& s = p->ctx_.station.snap;
            s.HARDWARE_TYPE = 0;
            s.VER_HARDWARE = s.VER_SOFTWARE = s.VER_PROTOCOL = s.VER_BOOTLOADER = 0;
        });
    };
    cb.finished = [post, generation](UpgradeResult r) {
        post([generation, r](TForm_binup* p) { p->endRun(generation, r); });
    };
    UpgradeJob job{image_.Bin_Byte, image_.BIN_CRC, frameLen(),
                   image_.custom ? std::nullopt : std::optional<int>(image_.BIN_SW_VER)};
    zyr::CommandSender& commands = ctx_.commands;
    btn_stop->setEnabled(true);
    runs_.start(
        ctx_.station, [&commands](std::span<const uint8_t> b) { return commands.DATA_SEND_BYTES(b); }, std::move(job),
        std::move(cb), timing_);
}

void TForm_binup::btn_stopClick() {
    if (!upgradeRunning()) return;
    runs_.current()->requestStop();
    ctx_.log(tr("固件升级已停止"));
}

void TForm_binup::endRun(int generation, UpgradeResult result) {
    if (generation != runs_.generation()) return;
    rdg_link_model->setEnabled(true);
    btn_link->setEnabled(true);
    btn_loadbin->setEnabled(true);
    btn_stop->setEnabled(false);
    if (result == UpgradeResult::Stopped) prb_binup->setValue(0);
    emit upgradeFinished(result);
}

std::optional<PageForm::RunningWork> TForm_binup::runningWork() const {
    if (upgradeRunning()) return RunningWork{tr("固件升级"), tr("设备将停留在引导程序中，需要重新升级")};
    if (flashTool_->running()) return RunningWork{tr("Bootloader烧写"), tr("目标板上的引导程序可能只写入了一部分")};
    return std::nullopt;
}

// The program is closing: a running upgrade stops here and is joined when the page goes.
void TForm_binup::formClose() {
    runs_.stopAll();
    if (flashTool_->running()) flashTool_->stop();
}

// ----------------------------------------------------------------------------------------
// Boot loader

void TForm_binup::Write_BL_F103() { writeBootloader(kTargetF103.code); }
void TForm_binup::Write_BL_F407() { writeBootloader(kTargetF407.code); }

void TForm_binup::writeBootloader(int target) {
    if (flashTool_->findTool().kind == FlashTool::Kind::None) {
        ctx_.events.messageBox(FlashTool::missingToolText().toStdString());
        return;
    }
    const QString path = chooseFile_(tr("选择Bootloader固件"), dialogFilter(kBlFilter));
    if (path.isEmpty()) return;
    Write_Flash(path, target);
}

void TForm_binup::btn_stop_flashClick() { flashTool_->stop(); }

// True means that the tool was started, not that the flash is written; the outcome comes later
// through the tool's own signals.
bool TForm_binup::Write_Flash(const QString& path, int target, const QString& address) {
    const auto t = flashTarget(target);
    // An unknown target code or an address other than kLoadAddress is refused without a message,
    // before the tool is touched.
    if (!t || address != QLatin1String(kLoadAddress)) return false;
    QString error;
    // The absolute path keeps the file findable if the tool runs in another working directory.
    if (!flashTool_->start(*t, QFileInfo(path).absoluteFilePath(), ctx_.dataDir, error)) {
        ctx_.events.messageBox(error.toStdString());
        return false;
    }
    return true;
}
