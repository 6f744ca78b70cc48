#pragma once
// The package one update run works on: its INF descriptions as they were
// when the run began, shared and never changed. A parse during the run
// replaces the descriptions the program shows and selects from, never the
// ones the running download, unpack and copy read.
#include <memory>
#include <vector>

#include "server/inf/INFFileData.h"

class PackageSnapshot {
public:
    using Description = std::shared_ptr<const INFFileData>;

    // Takes the descriptions over (null ones are left out).
    static std::shared_ptr<const PackageSnapshot> of(std::vector<std::shared_ptr<INFFileData>> descriptions);

    int size() const { return static_cast<int>(mDescriptions.size()); }
    bool empty() const { return mDescriptions.empty(); }
    // Description `index`; null outside the list.
    Description description(int index) const;
    const std::vector<Description>& descriptions() const { return mDescriptions; }

private:
    std::vector<Description> mDescriptions;
};

using PackageSnapshotPtr = std::shared_ptr<const PackageSnapshot>;
