// The door between the facade and the managers: events reported on a
// service's thread reach the target on the GUI thread, in order, each with
// its own copy of the arguments; the copy and unzip counters run on the
// service's thread before the call returns; the progress events' lines
// are logged there too, never on the GUI thread.
#include "platform/GuiEventDoor.h"

#include "events/HDownloadState.h"
#include "foundation/Log.h"
#include "os/Thread.h"
#include "platform/HPlatformInterface.h"
#include "events/PlatformFilter.h"
#include "server/download/DownloadErrorInfo.h"
#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <string>
#include <thread>
#include <vector>

namespace {

// Records what each callback was handed and then overwrites the argument, so a value shared with
// another listener or with the reporter would show up as -1, "changed" or an empty drive list. All
// three callbacks append to `states`, so its size counts the events handled and its order is the
// order of delivery. The vectors have no lock; the tests read them on the GUI thread after any
// service thread has been joined.
struct Target : IHPlatformListener {
    std::vector<int> states;
    std::vector<std::string> files;
    std::vector<size_t> driveCounts;
    std::vector<QThread*> threads;
    void onDownloadState(int& state, std::uint64_t, std::uint64_t, float, int, int) override
    {
        threads.push_back(QThread::currentThread());
        states.push_back(state);
        state = -1; // a listener that changes its argument
    }
    void onFileCopyState(int& state, int&, std::uint64_t&, std::uint64_t&, std::uint64_t&, int&, int&,
                         std::string& fileName) override
    {
        threads.push_back(QThread::currentThread());
        states.push_back(state);
        files.push_back(fileName);
        fileName = "changed";
    }
    void onDetectDriverInfo(StorageDeviceList& drives, int& eventType) override
    {
        threads.push_back(QThread::currentThread());
        driveCounts.push_back(drives.size());
        states.push_back(eventType);
        drives.clear();
    }
};

// Runs the GUI thread's queue until `done` or a generous limit.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    // processEvents returns as soon as the queue is empty, so this loop polls rather than sleeps.
    // It has to run on the GUI thread, whose queue it empties.
    while (!done() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asks once more, so an event handled in the last pass before the limit still counts.
    return done();
}

} // namespace

TEST(GuiEventDoor, EventsFromAServiceThreadArriveOnTheGuiThreadInOrder)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    QObject gui;
    Target target;
    GuiEventDoor door(&facade, PLATFORM_FILTER_DOWNLOAD | PLATFORM_FILTER_SYSTEM, &target, &gui);

    std::thread service([&facade] {
        for (int state = 1; state <= 50; ++state) {
            // The callback takes its state by reference. If a listener's -1 reached the loop
            // variable, the increment would make it 0 and the loop would never end.
            int s = state;
            facade.onDownloadState(s, 0, 0, 0.0f, 0, 0);
        }
        StorageDeviceList drives(2);
        int inserted = 1;
        facade.onDetectDriverInfo(drives, inserted);
    });
    service.join();
    // The GUI thread has not run its queue yet, so an entry here could only have been written on
    // the service thread. The join before it makes the read free of a race.
    EXPECT_TRUE(target.states.empty()); // nothing runs on the service thread

    // 51 is the 50 download events plus the one drive event.
    ASSERT_TRUE(waitFor([&] { return target.states.size() == 51; }));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(i + 1, target.states[static_cast<size_t>(i)]);
    // The drive event was reported last and has to arrive last, so order holds across different
    // kinds of event: states[49] is 50 and states[50] is the drive event's 1.
    EXPECT_EQ(1, target.states.back());
    // The braces make a vector with the single element 2, the size of the drive list before the
    // target cleared its copy.
    EXPECT_EQ(std::vector<size_t>{2}, target.driveCounts);
    for (QThread* thread : target.threads)
        EXPECT_EQ(QCoreApplication::instance()->thread(), thread);
}

