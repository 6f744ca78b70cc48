#include "server/download/TransferBuffers.h"

#include <algorithm>

TransferBuffers TransferBuffers::share(std::size_t budgetBytes, std::size_t largestPieceBytes, int transfers)
{
    const std::size_t count = static_cast<std::size_t>(std::max(transfers, 1));
    const std::size_t each = budgetBytes / count;
    // A share that holds the largest read keeps it and gives the rest to the
    // pieces; a smaller one is split in three equal parts.
    std::size_t piece = each >= 3 * kLargestReceive ? (each - kLargestReceive) / 2 : each / 3;
    piece = std::max(piece / kPageBytes * kPageBytes, kSmallestPiece);
    piece = std::min(piece, std::max<std::size_t>(largestPieceBytes, 1));
    TransferBuffers buffers;
    buffers.pieceBytes = piece;
    // A piece smaller than a read just fills more than once per read.
    buffers.receiveBytes = std::min(kLargestReceive, std::max(piece, kSmallestPiece));
    return buffers;
}
