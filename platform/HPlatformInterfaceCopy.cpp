// The facade's forwarders to the unpacking and the copy onto the removable
// drive.
#include "platform/HPlatformInterface.h"

#include "foundation/Log.h"
#include "platform/archive/ArchiveService.h"
#include "platform/copy/CopyService.h"
#include "server/download/DownloadService.h"

// --- unpacking ---------------------------------------------------------------------------

void HPlatformInterface::requestUnZipArChivedFile(
    const std::string& source, const std::string& dest, INFFileData inf, int index)
{
    LOG_PRINT(LOG_INFO, "an archive is handed to the unpacking");
    // The description is moved into a shared const object, so the other overload and the queue
    // behind it pass a pointer along instead of copying the description again.
    requestUnZipArChivedFile(source, dest, std::make_shared<const INFFileData>(std::move(inf)), index);
}

void HPlatformInterface::requestUnZipArChivedFile(const std::string& source, const std::string& dest,
                                                  std::shared_ptr<const INFFileData> inf, int index)
{
    using Request = void (ArchiveService::*)(const std::string&, const std::string&, std::shared_ptr<const INFFileData>,
                                             int);
    // forward deduces its callable from the argument and cannot choose among overloads, so the
    // cast names the exact signature. The lease taken inside forward makes a concurrent release
    // wait until this call has returned.
    forward(mArchiveService, static_cast<Request>(&ArchiveService::unZipArChivedFile), source, dest, std::move(inf),
            index);
}

void HPlatformInterface::requestUnZipArchivedFinish()
{
    LOG_PRINT(LOG_INFO, "every archive is handed to the unpacking");
    forward(mArchiveService, &ArchiveService::unZipArChivedFinish);
}

bool HPlatformInterface::isDblDecomFile(const std::string& path)
{
    // False also stands for a service that release has taken away, so a caller cannot tell that
    // case from a real no.
    return forward(mArchiveService, false, &ArchiveService::isDblDecomFile, path);
}

std::string HPlatformInterface::getDblDecomFolderName(const std::string& path)
{
    return forward(mArchiveService, std::string(), &ArchiveService::getDblDecomFolderName, path);
}

bool HPlatformInterface::makeDblDecomCopyFileInfo(const std::string& archivePath, const std::string& sourcePath,
    const std::string& destPath, std::vector<DblDecomCopyFileInfo>& list)
{
    // The list travels as a reference through forward, so the service fills the caller's own
    // vector; without the service it stays as it was.
    return forward(
        mArchiveService, false, &ArchiveService::makeDblDecomCopyFileInfo, archivePath, sourcePath, destPath, list);
}

// --- copy to the removable drive ----------------------------------------------------------

void HPlatformInterface::initCopyService(
    const std::string& sourceDir, const std::string& destDir, std::int64_t totalBytes, bool oneBinary)
{
    // The cast matches %lld, because std::int64_t is plain long on some platforms.
    LOG_PRINT(LOG_INFO, "a copy of %s onto %s begins, %lld bytes", sourceDir.c_str(), destDir.c_str(),
        static_cast<long long>(totalBytes));
    forward(mCopyService, &CopyService::initCopyService, sourceDir, destDir, totalBytes, oneBinary);
}

CopyBlockInfo* HPlatformInterface::newCopyBlockInfo()
{
    // The copy service sits in a unique_ptr, not in a slot, so no lease protects this call or the
    // other copy forwarders: none may run while shutdown destroys the service.
    return forward(mCopyService, nullptr, &CopyService::newCopyBlockInfo);
}

bool HPlatformInterface::pushCopyFileInfo(CopyBlockInfo* block, const std::string& source, const std::string& dest,
    const INFFileData& inf, int index)
{
    // A lambda lets the argument types pick the overload, which a bare member pointer could not.
    // Capturing by reference is fine because forward runs it before returning.
    return forward(mCopyService, false,
        [&](CopyService& service) { return service.pushCopyFileInfo(block, source, dest, inf, index); });
}

bool HPlatformInterface::pushCopyFileInfo(CopyBlockInfo* block, const std::string& source, const std::string& dest,
    std::int64_t totalBytes, std::int64_t crc, int index)
{
    return forward(mCopyService, false,
        [&](CopyService& service) { return service.pushCopyFileInfo(block, source, dest, totalBytes, crc, index); });
}

bool HPlatformInterface::requestFileCopy(CopyBlockInfo* block)
{
    // Without the service, forward returns false before touching the block, so ownership has not
    // passed on.
    return forward(mCopyService, false, &CopyService::requestCopyFiles, block, true);
}

void HPlatformInterface::requestPauseFileCopy()
{
    LOG_PRINT(LOG_INFO, "the copy onto the drive is asked to pause");
    forward(mCopyService, &CopyService::pauseCopyService);
}

void HPlatformInterface::requestResumeFileCopy()
{
    forward(mCopyService, &CopyService::resumeCopyService);
}

void HPlatformInterface::requestAbortFileCopy()
{
    LOG_PRINT(LOG_INFO, "the copy onto the drive is asked to stop");
    forward(mCopyService, &CopyService::stopCopyService);
}

void HPlatformInterface::closeCopyService()
{
    LOG_PRINT(LOG_INFO, "the copy service is closed");
    // This waits for the copy threads to end, so it must not be called from one of them. The
    // service object itself stays in place until shutdown.
    forward(mCopyService, &CopyService::closeCopyService);
}

bool HPlatformInterface::statusCopyService()
{
    // The null check comes first because the log line itself asks the service.
    if (!mCopyService)
        return false;
    LOG_PRINT(LOG_INFO, "status: %s",
        mCopyService->statusCopyService() ? "true" : "false");
    return mCopyService->statusCopyService();
}

void HPlatformInterface::addCopyTotalBytes(std::int64_t bytes)
{
    LOG_PRINT(LOG_DEBUG, "the copy totals grow by %lld bytes", static_cast<long long>(bytes));
    // The two totals are forwarded independently: after release has taken the download service
    // away, 300 bytes still reach the copy service's total.
    forward(mDownloadService, &DownloadService::addCopyTotalBytes, bytes);
    forward(mCopyService, &CopyService::addCopyTotalBytes, bytes);
}

void HPlatformInterface::addCopyServiceTotalBytes(std::int64_t bytes)
{
    LOG_PRINT(LOG_DEBUG, "the copy service's total grows by %lld bytes", static_cast<long long>(bytes));
    // The download's total is left out on purpose: addCopyTotalBytes(300) followed by -300 here
    // leaves the download 300 higher and the copy service's total where it began.
    forward(mCopyService, &CopyService::addCopyTotalBytes, bytes);
}
