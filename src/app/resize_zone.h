// Which window edges a mouse position on the border panel resizes: a band of 8 pixels
// along each edge, corners where two bands meet.
#pragma once

#include <Qt>

inline Qt::Edges resizeZone(int x, int y, int w, int h, int band = 8) {
    Qt::Edges e;
    if (x <= band)
        e |= Qt::LeftEdge;
    else if (x >= w - band)
        e |= Qt::RightEdge;
    if (y <= band)
        e |= Qt::TopEdge;
    else if (y >= h - band)
        e |= Qt::BottomEdge;
    return e;
}

inline Qt::CursorShape resizeCursor(Qt::Edges e) {
    if (e == (Qt::TopEdge | Qt::LeftEdge) || e == (Qt::BottomEdge | Qt::RightEdge)) return Qt::SizeFDiagCursor;
    if (e == (Qt::TopEdge | Qt::RightEdge) || e == (Qt::BottomEdge | Qt::LeftEdge)) return Qt::SizeBDiagCursor;
    if (e == Qt::LeftEdge || e == Qt::RightEdge) return Qt::SizeHorCursor;
    if (e == Qt::TopEdge || e == Qt::BottomEdge) return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}
