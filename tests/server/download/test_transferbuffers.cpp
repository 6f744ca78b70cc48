// The split of the download's buffer budget among its transfers: together
// they stay within the budget whatever their number, down to the floor; a
// lone transfer keeps the largest pieces; pieces are whole pages and never
// empty.
#include "server/download/TransferBuffers.h"

#include "server/download/DownloadHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = 1024 * KiB;

struct SplitCase {
    const char* what;
    std::size_t budget;
    std::size_t largestPiece;
    int transfers;
    std::size_t piece;
    std::size_t receive;
};

TEST(TransferBuffersTest, SplitsTheBudgetAmongTheTransfers)
{
    const SplitCase cases[] = {
        {"a lone transfer keeps the largest pieces", 24 * MiB, 2 * MiB, 1, 2 * MiB, 256 * KiB},
        {"three share plenty", 24 * MiB, 2 * MiB, 3, 2 * MiB, 256 * KiB},
        {"fifteen share it, pieces in whole pages", 24 * MiB, 2 * MiB, 15, 704512, 256 * KiB},
        {"sixty-four: the read shrinks with the pieces", 24 * MiB, 2 * MiB, 64, 128 * KiB, 128 * KiB},
        {"a thousand meet the floor", 24 * MiB, 2 * MiB, 1000, 16 * KiB, 16 * KiB},
        {"no budget at all: the floor", 0, 2 * MiB, 4, 16 * KiB, 16 * KiB},
        {"no transfer counted: as one", 24 * MiB, 2 * MiB, 0, 2 * MiB, 256 * KiB},
        {"a negative count: as one", 24 * MiB, 2 * MiB, -3, 2 * MiB, 256 * KiB},
        {"the largest piece is below the floor", 24 * MiB, 1000, 15, 1000, 16 * KiB},
        {"a largest piece of 0: one byte", 24 * MiB, 0, 2, 1, 16 * KiB},
        {"exactly three reads: two pieces of a read", 768 * KiB, 2 * MiB, 1, 256 * KiB, 256 * KiB},
        {"one byte less: three equal parts", 768 * KiB - 1, 2 * MiB, 1, 252 * KiB, 252 * KiB},
    };
    for (const SplitCase& c : cases) {
        const TransferBuffers buffers = TransferBuffers::share(c.budget, c.largestPiece, c.transfers);
        EXPECT_EQ(buffers.pieceBytes, c.piece) << c.what;
        EXPECT_EQ(buffers.receiveBytes, c.receive) << c.what;
    }
}

// Every count of transfers from one to far more than any machine's cores:
// the buffers of all of them stay within the budget until the floor is
// reached, and more transfers never get larger pieces.
TEST(TransferBuffersTest, AllTransfersTogetherStayWithinTheBudget)
{
    for (const std::size_t budget : {DownloadTimings{}.writeBudgetBytes, 8 * MiB, 64 * MiB, 3 * MiB + 5}) {
        std::size_t previous = 2 * MiB;
        for (int transfers = 1; transfers <= 4096; ++transfers) {
            const TransferBuffers buffers = TransferBuffers::share(budget, 2 * MiB, transfers);
            SCOPED_TRACE("budget " + std::to_string(budget) + ", " + std::to_string(transfers) + " transfers");
            ASSERT_LE(buffers.pieceBytes, previous);
            ASSERT_EQ(buffers.pieceBytes % TransferBuffers::kPageBytes, 0u);
            ASSERT_GE(buffers.pieceBytes, TransferBuffers::kSmallestPiece);
            ASSERT_LE(buffers.receiveBytes, TransferBuffers::kLargestReceive);
            if (buffers.pieceBytes > TransferBuffers::kSmallestPiece) {
                ASSERT_LE(buffers.transferBytes() * static_cast<std::size_t>(transfers), budget);
            }
            previous = buffers.pieceBytes;
        }
    }
}

struct PlanCase {
    const char* what;
    int files;
    int workers;
    int mostTransfers;
    int rangesPerFile;
    int runWorkers; // for files x rangesPerFile transfers
};

TEST(TransferPlanTest, SplitsFilesOnlyAsFarAsEveryRangeHasAWorker)
{
    const PlanCase cases[] = {
        {"eight files on fifteen cores: two ranges each, a worker more", 8, 15, 16, 2, 16},
        {"eight files on eight cores: whole", 8, 8, 16, 1, 8},
        {"one file takes every core", 1, 15, 16, 15, 15},
        {"seven files: three each would be too many", 7, 15, 16, 2, 15},
        {"a disk that prefers few threads: one for each file", 2, 3, 3, 1, 2},
        {"eight whole files on fifteen cores: eight workers, none idle", 8, 15, 8, 1, 8},
        {"more files than workers: whole", 20, 15, 16, 1, 15},
        {"many cores: the cores are the limit", 8, 32, 16, 4, 32},
        {"no file counted: as one", 0, 4, 16, 4, 4},
    };
    for (const PlanCase& c : cases) {
        const int ranges = transferplan::rangesPerFile(c.files, c.workers, c.mostTransfers);
        EXPECT_EQ(ranges, c.rangesPerFile) << c.what;
        const int files = std::max(c.files, 1);
        EXPECT_EQ(transferplan::workersFor(files, files * ranges, c.workers, c.mostTransfers), c.runWorkers) << c.what;
    }
}

// Whatever the files, cores and limit: every transfer of a run has a worker
// from the start, the transfers stay within the limit (or the cores), a run
// with ranges never has fewer workers than it was given, and one of whole
// files no worker without a transfer.
TEST(TransferPlanTest, NoRangeWaitsForAWorker)
{
    for (const int most : {1, 3, 8, 16, 64}) {
        for (int workers = 1; workers <= 64; ++workers) {
            for (int files = 1; files <= 80; ++files) {
                SCOPED_TRACE(std::to_string(files) + " files, " + std::to_string(workers) + " workers, at most "
                             + std::to_string(most));
                const int ranges = transferplan::rangesPerFile(files, workers, most);
                ASSERT_GE(ranges, 1);
                const int transfers = files * ranges;
                if (ranges > 1) {
                    ASSERT_LE(transfers, std::max(workers, most));
                }
                const int run = transferplan::workersFor(files, transfers, workers, most);
                ASSERT_LE(run, std::max(workers, most));
                if (ranges > 1) {
                    ASSERT_GE(run, workers);
                    ASSERT_GE(run, transfers);
                } else {
                    ASSERT_EQ(run, std::min(files, workers));
                }
            }
        }
    }
}

} // namespace
