// UpdateSceneController: the progress the update manager writes and the
// pages read, the notify rules, the hand-over of the pages' actions to the
// update manager, and the small stores the pages keep here.
#include "scene/UpdateSceneController.h"

#include "scene/SceneController.h"

#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "events/PlatformFilter.h"
#include "scene/LoginConstants.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

// Drives an update controller from both sides: page actions go out to a recording listener as
// pairs of numbers, while progress, times and states are written in and read back through getters,
// properties and signals. It is built on a scene controller and follows it, so scenes shown, a
// logout and the brand set there change its answers. Signal counts are compared throughout because
// the setters differ: some emit on a change only, others on repeated values too.
struct UpdateListener : IHSceneListener {
    std::vector<std::pair<int, int>> scene;
    std::vector<std::pair<int, int>> page;
    void onUpdateSceneState(int state, int type) override { scene.emplace_back(state, type); }
    void onUpdatePageSceneState(int p, int action) override { page.emplace_back(p, action); }
};

// Members are destroyed in reverse order, so update goes before the scene it points to, and the
// listener outlives both.
class UpdateScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = std::make_unique<SceneController>(HPlatformInterface::getInstance());
        update = std::make_unique<UpdateSceneController>(HPlatformInterface::getInstance(), scene.get());
        update->setEventListener(&listener);
    }
    UpdateListener listener;
    std::unique_ptr<SceneController> scene;
    std::unique_ptr<UpdateSceneController> update;
};

} // namespace

TEST_F(UpdateScene, PagesActionsReachTheUpdateManager)
{
    update->onUpdatePageSceneState(7, 3);
    update->onUpdateSceneState(56, 20);
    QSignalSpy status(update.get(), &UpdateSceneController::updateStatusChanged);
    // Pause and resume each do two things: they set the status, 3 and then 4, and send a scene
    // event to the listener, {6, 10} for the pause and {5, 10} for the resume.
    update->sendDownloadPause();
    EXPECT_EQ(3, update->getUpdateStatus());
    update->sendDownloadResume();
    EXPECT_EQ(4, update->getUpdateStatus());
    EXPECT_EQ(2, status.count());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{7, 3}}), listener.page);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{56, 20}, {6, 10}, {5, 10}}), listener.scene);
    update->setEventListener(nullptr); // unregistered: only logged
    update->onUpdateSceneState(1, 1);
    // Still the three events from before: the call after unregistering did not reach the old
    // listener.
    EXPECT_EQ(3u, listener.scene.size());
}

TEST_F(UpdateScene, ProgressWritesAndTheirSignals)
{
    QSignalSpy progress(update.get(), &UpdateSceneController::downloadPrograssChanged);
    // Through this call progress can only rise, so 30 and a text that is no number both leave 40.
    // The property write below has no such limit and goes down to 10. That makes two signals, one
    // for 40 and one for 10.
    update->sendDownloadPrograss("40");
    update->sendDownloadPrograss("30"); // not greater: ignored
    update->sendDownloadPrograss("abc");
    EXPECT_EQ(40, update->getDownloadPrograss());
    EXPECT_TRUE(update->setProperty("nDownloadPrograss", 10)); // a page write stores and emits
    EXPECT_EQ(10, update->getDownloadPrograss());
    EXPECT_EQ(2, progress.count());

    // One byte short of 4 MB, so rounding instead of truncating would give 4.
    update->sendDownloadSpeed(3 * 1048576 + 1048575); // whole MB, truncated
    EXPECT_FLOAT_EQ(3.0f, update->getDownloadSpeed());

    QSignalSpy copyRemain(update.get(), &UpdateSceneController::copyRemainTimeChanged);
    // Download and copy time share one value: the 90 written here is read as the copy time, and
    // the 30 written as copy time is read as the download time. Only the accepted copy write emits
    // copyRemainTimeChanged, hence a single signal carrying 30.
    update->setDownRemainTime(90);
    update->setCopyRemainTime(-1); // negative: ignored
    EXPECT_EQ(90, update->property("nCopyRemainTime").toInt()); // one value for both
    update->setCopyRemainTime(30);
    EXPECT_EQ(30, update->property("nDownRemainTime").toInt());
    ASSERT_EQ(1, copyRemain.count());
    EXPECT_EQ(30, copyRemain.first().first().toInt());

    QSignalSpy unzip(update.get(), &UpdateSceneController::unzipProgressChanged);
    // A 6 sent here is stored as status 7, and the unzip progress starts again at 0. That reset is
    // the first of the two signals, the 55 below the second.
    update->sendDownloadStatus(6);
    EXPECT_EQ(7, update->getUpdateStatus());
    update->sendUnzipProgress("55");
    ASSERT_EQ(2, unzip.count());
    EXPECT_EQ(0, unzip[0][0].toInt());
    EXPECT_EQ(55, unzip[1][0].toInt());

    QSignalSpy format(update.get(), &UpdateSceneController::formatStateChanged);
    update->setFormatState(true);
    update->setFormatState(true);
    EXPECT_EQ(1, format.count()); // on a change only
}

