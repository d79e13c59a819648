#include "core/Constants_.h"
