/*
 * Builds the fixed list of descriptions and hands them out by position; dropped null entries move
 * later ones down, so an index counts only the kept descriptions.
 */
#include "server/inf/PackageSnapshot.h"

std::shared_ptr<const PackageSnapshot> PackageSnapshot::of(std::vector<std::shared_ptr<INFFileData>> descriptions)
{
    auto snapshot = std::make_shared<PackageSnapshot>();
    for (auto& description : descriptions)
        if (description)
            snapshot->mDescriptions.push_back(std::move(description));
    return snapshot;
}

PackageSnapshot::Description PackageSnapshot::description(int index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return mDescriptions[static_cast<std::size_t>(index)];
}
