#include "cli/cli_options.h"

#include "cli/cli_record_csv.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <set>

namespace zyr::cli {

namespace {

const std::set<std::string> kValueOptions = {"--udp",     "--local-port", "--serial", "--baud",      "--hid",
                                             "--timeout", "--out",        "--count",  "--duration",  "--interval",
                                             "--columns", "--trigger",    "--rate",   "--frame-len", "--record",
                                             "--speed",   "--data-dir",   "--lang"};
const std::set<std::string> kCalibrations = {"acc", "gyro", "mag", "baro", "six-face"};

// True only when the whole text is one number that fits T. from_chars skips no spaces and takes no
// plus sign, and an overflow sets ec: "70000" fails for a uint16_t, and "12x" fails because
// parsing stops before the end. In the "12x" case value has already become 12, so callers must not
// use it after false.
template <typename T>
bool wholeNumber(const std::string& text, T& value, int base = 10) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value, base);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

// Takes one to four hex digits without a prefix: "0483" gives 0x0483, while "0x12" fails because
// parsing stops at the x.
bool hexId(const std::string& text, uint16_t& value) {
    return text.size() >= 1 && text.size() <= 4 && wholeNumber(text, value, 16);
}

// Carries the message from fail up to parseArguments, which is where it is caught.
struct Failure {
    std::string message;
};

[[noreturn]] void fail(std::string message) { throw Failure{std::move(message)}; }

// Puts one space between words, so {"pid", "read"} becomes "pid read", the form usageText compares
// with.
std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const auto& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

}  // namespace

std::string LinkChoice::describe() const {
    switch (kind) {
        case Kind::Udp:
            return "udp " + host + ":" + std::to_string(port);
        case Kind::Serial:
            return device + " at " + std::to_string(baud) + " baud";
        case Kind::Hid: {
            // Four digits, a colon, four digits and the ending zero take 10 of the 16 bytes.
            char text[16];
            std::snprintf(text, sizeof text, "%04X:%04X", vendorId, productId);
            return std::string("HID device ") + text;
        }
        case Kind::None:
            break;
    }
    return "no link";
}

// The test for an empty command has to come before command[0] is read. replay counts as needing no
// link here although it takes --udp, which names the place it sends to.
bool needsLink(const Options& o) {
    return !o.help && !o.version && !o.command.empty() && o.command[0] != "decode" && o.command[0] != "replay" &&
           !(o.command[0] == "flash" && o.dryRun);
}

namespace {

// The words of a command line, sorted before any of them is given a meaning.
struct Words {
    std::map<std::string, std::string> values;  // options that take a value
    std::vector<std::string> positional;        // the command and its arguments
    std::vector<std::string> linkOptions;       // --udp, --serial, --hid in the order given
    bool dryRun = false;                        // --dry-run
};

// Sorts the words; --help, -h and --json are taken into `o` at once.
Words sortWords(const std::vector<std::string>& args, Options& o) {
    Words w;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Flags are matched before the general "--" branch, which would refuse them because they
        // are not in kValueOptions.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--timestamp") {
            o.csvTimestamp = true;
        } else if (arg == "--dry-run") {
            o.dryRun = w.dryRun = true;
        } else if (arg.starts_with("--")) {
            std::string value;
            // Tells "--out=" with an empty value from a bare "--out", which takes the next word
            // instead.
            bool hasValue = false;
            // Splits at the first equals sign only, so "--out=a=b" gives the value "a=b".
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
                hasValue = true;
            }
            // Looked up after the split, so "--json=1" ends here too: its name is cut to --json,
            // which takes no value.
            if (!kValueOptions.count(arg)) fail("unknown option " + arg);
            if (!hasValue) {
                if (i + 1 >= args.size()) fail(arg + " needs a value");
                // The next word is taken whatever it looks like: "--timeout -5" yields "-5", which
                // the range check refuses later. Advancing i keeps the value from being read as a
                // word of its own.
                value = args[++i];
            }
            // A repeated value option is an error rather than the last one winning; repeated flags
            // do no harm.
            if (w.values.count(arg)) fail(arg + " is given twice");
            w.values[arg] = value;
            // Kept apart from the map, which sorts by name and would lose the order used in the
            // error message.
            if (arg == "--udp" || arg == "--serial" || arg == "--hid") w.linkOptions.push_back(arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not come here; it is taken as a positional word.
            fail("unknown option " + arg);
        } else {
            w.positional.push_back(arg);
        }
    }
    return w;
}