TEST_F(UpdateScene, StoresThePagesKeepHere)
{
    // The state is read back as a list whose first entry is a map with the keys "page" and
    // "action".
    update->setDealerPlayState(64, 3);
    EXPECT_EQ(64, update->getDealerPlayState().first().toMap().value("page").toInt());
    EXPECT_EQ(3, update->getDealerPlayState().first().toMap().value("action").toInt());

    // Scene 26 has a code of its own. Scene 7 gets the same code as 49, so that code also serves
    // scenes without a special one.
    const std::pair<int, const char*> codes[] = {{26, "5: ERR_AG_NUMSPAN"}, {49, "6: ERR_DOWNLOAD"}, {7, "6: ERR_DOWNLOAD"}};
    for (const auto& c : codes) {
        update->setValueScene(c.first);
        EXPECT_EQ(QString(c.second), update->getDownloadErrorCode());
    }

    // One GB is 1073741824 bytes here, shown with two decimals. The blank after the remaining
    // space is part of the expected text; the required space has none.
    update->setRemovableSpace(32.0 * 1073741824.0, 7.5 * 1073741824.0);
    EXPECT_EQ(QString("32.00GB "), update->getRemovableSpace().value("remainingSpace").toString());
    EXPECT_EQ(QString("7.50GB"), update->getRemovableSpace().value("requiredSpace").toString());

    QSignalSpy network(update.get(), &UpdateSceneController::updateNetworkStateChanged);
    // The number is read back as a flag, so 5 gives true. Unlike the format state, the same value
    // written twice emits twice.
    update->setUpdateNetworkState(5);
    update->setUpdateNetworkState(5);
    EXPECT_TRUE(update->getUpdateNetworkState());
    EXPECT_EQ(2, network.count());

    QSignalSpy guide(update.get(), &UpdateSceneController::guideModeJoin);
    update->setGuideModeJoin();
    EXPECT_EQ(1, guide.count());
}

TEST_F(UpdateScene, TheDealerPageJoinsUntilLogout)
{
    EXPECT_FALSE(update->getDealerModeJoin());
    scene->sendCurrentViewMode(2);
    EXPECT_FALSE(update->getDealerModeJoin());
    scene->sendCurrentViewMode(64);
    EXPECT_TRUE(update->getDealerModeJoin());
    // Moving on to another scene does not end the mode that scene 64 began.
    scene->sendCurrentViewMode(81);
    EXPECT_TRUE(update->getDealerModeJoin());
    // The logout is handed to scene only; update learns of it through their link.
    scene->onSceneState(LOGINM, LoginConstants::Logout);
    EXPECT_FALSE(update->getDealerModeJoin());
}

TEST_F(UpdateScene, TheSearchVersionChoiceIsKeptPerBrand)
{
    // The index is the brand number: each brand has its own key in the common section, so a choice
    // made for one does not answer for another.
    const int keys[] = {toInt(eKeyOfINI::NotificationSearchVersionRetryShowLustrem),
                        toInt(eKeyOfINI::NotificationSearchVersionRetryShowZol),
                        toInt(eKeyOfINI::NotificationSearchVersionRetryShowPravenu)};
    for (int brand = 0; brand < 3; ++brand) {
        SCOPED_TRACE(brand);
        scene->setBrandType(brand);
        update->setSearchVersionCheckBoxState(true);
        EXPECT_TRUE(update->getSearchVersionCheckBoxState());
        std::string stored;
        HPlatformInterface::getInstance()->getQebINI(keys[brand], stored, IniSection::COMMON);
        EXPECT_EQ("checked", stored);
        update->setSearchVersionCheckBoxState(false);
        EXPECT_FALSE(update->getSearchVersionCheckBoxState());
    }
    // Brand 3 has no key in the list above, so its choice is not kept and reads back as false.
    scene->setBrandType(3);
    update->setSearchVersionCheckBoxState(true);
    EXPECT_FALSE(update->getSearchVersionCheckBoxState());
}

TEST_F(UpdateScene, CompleteDataAndParentFolders)
{
    // No drive was chosen in this test, yet the index reads 0 and the storage and device keys are
    // present.
    update->setUpdateCompleteData();
    const QVariantMap data = update->getUpdateCompleteData();
    EXPECT_EQ(0, data.value("selectedDiskIndex").toInt());
    EXPECT_TRUE(data.contains("storageType"));
    EXPECT_TRUE(data.contains("selectedDeviceDeviceName"));
    // Without a separator the path has no parent folder to open, and the call reports that with
    // false.
    EXPECT_FALSE(update->sendOpenParentFolder("no-separator"));
}
