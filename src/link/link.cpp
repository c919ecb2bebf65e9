#include "link/link.h"

namespace zyr {

Link::~Link() = default;

}  // namespace zyr
