/*
 * Passes each call on to one owned Simulator, whose full type is needed here for creating and
 * destroying it.
 */
#include "sim/demo_device.h"

#include "sim/simulator.h"

namespace zyr::sim {

DemoDevice::DemoDevice() : sim_(std::make_unique<Simulator>()) {}
DemoDevice::~DemoDevice() = default;

// Port 0 lets the system pick a free port, to be read from udpPort().
bool DemoDevice::start() { return sim_->startUdp(0); }
quint16 DemoDevice::udpPort() const { return sim_->udpPort(); }
QString DemoDevice::errorString() const { return sim_->errorString(); }

}  // namespace zyr::sim
