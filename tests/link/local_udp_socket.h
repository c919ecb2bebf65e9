// A UDP socket for the tests' peers on 127.0.0.1. Like the UDP link it never asks the
// system proxy configuration: that lookup runs on a thread of the proxy library and would
// only add noise to the thread sanitizer's runs.
#pragma once

#include <QNetworkProxy>
#include <QUdpSocket>

namespace zyr::test {

class LocalUdpSocket : public QUdpSocket {
public:
    LocalUdpSocket() { setProxy(QNetworkProxy::NoProxy); }
};

}  // namespace zyr::test
