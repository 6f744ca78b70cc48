#pragma once
// The one source of wall-clock time. Tests replace it to fix "now".
#include <QDateTime>

#include <functional>

namespace Clock {

using Source = std::function<QDateTime()>;

// Current local date and time.
QDateTime now();

// Replaces the clock; an empty source restores the system clock.
void setSource(Source source);

} // namespace Clock
