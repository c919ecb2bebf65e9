// The attitude indicator's sky, ground and horizon line, filled pixel by pixel into a 32-bit
// image. Painted through QPainter, the two turned gradient rectangles and the long turned line
// are cut into a span per row, and the raster engine hands every fill of a hundred rows or
// more to its thread pool: at each repaint the window's thread wakes the pool's threads and
// waits for them, which costs more than the fill. Here each pixel's colour follows from its
// distance to the horizon along the turned vertical, one pass over the face, on the thread
// that paints.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zyr::state {

struct HorizonPicture {
    int width = 0;   // pixels of the image
    int height = 0;  // pixels of the image
    // Where the image's top-left corner lies from the face's centre, in logical units, and
    // the image's pixels per logical unit (the screen's device pixel ratio).
    double left = 0;
    double top = 0;
    double scale = 1;
    double rollDegrees = 0;  // the horizon turns anticlockwise by this
    double pitchOffset = 0;  // how far the horizon lies below the centre, along the turned vertical
    double reach = 1;        // each gradient runs this far from the horizon
    // Opaque 0xAARRGGBB colours: the sky at its far end and at the horizon, the ground at the
    // horizon and at its far end, and the horizon line.
    uint32_t skyFar = 0, skyNear = 0, groundNear = 0, groundFar = 0, line = 0;
    double lineWidth = 1;  // logical units, smoothed at its edges
};

// Fills `picture.height` rows of `picture.width` pixels, rows `stride` pixels apart.
void fillHorizon(const HorizonPicture& picture, uint32_t* pixels, std::ptrdiff_t stride);

}  // namespace zyr::state
