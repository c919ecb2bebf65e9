// The 25 x 25 status images, drawn rather than shipped: a broken grey chain (no link), a
// green chain with arrows (link active), a struck-through grey aircraft (locked), a green
// aircraft (armed), a red warning triangle, a green shield with a tick, a red target, a
// blue battery, the clear button's broom and the program's own mark.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace status_image {
inline constexpr int LinkIdle = 2;
inline constexpr int LinkActive = 3;
inline constexpr int Locked = 4;
inline constexpr int Armed = 5;
inline constexpr int DataError = 6;
inline constexpr int DataGood = 7;
inline constexpr int Gps = 8;
inline constexpr int Battery = 10;
inline constexpr int Clear = 11;
inline constexpr int LinkButtonClosed = 0;  // link button, closed
inline constexpr int LinkButtonOpen = 1;    // link button, open
inline constexpr int AppMark = 13;          // tray and window icon
}  // namespace status_image

QPixmap statusPixmap(int index, int size = 25);
// The 25 x 25 image drawn with pixels for a screen of this pixel ratio.
QPixmap statusPixmapAt(int index, qreal ratio);
// Icons carry pictures for the usual pixel ratios (1 to 3), so scaled screens draw them sharp.
QIcon statusIcon(int index);
// The image shown above a page tab's caption. `caption` is the page's caption in the source
// language (as the page table writes it), never the translated one, so the picture is the
// same in every interface language.
QIcon tabIcon(const QString& caption);
QPixmap tabPixmap(const QString& caption, qreal ratio);
