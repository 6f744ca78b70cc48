// The shared event vocabulary: the state numbers every producer and
// consumer agree on, the mask bits, and the listener defaults.
#include "events/HDownloadState.h"
#include "events/IHPlatformListener.h"
#include "events/IHSceneListener.h"
#include "events/PlatformFilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// One expected pair of number and name; the name is compared by its characters, not by its
// address.
struct StateRow {
    int value;
    const char* name;
};

// Every value of the state space with its name; a producer and a consumer
// that disagree on one number break the update pipeline silently.
const StateRow kStates[] = {
    {0, "UpdateStateIdle"},
    {4, "UpdateStateDownloadCalcDatas"},
    {5, "UpdateStateDownloadStart"},
    {7, "UpdateStateDownloading"},
    {8, "UpdateStateDownloadError"},
    {9, "UpdateStateNetworkError"},
    {10, "UpdateStateDownloadComplete"},
    {11, "UpdateStateAllDownloadComplete"},
    {12, "UpdateStateAllUnZipComplete"},
    {18, "FormatStateFinish"},
    {19, "FormatStateNotRemovable"},
    {21, "FormatStateError"},
    {22, "ArchiveStateSuccess"},
    {23, "ArchiveStateStarted"},
    {25, "ArchiveStatePause"},
    {27, "ArchiveStateProgress"},
    {28, "ArchiveStateOpenError"},
    {29, "ArchiveStateCrcError"},
    {30, "ArchiveStateSizeError"},
    {31, "ArchiveStateFinish"},
    {36, "FileCopyStateRequestDownload"},
    {38, "FileCopyStateProgress"},
    {39, "FileCopyStateStarted"},
    {44, "FileCopyStateAborted"},
    {46, "FileCopyStateDriveInvalid"},
    {47, "FileCopyStateCopyError"},
    {48, "FileCopyStateDriveRemoved"},
    {49, "FileCopyStateSourceMissing"},
    {50, "FileCopyStateSizeError"},
    {52, "FileCopyStateVerifyError"},
    {53, "FileCopyStateFinish"},
    {54, "FileCopyStateCopying"},
    {60, "RemovableDiskError"},
    {62, "FormatStateStarted"},
    {63, "UpdateStateDownloadStopped"},
    {64, "UpdateStateDownloadFileSizeError"},
    {65, "UpdateStateDownloadNumSpanError"},
    {66, "UpdateStateDownloadRenameError"},
    {67, "UpdateStateDownloadReconnecting"},
};

TEST(DownloadStateTable, EveryValueHasItsName)
{
    for (const auto& row : kStates)
        EXPECT_STREQ(hDownloadStateName(row.value), row.name) << "value " << row.value;
}

// Checks the constants themselves, which the name table does not: a constant given another number
// would leave the lookup by plain number passing and fail here.
TEST(DownloadStateTable, NamedConstantsCarryTheirNumbers)
{
    EXPECT_EQ(UpdateStateDownloadStart, 5);
    EXPECT_EQ(UpdateStateDownloadComplete, 10);
    EXPECT_EQ(FormatStateError, 21);
    EXPECT_EQ(ArchiveStateSuccess, 22);
    EXPECT_EQ(FileCopyStateFinish, 53);
    EXPECT_EQ(FileCopyStateCopying, 54);
    EXPECT_EQ(UpdateStateDownloadRenameError, 66);
}

// The rows are already known to have names, so an equal count over -5 to 100 proves that no other
// number in that range has one. A new state therefore needs its row in kStates, or the count comes
// out one too high.
TEST(DownloadStateTable, ReservedAndUnknownNumbersHaveNoName)
{
    int named = 0;
    for (int value = -5; value <= 100; ++value) {
        // An unnamed number must give an empty text and not a null pointer, which strlen could not
        // take.
        if (std::strlen(hDownloadStateName(value)) > 0)
            ++named;
    }
    EXPECT_EQ(named, static_cast<int>(sizeof(kStates) / sizeof(kStates[0])));
    // 51 and 61 are gaps inside the used range: 50 and 52, and 60 and 62, have names.
    EXPECT_STREQ(hDownloadStateName(51), "");
    EXPECT_STREQ(hDownloadStateName(61), "");
    EXPECT_STREQ(hDownloadStateName(-1), "");
}

TEST(PlatformFilter, SceneFilterBits)
{
    // Each value after SCENENONE is a single bit, so filters can be joined with | without
    // overlapping. The loop takes its length from this array, so a value added here needs its
    // partner in `expected`.
    const int bits[] = {SCENENONE, AUTOTESTM, LIVEUPDATEM, LOGINM, SETTINGM, UPDATEM, VEHICLEM, SCENEMAX};
    const int expected[] = {0, 1, 2, 4, 8, 16, 32, 64};
    for (size_t i = 0; i < sizeof(bits) / sizeof(bits[0]); ++i)
        EXPECT_EQ(bits[i], expected[i]);
}

// A listener that overrides nothing takes every event.
struct Bare : IHPlatformListener, IHSceneListener {
};

TEST(ListenerDefaults, EveryOperationCanBeCalledOnABareListener)
{
    // This line compiles only while neither interface has a pure virtual operation left.
    Bare bare;
    IHPlatformListener& listener = bare;

    // The default onFinish lets go of its copy of the answer.
    auto owner = std::make_shared<int>(1);
    // Shares ownership with `owner` but points to null, so the count can be watched without a real
    // response. The default onFinish must therefore not look into the answer.
    std::shared_ptr<IResponse> answer(owner, nullptr);
    listener.onFinish(answer);
    // 2 is `owner` plus `answer`; a copy kept by the listener would make it 3.
    EXPECT_EQ(owner.use_count(), 2);

    // Named variables rather than literals, because callbacks such as onDownloadState take
    // non-const references. The values do not matter: the calls only have to return.
    int state = 7, index = 1, progress = 50, remain = 3, event = 1;
    std::uint64_t done = 10, total = 20, speed = 5;
    std::string name = "a/b.bin", second = "2";
    StorageDeviceList drives;
    listener.onDownloadState(state, done, total, 1.5f, progress, remain);
    listener.onFileCopyState(state, index, done, total, speed, progress, remain, name);
    listener.onFileArchiveState(state, index, done, total);
    listener.onFormatState(state);
    listener.onDetectDriverInfo(drives, event);
    listener.onNewQeBVersionInfo(name, second);
    listener.onVehicleImageDownload(name);
    listener.onServerVersionCarInfo(name, second);
    listener.onUpdateLimited(name);

    IHSceneListener& scene = bare;
    scene.onSceneState(4, 1);
    scene.onUpdateSceneState(16, 40);
    scene.onUpdatePageSceneState(7, 2);
    // Nothing is compared after onFinish; reaching this line is the result.
    SUCCEED();
}

} // namespace
