#pragma once
// The QML singleton "QmlNetworkResponse" 1.0: which regions the user may
// choose, given the service region the server places the user's network in.
// The service region is asked for once, while none is known; the request
// runs on a worker while a local event loop keeps the window painting.
#include <QObject>
#include <QString>

#include <string>

class HPlatformInterface;

class QmlNetworkResponse : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentServiceRegion READ currentServiceRegion)
    Q_PROPERTY(bool currentRegionUndefined READ currentRegionUndefined)
public:
    explicit QmlNetworkResponse(HPlatformInterface* platform, QObject* parent = nullptr);

    // Registers the singleton type on the bridge's facade; each engine
    // gets its own object.
    static void registerOnQML();

    // "TR" allows TR; "KR" or "dev" allow KR, EU, RU and TR; any other
    // service region EU, RU and TR; no service region none.
    Q_INVOKABLE bool isServiceSupportedRegion(int region);
    // The region id of the service region (fetched first when none is
    // known); -1 when there is none or it has no id.
    int currentServiceRegion();
    bool currentRegionUndefined() const { return mServiceRegion.empty(); }

private:
    void fetchServiceRegion();

    HPlatformInterface* mPlatform;
    std::string mServiceRegion;
};
