// The log panel at the left of the main window: the log pane ("RzRichEdit_log") with the web
// shop and web site buttons under it, collapsed at start and opened from a narrow hot spot
// beside it. Lines come from any thread and keep their submission order; the pane keeps the
// newest lines only and says so once when old lines first leave. A standing alert is one red
// line; every other line takes the pane's normal format.
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QPlainTextEdit;
class QToolButton;

class LogPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultLineLimit = 20000;

    // `openUrl` opens the buttons' web addresses.
    LogPanel(std::function<void(const QString&)> openUrl, QWidget* parent);

    // The panel and its hot spot, side by side, at the end of `row`.
    void addTo(QHBoxLayout* row);

    // Appends a line; any thread. On the panel's thread the line is in the pane on return.
    void addLine(const QString& line);
    // Lines still queued from other threads go in first; then `text` in bold red.
    void addAlertLine(const QString& text);
    void clear();
    void setLineLimit(int lines);

    QPlainTextEdit* pane() const { return pane_; }
    QToolButton* hotSpot() const { return hotSpot_; }

    static const QString kWebSite;
    static const QString kWebShop;

signals:
    // Lines reached the pane; `last` is the newest (the shell's banner shows it).
    void linesShown(const QString& last);

private:
    void drain();

    QPlainTextEdit* pane_ = nullptr;
    QToolButton* hotSpot_ = nullptr;
    QMutex mutex_;
    QStringList pending_;  // under mutex_
    int lineLimit_ = kDefaultLineLimit;
    bool trimNoted_ = false;
};
