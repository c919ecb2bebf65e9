/*
 * Converts a ControlMapping to INI entries and back. Both directions build their keys with the
 * same helper and suffixes, so a new setting needs a line in each, and reading replaces unusable
 * indexes with defaults.
 */
#include "control/control_settings_core.h"

#include <string>

namespace zyr::control {

namespace {

// Joins channel name and suffix, for example AUX1 and "_BTN" to "AUX1_BTN".
std::string key(int channel, const char* suffix) { return std::string(channelName(channel)) + suffix; }

// The stored index when it lies in 0 .. count-1, the default otherwise.
int indexOr(const IniLookup& lookup, const std::string& k, int count, int fallback) {
    const std::optional<long long> v = iniInteger(lookup, kControlSection, k);
    // Tested before narrowing to int, so a huge number cannot wrap into range. With count 2, a
    // stored 1 is kept, while 2 or -1 gives the fallback.
    if (!v || *v < 0 || *v >= count) return fallback;
    return static_cast<int>(*v);
}

}  // namespace

std::vector<IniEntry> controlSetEntries(const ControlMapping& m) {
    std::vector<IniEntry> out;
    // Ten channels and six AUX channels make 20 + 12 + 1 = 33 entries.
    out.reserve(2 * kChannels + 2 * kAuxChannels + 1);
    for (int ch = 0; ch < kChannels; ++ch)
        out.push_back(iniIntEntry(kControlSection, key(ch, "_JOY"), m.axis[static_cast<std::size_t>(ch)]));
    for (int a = 0; a < kAuxChannels; ++a)
        out.push_back(iniIntEntry(kControlSection, key(AUX1 + a, "_BTN"), m.auxButton[static_cast<std::size_t>(a)]));
    for (int ch = 0; ch < kChannels; ++ch)
        out.push_back(iniBoolEntry(kControlSection, key(ch, "_F"), m.reverse[static_cast<std::size_t>(ch)]));
    for (int a = 0; a < kAuxChannels; ++a)
        out.push_back(iniIntEntry(kControlSection, key(AUX1 + a, "_TYPE"), m.auxType[static_cast<std::size_t>(a)]));
    out.push_back(iniIntEntry(kControlSection, kOnLostKey, m.onLost));
    return out;
}

ControlMapping readControlSet(const IniLookup& lookup) {
    // Defaults apply entry by entry, so one bad value leaves the others intact.
    const ControlMapping d = ControlMapping::defaults();
    ControlMapping m;
    for (int ch = 0; ch < kChannels; ++ch) {
        const auto c = static_cast<std::size_t>(ch);
        m.axis[c] = indexOr(lookup, key(ch, "_JOY"), kAxes, d.axis[c]);
        m.reverse[c] = iniBool(lookup, kControlSection, key(ch, "_F"), d.reverse[c]);
    }
    for (int a = 0; a < kAuxChannels; ++a) {
        const auto i = static_cast<std::size_t>(a);
        m.auxButton[i] = indexOr(lookup, key(AUX1 + a, "_BTN"), kButtons, d.auxButton[i]);
        // Two is the number of choices, so only 0 and 1 are accepted.
        m.auxType[i] = indexOr(lookup, key(AUX1 + a, "_TYPE"), 2, d.auxType[i]);
    }
    m.onLost = indexOr(lookup, kOnLostKey, 2, d.onLost);
    return m;
}

}  // namespace zyr::control
