#include "app/page_dock.h"

#include <QEvent>
#include <QIcon>
#include <QScreen>

#include <algorithm>

#include "app/page_frame.h"
#include "app/page_table.h"
#include "app/status_icons.h"
#include "ui/page_context.h"
#include "ui/page_form.h"

PageDock::PageDock(PageFrame* mainFrame, QWidget* window) : main_(mainFrame), window_(window) {
    if (window_) window_->installEventFilter(this);
}

namespace {
bool seen(const QWidget* w) { return w->isVisible() && !w->isMinimized(); }
}  // namespace

bool PageDock::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if ((t == QEvent::Show || t == QEvent::Hide || t == QEvent::WindowStateChange) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        updateShowing();
    return QObject::eventFilter(watched, event);
}

PageDock::~PageDock() { deletePages(); }

void PageDock::createPages(const PageContext& context, QWidget* settingsTab, const QString& settingsCaption,
                           const QIcon& settingsIcon) {
    if (created()) return;
    other_ = new PageFrame(QStringLiteral("RzPageControl_otherfun"));
    for (const PageRow& row : pageTable()) {
        PageForm* page = row.create(context, row);
        page->installEventFilter(this);  // for its own window's showing while floated
        pages_.push_back({&row, page, nullptr});
        connect(page, &PageForm::redockRequested, this, [this](PageForm* p) { dock(p); });
    }
    // A tab's image is chosen by its source caption, so it does not change with the interface
    // language; the tab shows the translated caption.
    auto dockAll = [this](PageFrameId frame, PageFrame* into) {
        for (DockedPage& p : pages_)
            if (p.row->frame == frame)
                p.sheet = into->addSheet(QString::fromUtf8(p.row->sheetName), pageCaption(*p.row),
                                         tabIcon(QString::fromUtf8(p.row->caption)), p.page);
    };
    dockAll(PageFrameId::Main, main_);
    otherSheet_ =
        main_->addSheet(QStringLiteral("TabSheet_other"), tr("其他功能"), tabIcon(QStringLiteral("其他功能")), other_);
    // The program-settings page is the tab sheet itself: its controls sit on the main window.
    main_->addTab(settingsTab, settingsIcon, settingsCaption);
    dockAll(PageFrameId::Other, other_);

    main_->setCurrentWidget(sheetOf(QStringLiteral("Form_state")));
    other_->setCurrentIndex(1);

    connect(main_, &QTabWidget::tabBarDoubleClicked, this, [this](int index) { floatTab(main_, index); });
    connect(other_, &QTabWidget::tabBarDoubleClicked, this, [this](int index) { floatTab(other_, index); });
    connect(other_, &QTabWidget::currentChanged, this, [this](int) { updateShowing(); });
}

void PageDock::deletePages() {
    for (DockedPage& p : pages_) {
        delete p.page;
        p.page = nullptr;
    }
}

PageForm* PageDock::page(const QString& objectName) const {
    for (const DockedPage& p : pages_)
        if (objectName == QLatin1String(p.row->objectName)) return p.page;
    return nullptr;
}

QWidget* PageDock::sheetOf(const QString& objectName) const {
    for (const DockedPage& p : pages_)
        if (objectName == QLatin1String(p.row->objectName)) return p.sheet;
    return nullptr;
}

bool PageDock::isShowing(const PageForm* page) const {
    if (!page) return false;
    if (page->isFloating()) return seen(page);
    if (window_ && !seen(window_)) return false;
    for (const DockedPage& p : pages_) {
        if (p.page != page) continue;
        if (main_->currentWidget() == p.sheet) return true;
        return other_ && other_->currentWidget() == p.sheet && main_->currentWidget() == otherSheet_;
    }
    return false;
}

void PageDock::updateShowing() {
    for (const DockedPage& p : pages_)
        if (p.page) p.page->setShowing(isShowing(p.page));
}

void PageDock::show(const QString& objectName) {
    PageForm* p = page(objectName);
    if (!p) return;
    if (p->isFloating()) {
        p->raise();
        p->activateWindow();
        return;
    }
    QWidget* sheet = sheetOf(objectName);
    if (other_->indexOf(sheet) >= 0) {
        other_->setCurrentWidget(sheet);
        main_->setCurrentWidget(otherSheet_);
    } else {
        main_->setCurrentWidget(sheet);
    }
}

QString PageDock::helpFileForActivePage() const {
    QWidget* current = main_->currentWidget();
    if (current == otherSheet_) current = other_->currentWidget();
    for (const DockedPage& p : pages_)
        if (p.sheet == current) return QString::fromUtf8(p.row->helpFile);
    return {};
}

void PageDock::floatTab(PageFrame* frame, int index) {
    QWidget* sheet = frame->widget(index);
    for (const DockedPage& p : pages_) {
        PageForm* page = p.page;
        if (p.sheet != sheet || !page->canFloat() || page->isFloating()) continue;
        // The window opens where the page was, at its last size, kept inside the screen the
        // main window is on.
        const QRect area = window_->screen() ? window_->screen()->availableGeometry() : QRect();
        QRect place(page->mapToGlobal(QPoint(0, 0)), page->size());
        PageFrame::undock(page, p.sheet);
        page->setParent(nullptr);
        page->setWindowFlags(Qt::Window);
        page->setWindowTitle(page->floatTitle());
        if (area.isValid()) {
            place.setSize(place.size().expandedTo(page->minimumSizeHint()).boundedTo(area.size()));
            place.moveLeft(std::clamp(place.left(), area.left(), area.right() + 1 - place.width()));
            place.moveTop(std::clamp(place.top(), area.top(), area.bottom() + 1 - place.height()));
        }
        page->setGeometry(place);
        page->show();
        // Shown, its layout may have grown it past the size hint: keep the frame inside.
        if (area.isValid()) {
            const QRect frame = page->frameGeometry();
            const int dx = std::min(0, area.right() - frame.right()) + std::max(0, area.left() - frame.left());
            const int dy = std::min(0, area.bottom() - frame.bottom()) + std::max(0, area.top() - frame.top());
            if (dx || dy) page->move(page->pos() + QPoint(dx, dy));
        }
        updateShowing();
        return;
    }
}

void PageDock::dock(PageForm* page) {
    for (const DockedPage& p : pages_) {
        if (p.page != page) continue;
        PageFrame::dock(page, p.sheet);
        updateShowing();
        return;
    }
}
