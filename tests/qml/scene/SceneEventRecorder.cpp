/*
 * Listens to the scene and update controllers and keeps what they report, so that tests can check
 * which events came and in what order. Each callback writes to a list of its own kind and also to
 * one common timeline, which alone shows the order between scene changes, scene events and update
 * events. The remaining methods go the other way: they put values into the controllers and
 * services to prepare the state a page is shown in. Those objects are shared by the whole process,
 * so a value set for one test stays until it is set again.
 */
#include "SceneEventRecorder.h"

#include "foundation/settings/IniKey.h"
#include "platform/HPlatformInterface.h"
#include "scene/SceneController.h"
#include "server/api/InternetService.h"
#include "scene/UpdateSceneController.h"

#include <QDir>
#include <QVariantMap>

SceneEventRecorder::SceneEventRecorder()
{
    SceneController::getInstance()->addSceneListener(this);
    // ~0 has every bit set, so the subscription leaves out no event.
    SceneController::getInstance()->subscribeEvent(~0, this);
    UpdateSceneController::getInstance()->setEventListener(this);
    // Every scene request announces its id, also a repeated one.
    connect(SceneController::getInstance(), &SceneController::sceneIdChanged, this, [this] {
        mTimeline << QStringLiteral("scene:%1").arg(SceneController::getInstance()->getSceneId());
    });
}

SceneEventRecorder::~SceneEventRecorder()
{
    // The controllers outlive this object and hold its plain pointer, so it must be taken out of
    // them here.
    SceneController::getInstance()->removeSceneListener(this);
    // The update controller has one listener slot. Another listener may have taken it since, and
    // that one must stay.
    if (UpdateSceneController::getInstance()->eventListener() == this)
        UpdateSceneController::getInstance()->setEventListener(nullptr);
}

void SceneEventRecorder::onUpdateSceneState(int nState, int nType)
{
    // State 16 with type 40 becomes "update:16:40"; page events share the list and are told apart
    // by their "page:" prefix.
    mUpdateEvents.append(QStringLiteral("update:%1:%2").arg(nState).arg(nType));
    mTimeline << mUpdateEvents.back();
}

void SceneEventRecorder::onUpdatePageSceneState(int page, int action)
{
    mUpdateEvents.append(QStringLiteral("page:%1:%2").arg(page).arg(action));
    mTimeline << mUpdateEvents.back();
}

void SceneEventRecorder::selectDrive(const QString& mountPoint, const QString& label, double totalGB)
{
    SceneController* scene = SceneController::getInstance();
    // An empty mount point means no drive: the list is emptied and the index goes to 0. Otherwise
    // the list holds one drive, keyed by its mount point, with index 1.
    if (mountPoint.isEmpty()) {
        scene->setSelectedDriveList({});
        scene->setSelectedDiskIndex(0);
        return;
    }
    StorageDeviceInfo drive;
    drive.volumeName = drive.volumePath = mountPoint.toStdString();
    drive.volumeLabel = label.toStdString();
    drive.totalSize = totalGB;
    drive.fileSystemName = "exFAT";
    scene->setSelectedDriveList({{drive.volumeName, drive}});
    scene->setSelectedDiskIndex(1);
}

void SceneEventRecorder::setRemovableSpace(double driveTotalBytes, double requiredBytes)
{
    UpdateSceneController::getInstance()->setRemovableSpace(driveTotalBytes, requiredBytes);
}

void SceneEventRecorder::setCopyErrorFileName(const QString& name)
{
    UpdateSceneController::getInstance()->setCopyErrorFileName(name);
}

void SceneEventRecorder::setMatchedVehicle(const QString& brandCode, const QString& model)
{
    SceneController::getInstance()->setMatchedVehicle(brandCode, model);
}

void SceneEventRecorder::setDealerFreeSize(const QString& shortfall)
{
    UpdateSceneController::getInstance()->setDealerFreeSize(shortfall);
}

void SceneEventRecorder::setTransferFault(int fault)
{
    SceneController::getInstance()->setTransferFault(fault);
}

void SceneEventRecorder::setNetworkConnected(bool connected)
{
    // The flag is captured by value because the probe is called long after this method has
    // returned.
    InternetService::getInstance().setProbe([connected] { return connected; });
}

void SceneEventRecorder::forgetNetwork()
{
    InternetService::getInstance().setProbe(nullptr);
}