// --lang, for every command (help and version too).
void takeLanguage(Words& w, Options& o) {
    if (!w.values.count("--lang")) return;
    const std::string& v = w.values["--lang"];
    if (v != "zh" && v != "en") fail("--lang needs zh or en, not '" + v + "'");
    o.lang = v;
}

// The command and its arguments.
void takeCommand(const std::vector<std::string>& positional, Options& o) {
    // The caller has made sure that there is at least one word.
    const std::string& cmd = positional[0];
    // Counts the words after the command, so for pid it includes read or write.
    const std::size_t extra = positional.size() - 1;
    if (cmd == "monitor" || cmd == "version") {
        if (extra) fail(cmd + " takes no argument: " + positional[1]);
    } else if (cmd == "pid") {
        if (extra == 0) fail("pid needs read or write");
        if (positional[1] == "read") {
            if (extra > 1) fail("pid read takes no argument: " + positional[2]);
        } else if (positional[1] == "write") {
            if (extra != 2) fail("pid write needs one FILE");
            o.file = positional[2];
        } else {
            fail("pid needs read or write, not " + positional[1]);
        }
        // Drops the FILE word, leaving {"pid", "write"}; the path is already in o.file.
        o.command.resize(2);
    } else if (cmd == "calibrate") {
        if (extra != 1 || !kCalibrations.count(positional[1]))
            fail("calibrate needs one of acc, gyro, mag, baro, six-face");
        // The command is not shortened here, so o.command still holds the calibration's name as
        // its second word.
        o.calibration = positional[1];
    } else if (cmd == "send") {
        if (extra == 0) fail("send needs the bytes in hex, e.g. send \"AA AF 02 01 A0 FC\"");
        // The hex may come as one quoted word or as several: send AA AF 02 gives "AA AF 02" either
        // way.
        o.hex = joined(std::vector<std::string>(positional.begin() + 1, positional.end()));
        o.command.resize(1);
    } else if (cmd == "record-csv") {
        if (extra) fail("record-csv takes no argument: " + positional[1]);
    } else if (cmd == "decode") {
        if (extra != 1) fail("decode needs one FILE");
        o.file = positional[1];
    } else if (cmd == "flash") {
        if (extra != 1) fail("flash needs one FILE");
        o.file = positional[1];
    } else if (cmd == "record") {
        if (extra) fail("record takes no argument: " + positional[1]);
    } else if (cmd == "replay") {
        if (extra != 1) fail("replay needs one FILE");
        o.file = positional[1];
    } else {
        fail("unknown command " + cmd + " (try --help)");
    }
}

// Options that belong to one command.
void checkOptionsFitTheCommand(const Words& w, const Options& o) {
    const std::string& cmd = w.positional[0];
    auto onlyFor = [&](const char* option, bool allowed, const char* where) {
        if (w.values.count(option) && !allowed) fail(std::string(option) + " is only for " + where);
    };
    const bool csv = cmd == "record-csv";
    onlyFor("--out", (cmd == "pid" && w.positional[1] == "read") || csv || cmd == "record",
            "pid read, record-csv and record");
    onlyFor("--count", cmd == "monitor", "monitor");
    onlyFor("--duration", cmd == "monitor" || csv || cmd == "record", "monitor, record-csv and record");
    onlyFor("--record", cmd == "monitor", "monitor");
    onlyFor("--speed", cmd == "replay", "replay");
    if (cmd == "record" && !w.values.count("--out")) fail("record needs --out FILE");
    for (const char* option : {"--columns", "--trigger", "--rate", "--data-dir"}) onlyFor(option, csv, "record-csv");
    if (o.csvTimestamp && !csv) fail("--timestamp is only for record-csv");
    onlyFor("--interval", cmd == "monitor", "monitor");
    onlyFor("--frame-len", cmd == "flash", "flash");
    if (o.dryRun && cmd != "flash") fail("--dry-run is only for flash");
    if (o.json && cmd != "monitor" && cmd != "version" && cmd != "decode")
        fail("--json is only for monitor and version");
}

