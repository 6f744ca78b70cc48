// The dealer's INF description, which is only totalled: it is accepted
// exactly when the vehicle reading accepts it, and then adds the sum of its
// file sizes to the total; refused, it leaves the total as it was.
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <string>

#include "server/api/VehicleInfo.h"
#include "server/inf/INFFileData.h"

ORVANDO_FUZZ_TARGET(dealer_description)
{
    // The first 8 bytes: the total the caller already holds.
    std::int64_t start = static_cast<std::int64_t>(fuzz::takeNumber(data, size, 4))
                         | (static_cast<std::int64_t>(fuzz::takeNumber(data, size, 4) & 0x7FFFFFFF) << 32);
    const std::string text(reinterpret_cast<const char*>(data), size);

    INFFileData dealer;
    std::int64_t total = start;
    const bool accepted = dealer.parseDealerINFText(text, total);
    if (!accepted) {
        fuzz::require(total == start, "a refused dealer description leaves the total as it was");
        fuzz::require(dealer.getEntryCount() == 0, "a refused dealer description keeps no entries");
    }

    VehicleInfo vehicle;
    vehicle.commonInfoName = "vehicle.inf";
    INFFileData plain;
    const bool plainAccepted = plain.parseINFText(text, vehicle);
    if (plainAccepted && !accepted) {
        // Only the caller's total can have been too large.
        std::int64_t sum = 0;
        for (int i = 0; i < plain.getEntryCount(); ++i)
            sum += plain.getAgFileSize(i);
        std::int64_t all = 0;
        fuzz::require(__builtin_add_overflow(start, sum, &all), "the dealer reading refuses what the vehicle reading takes");
    }
    if (accepted) {
        fuzz::require(plainAccepted, "the dealer reading takes what the vehicle reading refuses");
        std::int64_t sum = start;
        for (int i = 0; i < dealer.getEntryCount(); ++i)
            sum += dealer.getAgFileSize(i);
        fuzz::require(total == sum, "the dealer total is the sum of the file sizes");
    }
    return 0;
}
