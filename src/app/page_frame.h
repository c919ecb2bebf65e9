// A page frame: tabs down the left edge, each with its image above its caption, and one
// tab sheet per page into which the page form is docked.
#pragma once

#include <QTabBar>
#include <QTabWidget>

class PageForm;

class IconAboveTabBar : public QTabBar {
    Q_OBJECT
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent*) override;
};

class PageFrame : public QTabWidget {
    Q_OBJECT
public:
    PageFrame(const QString& objectName, QWidget* parent = nullptr);

    // Adds a tab sheet named `sheetName` with `caption` and `icon`; `page` (may be null) is
    // docked in it. The sheet scrolls the page when it is smaller than the page's least size.
    QWidget* addSheet(const QString& sheetName, const QString& caption, const QIcon& icon, QWidget* page);
    // The same with the image tabIcon draws for `caption`.
    QWidget* addSheet(const QString& sheetName, const QString& caption, QWidget* page);
    // The page docked in a sheet of addSheet, or null.
    static QWidget* sheetPage(QWidget* sheet);
    // Takes a page out of its sheet before it floats as a window of its own.
    static void undock(PageForm* page, QWidget* sheet);
    // Docks a page back into its sheet.
    static void dock(PageForm* page, QWidget* sheet);

protected:
    bool event(QEvent* event) override;

private:
    // What the frame's own layout depends on, as of its last layout.
    struct LayoutInputs {
        QSize size, tabBar, sheetsMinimum, sheetsHint;
        int count = -1;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs layoutInputs() const;
    LayoutInputs laidOut_;
};
