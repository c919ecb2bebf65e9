#include "wave/waveset_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "protocol/station.h"
#include "wave/wave_page.h"

using zyr::wave::kSlots;

namespace {

// Sets the fill and picks a text colour that stays readable on it, switching from white to black
// at lightness 128.
void paintButton(QPushButton* b, const QColor& c) {
    const QColor text = c.lightness() < 128 ? Qt::white : Qt::black;
    b->setStyleSheet(QStringLiteral("QPushButton{background-color:%1;color:%2;}").arg(c.name(), text.name()));
}

// The entries follow the order of S_WAVE_NAME, since the selected index itself is stored as the
// slot's channel number.
QComboBox* channelList(QWidget* parent) {
    auto* c = new QComboBox(parent);
    for (const char* name : zyr::wave::S_WAVE_NAME) c->addItem(QString::fromUtf8(name));
    c->setMaxVisibleItems(15);
    return c;
}

}  // namespace

TForm_waveset::TForm_waveset(TForm_wave* page) : QDialog(nullptr, Qt::Tool), page_(page) {
    setObjectName(QStringLiteral("Form_waveset"));
    setWindowTitle(tr("ZYR科创地面站--波形设置"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int col = 0; col < 2; ++col) {
        grid->addWidget(new QLabel(tr("颜色"), this), 0, col * 3);
        grid->addWidget(new QLabel(tr("缩放"), this), 0, col * 3 + 1);
        grid->addWidget(new QLabel(tr("数据"), this), 0, col * 3 + 2);
    }
    // Slot order, slot 1 first: rows 1 .. 10 on the left, 11 .. 20 on the right.
    for (int i = 0; i < kSlots; ++i) {
        const int row = i % 10 + 1, col = (i / 10) * 3;
        auto* b = new QPushButton(tr("曲线%1").arg(i + 1), this);
        b->setObjectName(QStringLiteral("tbtnc_%1").arg(i + 1));
        connect(b, &QPushButton::clicked, this, [this, i] { pickColor(i); });
        auto* z = new QDoubleSpinBox(this);
        z->setObjectName(QStringLiteral("iang_wavezoom%1").arg(i + 1));
        z->setDecimals(4);
        z->setRange(-1e6, 1e6);
        auto* c = channelList(this);
        c->setObjectName(QStringLiteral("cmb_wave_%1").arg(i + 1));
        Tbtnc_array[static_cast<std::size_t>(i)] = b;
        i_wavezoom[static_cast<std::size_t>(i)] = z;
        cmbWaveNameArray[static_cast<std::size_t>(i)] = c;
        grid->addWidget(b, row, col);
        grid->addWidget(z, row, col + 1);
        grid->addWidget(c, row, col + 2);
    }
    root->addLayout(grid);

    auto* global = new QHBoxLayout;
    tbtnc_back = new QPushButton(tr("背景"), this);
    tbtnc_back->setObjectName(QStringLiteral("tbtnc_back"));
    connect(tbtnc_back, &QPushButton::clicked, this, [this] { pickColor(-1); });
    chk_drawallpoints = new QCheckBox(tr("绘制所有点"), this);
    chk_drawallpoints->setObjectName(QStringLiteral("chk_drawallpoints"));
    cbb_linewith = new QComboBox(this);
    cbb_linewith->setObjectName(QStringLiteral("cbb_linewith"));
    cbb_linewith->setEditable(true);
    cbb_linewith->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    iint_axes_b_x = new QSpinBox(this);
    iint_axes_b_x->setObjectName(QStringLiteral("iint_axes_b_x"));
    iint_axes_b_x->setRange(1, 100000);
    global->addWidget(tbtnc_back);
    global->addWidget(chk_drawallpoints);
    global->addWidget(new QLabel(tr("波形线宽"), this));
    global->addWidget(cbb_linewith);
    global->addWidget(new QLabel(tr("X轴点数"), this));
    global->addWidget(iint_axes_b_x);
    global->addStretch(1);
    root->addLayout(global);

    auto* presets = new QGroupBox(tr("波形快速选择"), this);
    auto* pl = new QHBoxLayout(presets);
    auto* fly = new QPushButton(tr("飞控基本波形"), presets);
    fly->setObjectName(QStringLiteral("btn_setwavefly"));
    auto* user = new QPushButton(tr("用户数据波形"), presets);
    user->setObjectName(QStringLiteral("btn_setwaveuser"));
    pl->addWidget(fly);
    pl->addWidget(user);
    connect(fly, &QPushButton::clicked, this, &TForm_waveset::btn_setwaveflyClick);
    connect(user, &QPushButton::clicked, this, &TForm_waveset::btn_setwaveuserClick);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(presets);
    auto* note = new QLabel(tr("操作说明：\n1、双击波形显示区域，可以快速打开或关闭波形开关栏。"), this);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    bottom->addWidget(note, 1);
    auto* renew = new QPushButton(tr("默认"), this);
    renew->setObjectName(QStringLiteral("btn_renew"));
    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("btn_ok"));
    bottom->addWidget(renew);
    bottom->addWidget(ok);
    connect(renew, &QPushButton::clicked, this, &TForm_waveset::btn_renewClick);
    connect(ok, &QPushButton::clicked, this, &TForm_waveset::btn_okClick);
    root->addLayout(bottom);

    FormShow();
    adjustSize();
    // Centred on the main window.
    if (QWidget* w = page_->window()) move(w->frameGeometry().center() - rect().center());
}

