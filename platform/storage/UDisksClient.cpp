/*
 * Talks to UDisks2 in blocking D-Bus calls to check, unmount, format and remount one block device.
 * The device node is turned into an object path, and every call on that object goes through one
 * helper that sets the arguments, the authorization flag and the time limit. The order matters:
 * the device number is compared before anything is changed, and the file system must be unmounted
 * before the format. The only state kept between calls is the bus connection.
 */
#include "platform/storage/UDisksClient.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariantMap>

namespace storage {

namespace {

const char* const kService = "org.freedesktop.UDisks2";
const char* const kBlock = "org.freedesktop.UDisks2.Block";
const char* const kFilesystem = "org.freedesktop.UDisks2.Filesystem";

// Interactive authorization lets polkit ask the user for a password, and that wait counts against
// timeoutMs. A timeout comes back as an error message, so callers must check the reply's type. The
// limit holds per call: four calls at 300000 ms can take 20 minutes.
QDBusMessage callMethod(const QDBusConnection& bus, const QString& path, const char* interface,
                        const char* method, const QVariantList& args, int timeoutMs)
{
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, path, interface, method);
    msg.setArguments(args);
    msg.setInteractiveAuthorizationAllowed(true);
    return bus.call(msg, QDBus::Block, timeoutMs);
}

std::string describe(const QDBusMessage& reply)
{
    return (reply.errorName() + ": " + reply.errorMessage()).toStdString();
}

} // namespace

UDisksClient::UDisksClient() : mBus(QDBusConnection::systemBus())
{
}

UDisksClient::UDisksClient(const QDBusConnection& bus) : mBus(bus)
{
}

// The service need not be running: the bus can start it on the first call, so a name that is
// merely activatable counts too.
bool UDisksClient::available() const
{
    if (!mBus.isConnected() || !mBus.interface())
        return false;
    const QDBusReply<bool> owned = mBus.interface()->isServiceRegistered(kService);
    if (owned.isValid() && owned.value())
        return true;
    const QDBusReply<QStringList> activatable = mBus.interface()->call("ListActivatableNames");
    return activatable.isValid() && activatable.value().contains(kService);
}

// "/dev/sdb1" ends in "sdb1", while "/dev/dm-0" ends in "dm_2d0". The loop variable is unsigned so
// that a byte above 0x7F yields exactly two hex digits.
QString UDisksClient::objectPathForDevice(const std::string& deviceNode)
{
    const size_t slash = deviceNode.rfind('/');
    const std::string name = slash == std::string::npos ? deviceNode : deviceNode.substr(slash + 1);
    QString path = "/org/freedesktop/UDisks2/block_devices/";
    for (unsigned char c : name) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            path += QChar(c);
        else
            path += QString::asprintf("_%02x", c);
    }
    return path;
}

bool UDisksClient::formatAndMount(const std::string& deviceNode, std::uint64_t kernelDeviceNumber,
                                  const std::string& type, const std::string& label, int timeoutMs,
                                  std::string& mountPoint, std::string& error)
{
    mountPoint.clear();
    if (!mBus.isConnected()) {
        error = "no system bus";
        return false;
    }
    const QString path = objectPathForDevice(deviceNode);

    // Identity first: the object must describe the very device we checked.
    const QDBusMessage number = callMethod(mBus, path, "org.freedesktop.DBus.Properties", "Get",
                                           {QString(kBlock), QString("DeviceNumber")}, timeoutMs);
    if (number.type() != QDBusMessage::ReplyMessage || number.arguments().isEmpty()) {
        error = "DeviceNumber: " + describe(number);
        return false;
    }
    // Properties.Get wraps its result in a D-Bus variant, which has to be unwrapped before the
    // number can be read. Device 8:17, for example, is 8 * 256 + 17 = 2065.
    const QVariant value = number.arguments().first().value<QDBusVariant>().variant();
    bool ok = false;
    const qulonglong reported = value.toULongLong(&ok);
    if (!ok || reported != kernelDeviceNumber) {
        error = "device number differs at UDisks2";
        return false;
    }

    const QDBusMessage unmount = callMethod(mBus, path, kFilesystem, "Unmount", {QVariantMap()}, timeoutMs);
    // A device that was not mounted is already in the wanted state. Any other error, such as a
    // busy file system, ends the attempt before the format.
    if (unmount.type() == QDBusMessage::ErrorMessage
        && unmount.errorName() != "org.freedesktop.UDisks2.Error.NotMounted") {
        error = "Unmount: " + describe(unmount);
        return false;
    }

    QVariantMap options;
    options.insert("label", QString::fromStdString(label));
    const QDBusMessage format = callMethod(mBus, path, kBlock, "Format",
                                           {QString::fromStdString(type), options}, timeoutMs);
    if (format.type() != QDBusMessage::ReplyMessage) {
        error = "Format: " + describe(format);
        // Give the user the drive back with whatever it still holds; when
        // nothing mountable is left, the failed mount is only noted.
        const QDBusMessage remount = callMethod(mBus, path, kFilesystem, "Mount", {QVariantMap()}, timeoutMs);
        if (remount.type() == QDBusMessage::ReplyMessage && !remount.arguments().isEmpty())
            mountPoint = remount.arguments().first().toString().toStdString();
        else
            error += "; Mount: " + describe(remount);
        return false;
    }

    const QDBusMessage mount = callMethod(mBus, path, kFilesystem, "Mount", {QVariantMap()}, timeoutMs);
    // The result stays true because the old contents are already gone. Callers learn of the failed
    // mount from the empty mountPoint; error is not cleared on success, so its text alone proves
    // nothing.
    if (mount.type() != QDBusMessage::ReplyMessage || mount.arguments().isEmpty()) {
        error = "Mount: " + describe(mount);  // formatted, but not mounted again
        return true;
    }
    mountPoint = mount.arguments().first().toString().toStdString();
    return true;
}

} // namespace storage
