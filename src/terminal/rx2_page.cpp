#include "terminal/rx2_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "protocol/station.h"
#include "terminal/receive_view.h"
#include "terminal/tab_strip.h"
#include "ui/ini_file.h"
#include "ui/on_off_slider.h"
#include "ui/radio_group.h"
#include "ui/scroll_panel.h"
#include "ui/settings_files.h"
#include "ui/shell_events.h"
#include "ui/shell_switches.h"
#include "ui/station_events.h"

using namespace zyr::terminal;

namespace {

// The place in this list is the number frameControls() hands to the editor, from Uint8 as 0 to
// Float as 4, so a changed order would give tables already saved another meaning.
const QStringList kTypeNames{QStringLiteral("Uint8"), QStringLiteral("Int16"), QStringLiteral("Uint16"),
                             QStringLiteral("Int32"), QStringLiteral("Float")};

// The items of a numbered list: `pattern` with %1 = 1 .. count.
QStringList numbered(const QString& pattern, int count) {
    QStringList items;
    for (int i = 1; i <= count; ++i) items << pattern.arg(i);
    return items;
}

}  // namespace

TForm_rx2::TForm_rx2(const PageContext& context, QWidget* parent) : PageForm(context, parent), ctx_(context) {
    rxView_ = new ReceiveView(QStringLiteral("edt_rx2"), this);
    edt_rx2 = rxView_;

    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    auto* column = new QVBoxLayout(pnl1);
    column->setContentsMargins(2, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(buildFrameGroup());
    column->addWidget(buildDataGroup(), 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(rxView_, 1);
    // The settings column keeps its full width and scrolls when the page is low.
    layout->addWidget(new ScrollPanel(pnl1));

    tmr_save = new QTimer(this);
    tmr_save->setObjectName(QStringLiteral("tmr_save"));
    tmr_save->setSingleShot(true);
    tmr_save->setInterval(100);
    connect(tmr_save, &QTimer::timeout, this, &TForm_rx2::tmr_saveTimer);

    connect(btn_set_save, &QPushButton::clicked, this, &TForm_rx2::startCommit);
    connect(rdg_data_from, &RadioGroup::itemClicked, this, &TForm_rx2::startCommit);
    connect(rdg_data_addr, &RadioGroup::itemClicked, this, &TForm_rx2::startCommit);
    connect(TabControl_framenum, &TabStrip::currentChanged, this, &TForm_rx2::startCommit);
    connect(TabControl_datanum, &TabStrip::currentChanged, this, [this](int index) {
        // The decoder lists the values of the container whose tab is showing.
        ctx_.station.options.TabControl_datanum = index;
        startCommit();
    });
    connect(sSlider_funframeshow, &OnOffSlider::toggled, this,
            [this](bool on) { ctx_.station.options.sSlider_funframeshow = on; });
    connect(sSlider_errcodeshow, &OnOffSlider::toggled, this,
            [this](bool on) { ctx_.station.options.sSlider_errcodeshow = on; });
    connect(&ctx_.shell, &ShellEvents::refreshTick, this, [this] {
        zyr::Station& st = ctx_.station;
        if (st.RX2_SHOW_TEMP.empty() && st.DATA_SHOW_TEMP.empty()) return;
        showReceived(QByteArray::fromStdString(st.RX2_SHOW_TEMP), QByteArray::fromStdString(st.DATA_SHOW_TEMP));
        st.RX2_SHOW_TEMP.clear();
        st.DATA_SHOW_TEMP.clear();
    });
    connect(&ctx_.shell, &ShellEvents::clearRequested, this, &TForm_rx2::clearReceived);
    // "清除缓存" leaves the container values listed; a replay's jump starts them afresh too, as
    // values from another time would mislead.
    connect(&ctx_.switches, &ShellSwitches::replayJumped, edt_datashow, &QPlainTextEdit::clear);

    // Creation: the tables from the file, frame 1 and container 1 shown, function words set.
    Read_Set();
    TabControl_framenum->setCurrentIndex(0);
    showFrameControls(0, editor_.READ_FRAME_SET(0));
    showDataControls(editor_.READ_DATA_SET(0));
    editor_.Last_FrameSetNum = 0;
    TabControl_datanum->setCurrentIndex(0);
    editor_.Last_DataSetNum = 0;
    for (int k = 0; k < zyr::kUserFrames; ++k) settings_.Frame_Fun[k] = functionWord(k);
    ctx_.station.options.TabControl_datanum = 0;
    ctx_.station.options.sSlider_funframeshow = false;
    ctx_.station.options.sSlider_errcodeshow = false;
}

QWidget* TForm_rx2::buildFrameGroup() {
    RzGroupBox1 = new QGroupBox(tr("帧格式设置"), pnl1);
    RzGroupBox1->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* v = new QVBoxLayout(RzGroupBox1);
    v->setContentsMargins(6, 4, 6, 6);
    v->setSpacing(4);

    TabControl_framenum = new TabStrip(QStringLiteral("TabControl_framenum"), zyr::kUserFrames, 10, RzGroupBox1);
    v->addWidget(TabControl_framenum);

    auto* ticks = new QHBoxLayout;
    ckb_framenable = new QCheckBox(tr("使能该帧"), RzGroupBox1);
    ckb_framenable->setObjectName(QStringLiteral("ckb_framenable"));
    ckb_frameshowenable = new QCheckBox(tr("显示该帧"), RzGroupBox1);
    ckb_frameshowenable->setObjectName(QStringLiteral("ckb_frameshowenable"));
    RzLabel1 = new QLabel(tr("帧头：AAAA"), RzGroupBox1);
    RzLabel1->setObjectName(QStringLiteral("RzLabel1"));
    lbl_frame_fun = new QLabel(QString::fromStdString(functionCodeLabel(0)), RzGroupBox1);
    lbl_frame_fun->setObjectName(QStringLiteral("lbl_frame_fun"));
    ticks->addWidget(ckb_framenable);
    ticks->addWidget(ckb_frameshowenable);
    ticks->addStretch(1);
    ticks->addWidget(RzLabel1);
    ticks->addSpacing(8);
    ticks->addWidget(lbl_frame_fun);
    v->addLayout(ticks);

    // Thirty type lists, six rows of five, value positions 1..30 in reading order.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    for (int p = 0; p < zyr::kUserValues; ++p) {
        auto* cbb = new QComboBox(RzGroupBox1);
        cbb->setObjectName(QStringLiteral("cbb_frame_datatype_") + QString::number(p + 1));
        cbb->addItems(kTypeNames);
        cbb->setToolTip(tr("数据%1").arg(p + 1));
        cbb->setMinimumContentsLength(6);
        cbb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cbb_frame_datatype[p] = cbb;
        grid->addWidget(cbb, p / 5, p % 5);
    }
    v->addLayout(grid);

    btn_set_save = new QPushButton(tr("保存设置"), RzGroupBox1);
    btn_set_save->setObjectName(QStringLiteral("btn_set_save"));
    v->addWidget(btn_set_save, 0, Qt::AlignRight);
    return RzGroupBox1;
}

QWidget* TForm_rx2::buildDataGroup() {
    RzGroupBox2 = new QGroupBox(tr("数据容器设置"), pnl1);
    RzGroupBox2->setObjectName(QStringLiteral("RzGroupBox2"));
    auto* h = new QHBoxLayout(RzGroupBox2);
    h->setContentsMargins(6, 4, 6, 6);
    h->setSpacing(4);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    TabControl_datanum = new TabStrip(QStringLiteral("TabControl_datanum"), zyr::kDataContainers, 7, RzGroupBox2);
    left->addWidget(TabControl_datanum);
    rdg_data_from = new RadioGroup(QStringLiteral("rdg_data_from"), tr("数据来源"),
                                   numbered(tr("帧%1"), zyr::kUserFrames), 2, RzGroupBox2);
    left->addWidget(rdg_data_from);
    rdg_data_addr = new RadioGroup(QStringLiteral("rdg_data_addr"), tr("数据位置"),
                                   numbered(QStringLiteral("%1"), zyr::kUserValues), 3, RzGroupBox2);
    left->addWidget(rdg_data_addr);

    sSlider_funframeshow = new OnOffSlider(QStringLiteral("sSlider_funframeshow"), false, RzGroupBox2);
    sSlider_errcodeshow = new OnOffSlider(QStringLiteral("sSlider_errcodeshow"), false, RzGroupBox2);
    auto* switches = new QGridLayout;
    switches->addWidget(new QLabel(tr("功能帧显示"), RzGroupBox2), 0, 0);
    switches->addWidget(sSlider_funframeshow, 0, 1);
    switches->addWidget(new QLabel(tr("误码显示"), RzGroupBox2), 1, 0);
    switches->addWidget(sSlider_errcodeshow, 1, 1);
    left->addLayout(switches);
    left->addStretch(1);
    h->addLayout(left, 3);

    dataView_ = new ReceiveView(QStringLiteral("edt_datashow"), RzGroupBox2);
    edt_datashow = dataView_;
    h->addWidget(dataView_, 2);
    return RzGroupBox2;
}

QString TForm_rx2::settingsPath() const { return ctx_.dataDir + QLatin1String(zyr::settings_file::kRx2); }

void TForm_rx2::showReceived(const QByteArray& frames, const QByteArray& data) {
    if (frames.isEmpty() && data.isEmpty()) return;
    rxView_->insertReceived(frames);
    dataView_->insertReceived(data);
}

void TForm_rx2::clearReceived() { rxView_->clearView(); }

// Changes at 0, 40 and 90 ms lead to one commit at about 100 ms. Restarting the timer each time
// would put the commit off for as long as changes keep coming.
void TForm_rx2::startCommit() {
    // The first change of a burst starts the timer; later ones ride along with it.
    if (!tmr_save->isActive()) tmr_save->start();
}

void TForm_rx2::tmr_saveTimer() {
    tmr_save->stop();
    // The controls still show the old slot while the strips already point to the new one. With
    // Last_FrameSetNum at 0 and tab index 3, the controls are stored into slot 0, slot 3 comes
    // back and Last_FrameSetNum becomes 3.
    const FrameEditor::Shown shown = editor_.commit(
        frameControls(), dataControls(), TabControl_framenum->currentIndex(), TabControl_datanum->currentIndex());
    // Last_FrameSetNum is read after the commit, so the label gets the new slot's code, F4 for
    // index 3.
    showFrameControls(editor_.Last_FrameSetNum, shown.frame);
    showDataControls(shown.data);
    // The station gets the new tables before the file is written, so decoding does not depend on
    // the save.
    publishTables();
    Save_Set();
}

// k serves the function code label alone; the other controls come from c. A type of -1 leaves its
// list without a selection.
void TForm_rx2::showFrameControls(int k, const FrameControls& c) {
    ckb_framenable->setChecked(c.enable);
    ckb_frameshowenable->setChecked(c.show);
    for (int p = 0; p < zyr::kUserValues; ++p) cbb_frame_datatype[p]->setCurrentIndex(c.types[p]);
    lbl_frame_fun->setText(QString::fromStdString(functionCodeLabel(k)));
}

void TForm_rx2::showDataControls(const DataControls& c) {
    rdg_data_from->setItemIndex(c.from);
    rdg_data_addr->setItemIndex(c.addr);
}

FrameControls TForm_rx2::frameControls() const {
    FrameControls c;
    c.enable = ckb_framenable->isChecked();
    c.show = ckb_frameshowenable->isChecked();
    for (int p = 0; p < zyr::kUserValues; ++p) c.types[p] = cbb_frame_datatype[p]->currentIndex();
    return c;
}

DataControls TForm_rx2::dataControls() const { return {rdg_data_from->itemIndex(), rdg_data_addr->itemIndex()}; }

// The station works from its own userFrames, so this has to follow each change of
// settings_.tables.
void TForm_rx2::publishTables() { ctx_.station.userFrames = settings_.tables; }

// Fills settings_ and the station but not the controls. The caller has to show the current slots
// afterwards, as the constructor does, or the next commit would store the old control values over
// the loaded ones.
void TForm_rx2::Read_Set() {
    const IniFile ini(settingsPath());
    settings_ = readRx2Settings(ini.lookup());
    publishTables();
}

// Writes settings_, not the controls, so a tick or type not yet committed is left out.
void TForm_rx2::Save_Set() {
    // Only this page's sections change; the camera page's section of the file stays as it is.
    IniFile ini(settingsPath());
    ini.setEntries(rx2SettingsEntries(settings_));
    ini.save(ctx_.log);
}
