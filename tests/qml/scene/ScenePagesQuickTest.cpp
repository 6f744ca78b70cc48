// Runs the Qt Quick Tests of the pages and popups against the program's
// real scene objects and resources, offscreen, in a private HOME. Besides
// the controls' probe (log lines, opened web pages) the tests see every
// scene event a page sends, and the vehicle pages get their vehicles.
#include "SceneEventRecorder.h"
#include "VehicleFixture.h"
#include "testsupport/QuickPagesSetup.h"

#include "foundation/Deployment.h"

#include <QQmlContext>
#include <QtQuickTest>

#include <memory>

namespace {

class Setup : public QuickPagesSetup {
protected:
    void prepare() override
    {
        // A web host of the deployment, so that the pages' links have an
        // address to hand to the (recording) browser.
        deployment::setValue("ZolOwnerPortalHost", "owners.zo.invalid");
    }

    void addContextProperties(QQmlContext* context) override
    {
        if (!mEvents)
            mEvents = std::make_unique<SceneEventRecorder>();
        context->setContextProperty(QStringLiteral("sceneEvents"), mEvents.get());
        context->setContextProperty(QStringLiteral("vehicleFixture"), &mVehicles);
    }

private:
    std::unique_ptr<SceneEventRecorder> mEvents;
    VehicleFixture mVehicles;
};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(pages, Setup)
