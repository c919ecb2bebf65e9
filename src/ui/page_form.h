// Base of every page docked in the main window's page frames. The shell creates each page
// once from its row of the page table, docks it into its tab sheet, floats it into a window
// of its own on request (only pages that may float) and docks it back when that window is
// closed: a page is never destroyed before the program ends.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "ui/page_context.h"

class PageForm : public QWidget {
    Q_OBJECT
public:
    // The objectName, floating title and may-float of `context.page`.
    explicit PageForm(const PageContext& context, QWidget* parent = nullptr);

    bool canFloat() const { return canFloat_; }
    QString floatTitle() const { return floatTitle_; }
    bool isFloating() const { return isWindow(); }

    // Runs before a floated page is docked again, and when a docked page is asked to close
    // (the page's close-query handler): pages with settings save them here.
    virtual void closeQuery() {}
    // The main window is closing (the page's on-close handler).
    virtual void formClose() {}

    // Work that closing the program would cut off (an upgrade, a PID write): its name and
    // what an interrupted run leaves behind. The shell asks before it closes; formClose()
    // then stops the work.
    struct RunningWork {
        QString name;
        QString consequence;
    };
    virtual std::optional<RunningWork> runningWork() const { return std::nullopt; }

    // The shell tells the page whether it can be seen: it is the active tab of its frame
    // (and that frame is showing), or floated. showingChanged runs at the first call and on
    // every change.
    void setShowing(bool showing);
    bool showing() const { return showing_ > 0; }

signals:
    // A floated page's window was closed by the user: the shell docks it again.
    void redockRequested(PageForm* page);

protected:
    virtual void showingChanged(bool showing) { (void)showing; }
    void closeEvent(QCloseEvent* event) override;

private:
    QString floatTitle_;
    bool canFloat_;
    int showing_ = -1;  // -1 until the shell first says
};
