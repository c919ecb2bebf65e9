#include "app/page_frame.h"

#include <QEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>

#include "app/status_icons.h"
#include "ui/page_form.h"

namespace {
constexpr int kTabHeight = 54;  // fixed tab dimension
constexpr int kTabWidth = 76;
}  // namespace

QSize IconAboveTabBar::tabSizeHint(int index) const {
    const int textWidth = fontMetrics().horizontalAdvance(tabText(index)) + 12;
    return {std::max(kTabWidth, textWidth), kTabHeight};
}

void IconAboveTabBar::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        opt.shape = QTabBar::RoundedNorth;  // draw the tab shape upright
        opt.text.clear();
        opt.icon = QIcon();
        p.drawControl(QStyle::CE_TabBarTabShape, opt);
        const QRect r = tabRect(i);
        const QIcon icon = tabIcon(i);
        icon.paint(&p, QRect(r.center().x() - 12, r.top() + 5, 25, 25));
        p.setPen(palette().color(i == currentIndex() ? QPalette::Highlight : QPalette::WindowText));
        p.drawText(QRect(r.left(), r.top() + 32, r.width(), 18), Qt::AlignCenter, tabText(i));
    }
}

PageFrame::PageFrame(const QString& objectName, QWidget* parent) : QTabWidget(parent) {
    setObjectName(objectName);
    setTabBar(new IconAboveTabBar(this));
    setTabPosition(QTabWidget::West);
    setDocumentMode(true);
}

QWidget* PageFrame::addSheet(const QString& sheetName, const QString& caption, QWidget* page) {
    return addSheet(sheetName, caption, ::tabIcon(caption), page);
}

QWidget* PageFrame::addSheet(const QString& sheetName, const QString& caption, const QIcon& icon, QWidget* page) {
    // The sheet scrolls its page when the window is smaller than the page's least size, so
    // no page can push the window beyond the screen.
    auto* sheet = new QScrollArea(this);
    sheet->setObjectName(sheetName);
    sheet->setFrameShape(QFrame::NoFrame);
    sheet->setWidgetResizable(true);
    if (page) sheet->setWidget(page);
    addTab(sheet, icon, caption);
    return sheet;
}

QWidget* PageFrame::sheetPage(QWidget* sheet) {
    auto* area = qobject_cast<QScrollArea*>(sheet);
    return area ? area->widget() : nullptr;
}

void PageFrame::undock(PageForm* page, QWidget* sheet) {
    auto* area = qobject_cast<QScrollArea*>(sheet);
    if (area && area->widget() == page) area->takeWidget();
}

void PageFrame::dock(PageForm* page, QWidget* sheet) {
    page->setWindowFlags(Qt::Widget);
    if (auto* area = qobject_cast<QScrollArea*>(sheet)) {
        if (area->widget() == page) area->takeWidget();
        area->setWidget(page);
    }
    page->show();
}

PageFrame::LayoutInputs PageFrame::layoutInputs() const {
    const auto* sheets = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return {size(), tabBar()->sizeHint(), sheets ? sheets->minimumSizeHint() : QSize(),
            sheets ? sheets->sizeHint() : QSize(), count()};
}

bool PageFrame::event(QEvent* event) {
    // A page re-measures its labels on every new text, and each time the request to lay out
    // again reaches the frame, whose answer is to repaint all of itself: at 20 updates a
    // second that is most of a live page's drawing. Only a change in what the frame lays out
    // (its size, the tab bar, the sheets' size limits) needs that.
    if (event->type() == QEvent::LayoutRequest) {
        const LayoutInputs now = layoutInputs();
        if (now == laidOut_) return true;
        laidOut_ = now;
    }
    return QTabWidget::event(event);
}
