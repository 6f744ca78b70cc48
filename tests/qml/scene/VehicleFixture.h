#pragma once
// What the vehicle page tests hand the real scene controllers in place of
// the vehicle logic: the vehicle list of a login (the local update server's
// sample records, or rows a test writes), the vehicle the logic settled on,
// the match states and the dealer's drive list.
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

class VehicleFixture : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The sample vehicles of the local update server, as a login delivers them.
    Q_INVOKABLE void useSampleVehicles();
    // One record per row: vehicleName, deviceName, registered (bool),
    // platform, type, mapImage, vehicleImage, deviceImage, swVersion,
    // swVersionIndex, modelName, order, inf; missing keys stay empty.
    Q_INVOKABLE void setVehicles(const QVariantList& rows);
    // The record with this device name becomes the selected vehicle, as the
    // vehicle logic hands it over (scene 3, then the refresh signal).
    Q_INVOKABLE void settleOn(const QString& deviceName);
    Q_INVOKABLE void setMatchState(const QVariantMap& state);
    // The dealer's models: the drive list the dealer page reads at start.
    Q_INVOKABLE void setDealerDrives(const QVariantList& drives);
    // The download folder, made first unless `make` is false.
    Q_INVOKABLE void setStorageFolder(const QString& folder, bool make = true);
    // A folder of the test run's private home (not made).
    Q_INVOKABLE QString folder(const QString& name) const;
    // A picture of that name in the program's vehicle images folder (or
    // none: `present` false removes it).
    Q_INVOKABLE void setPicture(const QString& name, bool present);
    // A download journal (".ver") for the selected vehicle in `folder`.
    Q_INVOKABLE void writeJournal(const QString& folder, const QString& header);
    Q_INVOKABLE void setDealerPlayState(int page, int action);
};
