/*
 * Hands the scene controllers the vehicles, match states, dealer drives and folders a test
 * chooses, and puts small generated PNG files where the vehicle pictures are kept. Rows from a
 * test become VehicleInfo records, get their pictures and are then handed over as one list.
 * Settling on a vehicle searches that list, and the journal takes its file name from the selected
 * vehicle, so a test loads vehicles first, then settles on one, then writes the journal.
 */
#include "VehicleFixture.h"

#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"
#include "scene/support/SampleVehicles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QColor>
#include <QImage>

namespace {

// A small picture in the vehicle pictures' folder, as a login downloads it.
void providePicture(const std::string& name)
{
    // Without a name the path would be the pictures' folder itself.
    if (name.empty())
        return;
    const QString path = SceneController::getInstance()->getVehicleImagesPath() + QString::fromStdString(name);
    // A picture already there stays as it is, so records can share a name and a list can be set
    // again.
    if (QFile::exists(path))
        return;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    picture.save(path, "PNG");
}

void providePictures(const VehicleInfo& v)
{
    for (const std::string* name : {&v.mapImageName, &v.platformImageName, &v.deviceImageName})
        providePicture(*name);
}

// A missing key gives an invalid QVariant, whose string is empty, so a test row needs only the
// keys it cares about.
std::string field(const QVariantMap& row, const char* key)
{
    return row.value(QLatin1String(key)).toString().toStdString();
}

VehicleInfo vehicleOf(const QVariantMap& row)
{
    VehicleInfo v;
    // The plain and the English name get the same text, so a test row cannot tell the two apart.
    v.vehicleName = v.vehicleNameEn = field(row, "vehicleName");
    v.deviceName = v.deviceNameEn = field(row, "deviceName");
    v.isRegistered = row.value(QStringLiteral("registered")).toBool();
    v.platform = field(row, "platform");
    v.type = field(row, "type");
    v.mapImageName = field(row, "mapImage");
    v.platformImageName = field(row, "vehicleImage");
    v.deviceImageName = field(row, "deviceImage");
    v.swVersion = field(row, "swVersion");
    v.swVersionIndex = field(row, "swVersionIndex");
    v.modelName = field(row, "modelName");
    v.deviceText2 = field(row, "order");
    v.commonInfoName = field(row, "inf");
    v.brand = field(row, "brand");
    v.m_code = field(row, "modelCode");
    v.serviceFlag = "1";
    return v;
}

} // namespace

void VehicleFixture::useSampleVehicles()
{
    const std::vector<VehicleInfo> vehicles = testsupport::sampleVehicles();
    for (const VehicleInfo& v : vehicles)
        providePictures(v);
    SceneController::getInstance()->setVehicleInfoList(vehicles);
}

void VehicleFixture::setVehicles(const QVariantList& rows)
{
    std::vector<VehicleInfo> vehicles;
    for (const QVariant& row : rows) {
        vehicles.push_back(vehicleOf(row.toMap()));
        // The pictures are written before the list is handed over below, so they are on disk when
        // a page reacts to it.
        providePictures(vehicles.back());
    }
    SceneController::getInstance()->setVehicleInfoList(vehicles);
}

void VehicleFixture::settleOn(const QString& deviceName)
{
    SceneController* scene = SceneController::getInstance();
    for (const VehicleInfo& vehicle : scene->vehicleInfoList()) {
        // Either name may match and the first record in list order wins; when none matches, the
        // selection stays as it was.
        if (QString::fromStdString(vehicle.deviceNameEn) == deviceName
            || QString::fromStdString(vehicle.deviceName) == deviceName) {
            scene->setSelectedVehicle(vehicle, {});
            return;
        }
    }
}

void VehicleFixture::setMatchState(const QVariantMap& state)
{
    // The given keys are laid over the current state, so states the test does not name keep their
    // values.
    QVariantMap full = UpdateSceneController::getInstance()->getVehicleMatchInfoState();
    for (auto it = state.begin(); it != state.end(); ++it)
        full.insert(it.key(), it.value());
    UpdateSceneController::getInstance()->setVehicleMatchInfoState(full);
}

void VehicleFixture::setDealerDrives(const QVariantList& drives)
{
    for (const QVariant& drive : drives)
        providePicture(drive.toMap().value(QStringLiteral("mapImageName")).toString().toStdString());
    SceneController::getInstance()->setDriveNameAllList(drives);
}

void VehicleFixture::setStorageFolder(const QString& folder, bool make)
{
    if (make)
        QDir().mkpath(folder);
    SceneController::getInstance()->setStorageFolder(folder);
}

void VehicleFixture::setPicture(const QString& name, bool present)
{
    const QString path = SceneController::getInstance()->property("strVehicleImagesPath").toString() + name;
    // The old file goes first in both cases, so a present picture is always drawn anew, unlike in
    // providePicture, which keeps what it finds.
    QFile::remove(path);
    if (!present)
        return;
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(64, 40, QImage::Format_RGB32);
    picture.fill(QColor("#3a7bd5"));
    picture.save(path, "PNG");
}

QString VehicleFixture::folder(const QString& name) const
{
    return QDir::homePath() + QStringLiteral("/vehicle-pages/") + name;
}

void VehicleFixture::writeJournal(const QString& folder, const QString& header)
{
    QDir().mkpath(folder);
    const QString english = QString::fromStdString(SceneController::getInstance()->selectedVehicle().commonInfoName);
    // Only the last extension is replaced: "AB.C.inf" gives "AB.C.ver". A name without a dot is
    // kept whole, as left(-1) returns the full string.
    QFile file(folder + QLatin1Char('/') + english.left(english.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".ver"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(header.toUtf8() + "\n");
}

void VehicleFixture::setDealerPlayState(int page, int action)
{
    UpdateSceneController::getInstance()->setDealerPlayState(page, action);
}
