// TForm_main: the one top-level window. A thin shell: it lays out the title bar, the log
// pane, the page frames, the program-settings page and the status bar, and wires the
// station, the link manager and the settings files together.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <span>

class QHBoxLayout;
class QMessageBox;
class QPlainTextEdit;
class QScreen;
class QTimer;
class PageForm;
class StationEvents;
struct PageContext;
class PageFrame;
class ProgramSettingsPage;
class StatusBar;
class TitleBar;

namespace zyr {
class Station;
class CommandSender;
class LinkManager;
}  // namespace zyr
namespace zyr::sim {
class DemoDevice;
}

namespace zyr::app {
struct StartOptions;
}
namespace zyr::docs {
class DocumentOpener;
}

class TForm_main : public QWidget {
    Q_OBJECT
public:
    explicit TForm_main(const zyr::app::StartOptions& options, QWidget* parent = nullptr);
    ~TForm_main() override;

    // First show: a client area of 1150 x 700 centred on the screen's available area, never
    // larger than that area.
    void placeOnScreen(QScreen* screen);

    zyr::Station& station();
    StationEvents& events();
    zyr::CommandSender& commands();

    // The log pane: appends a line, scrolls to it and shows it in the title-bar banner.
    // Callable from any thread; lines keep the order in which they were submitted.
    void Richedit_AddLine(const QString& line);
    // Shows a text in the title-bar banner without a log line; it stands still for five
    // seconds like a log line. User-interface thread.
    void showBanner(const QString& text);
    // The question asked when closing would stop an upgrade or a PID write, while it is open.
    QMessageBox* closeQuestion() const;
    // Closes as the close button does, for a reason from outside the window (a signal, the
    // end of the desktop session), logged and written to standard error. With `mayAsk` and
    // the window on screen, running work gets the close button's question; otherwise the work
    // is stopped and that is logged. True when the window closed.
    bool closeOnRequest(const QString& reason, bool mayAsk);
    // A settings file that cannot be written at the close is reported on standard error and in
    // a message box before the window goes. When the close was not asked for at the window,
    // the box closes itself after this long (default 30 s), so a signal still ends the program.
    void setUnattendedReportMs(int ms);
    // A standing alert in red (log line and banner) until cleared with an empty text.
    void setAlert(const QString& text);
    QString alert() const;
    // The log pane keeps the newest 20 000 lines; tests set a smaller bound.
    void setLogLineLimit(int lines);

    // The one send entry point of every sender; callable from any thread.
    bool DATA_SEND_BYTES(std::span<const uint8_t> bytes);
    // The terminal's text sender: hex text is converted to bytes first.
    bool DATA_SEND_STR(const QByteArray& text, bool hex);

    // The program data folder, with a trailing separator.
    QString PROGRAM_DATA_FILE() const;

    // True while the page is the active tab of its frame (and that frame is showing), or
    // floated in a window of its own.
    bool isPageShowing(const PageForm* page) const;
    // The page of the page table with this objectName, once created.
    PageForm* page(const QString& objectName) const;
    // Brings a page to the front: its tab (and "其他功能" for a nested one), or its window.
    void showPage(const QString& objectName);
    // The help document of the active page (the nested frame's under "其他功能"); empty for
    // pages without one.
    QString helpFileForActivePage() const;
    // The help button: writes and opens the active page's help document; nothing for pages
    // without one.
    void RzToolButton_helpClick();
    // Writes and opens the documents (help, protocol workbook, sample code); valid once the
    // window was first shown.
    zyr::docs::DocumentOpener& documents();

    // The status bar's GPS cell, written by the flight state page's refresh.
    void setGpsCell(const QString& text);

    // Handlers of the shell, public so tools and tests can drive it as a user would.
    void btn_linkClick();
    // Plays the capture `file` as the link ("回放"), closing an open link first.
    void startReplay(const QString& file);
    void btn_clearClick();
    void tim_listItems1Timer();
    void tim_listItems2Timer();
    void floatTab(PageFrame* frame, int index);
    void dockPage(PageForm* page);

    zyr::LinkManager& link();
    ProgramSettingsPage* settingsPage() const;
    StatusBar* statusBar() const;
    TitleBar* titleBar() const;
    QPlainTextEdit* logPane() const;
    QTimer* statusTimer() const;
    QTimer* bannerTimer() const;
    PageFrame* pageControl() const;
    PageFrame* otherFunControl() const;
    // True while the demo's simulated device runs.
    bool demoRunning() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // True (and the question shown) when closing would stop running work not yet confirmed.
    bool askBeforeClosing();
    // The running work of the pages: names, and the question's line for each.
    void runningWork(QStringList& names, QStringList& lines) const;
    void reportSaveFailures(const QStringList& failures);
    void buildLogPanel(QHBoxLayout* middle);
    void buildTimers();
    void buildTrayIcon();
    void wireLink();
    void wireRoutePlanner();
    void showMessage(int icon, const QString& text);
    void FormShow();
    PageContext pageContext();
    void LoadForms();
    void wireSettingsPage();
    void mainTabChanged(int index);
    // Tells every page whether it can be seen now.
    void updatePageShowing();
    void startDemo();

    struct Impl;
    std::unique_ptr<Impl> d;
};
