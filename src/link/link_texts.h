// Texts the links show: the link button, the link description in the status bar, and the
// failure lines of the log pane.
#pragma once

#include <string>
#include <string_view>

#include "protocol/ui_text.h"

namespace zyr {

// Marked for translation: shown through linkText().
namespace link_text {
inline constexpr std::string_view kOpenLink = ZYR_TEXT_NOOP("LinkTexts", "打开连接");   // button while closed
inline constexpr std::string_view kCloseLink = ZYR_TEXT_NOOP("LinkTexts", "断开连接");  // button while open
inline constexpr std::string_view kSerialOpenFailed = ZYR_TEXT_NOOP("LinkTexts", "串口打开失败...");
inline constexpr std::string_view kSerialSendFailed = ZYR_TEXT_NOOP("LinkTexts", "发送失败,请检查串口!!");
inline constexpr std::string_view kSendFailed = ZYR_TEXT_NOOP("LinkTexts", "发送失败,请检查连接!!");
inline constexpr std::string_view kUdpSendFailedPrefix = ZYR_TEXT_NOOP("LinkTexts", "UDP发送失败:");
inline constexpr std::string_view kRecordingStarted = ZYR_TEXT_NOOP("LinkTexts", "开始记录原始数据: ");
inline constexpr std::string_view kRecordingFailed = ZYR_TEXT_NOOP("LinkTexts", "记录原始数据失败, 已停止记录: ");
}  // namespace link_text

// One of the link_text texts in the interface's language.
std::string linkText(std::string_view text);

// The link mode items of `rdg_linkmode`.
namespace link_mode {
inline constexpr std::string_view COM = "COM";
inline constexpr std::string_view USB_HID = "USB_HID";
inline constexpr std::string_view UDP = "UDP";
inline constexpr std::string_view TCP = "TCP";
}  // namespace link_mode

// What the link button, the settings group and the status bar's link description show.
struct LinkDisplay {
    bool open = false;
    int btn_link_image = 0;  // image index of `btn_link`
    std::string btn_link{link_text::kOpenLink};
    bool gpb_linkset_enabled = true;
    std::string RzLabel_linktype = "COM:#\rBAUD:#";  // two lines, CR between
    bool operator==(const LinkDisplay&) const = default;
};

LinkDisplay closedLinkDisplay();
LinkDisplay serialLinkDisplay(std::string_view portName, std::string_view baudText);
LinkDisplay hidLinkDisplay(std::string_view hwName, std::string_view vidText, std::string_view pidText);
LinkDisplay udpLinkDisplay(std::string_view hostIp, int hostPort, int localPort);

}  // namespace zyr
