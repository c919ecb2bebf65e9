// A page that reaches into another page: the layout check must refuse this tree.
#include "wave/wave_page.h"
#include "state/state_page.h"
