// Command line of zyrgs-cli: the link to use, the command and its arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zyr::cli {

// Exit codes, as documented in the README.
enum Exit : int {
    kOk = 0,
    kFailed = 1,            // the device did not do what was asked, or the link was lost
    kUsage = 2,             // bad arguments
    kLinkUnavailable = 3,   // the device or port was not found, is busy, or the socket failed
    kPermissionDenied = 4,  // the account may not use the device (the message says why)
    kFileError = 5,         // an input file is unreadable or invalid, or an output file unwritable
    kInterrupted = 130,     // Ctrl-C
};

// The longest --duration: a week, in seconds.
inline constexpr int kMaxDurationSeconds = 7 * 24 * 3600;

struct LinkChoice {
    enum class Kind { None, Udp, Serial, Hid };
    Kind kind = Kind::None;
    std::string host;  // --udp: dotted IPv4 address or a host name
    uint16_t port = 0;
    uint16_t localPort = 0;
    std::string device;  // --serial
    int32_t baud = 115200;
    uint16_t vendorId = 0, productId = 0;  // --hid
    std::string describe() const;
};

struct Options {
    LinkChoice link;
    std::vector<std::string> command;  // e.g. {"pid", "read"}
    std::string file;                  // pid write FILE, decode FILE
    std::string out;                   // pid read --out FILE
    std::string hex;                   // send HEX
    std::string calibration;           // calibrate WHAT
    bool json = false;
    bool help = false;
    bool version = false;  // --version: print the program's version
    std::optional<int> timeoutMs;
    std::optional<long> count;       // monitor --count
    std::optional<double> duration;  // monitor --duration, seconds, at most kMaxDurationSeconds
    int intervalMs = 200;            // monitor refresh
    std::string csvColumns;          // record-csv --columns ACC_X,Angle_ROL
    std::string csvTrigger;          // record-csv --trigger Angle-PIT
    std::optional<int> csvRate;      // record-csv --rate, rows per second for Timer
    bool csvTimestamp = false;       // record-csv --timestamp
    std::optional<int> frameLen;     // flash --frame-len: total frame length, 10 .. 260
    bool dryRun = false;             // flash --dry-run
    std::string record;              // monitor --record FILE: capture of the link
    int speed = 1;                   // replay --speed: 1, 2, 4, 8 ... or 0 for as fast as possible
    std::string dataDir;             // record-csv --data-dir: where RX2SET.INI is
    std::string lang = "zh";         // --lang: the log lines' language, zh (Chinese) or en
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // one line, when options is empty
};

ParseResult parseArguments(const std::vector<std::string>& args);

// Usage text of the whole program, or of one command ("pid", "pid read", ...).
std::string usageText(const std::vector<std::string>& command);

// The command needs a link.
bool needsLink(const Options& o);

}  // namespace zyr::cli
