// Scene events reach the listeners whose filter holds the event's bit.
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"

#include "events/PlatformFilter.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vector>

namespace {

// Feeds events into controllers taken from getInstance() while recorders write down each call they
// receive, so one comparison of whole lists checks count, order and arguments together. A listener
// is first added and then subscribed with an event bit, and the bits of the event's state decide
// who is called. The view mode test records signal names instead, to fix the order in which one
// scene change is announced.
struct Recorder : IHSceneListener {
    std::vector<std::pair<int, int>> scene;
    std::vector<std::pair<int, int>> page;
    void onSceneState(int state, int type) override { scene.emplace_back(state, type); }
    void onUpdatePageSceneState(int p, int action) override { page.emplace_back(p, action); }
};

} // namespace

TEST(SceneController, HandsSceneEventsOnByFilter)
{
    SceneController* controller = SceneController::getInstance();
    Recorder login, vehicle, unsubscribed;
    controller->addSceneListener(&login);
    controller->subscribeEvent(LOGINM, &login);
    controller->addSceneListener(&vehicle);
    controller->addSceneListener(&vehicle); // registered once
    controller->subscribeEvent(VEHICLEM, &vehicle);
    controller->addSceneListener(&unsubscribed);

    controller->onSceneState(LOGINM, 7);
    controller->onSceneState(VEHICLEM, 3);
    // Both bits in one event: each subscriber gets it once, with the combined state and not just
    // its own bit.
    controller->onSceneState(LOGINM | VEHICLEM, 1);

    EXPECT_EQ((std::vector<std::pair<int, int>>{{LOGINM, 7}, {LOGINM | VEHICLEM, 1}}), login.scene);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{VEHICLEM, 3}, {LOGINM | VEHICLEM, 1}}), vehicle.scene);
    // Being added is not enough: without subscribeEvent() no scene event arrives.
    EXPECT_TRUE(unsubscribed.scene.empty());
}

TEST(SceneController, ViewModeSignalsEveryCallAddressBeforeId)
{
    SceneController* controller = SceneController::getInstance();
    controller->sendCurrentViewMode(1);
    std::vector<std::string> order;
    const auto record = [&order](const char* name) { return [&order, name] { order.push_back(name); }; };
    auto a = QObject::connect(controller, &SceneController::beforeSceneIdChanged, record("before"));
    auto b = QObject::connect(controller, &SceneController::sceneQmlAddressChanged, record("address"));
    auto c = QObject::connect(controller, &SceneController::sceneIdChanged, record("id"));
    controller->sendCurrentViewMode(2);
    // The same id again still emits all three signals, so there is no check for a change.
    controller->sendCurrentViewMode(2);
    // The slots hold a reference to the local vector, so they are cut before it goes out of scope.
    QObject::disconnect(a);
    QObject::disconnect(b);
    QObject::disconnect(c);
    EXPECT_EQ(2, controller->getSceneId());
    EXPECT_EQ((std::vector<std::string>{"before", "address", "id", "before", "address", "id"}), order);
}

TEST(UpdateSceneController, PagesReachTheListener)
{
    UpdateSceneController* controller = UpdateSceneController::getInstance();
    controller->onUpdatePageSceneState(1, 2); // no listener yet: only logged
    Recorder update;
    controller->setEventListener(&update);
    controller->onUpdatePageSceneState(7, 3);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{7, 3}}), update.page);
    controller->setEventListener(nullptr);
}
