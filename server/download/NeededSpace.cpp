#include "server/download/NeededSpace.h"

namespace neededspace {

double entryBytes(const INFFileInfo& entry, bool doubleCompressed)
{
    if (entry.agNumSpan < 1)
        return static_cast<double>(entry.agFileSize);
    double bytes = static_cast<double>(entry.agZipSize + entry.agFileSize);
    if (doubleCompressed)
        bytes += 2.0 * static_cast<double>(entry.agFileSize);
    return bytes;
}

double gigabytes(double bytes) { return (bytes + 2147483648.0) / 1073741824.0 + 0.5; }

bool fits(double neededGb, double freeGb) { return neededGb <= freeGb; }

} // namespace neededspace
