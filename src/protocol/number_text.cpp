#include "protocol/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zyr {

std::string fixedText(double value, int decimals) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    decimals = std::clamp(decimals, 0, 17);
    char buf[512];  // the largest double in %f is 309 digits before the point
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s(buf);
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
    return s;
}

}  // namespace zyr
