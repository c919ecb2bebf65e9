// The pages of the page table in the main window's frames: creating and docking them,
// which one can be seen, floating a page into a window of its own and docking it back,
// bringing one to the front, and the help document of the active one. The main window
// owns one and forwards its page questions to it.
#pragma once

#include <QObject>
#include <QString>

#include <vector>

class PageForm;
class PageFrame;
class QIcon;
struct PageContext;
struct PageRow;
class QWidget;

class PageDock : public QObject {
    Q_OBJECT
public:
    // Every page in table order, with its row and its tab sheet.
    struct DockedPage {
        const PageRow* row;
        PageForm* page;
        QWidget* sheet;
    };

    // `mainFrame` is the window's page frame; `window` is the main window (floating pages
    // open on its screen).
    PageDock(PageFrame* mainFrame, QWidget* window);
    ~PageDock() override;

    // Creates every page of the table from `context` and docks it into its sheet: the main
    // frame's pages, then the sheet "其他功能" holding the nested frame, then `settingsTab`
    // with `settingsCaption` (the shell's own sheet), then the nested frame's pages. The
    // flight-state page is shown first. Double-clicking a tab floats its page; the nested
    // frame's tab changes update what the pages show (the main frame's are the window's,
    // which calls updateShowing()). Once only.
    void createPages(const PageContext& context, QWidget* settingsTab, const QString& settingsCaption,
                     const QIcon& settingsIcon);
    // Destroys the pages now (before the services they were built with go).
    void deletePages();

    const std::vector<DockedPage>& pages() const { return pages_; }
    bool created() const { return !pages_.empty(); }
    PageFrame* otherFrame() const { return other_; }

    // The page with this objectName, and its tab sheet, once created.
    PageForm* page(const QString& objectName) const;
    QWidget* sheetOf(const QString& objectName) const;
    // True while the page can be seen: the active tab of its frame (and that frame is
    // showing) in the main window while that window is shown and not minimised, or floated
    // in a window of its own that is shown and not minimised.
    bool isShowing(const PageForm* page) const;
    // Tells every page whether it can be seen.
    void updateShowing();
    // Brings a page to the front: its tab (and "其他功能" for a nested one), or its window.
    void show(const QString& objectName);
    // The help document of the active page (the nested frame's under "其他功能").
    QString helpFileForActivePage() const;
    // Floats the page of tab `index` of `frame` into a window of its own, where it was, at
    // its last size, inside the main window's screen (pages that may float only).
    void floatTab(PageFrame* frame, int index);
    // Docks a floated page back into its sheet.
    void dock(PageForm* page);

protected:
    // The main window's and the floated pages' showing, hiding and minimising.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageFrame* main_;
    PageFrame* other_ = nullptr;
    QWidget* otherSheet_ = nullptr;
    QWidget* window_;
    std::vector<DockedPage> pages_;
};
