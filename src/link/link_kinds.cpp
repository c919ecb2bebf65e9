#include "link/link_kinds.h"

#include <array>

#include "link/hid_link.h"
#include "link/replay_link.h"
#include "link/serial_link.h"
#include "link/udp_link.h"

namespace zyr {

namespace {

const std::array kKinds{
    LinkKind{link_mode::COM, T_Link_Model::COM, false,
             [](const LinkResources&) -> std::unique_ptr<Link> { return std::make_unique<SerialLink>(); }},
    LinkKind{link_mode::USB_HID, T_Link_Model::HID, false,
             [](const LinkResources& r) -> std::unique_ptr<Link> { return std::make_unique<HidLink>(r.hid); }},
    LinkKind{link_mode::UDP, T_Link_Model::UDP, true,
             [](const LinkResources&) -> std::unique_ptr<Link> { return std::make_unique<UdpLink>(); }},
    // A capture played back; the station decodes as the capture's own link (see ReplayLink).
    LinkKind{replay_text::kMode, T_Link_Model::UDP, false,
             [](const LinkResources&) -> std::unique_ptr<Link> { return std::make_unique<ReplayLink>(); }},
    // TCP is listed in the settings group but has no link yet. It comes as a TcpLink class
    // (tcp_link.h/.cpp, a Link over QTcpSocket) and this row:
    //   LinkKind{link_mode::TCP, T_Link_Model::TCP, false,
    //            [](const LinkResources&) -> std::unique_ptr<Link> { return std::make_unique<TcpLink>(); }},
};

}  // namespace

const LinkKind* findLinkKind(std::string_view mode) {
    for (const LinkKind& k : kKinds)
        if (k.mode == mode) return &k;
    return nullptr;
}

}  // namespace zyr
