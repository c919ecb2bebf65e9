#include "wave/waveset2_form.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "protocol/station.h"
#include "wave/wave_page.h"

TForm_waveset2::TForm_waveset2(TForm_wave* page)
    : QDialog(page, Qt::Dialog | Qt::FramelessWindowHint), page_(page), slot_(page->CLICKED_LEGENDNUM) {
    setObjectName(QStringLiteral("Form_waveset2"));
    setWindowModality(Qt::ApplicationModal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    outer->addWidget(panel);
    auto* grid = new QGridLayout(panel);

    tbtnc_color = new QPushButton(panel);
    tbtnc_color->setObjectName(QStringLiteral("tbtnc_color"));
    connect(tbtnc_color, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(color_, this);
        if (c.isValid()) setColor(c);
    });
    iAnalogOutput_zoom = new QDoubleSpinBox(panel);
    iAnalogOutput_zoom->setObjectName(QStringLiteral("iAnalogOutput_zoom"));
    iAnalogOutput_zoom->setDecimals(4);
    iAnalogOutput_zoom->setRange(-1e6, 1e6);
    cbb_wave_name = new QComboBox(panel);
    cbb_wave_name->setObjectName(QStringLiteral("cbb_wave_name"));
    cbb_wave_name->setMaxVisibleItems(15);
    auto* ok = new QPushButton(tr("确定"), panel);
    ok->setObjectName(QStringLiteral("btn_ok"));
    connect(ok, &QPushButton::clicked, this, &TForm_waveset2::btn_okClick);

    grid->addWidget(tbtnc_color, 0, 0, 1, 2);
    grid->addWidget(new QLabel(tr("缩放"), panel), 1, 0);
    grid->addWidget(iAnalogOutput_zoom, 1, 1);
    grid->addWidget(new QLabel(tr("数据"), panel), 2, 0);
    grid->addWidget(cbb_wave_name, 2, 1);
    grid->addWidget(ok, 3, 0, 1, 2);
    FormShow();
}

QString TForm_waveset2::caption() const { return tbtnc_color->text(); }

void TForm_waveset2::setColor(const QColor& c) {
    color_ = c;
    // White text on dark colours, black on light ones: RGB (0, 0, 128) has lightness 64 and gets
    // white, (200, 200, 100) has 150 and gets black.
    const QColor text = c.lightness() < 128 ? Qt::white : Qt::black;
    tbtnc_color->setStyleSheet(QStringLiteral("QPushButton{background-color:%1;color:%2;}").arg(c.name(), text.name()));
}

void TForm_waveset2::FormShow() {
    const auto u = static_cast<std::size_t>(slot_);
    tbtnc_color->setText(tr("曲线%1").arg(slot_ + 1));
    setWindowTitle(tbtnc_color->text());
    setColor(page_->slotColor(slot_));
    iAnalogOutput_zoom->setValue(page_->staging().WAVE_ZOOM[u]);
    for (const char* name : zyr::wave::S_WAVE_NAME) cbb_wave_name->addItem(QString::fromUtf8(name));
    cbb_wave_name->setCurrentIndex(page_->staging().WAVE_NAME_SET[u]);
}

void TForm_waveset2::btn_okClick() {
    const auto u = static_cast<std::size_t>(slot_);
    // The slot's values are all stored before chart1_changewavename and replotNow are called, so
    // that both work on the new settings.
    page_->setSlotColor(slot_, color_);
    // Taken as entered: a zoom of 0 or below is allowed here.
    page_->staging().WAVE_ZOOM[u] = static_cast<float>(iAnalogOutput_zoom->value());
    page_->staging().WAVE_NAME_SET[u] = cbb_wave_name->currentIndex();
    page_->chart1_changewavename();
    page_->replotNow();
    accept();
}
