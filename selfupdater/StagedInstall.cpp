/*
 * Builds a replacement program folder in a work folder next to the install folder and lets it
 * trade places with the installed one. A stage call runs prepareStage, adds the package and ends
 * in finishStage; after that swapIn exchanges the folders, and either restore undoes that or
 * commit deletes the backup. stagedFolder() names one path with two meanings, the new program
 * before the swap and the old one after it, and mSwapped tells which of them holds.
 */
#include "selfupdater/StagedInstall.h"

#include "selfupdater/VantrelNames.h"
#include "selfupdater/ZipExtractor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vantrel {

namespace {

std::string errnoText(int error)
{
    return std::strerror(error);
}

// Copies the installed program folder: files with their modes, links as
// links, folders.
bool copyTree(const fs::path& from, const fs::path& to, std::string& error)
{
    std::error_code ec;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        error = "cannot copy " + from.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Flushes the file system that holds `folder`, so the staged files are on
// the disk before they become the installation.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

} // namespace

StagedInstall::StagedInstall(std::string installPath)
    : mInstall(std::move(installPath))
{
    // A trailing slash would leave filename() empty and put the work folder inside the
    // installation: "/opt/app/" would give "/opt/app/..update", while the trimmed "/opt/app" gives
    // "/opt/.app.update". A lone "/" is kept.
    while (mInstall.size() > 1 && mInstall.back() == '/')
        mInstall.pop_back();
    const fs::path install(mInstall);
    mWork = (install.parent_path() / ("." + install.filename().string() + ".update")).string();
}

std::string StagedInstall::programFolder() const
{
    return mInstall + "/" + kProgramFolderName;
}

std::string StagedInstall::stagedFolder() const
{
    return mWork + "/" + kProgramFolderName;
}

bool StagedInstall::isBareFileName(const std::string& name)
{
    // The name is appended to the staged folder and used as a C string, so a separator would lead
    // elsewhere and a NUL would cut the path short. "bin/app" is refused, "app.bin" accepted.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
           && name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

void StagedInstall::removeLeftovers()
{
    std::error_code ec;
    fs::remove_all(mWork, ec);
}

bool StagedInstall::prepareStage(std::string& error)
{
    // Clearing the flag lets the next swapIn do a real exchange. Staging again also deletes the
    // backup of an uncommitted swap, since that lies in the work folder.
    mSwapped = false;
    removeLeftovers();
    std::error_code ec;
    if (fs::exists(mWork, ec)) {
        error = "cannot remove the old work folder " + mWork;
        return false;
    }
    if (!fs::create_directory(mWork, ec)) {
        error = "cannot create " + mWork + ": " + ec.message();
        return false;
    }
    fs::permissions(mWork, fs::perms::owner_all, ec);
    const fs::path live(programFolder());
    // symlink_status looks at the entry itself, so a real folder is copied, while a missing one or
    // a link to a folder leads to an empty staged folder that the package alone fills.
    if (fs::is_directory(fs::symlink_status(live, ec)))
        return copyTree(live, stagedFolder(), error);
    if (!fs::create_directory(stagedFolder(), ec)) {
        error = "cannot create " + stagedFolder() + ": " + ec.message();
        return false;
    }
    return true;
}

bool StagedInstall::finishStage(const std::string& exec, int permissions, std::string& error)
{
    const std::string path = stagedFolder() + "/" + exec;
    // Check and mode change go through one descriptor, so both concern the same file; O_NOFOLLOW
    // makes the open fail when the name is a link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = "the package has no " + exec + ": " + errnoText(errno);
        return false;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    // The mask drops file type bits, so 0100644 becomes 0644; zero or a negative value gives 0755.
    // The owner's read bit is added below, so 0111 ends as 0511, because the next stage has to
    // copy this file.
    const mode_t mode = permissions > 0 ? static_cast<mode_t>(permissions & 07777) : 0755;
    const bool moded = regular && ::fchmod(fd, mode | S_IRUSR) == 0;
    ::close(fd);
    if (!regular) {
        error = "the package's " + exec + " is not a program file";
        return false;
    }
    if (!moded) {
        error = "cannot set the mode of " + exec;
        return false;
    }
    syncFolder(mWork);
    return true;
}

bool StagedInstall::stageZip(const std::string& zipPath, const std::string& exec, int permissions,
                             std::string& error)
{
    if (!isBareFileName(exec)) {
        error = "the program name \"" + exec + "\" is not a plain file name";
        return false;
    }
    if (!prepareStage(error))
        return false;
    if (!ZipExtractor::getInstance().unzipBelow(zipPath, stagedFolder(), kProgramFolderName, error))
        return false;
    return finishStage(exec, permissions, error);
}

bool StagedInstall::stageFile(const std::string& file, const std::string& exec, int permissions, std::string& error)
{
    if (!isBareFileName(exec)) {
        error = "the program name \"" + exec + "\" is not a plain file name";
        return false;
    }
    if (!prepareStage(error))
        return false;
    const fs::path target = fs::path(stagedFolder()) / exec;
    std::error_code ec;
    // A copied link or file of that name goes first: the copy never
    // writes through a link.
    fs::remove(target, ec);
    if (!fs::copy_file(file, target, ec)) {
        error = "cannot copy " + file + ": " + ec.message();
        return false;
    }
    return finishStage(exec, permissions, error);
}

bool StagedInstall::exchange(std::string& error)
{
    const std::string live = programFolder();
    const std::string staged = stagedFolder();
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, live.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    const int err = errno;
    // ENOENT can mean that either path is missing, so access() checks that it is the installed
    // one. After the plain rename no staged folder remains, and restore() recognises a first
    // install by that.
    if (err == ENOENT && ::access(live.c_str(), F_OK) != 0) {
        // No program folder installed yet: a plain rename puts it in place.
        if (::rename(staged.c_str(), live.c_str()) == 0) {
            error.clear();
            return true;
        }
    }
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) {
        error = "cannot exchange " + staged + " and " + live + ": " + errnoText(err);
        return false;
    }
    // The file system cannot exchange: three renames, each undone when the
    // next fails.
    const std::string aside = mWork + "/aside";
    if (::rename(live.c_str(), aside.c_str()) != 0) {
        error = "cannot move " + live + " aside: " + errnoText(errno);
        return false;
    }
    if (::rename(staged.c_str(), live.c_str()) != 0) {
        error = "cannot move " + staged + " to " + live + ": " + errnoText(errno);
        ::rename(aside.c_str(), live.c_str());
        return false;
    }
    ::rename(aside.c_str(), staged.c_str());
    return true;
}

bool StagedInstall::swapIn(std::string& error)
{
    // A second exchange would bring the old folder back, so a repeated call does nothing.
    if (mSwapped)
        return true;
    if (!exchange(error))
        return false;
    mSwapped = true;
    return true;
}

bool StagedInstall::restore(std::string& error)
{
    if (!mSwapped)
        return true;
    std::error_code ec;
    if (!fs::exists(stagedFolder(), ec)) {
        // Nothing was installed before: the new folder just goes.
        fs::remove_all(programFolder(), ec);
        // The flag stays set when the removal fails, so restore() can be tried again.
        mSwapped = ec ? true : false;
        if (ec)
            error = "cannot remove " + programFolder() + ": " + ec.message();
        return !mSwapped;
    }
    if (!exchange(error))
        return false;
    mSwapped = false;
    return true;
}

void StagedInstall::commit()
{
    // With the backup gone there is nothing to put back; the cleared flag makes a later restore()
    // succeed without touching anything.
    mSwapped = false;
    removeLeftovers();
}

} // namespace vantrel
