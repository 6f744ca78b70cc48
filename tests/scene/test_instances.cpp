// The production instances are built once, also when several threads make
// the first call together, and live on the GUI thread.
#include "scene/DefLanguages.h"
#include "scene/SceneController.h"
#include "scene/UpdateSceneController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

// Starts 24 threads that wait on one flag, lets them ask for the three shared objects at the same
// moment, then compares the addresses they got and the thread each object belongs to.
TEST(Instances, ConcurrentFirstCallsShareOneObjectOnTheGuiThread)
{
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own element and no reallocation
    // moves the storage under them.
    std::vector<const void*> seen(24);
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&go, &seen, i] {
            while (!go) {
            }
            switch (i % 3) {
            case 0:
                seen[i] = SceneController::getInstance();
                break;
            case 1:
                seen[i] = UpdateSceneController::getInstance();
                break;
            default:
                seen[i] = DefLanguages::getInstance();
                break;
            }
        });
    }
    go = true;
    for (std::thread& t : threads)
        t.join();
    const std::set<const void*> distinct(seen.begin(), seen.end());
    // Eight calls per class must leave one address each; a second object of one class would make
    // four.
    EXPECT_EQ(3u, distinct.size());
    QThread* gui = QCoreApplication::instance()->thread();
    EXPECT_EQ(gui, SceneController::getInstance()->thread());
    EXPECT_EQ(gui, UpdateSceneController::getInstance()->thread());
    EXPECT_EQ(gui, DefLanguages::getInstance()->thread());
}
