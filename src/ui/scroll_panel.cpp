/*
 * Wraps a panel in a frameless scroll area and derives both size hints from the panel's own hints
 * plus the room the area itself takes. Layouts thus see the panel's width while its height may
 * shrink.
 */
#include "ui/scroll_panel.h"

#include <QScrollBar>

#include <algorithm>

namespace {
// The least height a scrolled panel keeps: a few rows of controls stay in view.
constexpr int kLeastHeight = 120;
}  // namespace

ScrollPanel::ScrollPanel(QWidget* panel, QWidget* parent, bool scrollWidth)
    : QScrollArea(parent), scrollWidth_(scrollWidth) {
    if (!panel->objectName().isEmpty()) setObjectName(panel->objectName() + QStringLiteral("_scroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(scrollWidth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setWidget(panel);
}

QSize ScrollPanel::around(QSize inner) const {
    // The frame counts on both sides. The scroll bar's width is reserved even while it is hidden,
    // so its appearance does not narrow the panel below its hint.
    const int frame = 2 * frameWidth();
    return {inner.width() + verticalScrollBar()->sizeHint().width() + frame, inner.height() + frame};
}

QSize ScrollPanel::minimumSizeHint() const {
    if (!widget()) return QScrollArea::minimumSizeHint();
    // An explicit minimum size can exceed the layout's hint; the larger one counts in each
    // direction.
    const QSize least = widget()->minimumSizeHint().expandedTo(widget()->minimumSize());
    const QSize full = around(least);
    const int width = scrollWidth_ ? QScrollArea::minimumSizeHint().width() : full.width();
    // A low panel is not padded: a full height of 80 stays 80, while 400 is cut to 120.
    return {width, std::min(full.height(), kLeastHeight)};
}

QSize ScrollPanel::sizeHint() const {
    if (!widget()) return QScrollArea::sizeHint();
    return around(widget()->sizeHint().expandedTo(widget()->minimumSizeHint()));
}
