// The programs' single-instance lock files: a lock with a live owner is never
// taken, one left without an owner always is, even where QLockFile alone
// would wait for ever.
#include "foundation/fileutils/LockFiles.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLockFile>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

// What QLockFile writes for this process (its id, name and host), read
// back from a lock it made and let go of.
std::string ownLockContent(const std::string& folder)
{
    const QString path = QString::fromStdString(folder + "/own.lock");
    QLockFile own(path);
    if (!own.tryLock(0))
        return {};
    const std::string content = testsupport::readFile(path.toStdString());
    own.unlock();
    return content;
}

void makeOld(const std::string& path)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(1));
}

TEST(LockFiles, OnlyALockWithALiveOwnerIsRefused)
{
    struct Case {
        const char* what;
        // Leaves the lock file as the case has it; may return a holder
        // that keeps it held until the check is over.
        std::function<std::unique_ptr<QLockFile>(const std::string& path)> leave;
        bool qtAloneTakesIt;
        bool taken;
    };
    const Case cases[] = {
        {"no lock file", [](const std::string&) { return nullptr; }, true, true},
        {"held by a live owner",
         [](const std::string& path) {
             auto holder = std::make_unique<QLockFile>(QString::fromStdString(path));
             holder->setStaleLockTime(0);
             EXPECT_TRUE(holder->tryLock(0));
             makeOld(path);
             return holder;
         },
         false, false},
        {"left empty by an owner that died before it wrote its id",
         [](const std::string& path) {
             testsupport::writeFile(path, "");
             makeOld(path);
             return nullptr;
         },
         false, true},
        {"naming a live process that does not hold it (its id was taken over)",
         [](const std::string& path) {
             testsupport::writeFile(path, ownLockContent(fs::path(path).parent_path().string()));
             return nullptr;
         },
         false, true},
        {"just made and still empty (its owner is about to lock it)",
         [](const std::string& path) {
             testsupport::writeFile(path, "");
             return nullptr;
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = testsupport::makeTempDir("lockfiles");
        const std::string path = folder + "/Orvando.lock";
        const QString qPath = QString::fromStdString(path);
        const std::unique_ptr<QLockFile> holder = c.leave(path);

        QLockFile alone(qPath);
        alone.setStaleLockTime(0);
        EXPECT_EQ(c.qtAloneTakesIt, alone.tryLock(0));
        alone.unlock();
        if (!c.qtAloneTakesIt) {
            EXPECT_EQ(QLockFile::LockFailedError, alone.error());
        }

        EXPECT_EQ(!c.taken, lockfiles::heldByLiveOwner(qPath));
        QLockFile lock(qPath);
        lock.setStaleLockTime(0);
        EXPECT_EQ(c.taken, lockfiles::take(lock, qPath));
        EXPECT_TRUE(lockfiles::heldByLiveOwner(qPath));
        if (c.taken) {
            // Held as any lock: the next one is refused.
            QLockFile next(qPath);
            next.setStaleLockTime(0);
            EXPECT_FALSE(lockfiles::take(next, qPath));
            EXPECT_EQ(QLockFile::LockFailedError, next.error());
        } else {
            EXPECT_EQ(QLockFile::LockFailedError, lock.error());
            EXPECT_TRUE(QFile::exists(qPath));
        }
    }
}

} // namespace
