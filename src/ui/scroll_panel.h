// A panel that scrolls instead of pushing its page (and the window) beyond the screen: it
// asks for its panel's full width (so nothing scrolls sideways while there is room) but
// only a few lines of height; below the panel's own least height a scroll bar appears.
#pragma once

#include <QScrollArea>

class ScrollPanel : public QScrollArea {
    Q_OBJECT
public:
    // Takes `panel` as the scrolled widget. `scrollWidth` lets the panel also scroll sideways
    // (its least width is then the area's, not the panel's).
    explicit ScrollPanel(QWidget* panel, QWidget* parent = nullptr, bool scrollWidth = false);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

private:
    QSize around(QSize inner) const;
    bool scrollWidth_;
};
