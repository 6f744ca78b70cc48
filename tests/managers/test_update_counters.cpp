// The update manager keeps the download service's copy and unzip counters
// from the copy and archive events it receives through the facade.
#include "managers/UpdateManager.h"

#include "events/HDownloadState.h"
#include "platform/HPlatformInterface.h"
#include "scene/UpdateSceneController.h"
#include "server/download/DownloadErrorInfo.h"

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

// While the download retries a host that sends nothing the page is told it
// is reconnecting, with no speed; bytes that come again, or an error, end it
// with the new figures already in place.
TEST(UpdateManagerCounters, AReconnectingDownloadShowsNoSpeedUntilBytesComeAgain)
{
    UpdateManager* manager = UpdateManager::getInstance();
    UpdateSceneController* update = UpdateSceneController::getInstance();
    update->setUpdateStatus(UpdateSceneController::status_UP_READY);
    auto report = [manager](int state, float speed, int remain) {
        manager->onDownloadState(state, 10, 100, speed, 40, remain);
    };

    report(UpdateStateDownloading, 2.5f, 60);
    EXPECT_FALSE(update->getDownloadReconnecting());
    EXPECT_FLOAT_EQ(update->getDownloadSpeed(), 2.5f);

    report(UpdateStateDownloadReconnecting, 0, 0);
    EXPECT_TRUE(update->getDownloadReconnecting());
    EXPECT_EQ(update->getUpdateStatus(), UpdateSceneController::status_UP_DOWNLOADING);
    EXPECT_FLOAT_EQ(update->getDownloadSpeed(), 0.0f);
    // A set found whole meanwhile changes nothing.
    report(UpdateStateDownloadComplete, 0, 0);
    EXPECT_TRUE(update->getDownloadReconnecting());

    // Bytes again: the page reads the new speed when the reconnect ends.
    float speedAtTheEnd = -1;
    QObject::connect(update, &UpdateSceneController::downloadReconnectingChanged, [&] {
        if (!update->getDownloadReconnecting())
            speedAtTheEnd = update->getDownloadSpeed();
    });
    report(UpdateStateDownloading, 1.5f, 50);
    EXPECT_FALSE(update->getDownloadReconnecting());
    EXPECT_FLOAT_EQ(speedAtTheEnd, 1.5f);

    report(UpdateStateDownloadReconnecting, 0, 0);
    ASSERT_TRUE(update->getDownloadReconnecting());
    DownloadErrorInfo lost(UpdateStateNetworkError);
    manager->onDownloadError(lost);
    EXPECT_FALSE(update->getDownloadReconnecting());
}
