// Base of every page docked in the main window's page frames. The shell creates each page
// once, docks it into its tab sheet, floats it into a window of its own on request (only
// pages that may float) and docks it back when that window is closed: a page is never
// destroyed before the program ends.
#pragma once

#include <QString>
#include <QWidget>

class PageForm : public QWidget {
    Q_OBJECT
public:
    PageForm(const QString& objectName, const QString& floatTitle, bool canFloat, QWidget* parent = nullptr);

    bool canFloat() const { return canFloat_; }
    QString floatTitle() const { return floatTitle_; }
    bool isFloating() const { return isWindow(); }

    // Runs before a floated page is docked again, and when a docked page is asked to close
    // (the page's close-query handler): pages with settings save them here.
    virtual void closeQuery() {}
    // The main window is closing (the page's on-close handler).
    virtual void formClose() {}

signals:
    // A floated page's window was closed by the user: the shell docks it again.
    void redockRequested(PageForm* page);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString floatTitle_;
    bool canFloat_;
};