// Two doors on one facade feed two targets that both spoil their arguments. With a shared copy,
// the target served second would record "changed" and -1 instead of "map.bin" and the reported
// state.
TEST(GuiEventDoor, EachListenerGetsItsOwnCopy)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    QObject gui;
    Target first, second;
    GuiEventDoor a(&facade, PLATFORM_FILTER_COPY | PLATFORM_FILTER_DOWNLOAD, &first, &gui);
    GuiEventDoor b(&facade, PLATFORM_FILTER_COPY | PLATFORM_FILTER_DOWNLOAD, &second, &gui);

    int state = HDownloadState::FileCopyStateCopying;
    int index = 3;
    std::uint64_t copied = 10, total = 20, speed = 5;
    int progress = 50, remain = 7;
    std::string file = "map.bin";
    // Reported from the GUI thread itself this time; the targets are still served through the
    // queue, which is why the checks wait first.
    facade.onFileCopyState(state, index, copied, total, speed, progress, remain, file);
    int download = 2;
    facade.onDownloadState(download, 0, 0, 0.0f, 0, 0);

    ASSERT_TRUE(waitFor([&] { return first.states.size() == 2 && second.states.size() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"map.bin"}), first.files);
    EXPECT_EQ((std::vector<std::string>{"map.bin"}), second.files);
    EXPECT_EQ((std::vector<int>{HDownloadState::FileCopyStateCopying, 2}), second.states);
    EXPECT_EQ("map.bin", file); // the reporter's own value is left alone
}

// No event loop runs in this test, so whatever the counters have recorded after the join must come
// from the reporting calls themselves and not from the queue.
TEST(GuiEventDoor, CountersRunOnTheServiceThreadBeforeTheCallReturns)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    QObject gui;
    Target target;
    std::vector<std::thread::id> copyThreads;
    std::vector<std::uint64_t> unzipped;
    GuiEventDoor::ServiceThreadCounters counters;
    counters.onCopyStateOnServiceThread = [&](int, int, std::uint64_t, int) {
        copyThreads.push_back(std::this_thread::get_id());
    };
    counters.onArchiveStateOnServiceThread = [&](int, std::uint64_t bytes) { unzipped.push_back(bytes); };
    GuiEventDoor door(&facade, PLATFORM_FILTER_COPY | PLATFORM_FILTER_ARCHIVE, &target, &gui, counters);

    std::thread::id serviceId;
    std::thread service([&] {
        serviceId = std::this_thread::get_id();
        int state = HDownloadState::FileCopyStateCopying, index = 0, progress = 0, remain = 0;
        std::uint64_t copied = 0, total = 0, speed = 0;
        std::string name;
        facade.onFileCopyState(state, index, copied, total, speed, progress, remain, name);
        int archive = HDownloadState::ArchiveStateProgress;
        std::uint64_t bytes = 4096, all = 8192;
        facade.onFileArchiveState(archive, index, bytes, all);
    });
    service.join();
    // Stops the test here if the counter did not run, because the next line reads element 0.
    ASSERT_EQ(1u, copyThreads.size());
    EXPECT_EQ(serviceId, copyThreads[0]);
    // The counter gets the bytes done so far (4096), not the total (8192).
    EXPECT_EQ(std::vector<std::uint64_t>{4096}, unzipped);
}

// `gui` and `target` outlive the inner block, so the first event can only be dropped because the
// door itself is gone. The second is reported after the door's end and must find no subscriber.
TEST(GuiEventDoor, QueuedEventsDieWithTheDoor)
{
    HPlatformInterface facade{HPlatformInterface::Services{}};
    QObject gui;
    Target target;
    {
        GuiEventDoor door(&facade, PLATFORM_FILTER_DOWNLOAD, &target, &gui);
        int state = 2;
        facade.onDownloadState(state, 0, 0, 0.0f, 0, 0);
    }
    int state = 3;
    facade.onDownloadState(state, 0, 0, 0.0f, 0, 0); // no longer subscribed
    QCoreApplication::processEvents();
    // A second pass, so that a delivery posted during the first one would be seen too.
    QCoreApplication::processEvents();
    EXPECT_TRUE(target.states.empty());
}

