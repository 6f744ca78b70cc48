#pragma once
// How the transfers of one download share a single memory budget. Each
// transfer holds two pieces (one arrives while the other is written) and a
// receive buffer (the most one read from the connection takes); with one
// transfer per core, buffers sized for a lone transfer would make the
// download's memory grow with the core count. The budget is split evenly
// among the transfers that can run at once, so together they stay within
// it, down to a floor below which smaller pieces would only cost more
// writes.
#include <cstddef>

struct TransferBuffers {
    // The most one read from the connection takes.
    static constexpr std::size_t kLargestReceive = 256 * 1024;
    // Pieces are never made smaller than this by the split (the size of
    // the network library's own reads).
    static constexpr std::size_t kSmallestPiece = 16 * 1024;
    // Pieces are whole pages.
    static constexpr std::size_t kPageBytes = 4096;

    std::size_t pieceBytes = kSmallestPiece;   // each of the two pieces (never 0)
    std::size_t receiveBytes = kSmallestPiece; // one read from the connection

    // What one transfer holds.
    std::size_t transferBytes() const { return 2 * pieceBytes + receiveBytes; }

    // The buffers of each of `transfers` transfers at once, sharing
    // `budgetBytes`, with pieces of at most `largestPieceBytes` (at least 1).
    static TransferBuffers share(std::size_t budgetBytes, std::size_t largestPieceBytes, int transfers);
};

// How the files of one download are spread over its workers. A large file
// may be split in ranges, each a transfer of its own, as long as every
// transfer has a worker from the start (a range left waiting for one would
// run alone at the end) and all of them at once stay within what one
// server is asked to serve.
namespace transferplan {
// The ranges each of `files` files may be split in when `workers` workers
// take them and at most `mostTransfers` transfers run at once (never fewer
// than the workers allow); 1 when the files alone keep every worker busy.
int rangesPerFile(int files, int workers, int mostTransfers);
// The workers a run of `files` files in `transfers` transfers at once
// starts: with ranges among them one for each transfer, never fewer than
// `workers` nor more than `mostTransfers` allows; whole files one for each
// transfer up to `workers` (a worker more would only be started and ended).
int workersFor(int files, int transfers, int workers, int mostTransfers);
} // namespace transferplan
