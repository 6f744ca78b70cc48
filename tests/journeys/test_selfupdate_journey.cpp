// The program bringing itself up to date as its users meet it: the server
// announces a newer release, Orvando hands over to Vantrel at its start,
// Vantrel downloads and installs it and starts the new Orvando, which then
// shows its brand selection.
#include "journeys/support/Journey.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

#include <regex>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    return new QCoreApplication(argc, argv);
}

namespace {

const char* kNewVersion = "9.9.2099.1231";

QByteArray sha1Of(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result().toHex();
}

TEST(SelfUpdateJourney, HandsOverToVantrelWhichInstallsAndStartsTheNewRelease)
{
    journey::Journey j("selfupdate");
    if (!j.ready())
        GTEST_SKIP() << j.whyNotReady();
    ASSERT_TRUE(j.announceRelease(kNewVersion, ORVANDO_NEXT_EXE));

    // The program starts, finds the newer release and leaves at once,
    // handing over to the self-updater.
    ASSERT_TRUE(j.launch());
    EXPECT_EQ(0, j.waitForEnd(60000)) << j.logTail();
    EXPECT_EQ(1u, j.server().waitForRequests("/pkg/release/orvando.zip", 1, 120000).size());

    // The new release answers from the installation: the brand selection.
    ASSERT_TRUE(j.waitForProbe(240000)) << j.logTail();
    ASSERT_TRUE(j.waitShown("idControl", 60000).found) << j.shownNames();
    j.shot("new-release-started");
    EXPECT_EQ(sha1Of(ORVANDO_NEXT_EXE), sha1Of(j.installedProgram()));
    // It found nothing newer on its own start: it stays.
    EXPECT_TRUE(j.running());
    EXPECT_EQ(0, j.quit());
}

} // namespace
