#include "link/link_texts.h"

namespace zyr {

namespace {

LinkDisplay openDisplay(std::string line1, std::string_view line2) {
    LinkDisplay d;
    d.open = true;
    d.btn_link_image = 1;
    d.btn_link = linkText(link_text::kCloseLink);
    d.gpb_linkset_enabled = false;
    d.RzLabel_linktype = std::move(line1);
    d.RzLabel_linktype += '\r';
    d.RzLabel_linktype += line2;
    return d;
}

}  // namespace

std::string linkText(std::string_view text) { return uiText("LinkTexts", std::string(text)); }

LinkDisplay closedLinkDisplay() {
    LinkDisplay d;
    d.btn_link = linkText(link_text::kOpenLink);
    return d;
}

LinkDisplay serialLinkDisplay(std::string_view portName, std::string_view baudText) {
    return openDisplay("COM:" + std::string(portName), "BAUD:" + std::string(baudText));
}

LinkDisplay hidLinkDisplay(std::string_view hwName, std::string_view vidText, std::string_view pidText) {
    return openDisplay(std::string(hwName), "VID:" + std::string(vidText) + " PID:" + std::string(pidText));
}

LinkDisplay udpLinkDisplay(std::string_view hostIp, int hostPort, int localPort) {
    return openDisplay("HostIP:" + std::string(hostIp),
                       "HPort:" + std::to_string(hostPort) + " LPort:" + std::to_string(localPort));
}

}  // namespace zyr
