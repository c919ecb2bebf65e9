// The simulated flight controller of the window's demo mode: the simulator on a free UDP
// port of 127.0.0.1, on a thread of its own. The window sees only this small interface.
#pragma once

#include <QString>

#include <memory>

namespace zyr::sim {

class Simulator;

class DemoDevice {
public:
    DemoDevice();
    ~DemoDevice();
    DemoDevice(const DemoDevice&) = delete;
    DemoDevice& operator=(const DemoDevice&) = delete;

    // Starts the device; false with errorString() set when its port cannot be opened.
    bool start();
    quint16 udpPort() const;
    QString errorString() const;

private:
    std::unique_ptr<Simulator> sim_;
};

}  // namespace zyr::sim