// The link: at most one, none for decode, and its values.
void takeLink(Words& w, LinkChoice& link) {
    const std::string& cmd = w.positional[0];
    // The same option twice was already refused while sorting, so more than one entry means
    // different kinds of link.
    if (w.linkOptions.size() > 1) fail("choose one link: " + joined(w.linkOptions) + " were all given");
    const bool dryRun = cmd == "flash" && w.dryRun;
    if (cmd == "decode" && !w.linkOptions.empty()) fail("decode reads a file and takes no link");
    // replay sends datagrams, so a serial or HID link is refused even when it is the only one
    // given.
    if (cmd == "replay" && (w.values.count("--serial") || w.values.count("--hid") || !w.values.count("--udp")))
        fail("replay needs --udp HOST:PORT, where the capture's received bytes are sent");
    if (dryRun && !w.linkOptions.empty()) fail("flash --dry-run reads the file only and takes no link");
    // Past this point exactly one link option is present, except for decode and a dry run, which
    // have none.
    if (cmd != "decode" && !dryRun && w.linkOptions.empty())
        fail(cmd + " needs a link: --udp HOST:PORT, --serial DEV or --hid VID:PID");
    // A companion option without its link is refused instead of ignored, so --baud together with
    // --hid is an error.
    if (w.values.count("--local-port") && !w.values.count("--udp")) fail("--local-port goes with --udp");
    if (w.values.count("--baud") && !w.values.count("--serial")) fail("--baud goes with --serial");

    if (w.values.count("--udp")) {
        const std::string& v = w.values["--udp"];
        // The last colon separates the port, so a host may contain colons itself: "::1:5000" gives
        // host "::1" and port 5000.
        const auto colon = v.rfind(':');
        uint16_t port = 0;
        // The 16-bit type makes wholeNumber refuse ports above 65535, but 0 parses well and needs
        // its own test. A colon in first place means an empty host.
        if (colon == std::string::npos || colon == 0 || !wholeNumber(v.substr(colon + 1), port) || port == 0)
            fail("--udp needs HOST:PORT with a port from 1 to 65535, not '" + v + "'");
        link.kind = LinkChoice::Kind::Udp;
        link.host = v.substr(0, colon);
        link.port = port;
        // Unlike the remote port, 0 is accepted here and means any free port.
        if (w.values.count("--local-port") && !wholeNumber(w.values["--local-port"], link.localPort))
            fail("--local-port needs a port from 0 to 65535, not '" + w.values["--local-port"] + "'");
    }
    if (w.values.count("--serial")) {
        link.kind = LinkChoice::Kind::Serial;
        link.device = w.values["--serial"];
        if (link.device.empty()) fail("--serial needs a device");
        // Without --baud nothing is parsed and link.baud keeps its initial value. Zero and
        // negative numbers parse, hence the second test.
        if (w.values.count("--baud") && (!wholeNumber(w.values["--baud"], link.baud) || link.baud <= 0))
            fail("--baud needs a whole number of baud, not '" + w.values["--baud"] + "'");
    }
    if (w.values.count("--hid")) {
        const std::string& v = w.values["--hid"];
        // The first colon splits the ids. A second one would land in the product id and fail
        // there, as "A001:1" is longer than four characters.
        const auto colon = v.find(':');
        if (colon == std::string::npos || !hexId(v.substr(0, colon), link.vendorId) ||
            !hexId(v.substr(colon + 1), link.productId))
            fail("--hid needs VID:PID in hex, e.g. 0483:A001, not '" + v + "'");
        link.kind = LinkChoice::Kind::Hid;
    }
}

