// The program bringing itself up to date as its users meet it, installed
// as `cmake --install` lays it out: the server announces a newer release,
// Orvando hands over to Vantrel at its start, Vantrel downloads and
// installs it and starts the new Orvando, which then shows its brand
// selection.
#include "testsupport/Journey.h"

#include "testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

#include <filesystem>

#include <regex>

QCoreApplication* orvandoCreateApplication(int& argc, char** argv)
{
    return new QCoreApplication(argc, argv);
}

namespace {

namespace fs = std::filesystem;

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
    std::string prefix, error;
    ASSERT_TRUE(j.installWithCmake(ORVANDO_BUILD_DIR, prefix, error)) << error;
    // The installation a desktop starts: the command, the entry, the icon.
    const std::string folder = prefix + "/lib/orvando";
    EXPECT_EQ(fs::canonical(prefix + "/bin/orvando"), fs::canonical(folder + "/orvando"));
    EXPECT_TRUE(fs::exists(folder + "/package/Vantrel"));
    const std::string entry = testsupport::readFile(prefix + "/share/applications/orvando.desktop");
    EXPECT_NE(entry.find("\nExec=\"" + prefix + "/lib/orvando/orvando\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=orvando\n"), std::string::npos) << entry;
    // A PNG of 256 by 256 (its header: the signature, then IHDR's sizes).
    const std::string icon = testsupport::readFile(prefix + "/share/icons/hicolor/256x256/apps/orvando.png");
    ASSERT_GE(icon.size(), 24u);
    EXPECT_EQ(icon.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\x01\0\0\0\x01\0", 8));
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
    EXPECT_EQ(sha1Of(ORVANDO_NEXT_EXE), sha1Of(folder + "/package/Orvando"));
    // Once it has run on for its settle time the install is kept, and the
    // update's work folder, beside the install folder, goes.
    EXPECT_TRUE(journey::Journey::waitUntil([&] { return !fs::exists(prefix + "/lib/.orvando.update"); }, 120000));
    EXPECT_EQ(sha1Of(ORVANDO_NEXT_EXE), sha1Of(folder + "/package/Orvando"));
    // It found nothing newer on its own start: it stays.
    EXPECT_TRUE(j.running());
    EXPECT_EQ(0, j.quit());
}

} // namespace
