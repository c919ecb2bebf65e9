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

    // Adds a tab sheet named `sheetName` with `caption`; `page` (may be null) is docked in it.
    QWidget* addSheet(const QString& sheetName, const QString& caption, QWidget* page);
    // Docks a page back into its sheet.
    static void dock(PageForm* page, QWidget* sheet);
};
