// The PID table file shared by the setup page and zyrgs-cli.
#include <gtest/gtest.h>

#include "setup/pid_file_core.h"

using namespace zyr;
using namespace zyr::setup;

namespace {

// The values keep all places distinct: group index g and column k give 1000 * k + 37 * g, so the
// last group holds 629 and 1629. Its third value is then set to 65535, the largest a uint16_t
// holds, to cover the top of the range.
PidTable sample() {
    PidTable t{};
    for (std::size_t g = 0; g < 18; ++g)
        for (std::size_t k = 0; k < 3; ++k) t[g][k] = static_cast<uint16_t>(1000 * k + 37 * g);
    t[17][2] = 65535;
    return t;
}

// A file of the 18 groups with one entry's text replaced by `entry1` (group 1's place).
std::string fileWith(const std::string& entry1, bool withGroup1 = true) {
    std::string s = "{\"groups\":[";
    if (withGroup1) s += entry1 + ",";
    // A comma follows each entry but the last, since JSON allows no trailing one. With withGroup1
    // false the list starts at group 2, which leaves 17 entries.
    for (int g = 2; g <= 18; ++g)
        s += "{\"group\":" + std::to_string(g) + ",\"p\":1,\"i\":2,\"d\":3}" + (g < 18 ? "," : "");
    return s + "]}";
}

}  // namespace

TEST(PidFile, WrittenTablesReadBackAndTheFormatIsOneGroupPerLine) {
    const std::string json = pidTableJson(sample());
    std::string error;
    const auto back = parsePidTableJson(json, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, sample());
    EXPECT_NE(json.find("    {\"group\":1,\"name\":\"ROL速率\",\"p\":0,\"i\":1000,\"d\":2000},\n"), std::string::npos);
    // The last entry has no comma after it, and 629 is 37 * 17.
    EXPECT_NE(json.find("{\"group\":18,\"name\":\"PID18\",\"p\":629,\"i\":1629,\"d\":65535}\n  ]\n}\n"),
              std::string::npos);
}

TEST(PidFile, AcceptsAnyOrderOtherKeysEscapesAndWholeNumbersInAnyForm) {
    const std::string entry1 =
        R"({"name":"\u81ea\u7a33 \"x\" \ud83d\ude00","extra":[true,false,null,{"a":-1.5e-3}],"group":1,"p":1e2,"i":0.0,"d":65535})";
    std::string error;
    // Blanks and line ends around the document must be accepted; 1e2 has to arrive as 100 and 0.0
    // as 0, because whole numbers are judged by value and not by spelling.
    const auto t = parsePidTableJson(" \n" + fileWith(entry1) + "\r\n", error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ((*t)[0], (std::array<uint16_t, 3>{100, 0, 65535}));
    EXPECT_EQ((*t)[17], (std::array<uint16_t, 3>{1, 2, 3}));
}

TEST(PidFile, RefusalsNameTheGroupAndKey) {
    struct Case {
        std::string json;
        std::string error;
    };
    const std::string ok1 = R"({"group":1,"p":1,"i":2,"d":3})";
    const Case cases[] = {
        {fileWith(R"({"group":1,"p":1,"i":2,"d":70000})"), "group 1: \"d\" must be a whole number from 0 to 65535"},
        {fileWith(R"({"group":1,"p":-1,"i":2,"d":3})"), "group 1: \"p\" must be a whole number from 0 to 65535"},
        {fileWith(R"({"group":1,"p":1,"i":2.5,"d":3})"), "group 1: \"i\" must be a whole number from 0 to 65535"},
        {fileWith(R"({"group":1,"p":1,"i":"2","d":3})"), "group 1: \"i\" must be a whole number from 0 to 65535"},
        {fileWith(R"({"group":1,"p":1,"i":2})"), "group 1: \"d\" must be a whole number from 0 to 65535"},
        {fileWith(R"({"group":19,"p":1,"i":2,"d":3})"), "entry 1: \"group\" must be a whole number from 1 to 18"},
        {fileWith(R"([1,2,3])"), "entry 1: \"group\" must be a whole number from 1 to 18"},
        {fileWith(R"({"group":2,"p":1,"i":2,"d":3})"), "group 2 appears twice"},
        {fileWith(ok1, false), "group 1 is missing"},
        {R"({"group":[]})", "no \"groups\" array"},
        {R"([])", "no \"groups\" array"},
        {fileWith(R"({"group":1,"p":01,"i":2,"d":3})"),
         "not JSON: syntax error while parsing object - unexpected number literal; expected '}' at byte 27"},
        {fileWith(ok1) + "x",
         "not JSON: syntax error while parsing value - invalid literal; last read: '3}]}x'; expected end of input at "
         "byte 561"},
        {"{\"groups\":[" + std::string(100, '['), "not JSON: nested too deeply at byte 74"},
        {"{\"groups\":\"abc",
         "not JSON: syntax error while parsing value - invalid string: missing closing quote; last read: '\"abc' at "
         "byte 14"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parsePidTableJson(c.json, error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}