void SceneEventRecorder::onSceneState(int nState, int nType)
{
    const SceneController* scene = SceneController::getInstance();
    // The account fields are read while the event is being reported, so each entry keeps the
    // values of that moment even if they change later.
    QVariantMap event;
    event.insert(QStringLiteral("state"), nState);
    event.insert(QStringLiteral("type"), nType);
    event.insert(QStringLiteral("userType"), scene->getUserType());
    event.insert(QStringLiteral("userID"), scene->getUserID());
    event.insert(QStringLiteral("userPW"), scene->getUserPW());
    event.insert(QStringLiteral("saveUserInfo"), scene->getSaveUserInfo());
    event.insert(QStringLiteral("autoLogin"), scene->getAutoLogin());
    mEvents.append(event);
    mTimeline << QStringLiteral("event:%1:%2").arg(nState).arg(nType);
}

void SceneEventRecorder::setStoredRegion(const QString& code)
{
    HPlatformInterface::getInstance()->setQebINI(toInt(eKeyOfINI::Region), code.toStdString(), IniSection::COMMON);
}

void SceneEventRecorder::setLoginType(int type)
{
    // The number is cast without a check, so the caller must pass a value of the enum.
    SceneController::getInstance()->setLoginType(static_cast<LoginConstants::eLoginType>(type));
}

void SceneEventRecorder::setMatchState(const QString& key, int value)
{
    UpdateSceneController* update = UpdateSceneController::getInstance();
    // Works on a copy of the map and sets it back whole, so the other keys keep their values and
    // the controller's setter sees the change.
    QVariantMap states = update->getVehicleMatchInfoState();
    states.insert(key, value);
    update->setVehicleMatchInfoState(states);
}

void SceneEventRecorder::resetMatchStates()
{
    UpdateSceneController* update = UpdateSceneController::getInstance();
    QVariantMap states = update->getVehicleMatchInfoState();
    // Sets every value to 0 but keeps the keys, so the map still lists the same entries.
    for (auto it = states.begin(); it != states.end(); ++it)
        it.value() = 0;
    update->setVehicleMatchInfoState(states);
}

QString SceneEventRecorder::sandboxFolder(const QString& name) const
{
    // The home folder follows HOME, so the folder lands in the test's sandbox only if HOME was
    // pointed there first. An existing folder is kept.
    QDir::home().mkpath(name);
    return QDir::home().absoluteFilePath(name);
}

void SceneEventRecorder::publish(const QString& what, double value)
{
    UpdateSceneController* update = UpdateSceneController::getInstance();
    // The fraction is cut off, not rounded: 99.9 becomes 99. The two flags below test this whole
    // number, so 0.5 counts as false.
    const int number = static_cast<int>(value);
    // A name that matches no branch changes nothing and gives no message, so a misspelt one shows
    // only as a missing update.
    if (what == QLatin1String("status"))
        update->setUpdateStatus(number);
    else if (what == QLatin1String("progress"))
        update->setDownloadPrograss(number);
    else if (what == QLatin1String("received"))
        update->setReceiveSize(static_cast<uint>(value));
    else if (what == QLatin1String("total"))
        update->setTotalSize(static_cast<uint>(value));
    else if (what == QLatin1String("speed"))
        update->setDownloadSpeed(static_cast<float>(value));
    else if (what == QLatin1String("remain"))
        update->setDownRemainTime(number);
    else if (what == QLatin1String("copyRemain"))
        update->setCopyRemainTime(number);
    else if (what == QLatin1String("copy"))
        update->setCopyPrograss(number);
    else if (what == QLatin1String("unzip"))
        update->setUnzipProgress(number);
    else if (what == QLatin1String("format"))
        update->setFormatState(number != 0);
    else if (what == QLatin1String("reconnecting"))
        update->setDownloadReconnecting(number != 0);
}

void SceneEventRecorder::selectVehicle(const QVariantMap& fields)
{
    VehicleInfo vehicle;
    // A key missing from `fields` gives an empty string, so a test names only the fields it needs.
    auto text = [&fields](const char* key) { return fields.value(QLatin1String(key)).toString().toStdString(); };
    vehicle.deviceName = text("deviceName");
    vehicle.deviceNameEn = text("deviceNameEn");
    vehicle.vehicleNameEn = text("vehicleNameEn");
    vehicle.commonInfoName = text("commonInfoName");
    vehicle.type = text("type");
    vehicle.platform = text("platform");
    vehicle.mapImageName = text("mapImageName");
    vehicle.platformImageName = text("platformImageName");
    // The vehicle is selected together with an empty drive list.
    SceneController::getInstance()->setSelectedVehicle(vehicle, StorageDeviceList());
}
