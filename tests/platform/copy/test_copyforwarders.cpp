// The facade's copy operations: forwarded to the copy service, its events
// handed to the copy subscribers, and the fallbacks without the service.
#include <gtest/gtest.h>

#include "events/HDownloadState.h"
#include "platform/HPlatformInterface.h"
#include "events/PlatformFilter.h"
#include "platform/copy/CopyService.h"
#include "support/CopyRecorder.h"
#include "support/FakeFiles.h"

using namespace std::chrono_literals;

// Checks the copy calls of the platform facade with and without a copy service behind it. In the
// first test a factory in Services builds the service over in-memory files and gives it the facade
// as its listener, so events travel from the service through the facade to the subscribers of the
// copy filter. The second test leaves the factory out and expects null, false or a plain return
// from the same calls.
TEST(CopyForwarders, ACopyThroughTheFacadeReachesTheCopySubscribers)
{
    FakeFiles files;
    files.put("/src/a.bin", "aaaa");
    files.put("/src/swversion.info", "v");
    HPlatformInterface::Services services;
    services.copy = [&files](HPlatformInterface* facade) {
        CopyService::Host host;
        host.versionFilePath = [](const std::string&) { return std::string("/src/swversion.info"); };
        // Answers Checked without reading anything back, so the copy can finish without a real
        // drive.
        host.verifyCopiedFiles = [](const std::string&, const std::string&, journalchecks::CopyRequeue&, bool) {
            return CopyService::Host::Verify::Checked;
        };
        CopyTimings t;
        t.poll = 1ms;
        t.progressTick = 2ms;
        t.afterCopy = 0ms;
        // The service reports to the facade, not to a recorder; the facade has to pass the events
        // on.
        return std::make_unique<CopyService>(facade, host, files.ops(), t);
    };
    HPlatformInterface facade(services);
    CopyRecorder copyListener, otherListener;
    facade.setEventListener(&copyListener);
    facade.subscribeEvent(PLATFORM_FILTER_COPY, &copyListener);
    // The listener is changed before the second subscription, so each recorder is paired with its
    // own filter.
    facade.setEventListener(&otherListener);
    facade.subscribeEvent(PLATFORM_FILTER_DOWNLOAD, &otherListener);

    facade.initCopyService("/src", "/drive", 4, false);
    CopyBlockInfo* block = facade.newCopyBlockInfo();
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(facade.pushCopyFileInfo(block, "/src/a.bin", "/drive/a.bin", 4, 0, 1));
    ASSERT_TRUE(facade.requestFileCopy(block));
    EXPECT_TRUE(facade.statusCopyService());
    ASSERT_TRUE(copyListener.waitFor(FileCopyStateFinish));
    EXPECT_EQ(files.get("/drive/a.bin"), "aaaa");
    // Looked at after the finish event has arrived, when a wrongly routed copy event would already
    // have been recorded.
    EXPECT_TRUE(otherListener.events().empty());
    facade.closeCopyService();
}

TEST(CopyForwarders, WithoutTheCopyServiceEveryOperationAnswersItsFallback)
{
    HPlatformInterface facade{HPlatformInterface::Services()};
    facade.initCopyService("/src", "/drive", 4, false);
    EXPECT_EQ(facade.newCopyBlockInfo(), nullptr);
    EXPECT_FALSE(facade.pushCopyFileInfo(nullptr, "/src/a", "/drive/a", 1, 0, 0));
    EXPECT_FALSE(facade.requestFileCopy(nullptr));
    EXPECT_FALSE(facade.statusCopyService());
    // These calls return nothing to check; the test passes if they come back without a service to
    // act on.
    facade.requestPauseFileCopy();
    facade.requestResumeFileCopy();
    facade.requestAbortFileCopy();
    facade.addCopyTotalBytes(10);
    facade.closeCopyService();
}