namespace {

// How many lines of the log hold `text`, and how many of those were
// written by the thread `threadId`.
std::pair<int, int> linesWith(const std::string& log, const std::string& text, long threadId)
{
    int all = 0, byThread = 0;
    // A line: its time ("yyyy/MM/dd hh:mm:ss.zzz"), the thread's id, the level.
    const std::string thread = std::to_string(threadId) + "[LOG_";
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        // The last line may lack its line break; it then ends with the text, and the next start
        // lies past the end, which stops the loop.
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(start, end - start);
        if (line.find(text) != std::string::npos) {
            ++all;
            // Date, blank and time take 10 + 1 + 12 = 23 characters, so the id starts at offset
            // 23. The "[LOG_" behind it keeps id 123 from matching a line of thread 1234.
            if (line.compare(23, thread.size(), thread) == 0)
                ++byThread;
        }
        start = end + 1;
    }
    return {all, byThread};
}

// A target that, as the update manager, handles the progress events
// without a line of its own.
struct SilentTarget : Target {
    // Counted apart, because archive events add nothing to `states`.
    int archiveEvents = 0;
    void onFileArchiveState(int&, int&, std::uint64_t&, std::uint64_t&) override { ++archiveEvents; }
};

} // namespace

TEST(GuiEventDoor, TheUpdateManagersDoorLogsProgressEventsOnTheServiceThread)
{
    const std::string logDir = testsupport::makeTempDir("door-log");
    setLogDirPath(QString::fromStdString(logDir));
    HPlatformInterface facade{HPlatformInterface::Services{}};
    QObject gui;
    SilentTarget target;
    // The counters made by facadeCounters are what turns the event lines on; the next test builds
    // a door without them and expects no line.
    GuiEventDoor door(&facade, PLATFORM_FILTER_DOWNLOAD | PLATFORM_FILTER_COPY | PLATFORM_FILTER_ARCHIVE, &target,
                      &gui, GuiEventDoor::facadeCounters(&facade));

    long serviceThread = 0;
    std::thread service([&] {
        // The log carries the system's thread id, so that is what is kept here rather than a
        // std::thread::id.
        serviceThread = os::currentThreadId();
        int archive = HDownloadState::ArchiveStateProgress, index = 41;
        std::uint64_t bytes = 4096, all = 8192;
        facade.onFileArchiveState(archive, index, bytes, all);
        int download = HDownloadState::UpdateStateDownloading;
        facade.onDownloadState(download, 4242, 9999, 1.5f, 42, 7);
        int copy = HDownloadState::FileCopyStateProgress, copyIndex = 43, progress = 5, remain = 3;
        std::uint64_t copied = 1, total = 2, speed = 3;
        std::string name = "door-map.bin";
        facade.onFileCopyState(copy, copyIndex, copied, total, speed, progress, remain, name);
    });
    service.join();
    // Waits until the GUI thread has handled all three events (download and copy in `states`,
    // archive in its own count), so a line written there would already be in the log when it is
    // read.
    ASSERT_TRUE(waitFor([&] { return target.states.size() == 2 && target.archiveEvents == 1; }));
    flushLog();
    const std::string log = testsupport::logText(logDir);
    // Each line once, by the service's thread: the GUI thread formats none.
    EXPECT_EQ(std::make_pair(1, 1), linesWith(log, "onFileArchiveState[27] ,index[41]", serviceThread)) << log;
    EXPECT_EQ(std::make_pair(1, 1), linesWith(log, "ReceiveByte[4242], TotalByte[9999]", serviceThread)) << log;
    EXPECT_EQ(std::make_pair(1, 1), linesWith(log, "file[door-map.bin]", serviceThread)) << log;
}

TEST(GuiEventDoor, ADoorWithoutTheSwitchLogsNoEventLine)
{
    const std::string logDir = testsupport::makeTempDir("door-log");
    setLogDirPath(QString::fromStdString(logDir));
    HPlatformInterface facade{HPlatformInterface::Services{}};
    QObject gui;
    SilentTarget target;
    GuiEventDoor door(&facade, PLATFORM_FILTER_ARCHIVE, &target, &gui);
    int archive = HDownloadState::ArchiveStateProgress, index = 57;
    std::uint64_t bytes = 1, all = 2;
    facade.onFileArchiveState(archive, index, bytes, all);
    ASSERT_TRUE(waitFor([&] { return target.archiveEvents == 1; }));
    flushLog();
    // Only the total is checked, so the thread id 0 passed here plays no part.
    EXPECT_EQ(0, linesWith(testsupport::logText(logDir), ",index[57]", 0).first);
}
