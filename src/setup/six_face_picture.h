// The aircraft in the pose that face k (1 .. 6) of the six-face calibration asks for: level,
// nose up, left side up, right side up, tail up, upside down. Drawn with QPainter: a
// quadcopter above a table, its top plate blue, its underside grey, its nose marked red.
#pragma once

#include <QPixmap>

QPixmap sixFacePicture(int face, int size);
