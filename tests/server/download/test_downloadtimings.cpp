// The back-off of a requeued job as a deployment sets it, read when a job
// is requeued: whole milliseconds are taken, anything else leaves the
// product's own.
#include "server/download/DownloadHost.h"

#include "foundation/Deployment.h"

#include <gtest/gtest.h>

namespace {

struct TimingsCase {
    const char* what;
    const char* base;  // nullptr: not set
    const char* most;
    unsigned baseMs;
    unsigned mostMs;
};

TEST(DeployedDownloadTimings, TakesWholeMillisecondsAndKeepsTheProductsOtherwise)
{
    const DownloadTimings product;
    const TimingsCase cases[] = {
        {"not set", nullptr, nullptr, product.retryBaseMs, product.retryMaxMs},
        {"empty", "", "", product.retryBaseMs, product.retryMaxMs},
        {"both set", "50", "400", 50, 400},
        {"blanks around", " 20 ", "\t300\n", 20, 300},
        {"the most allowed", "1", "600000", 1, 600000},
        {"zero", "0", "0", product.retryBaseMs, product.retryMaxMs},
        {"negative", "-5", "-400", product.retryBaseMs, product.retryMaxMs},
        {"not a number", "fast", "400ms", product.retryBaseMs, product.retryMaxMs},
        {"a fraction", "2.5", "1e3", product.retryBaseMs, product.retryMaxMs},
        {"beyond ten minutes", "600001", "99999999999", product.retryBaseMs, product.retryMaxMs},
        {"a limit below the first delay is raised to it", "800", "100", 800, 800},
        {"only the limit", nullptr, "2000", product.retryBaseMs, 2000},
    };
    for (const TimingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        deployment::clear();
        if (c.base)
            deployment::setValue("DownloadRetryBaseMs", c.base);
        if (c.most)
            deployment::setValue("DownloadRetryMaxMs", c.most);
        const DownloadTimings timings = deployedDownloadTimings();
        ASSERT_TRUE(timings.backOff);
        unsigned baseMs = timings.retryBaseMs;
        unsigned mostMs = timings.retryMaxMs;
        timings.backOff(baseMs, mostMs);
        EXPECT_EQ(c.baseMs, baseMs);
        EXPECT_EQ(c.mostMs, mostMs);
        EXPECT_EQ(product.retryBaseMs, timings.retryBaseMs);
        // Nothing else follows the deployment.
        EXPECT_EQ(product.maxFailedAttempts, timings.maxFailedAttempts);
        EXPECT_EQ(product.lowSpeedSeconds, timings.lowSpeedSeconds);
        EXPECT_EQ(product.infTimeoutMs, timings.infTimeoutMs);
    }
    deployment::clear();
}

// The deployment is read after the services are made: what it says then
// is what the next requeue waits.
TEST(DeployedDownloadTimings, AreReadAtEachRequeue)
{
    deployment::clear();
    const DownloadTimings timings = deployedDownloadTimings();
    unsigned baseMs = timings.retryBaseMs;
    unsigned mostMs = timings.retryMaxMs;
    deployment::setValue("DownloadRetryBaseMs", "50");
    deployment::setValue("DownloadRetryMaxMs", "400");
    timings.backOff(baseMs, mostMs);
    EXPECT_EQ(50u, baseMs);
    EXPECT_EQ(400u, mostMs);
    deployment::clear();
}

} // namespace
