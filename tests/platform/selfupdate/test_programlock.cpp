// The programs' single-instance locks as Vantrel and the repair take them:
// held while their owner lives, free once it has ended, however it ended.
#include "platform/selfupdate/ProgramLock.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QLockFile>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(ProgramLockTest, WaitsOnlyForALiveOrvando)
{
    const std::string dir = testsupport::makeTempDir("orvando-lock");
    const QString path = QString::fromStdString(dir + "/Orvando.lock");
    {
        QLockFile orvando(path);
        orvando.setStaleLockTime(0);
        ASSERT_TRUE(orvando.tryLock(0));
        vantrel::ProgramLock lock("Orvando", QString::fromStdString(dir));
        EXPECT_FALSE(lock.acquire(0));
        orvando.unlock();
        EXPECT_TRUE(lock.acquire(0));
        lock.release();
    }
    // An Orvando killed right after it made its lock file, before it wrote
    // its process id into it: nobody holds the file any more.
    testsupport::writeFile(path.toStdString(), "");
    fs::last_write_time(path.toStdString(), fs::file_time_type::clock::now() - std::chrono::minutes(1));
    vantrel::ProgramLock lock("Orvando", QString::fromStdString(dir));
    EXPECT_TRUE(lock.acquire(0));
    EXPECT_TRUE(lock.held());
    // Held by Vantrel now: an Orvando started meanwhile finds it taken.
    QLockFile orvando(path);
    orvando.setStaleLockTime(0);
    EXPECT_FALSE(orvando.tryLock(0));
}

TEST(ProgramLockTest, OneVantrelAtATime)
{
    const std::string dir = testsupport::makeTempDir("vantrel-lock");
    vantrel::ProgramLock first("Vantrel", QString::fromStdString(dir));
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(fs::exists(dir + "/Vantrel.lock"));
    // A second Vantrel, or the repair at Orvando's start, is turned away at
    // once; the Orvando lock beside it is another lock.
    vantrel::ProgramLock second("Vantrel", QString::fromStdString(dir));
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.held());
    vantrel::ProgramLock orvando("Orvando", QString::fromStdString(dir));
    EXPECT_TRUE(orvando.acquire());
    first.release();
    EXPECT_TRUE(second.acquire());
}

} // namespace
