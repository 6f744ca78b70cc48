// The UDisks2 client against a mock UDisks2 service on a private bus that
// records the calls it receives.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QThread>

#include <cstdlib>

#include "os/drives/BlockDevice.h"
#include "testsupport/LoopDrive.h"
#include "platform/storage/StorageService.h"
#include "platform/storage/UDisksClient.h"
#include "support/RecordingListener.h"
#include "testsupport/TestFiles.h"

namespace {

// Control interface of python-dbusmock: calls to it set up the mock object or read its call log,
// while the two interfaces below are those the client under test talks to.
const char* const kMock = "org.freedesktop.DBus.Mock";
const char* const kBlock = "org.freedesktop.UDisks2.Block";
const char* const kFilesystem = "org.freedesktop.UDisks2.Filesystem";

// One call as the mock logged it. The arguments are already taken out of their variants, but a
// container such as a{sv} is still a QDBusArgument and needs qdbus_cast.
struct Call {
    QString method;
    QVariantList args;
};

// A private "system" bus for the whole program; every test's mock runs on it.
class PrivateBus {
public:
    static PrivateBus& get()
    {
        // Built on the first get(), so the daemon starts with the first test of the UDisks fixture
        // and is killed when static objects are destroyed at program end.
        static PrivateBus bus;
        return bus;
    }
    // The address is set only after the daemon has printed it, so an empty one means that the
    // start failed and error() tells why.
    bool ok() const { return !mAddress.isEmpty(); }
    const QString& error() const { return mError; }

private:
    PrivateBus()
    {
        const std::string dir = testsupport::makeTempDir("bus");
        const std::string config = dir + "/bus.conf";
        // The allow rules are needed: without them the daemon would refuse the mock its bus name
        // and the client its calls. No service directory is configured, so a call cannot start a
        // real UDisks2 by activation.
        testsupport::writeFile(config,
                               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                               "<busconfig><type>system</type><listen>unix:path=" + dir + "/socket</listen>"
                               "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                               "<allow eavesdrop=\"true\"/><allow own=\"*\"/><allow user=\"*\"/></policy>"
                               "</busconfig>\n");
        // With --nofork the daemon stays the child that mDaemon holds, so the destructor's kill()
        // reaches it; --print-address makes it write its address as the line read below.
        mDaemon.start("/usr/bin/dbus-daemon",
                      {"--config-file=" + QString::fromStdString(config), "--nofork", "--print-address"});
        if (!mDaemon.waitForStarted(5000) || !mDaemon.waitForReadyRead(5000)) {
            mError = "dbus-daemon did not start";
            return;
        }
        // The line ends in a newline, which must not get into the address. The variable has to be
        // set before the first systemBus() call, because Qt opens that connection once and keeps
        // it; the fixture's SetUp ensures this by calling get() first.
        mAddress = QString::fromUtf8(mDaemon.readLine()).trimmed();
        // The service's UDisks2 client takes the system bus from here.
        setenv("DBUS_SYSTEM_BUS_ADDRESS", mAddress.toUtf8().constData(), 1);
    }
    ~PrivateBus()
    {
        mDaemon.kill();
        mDaemon.waitForFinished(2000);
    }
    QProcess mDaemon;
    QString mAddress;
    QString mError;
};

// One mock UDisks2 object for a block device.
class MockUDisks {
public:
    // The object path comes from the client's own function, so the mock sits exactly where the
    // client will look for this device.
    explicit MockUDisks(const std::string& deviceNode)
        : mPath(storage::UDisksClient::objectPathForDevice(deviceNode))
    {
        mProcess.start("/usr/bin/python3", {"-m", "dbusmock", "--system", "org.freedesktop.UDisks2", mPath, kBlock});
        mProcess.waitForStarted(5000);
        // A started process does not own its bus name yet. This polls for up to 200 x 25 ms = 5 s
        // and then goes on without an error, which is why tests assert ready().
        for (int i = 0; i < 200 && !bus().interface()->isServiceRegistered("org.freedesktop.UDisks2"); ++i)
            QThread::msleep(25);
    }
    // Waits until the name has left the bus, up to 100 x 20 ms = 2 s, so that the next test
    // neither finds this mock nor collides with it. NoServiceIsNotAvailable depends on this.
    ~MockUDisks()
    {
        mProcess.terminate();
        if (!mProcess.waitForFinished(3000))
            mProcess.kill();
        mProcess.waitForFinished(2000);
        for (int i = 0; i < 100 && bus().interface()->isServiceRegistered("org.freedesktop.UDisks2"); ++i)
            QThread::msleep(20);
    }
    static QDBusConnection bus() { return QDBusConnection::systemBus(); }
    bool ready() { return bus().interface()->isServiceRegistered("org.freedesktop.UDisks2"); }

