#pragma once
// A header of a low layer that reaches up: the include check must refuse it.
#include "events/IHPlatformListener.h"
