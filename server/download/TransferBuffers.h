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