    // Sends one control call to the mock's object. An error reply or no answer within 5 s gives
    // false.
    bool mock(const char* method, const QVariantList& args)
    {
        QDBusMessage m = QDBusMessage::createMethodCall("org.freedesktop.UDisks2", mPath, kMock, method);
        m.setArguments(args);
        return bus().call(m, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }
    // Gives the object what a format needs: the DeviceNumber property and the methods Unmount,
    // Format and Mount. formatCode is Python that runs inside Format; empty code just succeeds,
    // and a raise becomes a D-Bus error. Mount answers with mountTo. The chain stops at the first
    // step that fails.
    bool script(std::uint64_t deviceNumber, const QString& formatCode = "", const QString& mountTo = "/media/u/NEW")
    {
        // The value is wrapped in a QDBusVariant because AddProperty takes a variant; qulonglong
        // makes it a D-Bus uint64.
        return mock("AddProperty", {QString(kBlock), QString("DeviceNumber"),
                                    QVariant::fromValue(QDBusVariant(QVariant::fromValue<qulonglong>(deviceNumber)))})
               && mock("AddMethod", {QString(kBlock), QString("Format"), QString("sa{sv}"), QString(""), formatCode})
               && mock("AddMethod", {QString(kFilesystem), QString("Unmount"), QString("a{sv}"), QString(""),
                                     QString("")})
               && mock("AddMethod", {QString(kFilesystem), QString("Mount"), QString("a{sv}"), QString("s"),
                                     "ret = '" + mountTo + "'"});
    }
    // Returns the logged calls in the order they came in, decoded by hand from an array of
    // (timestamp, method name, array of variants).
    std::vector<Call> calls()
    {
        QDBusMessage m = QDBusMessage::createMethodCall("org.freedesktop.UDisks2", mPath, kMock, "GetCalls");
        const QDBusMessage reply = bus().call(m, QDBus::Block, 5000);
        std::vector<Call> out;
        if (reply.arguments().isEmpty())
            return out;
        // Must stay const: on a non-const QDBusArgument, beginStructure() and its like pick the
        // overloads that write instead of read.
        const QDBusArgument arg = reply.arguments().first().value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            Call c;
            qulonglong stamp = 0;
            arg.beginStructure();
            arg >> stamp >> c.method;
            arg.beginArray();
            while (!arg.atEnd()) {
                QDBusVariant v;
                arg >> v;
                c.args.push_back(v.variant());
            }
            arg.endArray();
            arg.endStructure();
            // Leaves out the set-up calls of this class, so that tests can compare the list with
            // just what the client did.
            if (c.method != "AddProperty" && c.method != "AddMethod" && c.method != "GetCalls")
                out.push_back(c);
        }
        arg.endArray();
        return out;
    }
    const QString& path() const { return mPath; }

private:
    QString mPath;
    QProcess mProcess;
};

class UDisks : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp keeps the test body from running, so a machine without dbus-daemon skips
    // these tests instead of failing them.
    void SetUp() override
    {
        if (!PrivateBus::get().ok())
            GTEST_SKIP() << PrivateBus::get().error().toStdString();
    }
};

std::vector<QString> names(const std::vector<Call>& calls)
{
    std::vector<QString> out;
    for (const auto& c : calls)
        out.push_back(c.method);
    return out;
}

} // namespace

TEST(UDisksPath, EscapesLikeUDisks)
{
    EXPECT_EQ(storage::UDisksClient::objectPathForDevice("/dev/sdb1"), "/org/freedesktop/UDisks2/block_devices/sdb1");
    EXPECT_EQ(storage::UDisksClient::objectPathForDevice("/dev/mmcblk0p1"),
              "/org/freedesktop/UDisks2/block_devices/mmcblk0p1");
    // The dash may not stand in an object path, so it becomes an underscore and its hex code: '-'
    // is 0x2d, hence dm_2d0.
    EXPECT_EQ(storage::UDisksClient::objectPathForDevice("/dev/dm-0"), "/org/freedesktop/UDisks2/block_devices/dm_2d0");
}

