#include "protocol/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(FixedText, DecimalPatternsNonFiniteValuesAndNoNegativeZero) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {-3.26f, 1, "-3.3"},
        {0.0, 1, "0.0"},
        {-0.04, 1, "0.0"},  // no "-0.0"
        {12.345f, 2, "12.35"},
        {-12.345f, 2, "-12.35"},
        {11.1f, 2, "11.10"},
        {1500, 0, "1500"},
        {-7, 0, "-7"},
        {22.5, 14, "22.50000000000000"},
        {-113.25, 14, "-113.25000000000000"},
        {-0.0, 2, "0.00"},
        {-0.004, 2, "0.00"},
        {-0.005, 2, "-0.01"},
        {std::nan(""), 2, "NAN"},
        {-std::nan(""), 1, "NAN"},
        {INFINITY, 2, "INF"},
        {-INFINITY, 0, "-INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(zyr::fixedText(c.value, c.decimals), c.text) << c.value;
}