// Numbers and files of the options.
void takeValues(Words& w, Options& o) {
    if (w.values.count("--timeout")) {
        int ms = 0;
        if (!wholeNumber(w.values["--timeout"], ms) || ms <= 0)
            fail("--timeout needs milliseconds above 0, not '" + w.values["--timeout"] + "'");
        o.timeoutMs = ms;
    }
    if (w.values.count("--count")) {
        long n = 0;
        if (!wholeNumber(w.values["--count"], n) || n <= 0)
            fail("--count needs a whole number above 0, not '" + w.values["--count"] + "'");
        o.count = n;
    }
    if (w.values.count("--duration")) {
        char* end = nullptr;
        const std::string& v = w.values["--duration"];
        const double s = std::strtod(v.c_str(), &end);
        // Finite and at most a week: the run's limit is counted in milliseconds.
        if (v.empty() || *end != '\0' || !(s > 0) || !(s <= kMaxDurationSeconds))
            fail("--duration needs seconds above 0 and at most " + std::to_string(kMaxDurationSeconds) +
                 " (7 days), not '" + v + "'");
        o.duration = s;
    }
    if (w.values.count("--interval")) {
        if (!wholeNumber(w.values["--interval"], o.intervalMs) || o.intervalMs < 20 || o.intervalMs > 10000)
            fail("--interval needs milliseconds from 20 to 10000, not '" + w.values["--interval"] + "'");
    }
    if (w.values.count("--frame-len")) {
        int len = 0;
        if (!wholeNumber(w.values["--frame-len"], len) || len < 10 || len > 260)
            fail("--frame-len needs a total frame length from 10 to 260 (32, 50 or 256 for the usual links), not '" +
                 w.values["--frame-len"] + "'");
        o.frameLen = len;
    }
    if (w.values.count("--out")) {
        o.out = w.values["--out"];
        if (o.out.empty()) fail("--out needs a file name");
    }
    if (w.values.count("--rate")) {
        int rate = 0;
        if (!wholeNumber(w.values["--rate"], rate) || rate < 1 || rate > 500)
            fail("--rate needs rows per second from 1 to 500, not '" + w.values["--rate"] + "'");
        o.csvRate = rate;
    }
    if (w.values.count("--record")) {
        o.record = w.values["--record"];
        if (o.record.empty()) fail("--record needs a file name");
    }
    if (w.values.count("--speed")) {
        const std::string& v = w.values["--speed"];
        if (v == "max")
            o.speed = 0;
        else if (!wholeNumber(v, o.speed) || o.speed < 1 || o.speed > 1000)
            fail("--speed needs a factor from 1 to 1000 or max, not '" + v + "'");
    }
    if (w.values.count("--data-dir")) {
        o.dataDir = w.values["--data-dir"];
        if (o.dataDir.empty()) fail("--data-dir needs a folder");
    }
    if (w.values.count("--columns")) o.csvColumns = w.values["--columns"];
    if (w.values.count("--trigger")) o.csvTrigger = w.values["--trigger"];
    if (w.positional[0] == "record-csv")
        if (const std::string why = checkRecordCsvOptions(o); !why.empty()) fail(why);
}

}  // namespace

ParseResult parseArguments(const std::vector<std::string>& args) {
    Options o;
    try {
        Words w = sortWords(args, o);
        takeLanguage(w, o);
        if (!w.positional.empty() && w.positional[0] == "help") {
            o.help = true;
            w.positional.erase(w.positional.begin());
        }
        o.command = w.positional;
        if (o.version && !o.help) return {o, {}};
        if (o.help) {
            if (!o.command.empty() && usageText(o.command).empty()) fail("no such command: " + joined(o.command));
            return {o, {}};
        }
        if (w.positional.empty()) fail("no command given (try --help)");
        takeCommand(w.positional, o);
        checkOptionsFitTheCommand(w, o);
        takeLink(w, o.link);
        takeValues(w, o);
    } catch (const Failure& f) {
        return {std::nullopt, f.message};
    }
    return {o, {}};
}

