// Opening the link manager's UDP link to a peer on this machine (the simulator, a test
// socket), as the link button does with these settings in the program settings page.
#pragma once

#include <QtGlobal>

#include "link/link_manager.h"
#include "link/link_settings.h"

namespace zyr::test {

// UDP to 127.0.0.1:`port`, from any free local port.
inline LinkSettings loopbackUdp(quint16 port) {
    LinkSettings s;
    s.rdg_linkmode = "UDP";
    s.nbe_socket1_ip = {127, 0, 0, 1};
    s.nbe_socket1_host_port = port;
    s.nbe_socket1_local_port = 0;
    return s;
}

// Opens `links` to 127.0.0.1:`port`; true when the link is open.
inline bool openLoopbackUdp(LinkManager& links, quint16 port) {
    links.setSettings(loopbackUdp(port));
    links.btn_linkClick();
    return links.Link_OK();
}

}  // namespace zyr::test
