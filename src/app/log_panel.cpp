#include "app/log_panel.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include "ui/log_categories.h"

namespace {

// One line at the end of the pane in `format`: each line carries its own format, so a red
// line never colours the lines after it.
void appendLine(QPlainTextEdit* pane, const QString& line, const QTextCharFormat& format) {
    QTextCursor c(pane->document());
    c.movePosition(QTextCursor::End);
    if (!pane->document()->isEmpty()) c.insertBlock(QTextBlockFormat(), format);
    c.insertText(line, format);
}

void scrollToEnd(QPlainTextEdit* pane) { pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum()); }

}  // namespace

const QString LogPanel::kWebSite = QStringLiteral("https://www.zyr-gs.example/");
const QString LogPanel::kWebShop = QStringLiteral("https://shop.zyr-gs.example/");

LogPanel::LogPanel(std::function<void(const QString&)> openUrl, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RzSizePanel_left"));
    setFixedWidth(200);
    auto* lv = new QVBoxLayout(this);
    lv->setContentsMargins(0, 0, 0, 0);
    pane_ = new QPlainTextEdit(this);
    pane_->setObjectName(QStringLiteral("RzRichEdit_log"));
    pane_->setReadOnly(true);
    pane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
    pane_->setMaximumBlockCount(lineLimit_);
    lv->addWidget(pane_, 1);
    auto* shop = new QPushButton(tr("ZYR淘宝"), this);
    shop->setObjectName(QStringLiteral("RzToolButton1"));
    auto* site = new QPushButton(tr("ZYR官网"), this);
    site->setObjectName(QStringLiteral("RzToolButton2"));
    connect(shop, &QPushButton::clicked, this, [openUrl] { openUrl(kWebShop); });
    connect(site, &QPushButton::clicked, this, [openUrl] { openUrl(kWebSite); });
    auto* foot = new QHBoxLayout;
    foot->addWidget(shop);
    foot->addWidget(site);
    lv->addLayout(foot);
    hide();

    hotSpot_ = new QToolButton(parent);
    hotSpot_->setObjectName(QStringLiteral("RzSizePanel_left_hotspot"));
    hotSpot_->setArrowType(Qt::RightArrow);
    hotSpot_->setAutoRaise(true);
    hotSpot_->setFixedWidth(12);
    hotSpot_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    hotSpot_->setToolTip(tr("日志"));
    connect(hotSpot_, &QToolButton::clicked, this, [this] {
        const bool open = !isVisible();
        setVisible(open);
        hotSpot_->setArrowType(open ? Qt::LeftArrow : Qt::RightArrow);
    });
}

void LogPanel::addTo(QHBoxLayout* row) {
    row->addWidget(this);
    row->addWidget(hotSpot_);
}

void LogPanel::addLine(const QString& line) {
    qCInfo(lcLog).noquote() << line;
    {
        QMutexLocker lock(&mutex_);
        pending_.append(line);
    }
    if (QThread::currentThread() == thread())
        drain();
    else
        QMetaObject::invokeMethod(this, &LogPanel::drain, Qt::QueuedConnection);
}

void LogPanel::addAlertLine(const QString& text) {
    drain();
    QTextCharFormat red;
    red.setForeground(QColor(0xd0, 0, 0));
    red.setFontWeight(QFont::Bold);
    appendLine(pane_, text, red);
    scrollToEnd(pane_);
}

void LogPanel::clear() { pane_->clear(); }

void LogPanel::setLineLimit(int lines) {
    lineLimit_ = std::max(1, lines);
    pane_->setMaximumBlockCount(lineLimit_);
}

void LogPanel::drain() {
    QStringList lines;
    {
        QMutexLocker lock(&mutex_);
        lines.swap(pending_);
    }
    if (lines.isEmpty()) return;
    // The pane keeps the newest lines only; the first time old lines leave, it says so.
    if (!trimNoted_ && pane_->blockCount() + lines.size() > lineLimit_) {
        trimNoted_ = true;
        lines.prepend(tr("日志超过%1行，较早的行已移除。").arg(lineLimit_));
    }
    for (const QString& line : lines) appendLine(pane_, line, QTextCharFormat());
    scrollToEnd(pane_);
    emit linesShown(lines.last());
}
