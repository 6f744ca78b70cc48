#pragma once
// The room an update needs in the download folder, decided in one place for
// the check before a drive is formatted and for the start of the download.
#include "server/inf/INFFileInfo.h"

namespace neededspace {

// Bytes an entry not yet complete needs: a plain file its size; a split
// archive its volumes and what they unpack to, and a double-compressed
// package that content unpacked once more.
double entryBytes(const INFFileInfo& entry, bool doubleCompressed);

// GB the update needs for `bytes` still to come: 2 GiB of room beside
// them, and half a GB more.
double gigabytes(double bytes);

// Whether `freeGb` holds what `neededGb` asks.
bool fits(double neededGb, double freeGb);

} // namespace neededspace
