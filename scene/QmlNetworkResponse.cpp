/*
 * Answers the pages' region questions from one cached service region. Both public queries call
 * fetchServiceRegion first, so whichever comes first pays for the request and later ones read
 * mServiceRegion.
 */
#include "scene/QmlNetworkResponse.h"

#include "foundation/CodeTables.h"
#include "foundation/Log.h"
#include "foundation/Region.h"
#include "platform/HPlatformInterface.h"
#include "scene/Bridge.h"
#include "scene/WorkerWait.h"

#include <QQmlEngine>

QmlNetworkResponse::QmlNetworkResponse(HPlatformInterface* platform, QObject* parent)
    : QObject(parent)
    , mPlatform(platform)
{
}

void QmlNetworkResponse::registerOnQML()
{
    // The callback runs when an engine first needs the singleton, so the bridge must be installed
    // by then; the engine owns the returned object.
    qmlRegisterSingletonType<QmlNetworkResponse>("QmlNetworkResponse", 1, 0, "QmlNetworkResponse",
                                                 [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                     return new QmlNetworkResponse(installedBridge().platform);
                                                 });
}

void QmlNetworkResponse::fetchServiceRegion()
{
    if (!mServiceRegion.empty() || !mPlatform)
        return;
    HPlatformInterface* platform = mPlatform;
    const std::string region = waitOnWorker<std::string>([platform] { return platform->getCurrentRegionSync(); });
    // An empty answer leaves the region unknown, so the next query asks again instead of keeping
    // the failure.
    mServiceRegion = region;
    LOG_PRINT(LOG_INFO, "service region [ %s ]", mServiceRegion.c_str());
}

bool QmlNetworkResponse::isServiceSupportedRegion(int region)
{
    fetchServiceRegion();
    const bool supported = Region(mServiceRegion).isServiceSupported(Region(regionCodeOf(region)));
    LOG_PRINT(LOG_INFO, "[ %d ] in [ %s ] => %d", region,
             mServiceRegion.c_str(), supported ? 1 : 0);
    return supported;
}

int QmlNetworkResponse::currentServiceRegion()
{
    fetchServiceRegion();
    return sendRegionToInt(mServiceRegion);
}