TEST_F(UDisks, UnmountsFormatsAndMountsTheCheckedDevice)
{
    MockUDisks mock("/dev/sdz9");
    ASSERT_TRUE(mock.ready());
    // The same number goes to the mock's property and to formatAndMount, so the client's identity
    // check passes.
    const std::uint64_t number = os::drives::kernelDeviceNumber(8, 9);
    ASSERT_TRUE(mock.script(number));

    storage::UDisksClient client;
    EXPECT_TRUE(client.available());
    std::string mountPoint, error;
    ASSERT_TRUE(client.formatAndMount("/dev/sdz9", number, "exfat", "", 5000, mountPoint, error)) << error;
    EXPECT_EQ(mountPoint, "/media/u/NEW");

    const std::vector<Call> calls = mock.calls();
    ASSERT_EQ(names(calls), (std::vector<QString>{"Unmount", "Format", "Mount"}));
    ASSERT_EQ(calls[1].args.size(), 2);
    EXPECT_EQ(calls[1].args[0].toString(), "exfat");
    // Inside the variant the a{sv} argument is still marshalled, so toMap() would not do. The
    // checks after it show that an empty label is sent explicitly rather than left out.
    const QVariantMap options = qdbus_cast<QVariantMap>(calls[1].args[1]);
    EXPECT_TRUE(options.contains("label"));
    EXPECT_EQ(options.value("label").toString(), "");
}

TEST_F(UDisks, AnotherDeviceBehindTheNameIsNotFormatted)
{
    MockUDisks mock("/dev/sdz9");
    ASSERT_TRUE(mock.ready());
    // The object path matches but the mock reports device 8:10 where the caller asks for 8:9. The
    // empty call list then shows that the refusal comes before even an Unmount.
    ASSERT_TRUE(mock.script(os::drives::kernelDeviceNumber(8, 10)));
    storage::UDisksClient client;
    std::string mountPoint, error;
    EXPECT_FALSE(client.formatAndMount("/dev/sdz9", os::drives::kernelDeviceNumber(8, 9), "vfat", "", 5000,
                                       mountPoint, error));
    EXPECT_TRUE(mock.calls().empty());
}

TEST_F(UDisks, AFailedFormatMountsTheDriveAgain)
{
    MockUDisks mock("/dev/sdz9");
    ASSERT_TRUE(mock.ready());
    const std::uint64_t number = os::drives::kernelDeviceNumber(8, 9);
    // Only Format raises; Unmount and Mount still succeed. So the call fails with the D-Bus error
    // name in its text, yet Mount follows and the mount point is filled in.
    ASSERT_TRUE(mock.script(number, "raise dbus.exceptions.DBusException('busy', "
                                    "name='org.freedesktop.UDisks2.Error.DeviceBusy')"));
    storage::UDisksClient client;
    std::string mountPoint, error;
    EXPECT_FALSE(client.formatAndMount("/dev/sdz9", number, "vfat", "", 5000, mountPoint, error));
    EXPECT_NE(error.find("DeviceBusy"), std::string::npos) << error;
    EXPECT_EQ(names(mock.calls()), (std::vector<QString>{"Unmount", "Format", "Mount"}));
    EXPECT_FALSE(mountPoint.empty());
}

TEST_F(UDisks, NoServiceIsNotAvailable)
{
    storage::UDisksClient client;
    EXPECT_FALSE(client.available());
}

// The whole format of a real removable drive, with UDisks2 doing the work.
TEST_F(UDisks, ServiceFormatsThroughUDisksAndReportsAfterTheReread)
{
    auto drive = testsupport::LoopDrive::forTest(64, testsupport::DriveFormat::Exfat, "TESTSD",
                                                 testsupport::DriveMount::Required);
    if (!drive)
        return;
    MockUDisks mock(drive->device());
    ASSERT_TRUE(mock.ready());
    // The mock "mounts" it where it already is.
    ASSERT_TRUE(mock.script(os::drives::kernelDeviceNumber(drive->major(), drive->minor()), "",
                            QString::fromStdString(drive->mountPoint())));

    RecordingListener listener;
    StorageOptions o;
    o.scan.sysfs.loopIsRemovable = true;
    o.detect = false;
    // Turns off formatting by mkfs, which leaves UDisks2 to do the work; loopIsRemovable above
    // lets the loop drive pass as removable.
    o.useCommand = false;
    o.finishDelayMs = 0;
    StorageService service(&listener, o);
    StorageDeviceInfo chosen;
    ASSERT_TRUE(service.getRemovableDriveInfo(drive->mountPoint(), &chosen));
    chosen.fileSystemName = "FAT32";
    StorageDeviceList list{{chosen.volumeName, chosen}};
    StorageDeviceInfo after;
    ASSERT_TRUE(service.doFormat(list, &after));
    EXPECT_EQ(listener.formatStates(), std::vector<int>{18});
    // The mock writes nothing, so the volume is still the exFAT one. The test therefore compares
    // the device number and not the file system of the record read afterwards.
    EXPECT_EQ(after.deviceNumber, drive->deviceNumber());
    const std::vector<Call> calls = mock.calls();
    ASSERT_EQ(names(calls), (std::vector<QString>{"Unmount", "Format", "Mount"}));
    // The record's "FAT32" has to reach UDisks2 under the name it uses for that type.
    EXPECT_EQ(calls[1].args[0].toString(), "vfat");
}
