// Vantrel's wait for Orvando's single-instance lock: held while an Orvando
// lives, free once it has ended, however it ended.
#include "selfupdater/OrvandoLock.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QLockFile>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(OrvandoLockTest, WaitsOnlyForALiveOrvando)
{
    const std::string dir = testsupport::makeTempDir("orvando-lock");
    const QString path = QString::fromStdString(dir + "/Orvando.lock");
    {
        QLockFile orvando(path);
        orvando.setStaleLockTime(0);
        ASSERT_TRUE(orvando.tryLock(0));
        vantrel::OrvandoLock lock(QString::fromStdString(dir));
        EXPECT_FALSE(lock.acquire(0));
        orvando.unlock();
        EXPECT_TRUE(lock.acquire(0));
        lock.release();
    }
    // An Orvando killed right after it made its lock file, before it wrote
    // its process id into it: nobody holds the file any more.
    testsupport::writeFile(path.toStdString(), "");
    fs::last_write_time(path.toStdString(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
    vantrel::OrvandoLock lock(QString::fromStdString(dir));
    EXPECT_TRUE(lock.acquire(0));
    EXPECT_TRUE(lock.held());
    // Held by Vantrel now: an Orvando started meanwhile finds it taken.
    QLockFile orvando(path);
    orvando.setStaleLockTime(0);
    EXPECT_FALSE(orvando.tryLock(0));
}

} // namespace