QColor TForm_waveset::buttonColor(int slot) const { return slot < 0 ? back_ : colors_[static_cast<std::size_t>(slot)]; }

// Stores the colour and repaints the button together. The stored value is what buttonColor and
// btn_okClick read, so painting a button alone would show a colour that is never applied.
void TForm_waveset::setButtonColor(int slot, const QColor& c) {
    if (slot < 0) {
        back_ = c;
        paintButton(tbtnc_back, c);
    } else {
        colors_[static_cast<std::size_t>(slot)] = c;
        paintButton(Tbtnc_array[static_cast<std::size_t>(slot)], c);
    }
}

void TForm_waveset::pickColor(int slot) {
    const QColor c = QColorDialog::getColor(buttonColor(slot), this);
    // A cancelled colour dialog gives an invalid colour and leaves the button as it was.
    if (c.isValid()) setButtonColor(slot, c);
}

// Loads the page's current state and overwrites whatever was in the widgets. The page width passes
// through the spin box, which limits it to 1 .. 100000.
void TForm_waveset::FormShow() {
    const auto& wave = page_->view();
    const zyr::WaveStaging& st = page_->staging();
    for (int i = 0; i < kSlots; ++i) {
        const auto u = static_cast<std::size_t>(i);
        setButtonColor(i, page_->slotColor(i));
        i_wavezoom[u]->setValue(st.WAVE_ZOOM[u]);
        cmbWaveNameArray[u]->setCurrentIndex(st.WAVE_NAME_SET[u]);
    }
    setButtonColor(-1, page_->backColor());
    cbb_linewith->setCurrentText(QString::number(page_->lineWidth()));
    iint_axes_b_x->setValue(wave.pagenum);
    chk_drawallpoints->setChecked(page_->drawAllPoints());
}

void TForm_waveset::btn_okClick() {
    zyr::WaveStaging& st = page_->staging();
    // Parsed once for all slots, and before the loop starts calling setLineWidth, so the page's
    // present width is what gets passed along.
    const int width = zyr::wave::parseLineWidth(cbb_linewith->currentText().toStdString(), page_->lineWidth());
    for (int i = 0; i < kSlots; ++i) {
        const auto u = static_cast<std::size_t>(i);
        st.WAVE_NAME_SET[u] = cmbWaveNameArray[u]->currentIndex();
        page_->setSlotColor(i, colors_[u]);
        page_->setLineWidth(i, width);
        page_->setDrawAllPoints(i, chk_drawallpoints->isChecked());
        // The zoom goes through sanitizeZoom here, whereas the single-slot dialog stores the
        // number as entered.
        st.WAVE_ZOOM[u] = zyr::wave::sanitizeZoom(static_cast<float>(i_wavezoom[u]->value()));
    }
    page_->setBackColor(back_);
    // The new width goes into both the view and the page's box before Pagenum_change runs, so the
    // two agree. settingsApplied then works from that width: with 1000 units a page and a counter
    // of 4000 the window becomes [3000, 4000]. applyView comes after it to show the final state.
    page_->view().pagenum = iint_axes_b_x->value();
    page_->setPagenumBox(iint_axes_b_x->value());
    page_->Pagenum_change();
    page_->chart1_changewavename();
    page_->view().settingsApplied(st.WAVE_XCNT);
    page_->applyView();
    accept();
}

// Puts slot i on channel i with its standard colour and a zoom of 1. Nothing reaches the page
// until the dialog is confirmed.
void TForm_waveset::btn_renewClick() {
    for (int i = 0; i < kSlots; ++i) {
        const auto u = static_cast<std::size_t>(i);
        cmbWaveNameArray[u]->setCurrentIndex(i);
        setButtonColor(i, QColor::fromRgb(zyr::wave::W_COLOR[u]));
        i_wavezoom[u]->setValue(1);
    }
    setButtonColor(-1, QColor::fromRgb(zyr::wave::B_WALL_COLOR));
    cbb_linewith->setCurrentText(QStringLiteral("1"));
    iint_axes_b_x->setValue(1000);
    chk_drawallpoints->setChecked(true);
}

void TForm_waveset::btn_setwaveflyClick() {
    // Slots 0 .. 19 take list entries 20 .. 39, so S_WAVE_NAME needs at least 40 names. An index
    // past the end would leave the box without a selection, and -1 would be stored on confirming.
    for (int i = 0; i < kSlots; ++i) cmbWaveNameArray[static_cast<std::size_t>(i)]->setCurrentIndex(20 + i);
}

void TForm_waveset::btn_setwaveuserClick() {
    // Entries 0 .. 19, the same channels as the defaults, but colours and zooms are left alone.
    for (int i = 0; i < kSlots; ++i) cmbWaveNameArray[static_cast<std::size_t>(i)]->setCurrentIndex(i);
}
