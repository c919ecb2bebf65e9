#include "pid_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>

#include "json_text.h"

namespace zyr::cli {

namespace {

// Names of the groups as the setup page shows them.
constexpr std::array<const char*, 18> kGroupNames = {
    "ROL速率", "PIT速率", "YAW速率", "自稳ROL", "自稳PIT", "自稳YAW", "高度速率", "高度保持", "位置速率",
    "位置保持", "PID11",   "PID12",   "PID13",   "PID14",   "PID15",   "PID16",    "PID17",    "PID18"};
constexpr std::array<const char*, 3> kTerms = {"p", "i", "d"};

}  // namespace

std::string pidTableJson(const PidTable& table) {
    // One group per line, keys in reading order.
    std::string out = "{\n  \"groups\": [\n";
    for (int g = 0; g < 18; ++g) {
        JsonObject o;
        o.add("group", g + 1).add("name", kGroupNames[g]);
        for (int t = 0; t < 3; ++t) o.add(kTerms[t], static_cast<int>(table[g][t]));
        out += "    " + o.str() + (g < 17 ? ",\n" : "\n");
    }
    return out + "  ]\n}\n";
}

std::optional<PidTable> parsePidTableJson(const std::string& json, std::string& error) {
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &pe);
    if (pe.error != QJsonParseError::NoError) {
        error = "not JSON: " + pe.errorString().toStdString() + " at byte " + std::to_string(pe.offset);
        return std::nullopt;
    }
    const QJsonValue groups = doc.object().value(QStringLiteral("groups"));
    if (!doc.isObject() || !groups.isArray()) {
        error = "no \"groups\" array";
        return std::nullopt;
    }
    PidTable table{};
    std::array<bool, 18> seen{};
    for (const QJsonValue& v : groups.toArray()) {
        const QJsonObject o = v.toObject();
        const double gv = o.value(QStringLiteral("group")).toDouble(-1);
        const int g = static_cast<int>(gv);
        if (!v.isObject() || gv != g || g < 1 || g > 18) {
            error = "every entry needs \"group\" from 1 to 18";
            return std::nullopt;
        }
        if (seen[g - 1]) {
            error = "group " + std::to_string(g) + " appears twice";
            return std::nullopt;
        }
        seen[g - 1] = true;
        for (int t = 0; t < 3; ++t) {
            const double x = o.value(QString::fromLatin1(kTerms[t])).toDouble(-1);
            if (x != static_cast<double>(static_cast<long>(x)) || x < 0 || x > 65535) {
                error = "group " + std::to_string(g) + ": \"" + kTerms[t] + "\" must be a whole number from 0 to 65535";
                return std::nullopt;
            }
            table[g - 1][t] = static_cast<uint16_t>(x);
        }
    }
    for (int g = 0; g < 18; ++g) {
        if (!seen[g]) {
            error = "group " + std::to_string(g + 1) + " is missing";
            return std::nullopt;
        }
    }
    return table;
}

bool writeTextFile(const std::string& path, const std::string& text, std::string& error) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        error = "cannot write " + path + ": " + f.errorString().toStdString();
        return false;
    }
    return true;
}

std::optional<std::string> readTextFile(const std::string& path, std::string& error) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) {
        error = "cannot read " + path + ": " + f.errorString().toStdString();
        return std::nullopt;
    }
    return f.readAll().toStdString();
}

}  // namespace zyr::cli
