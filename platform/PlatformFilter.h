#pragma once
// Moved to the event contract; this path is kept for code not yet switched.
#include "events/PlatformFilter.h"
