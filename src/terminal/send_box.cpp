#include "terminal/send_box.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

SendBox::SendBox(int number, QWidget* parent) : QGroupBox(parent) {
    const QString n = QString::number(number);
    setObjectName(QStringLiteral("grp_tx") + n);
    setTitle(tr("发送%1").arg(number));

    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("mmo_tx") + n);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);
    // Two lines and the scroll bar's arrows: five boxes fit a small window's column.
    memo->setMinimumHeight(std::max(48, memo->fontMetrics().lineSpacing() * 2 + 2 * memo->frameWidth() + 8));
    chr = new QRadioButton(QStringLiteral("CHR"), this);
    chr->setObjectName(QStringLiteral("rdb_commtx") + n + QStringLiteral("chr"));
    hex = new QRadioButton(QStringLiteral("HEX"), this);
    hex->setObjectName(QStringLiteral("rdb_commtx") + n + QStringLiteral("hex"));
    hex->setChecked(true);
    send = new QPushButton(tr("发送"), this);
    send->setObjectName(QStringLiteral("btn_commtx") + n);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    layout->addWidget(memo, 1);
    row_ = new QHBoxLayout;
    row_->addWidget(chr);
    row_->addWidget(hex);
    row_->addStretch(1);
    row_->addWidget(send);
    layout->addLayout(row_);
}

bool SendBox::isHex() const { return hex->isChecked(); }

void SendBox::setHex(bool isHex) {
    // Both calls are needed: Qt ignores unchecking the checked button of an exclusive pair, so
    // setHex(false) takes effect only when chr is checked.
    hex->setChecked(isHex);
    chr->setChecked(!isHex);
}

QString SendBox::text() const { return memo->toPlainText(); }

void SendBox::setText(const QString& text) { memo->setPlainText(text); }
