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

namespace transferplan {

int rangesPerFile(int files, int workers, int mostTransfers)
{
    files = std::max(files, 1);
    workers = std::max(workers, 1);
    if (files >= workers)
        return 1;
    const int limit = std::max(workers, mostTransfers);
    // Enough ranges for every worker, but not more than the limit holds.
    return std::max(1, std::min((workers + files - 1) / files, limit / files));
}

int workersFor(int files, int transfers, int workers, int mostTransfers)
{
    workers = std::max(workers, 1);
    // Whole files: a worker for each transfer at once, never one more.
    if (transfers <= files)
        return std::clamp(transfers, 1, workers);
    return std::max(workers, std::min(transfers, std::max(workers, mostTransfers)));
}

} // namespace transferplan