std::string usageText(const std::vector<std::string>& command) {
    static const char* const kLink =
        "Link (exactly one):\n"
        "  --udp HOST:PORT [--local-port P]  UDP to the device at HOST:PORT; listen on port P (default 0: any free "
        "port)\n"
        "  --serial DEV [--baud B]           serial port DEV (a name such as ttyUSB0 or a path), B baud (default "
        "115200)\n"
        "  --hid VID:PID                     the first USB HID device with these ids, in hex (e.g. 0483:A001)\n";
    const std::string key = joined(command);
    if (key.empty())
        return std::string(
                   "Usage: zyrgs-cli LINK COMMAND [ARGS] [OPTIONS]\n"
                   "       zyrgs-cli decode FILE\n"
                   "       zyrgs-cli COMMAND --help\n\n"
                   "Headless ground station: the same protocol core and links as the window.\n\n"
                   "Commands:\n"
                   "  monitor                 live telemetry, as a table or one JSON object per frame\n"
                   "  version                 ask the device for its version\n"
                   "  pid read [--out FILE]   read the PID table (JSON)\n"
                   "  pid write FILE          write a PID table (JSON) with acknowledgement\n"
                   "  calibrate WHAT          acc, gyro, mag, baro or six-face\n"
                   "  send HEX                send bytes given in hex\n"
                   "  record-csv              record chosen values to a CSV file, as the window's EXCEL page\n"
                   "  decode FILE             decode a capture or a raw dump offline, one JSON object per line\n"
                   "  record --out FILE       record every byte of the link to a capture file\n"
                   "  replay FILE             send a capture's received bytes to --udp HOST:PORT as the device did\n"
                   "  flash FILE              upgrade the firmware through the device's loader\n\n") +
               kLink +
               "\nOptions:\n"
               "  --timeout MS            how long to wait for the device (each command has its default)\n"
               "  --lang zh|en            language of the log lines: zh, Chinese (the default), or en, English\n"
               "  --help, -h              this text, or a command's with COMMAND --help\n"
               "  --version               the program's version\n\n"
               "Exit codes: 0 done, 1 the device did not do it or the link was lost, 2 bad arguments,\n"
               "3 device or port not found or busy, 4 permission denied, 5 file error, 130 interrupted.\n";
    if (key == "monitor")
        return std::string(
                   "Usage: zyrgs-cli LINK monitor [--json] [--count N] [--duration S] [--interval MS] [--record "
                   "FILE]\n\n"
                   "Shows the live telemetry. On a terminal the table is redrawn every MS milliseconds\n"
                   "(default 200); with --json one JSON object is printed per frame received.\n"
                   "  --count N      stop after N frames (--json) or N tables\n"
                   "  --duration S   stop after S seconds\n"
                   "  --record FILE  also record every byte of the link to the capture FILE (.zyrcap)\n"
                   "Ctrl-C stops it too. Exit 1 when the link is lost.\n\n") +
               kLink;
    if (key == "version")
        return std::string(
                   "Usage: zyrgs-cli LINK version [--json] [--timeout MS]\n\n"
                   "Asks the device for its version (command 02/A0) and prints hardware name and versions.\n"
                   "Waits up to MS milliseconds (default 2000), asking again every 500 ms.\n\n") +
               kLink;
    if (key == "pid")
        return "Usage: zyrgs-cli LINK pid read [--out FILE]\n"
               "       zyrgs-cli LINK pid write FILE\n\n"
               "See zyrgs-cli pid read --help and zyrgs-cli pid write --help.\n";
    if (key == "pid read")
        return std::string(
                   "Usage: zyrgs-cli LINK pid read [--out FILE] [--timeout MS]\n\n"
                   "Asks for the PID table (command 02/01) and waits for its six frames, up to MS milliseconds\n"
                   "(default 3000). Writes the table as JSON to FILE, or to standard output. The file is the\n"
                   "one pid write takes; its format is in the README.\n\n") +
               kLink;
    if (key == "pid write")
        return std::string(
                   "Usage: zyrgs-cli LINK pid write FILE\n\n"
                   "Writes the PID table of FILE (JSON, as pid read writes it) in six frames, each sent again\n"
                   "up to five times until the device acknowledges it. The writer's log lines go to standard\n"
                   "error. Exit 0 when all six frames were acknowledged.\n\n") +
               kLink;
    if (key == "calibrate")
        return std::string(
                   "Usage: zyrgs-cli LINK calibrate acc|gyro|mag|baro|six-face [--timeout MS]\n\n"
                   "acc, gyro, mag: sends the calibration command and waits up to MS milliseconds\n"
                   "(default 10000) for the device's completion report. baro: sends the command (the device\n"
                   "sends no report). six-face: asks on the terminal to place the craft on each of its six\n"
                   "faces; Enter confirms a face, q cancels (the device is told to leave the calibration).\n\n") +
               kLink;
    if (key == "send")
        return std::string(
                   "Usage: zyrgs-cli LINK send HEX\n\n"
                   "Sends the bytes written as hex digits; separators are ignored (\"AA AF 02 01 A0 FC\",\n"
                   "\"aaaf0201a0fc\"). A lone digit is one byte (\"A B\" is 0A 0B).\n\n") +
               kLink;
    if (key == "record-csv")
        return std::string(
                   "Usage: zyrgs-cli LINK record-csv --columns LIST --trigger NAME --out FILE [--duration S]\n"
                   "                                [--rate N] [--timestamp] [--data-dir DIR]\n\n"
                   "Records the chosen values into a CSV file, one row per trigger, in the format of the\n"
                   "window's EXCEL page. Rows reach the file at least once a second; Ctrl-C or the end of\n"
                   "--duration ends the recording with every row on disk.\n"
                   "  --columns LIST  column names separated by commas, written in their fixed order:\n"
                   "                  USER_DATA1 .. USER_DATA20, ACC_X ACC_Y ACC_Z, GYR_X GYR_Y GYR_Z,\n"
                   "                  MAG_X MAG_Y MAG_Z, Angle_ROL Angle_PIT Angle_YAW\n"
                   "  --trigger NAME  Timer, User_Data1 .. User_Data20 (the user value is decoded),\n"
                   "                  ACC-X .. MAG-Z (each sensor frame), Angle-ROL .. Angle-YAW (each status frame)\n"
                   "  --rate N        rows per second for Timer, 1 .. 500 (default 100)\n"
                   "  --timestamp     a first column with the seconds since the start\n"
                   "  --duration S    stop after S seconds (at most 604800, 7 days)\n"
                   "  --data-dir DIR  the program data folder whose RX2SET.INI holds the user-frame tables\n"
                   "                  (default: ZYR_GS_DATA_DIR, else ZYR_GS in the documents folder, as the\n"
                   "                  window); needed for the USER_DATAn columns and User_DataN triggers\n"
                   "Exit 2 when a user value is chosen and there are no user-frame tables, 5 when the file\n"
                   "cannot be created or written, 1 when the link is lost.\n\n") +
               kLink;
    if (key == "flash")
        return std::string(
                   "Usage: zyrgs-cli LINK flash FILE [--frame-len 32|50|256|N]\n"
                   "       zyrgs-cli flash FILE --dry-run [--frame-len N]\n\n"
                   "Upgrades the firmware through the device's upgrade loader: restart into the loader, erase,\n"
                   "the image in numbered frames (each acknowledged), then length and CRC. FILE is a .zyr image\n"
                   "(its 10-byte header is not sent) or a plain image. --frame-len is the total frame length:\n"
                   "32 (NRF24L01), 50 (wireless serial, USB HID; the default), 256 (wired serial) or any N\n"
                   "from 10 to 260. The upgrade's log lines go to standard error, with a progress line on a\n"
                   "terminal. Exit 0 when every frame was acknowledged and the finish frames were sent.\n"
                   "--dry-run prints the header, length, CRC and frame count and needs no link.\n\n") +
               kLink;
    if (key == "decode")
        return "Usage: zyrgs-cli decode FILE\n\n"
               "Decodes a capture file (.zyrcap) or a raw dump (the bytes as received from a device) and\n"
               "prints one JSON object per line: each frame with its offset, function code, length, raw\n"
               "bytes and decoded fields; frames with a wrong checksum; runs of bytes outside frames; a\n"
               "summary at the end. Records of a capture carry \"t\", seconds since its start.\n";
    if (key == "record")
        return std::string(
                   "Usage: zyrgs-cli LINK record --out FILE [--duration S]\n\n"
                   "Records every chunk the link receives and sends, with its time, to the capture FILE\n"
                   "(.zyrcap) until S seconds passed or Ctrl-C. monitor --record FILE does the same while\n"
                   "showing the telemetry. Exit 1 when the link is lost (what came so far is kept).\n\n") +
               kLink;
    if (key == "replay")
        return "Usage: zyrgs-cli replay FILE --udp HOST:PORT [--local-port P] [--speed N]\n\n"
               "Sends the received chunks of the capture FILE, one datagram each, to HOST:PORT at their\n"
               "recorded timing, N times as fast (1, 2, 4, 8 ...; max: as fast as possible). Another\n"
               "station or a test can listen there as if a device were sending.\n";
    return {};
}

}  // namespace zyr::cli
