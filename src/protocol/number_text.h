// Numbers shown to the user with a fixed count of decimals. Every readout of a measured or
// received value goes through here, so NaN, infinities and a negative value that rounds to
// zero read the same on every page, in the status bar and in the companions.
#pragma once

#include <string>

namespace zyr {

// "%.*f" with `decimals` (0 .. 17), except: NaN is "NAN", infinities "INF" and "-INF", and a
// value that rounds to zero never shows a minus sign ("-0.004" with 2 decimals is "0.00").
std::string fixedText(double value, int decimals);

}  // namespace zyr
