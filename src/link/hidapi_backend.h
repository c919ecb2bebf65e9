// The HID backend on hidapi.
#pragma once

#include <memory>

#include "link/hid_backend.h"

namespace zyr {

std::unique_ptr<HidBackend> makeHidapiBackend();

}  // namespace zyr
