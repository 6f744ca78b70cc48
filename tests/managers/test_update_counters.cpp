// The update manager keeps the download service's copy and unzip counters
// from the copy and archive events it receives through the facade.
#include "managers/UpdateManager.h"

#include "events/HDownloadState.h"
#include "platform/HPlatformInterface.h"

#include <gtest/gtest.h>

namespace {

void copyEvent(HPlatformInterface* platform, int state, int index, std::uint64_t speed, int remain)
{
    std::uint64_t copied = 10, total = 100;
    int progress = 10;
    std::string name;
    platform->onFileCopyState(state, index, copied, total, speed, progress, remain, name);
}

} // namespace

TEST(UpdateManagerCounters, CopyProgressSetsTheRemainingTimeOtherCopyEventsDoNot)
{
    UpdateManager::getInstance();
    HPlatformInterface* platform = HPlatformInterface::getInstance();
    platform->setCopyRemainTime(0);

    copyEvent(platform, FileCopyStateCopying, 3, 4096, 42);
    EXPECT_EQ(42, platform->getCopyRemainTime());
    copyEvent(platform, FileCopyStateProgress, 3, 4096, 7);
    copyEvent(platform, FileCopyStateFinish, 0, 0, 0);
    EXPECT_EQ(42, platform->getCopyRemainTime());
    copyEvent(platform, FileCopyStateCopying, 0, 0, 0); // the final one
    EXPECT_EQ(0, platform->getCopyRemainTime());
}
