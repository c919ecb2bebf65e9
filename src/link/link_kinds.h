// The link kinds the settings group offers, one row each: the item of `rdg_linkmode`, the
// model the station records, whether the device must be asked for its version once the
// link is open, and the factory of the link.
//
// A mode without a row is listed in the group but never opens (TCP today). Adding a kind is
// one Link class plus one row in link_kinds.cpp; the manager does not change.
#pragma once

#include <memory>
#include <string_view>

#include "link/hid_backend.h"
#include "link/link.h"
#include "protocol/telemetry.h"

namespace zyr {

// What the factories may draw on; owned by the manager and outliving every link.
struct LinkResources {
    HidBackend& hid;
};

struct LinkKind {
    std::string_view mode;  // item of rdg_linkmode
    T_Link_Model model;
    // A connectionless link: the device learns where to answer from the first datagram, so
    // the version request goes out as soon as the link is open.
    bool asksVersionOnOpen;
    std::unique_ptr<Link> (*make)(const LinkResources&);
};

// The row of `mode`, or nullptr when that mode opens no link.
const LinkKind* findLinkKind(std::string_view mode);

}  // namespace zyr
