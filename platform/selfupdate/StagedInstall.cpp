#include "platform/selfupdate/StagedInstall.h"

#include "foundation/Log.h"
#include "platform/selfupdate/VantrelNames.h"
#include "platform/selfupdate/ZipExtractor.h"
#include "os/FileSync.h"
#include "os/Files.h"
#include "os/Process.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace vantrel {

const char* const StagedInstall::kMarkerName = ".orvando-new";

namespace {

// The journal's steps, in their order.
const char* const kStepStaging = "staging";   // the staged folder is being built
const char* const kStepStaged = "staged";     // it is complete and on the disk
const char* const kStepAside = "aside";       // fallback: the old folder is moved aside
const char* const kStepPlaced = "placed";     // fallback: the new folder is in place
const char* const kStepSwitched = "switched"; // the new folder is in place, the old one the backup
const char* const kStepConfirmed = "confirmed"; // the new program runs

const char* const kJournalName = "journal";
const char* const kAsideName = "aside";
// Beside the work folder: the running program's own file on its way out of
// the backup (see setAsideRunningProgram).
const char* const kRunningProgramSuffix = ".program";

std::string errnoText(int error)
{
    return std::strerror(error);
}

// Copies the installed program folder: files with their modes, links as
// links, folders; but the files the package brings anew (`replaced`, paths
// below the folder), which the unpack writes whole anyway.
bool copyTree(const fs::path& from, const fs::path& to, const std::set<std::string>& replaced, std::string& error)
{
    std::error_code ec;
    fs::create_directory(to, from, ec);
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(from);
        const fs::file_status status = it->symlink_status(ec);
        if (ec)
            break;
        if (fs::is_directory(status))
            fs::create_directory(to / relative, it->path(), ec);
        else if (replaced.count(relative.generic_string()) == 0)
            fs::copy(it->path(), to / relative, fs::copy_options::copy_symlinks, ec);
    }
    if (ec) {
        error = "cannot copy " + from.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Flushes one file or folder. A file system that cannot flush a folder
// (EINVAL) has nothing to flush there.
int syncPath(const std::string& path, bool folder)
{
    return folder ? os::syncFolder(path) : os::syncFile(path);
}

// Flushes every file and folder below `folder` and the folder itself: what
// the staging wrote is on the disk before it becomes the installation. Only
// these files, not the whole file system.
bool syncTree(const std::string& folder, std::string& error)
{
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        if (ec)
            break;
        if (!fs::is_regular_file(status) && !fs::is_directory(status))
            continue;
        if (const int rc = syncPath(it->path().string(), fs::is_directory(status))) {
            error = "cannot write " + it->path().string() + " to the disk: " + errnoText(rc);
            return false;
        }
    }
    if (ec) {
        error = "cannot read " + folder + ": " + ec.message();
        return false;
    }
    if (const int rc = syncPath(folder, true)) {
        error = "cannot write " + folder + " to the disk: " + errnoText(rc);
        return false;
    }
    return true;
}

bool isFolder(const std::string& path)
{
    return os::isDirectory(path, false);
}

bool isMarkedNew(const std::string& folder)
{
    return os::pathExists(folder + "/" + StagedInstall::kMarkerName);
}

bool renamePath(const std::string& from, const std::string& to, std::string& error)
{
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    error = "cannot move " + from + " to " + to + ": " + errnoText(errno);
    return false;
}

// Removes a folder's entries, each folder's names read whole before any
// goes: FUSE file systems (exFAT) lose their place in a folder whose
// entries are removed while it is read.
bool removeEntries(const std::string& path, std::error_code& ec)
{
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    if (ec)
        return false;
    for (const fs::path& entry : entries) {
        const fs::file_status status = fs::symlink_status(entry, ec);
        if (ec)
            return false;
        if (fs::is_directory(status) && !removeEntries(entry.string(), ec))
            return false;
        if (!fs::remove(entry, ec) && ec)
            return false;
    }
    return true;
}

bool removeTree(const std::string& path)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status))
        return true;
    if (fs::is_directory(status))
        removeEntries(path, ec);
    if (!ec)
        fs::remove(path, ec);
    if (ec)
        LOG_PRINT(LOG_ERROR, "cannot remove %s: %s", path.c_str(), ec.message().c_str());
    return !ec;
}

} // namespace

void stopPoint(const char* step)
{
    static const char* const setting = std::getenv("ORVANDO_STOP_AT");
    if (setting == nullptr)
        return;
    const std::string value(setting);
    const size_t colon = value.find(':');
    if (colon == std::string::npos || value.compare(0, colon, step) != 0)
        return;
    LOG_PRINT(LOG_INFO, "stopped at the step %s", step);
    flushLog();
    const std::string marker = value.substr(colon + 1);
    if (FILE* f = std::fopen(marker.c_str(), "w")) {
        std::fputs(step, f);
        std::fclose(f);
    }
    for (;;)
        os::waitForSignal();
}

StagedInstall::StagedInstall(std::string installPath)
    : mInstall(std::move(installPath))
{
    while (mInstall.size() > 1 && mInstall.back() == '/')
        mInstall.pop_back();
    const fs::path install(mInstall);
    mWork = (install.parent_path() / ("." + install.filename().string() + ".update")).string();
}

StagedInstall::~StagedInstall()
{
    os::closeFile(mWorkLock);
}

void StagedInstall::lockWork()
{
    if (mWorkLock >= 0)
        return;
    const int fd = os::openFolderForLock(mWork);
    if (fd < 0)
        return;
    // A start script that holds it for its test lets it go at once.
    if (const int rc = os::lockExclusive(fd, true)) {
        LOG_PRINT(LOG_WARN, "cannot lock %s: %s", mWork.c_str(), errnoText(rc).c_str());
        os::closeFile(fd);
        return;
    }
    mWorkLock = fd;
}

bool StagedInstall::canReplace(std::string& why) const
{
    // The folder moved to another parent is written too (its "..").
    const std::string parent = fs::path(mInstall).parent_path().string();
    for (const std::string& folder : {parent, mInstall, programFolder()}) {
        if (os::checkExists(folder) != 0 && folder == programFolder())
            continue; // nothing installed yet: nothing to move out
        if (const int rc = os::checkWritableFolder(folder)) {
            why = "cannot write " + folder + ": " + errnoText(rc);
            return false;
        }
    }
    return true;
}

bool StagedInstall::workBusy() const
{
    if (mWorkLock >= 0)
        return false;
    const int fd = os::openFolderForLock(mWork);
    if (fd < 0)
        return false;
    const bool busy = os::lockExclusive(fd, false) == EWOULDBLOCK;
    os::closeFile(fd);
    return busy;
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
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
           && name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool StagedInstall::writeJournal(const char* step, std::string& error)
{
    const std::string path = mWork + "/" + kJournalName;
    const std::string temporary = path + ".new";
    if (const int rc = os::writeNewFile(temporary, std::string(step) + "\n", 0600, true)) {
        error = "cannot write the journal " + temporary + ": " + errnoText(rc);
        return false;
    }
    if (!renamePath(temporary, path, error))
        return false;
    syncPath(mWork, true);
    LOG_PRINT(LOG_INFO, "the install reached the step %s", step);
    return true;
}

std::string StagedInstall::readJournal() const
{
    std::string step;
    if (FILE* f = std::fopen((mWork + "/" + kJournalName).c_str(), "r")) {
        char line[64] = {};
        if (std::fgets(line, sizeof line, f))
            step = line;
        std::fclose(f);
    }
    while (!step.empty() && (step.back() == '\n' || step.back() == '\r'))
        step.pop_back();
    return step;
}

std::string StagedInstall::runningProgramPlace() const
{
    return mWork + kRunningProgramSuffix;
}

void StagedInstall::setAsideRunningProgram(const std::string& folder)
{
    std::vector<std::string> running;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && os::runsProgramFile(it->path().string()))
            running.push_back(it->path().string());
    }
    for (const std::string& path : running) {
        std::string error;
        if (!renamePath(path, runningProgramPlace(), error)) {
            LOG_PRINT(LOG_WARN, "%s", error.c_str());
            continue;
        }
        if (const int rc = os::removeFile(runningProgramPlace()))
            LOG_PRINT(LOG_WARN, "cannot remove %s: %s", runningProgramPlace().c_str(), errnoText(rc).c_str());
    }
}

void StagedInstall::removeLeftovers()
{
    removeTree(runningProgramPlace());
    removeTree(mWork);
    if (mWorkLock >= 0) {
        os::closeFile(mWorkLock);
        mWorkLock = -1;
    }
    syncPath(fs::path(mWork).parent_path().string(), true);
}

bool StagedInstall::rollBack(std::string& error)
{
    const std::string live = programFolder();
    // The old folder is the unmarked one of the work folder, wherever the
    // switch (or an earlier rollback) left it.
    std::string old;
    for (const std::string& candidate : {mWork + "/" + kAsideName, stagedFolder()}) {
        if (isFolder(candidate) && !isMarkedNew(candidate)) {
            old = candidate;
            break;
        }
    }
    if (isFolder(live) && !isMarkedNew(live))
        return true; // the old folder is in place
    if (old.empty()) {
        if (isFolder(live))
            return true; // nothing was installed before: the new one stays the only program
        error = "no program folder to put back in " + mWork;
        return false;
    }
    mRepairMoved = true;
    if (!isFolder(live))
        return renamePath(old, live, error) && syncPath(mInstall, true) == 0;
    if (os::exchangePaths(old, live) == 0) {
        syncPath(mInstall, true);
        syncPath(mWork, true);
        return true;
    }
    // Two renames: the new folder out, the old one in. Killed between
    // them, the next repair finds no program folder and takes the old one.
    const std::string discard = mWork + "/discard";
    removeTree(discard);
    if (!renamePath(live, discard, error))
        return false;
    syncPath(mInstall, true);
    stopPoint("rollback-moved-out");
    if (!renamePath(old, live, error))
        return false;
    syncPath(mInstall, true);
    return true;
}

void StagedInstall::finish(const std::vector<std::string>& leftovers)
{
    // In this order, so that a kill at any point leaves the journal that
    // lets the next start go on from there.
    const std::string marker = programFolder() + "/" + kMarkerName;
    if (os::removeFile(marker) == 0)
        syncPath(programFolder(), true);
    stopPoint("marker-removed");
    for (const std::string& path : leftovers) {
        if (!path.empty())
            removeTree(path);
    }
    stopPoint("leftovers-removed");
    for (const std::string& backup : {stagedFolder(), mWork + "/" + kAsideName}) {
        setAsideRunningProgram(backup);
        removeTree(backup);
    }
    stopPoint("backup-removed");
    removeLeftovers();
}

StagedInstall::Repair StagedInstall::repair(const std::vector<std::string>& leftovers, std::string& report)
{
    mRepairMoved = false;
    mSwapped = false;
    if (!fs::exists(fs::symlink_status(mWork)))
        return Repair::Nothing;
    lockWork();
    const std::string step = readJournal();
    LOG_PRINT(LOG_INFO, "an install was interrupted at the step \"%s\": %s", step.c_str(), mWork.c_str());
    stopPoint("repair-started");
    if (step == kStepConfirmed) {
        finish(leftovers);
        report = "the new program had run: its install is finished";
        return Repair::Finished;
    }
    std::string error;
    if (!rollBack(error)) {
        report = "the old program folder cannot be put back: " + error;
        LOG_PRINT(LOG_ERROR, "%s", report.c_str());
        return Repair::Failed;
    }
    stopPoint("rollback-done");
    removeLeftovers();
    report = mRepairMoved ? "the old program folder is back" : "the old program folder was in place";
    LOG_PRINT(LOG_INFO, "%s; the work folder is gone", report.c_str());
    return Repair::RolledBack;
}

bool StagedInstall::prepareStage(const std::set<std::string>& replaced, std::string& error)
{
    mSwapped = false;
    // What an earlier run left is finished or undone first, never thrown away.
    std::string report;
    if (repair({}, report) == Repair::Failed) {
        error = report;
        return false;
    }
    std::error_code ec;
    if (fs::exists(fs::symlink_status(mWork, ec))) {
        error = "cannot remove the old work folder " + mWork;
        return false;
    }
    if (!fs::create_directory(mWork, ec)) {
        error = "cannot create " + mWork + ": " + ec.message();
        return false;
    }
    fs::permissions(mWork, fs::perms::owner_all, ec);
    lockWork();
    if (!writeJournal(kStepStaging, error))
        return false;
    const fs::path live(programFolder());
    if (fs::is_directory(fs::symlink_status(live, ec))) {
        if (!copyTree(live, stagedFolder(), replaced, error))
            return false;
    } else if (!fs::create_directory(stagedFolder(), ec)) {
        error = "cannot create " + stagedFolder() + ": " + ec.message();
        return false;
    }
    // Marked at once: a staged folder is never taken for the old one.
    const std::string marker = stagedFolder() + "/" + kMarkerName;
    if (const int rc = os::writeNewFile(marker, std::string(), 0644, false)) {
        error = "cannot mark " + stagedFolder() + ": " + errnoText(rc);
        return false;
    }
    stopPoint("stage-copied");
    return true;
}

bool StagedInstall::finishStage(const std::string& exec, int permissions, std::string& error)
{
    stopPoint("stage-unpacked");
    const std::string path = stagedFolder() + "/" + exec;
    // The description may not make the program setuid, setgid or writable
    // by others, whatever it asks for; its owner can always read it.
    const unsigned asked = permissions > 0 ? static_cast<unsigned>(permissions) : 0755;
    const unsigned mode = (asked & 0777 & ~0002u) | 0400u;
    bool regular = false;
    bool moded = false;
    if (const int rc = os::setRegularFileMode(path, mode, regular, moded)) {
        error = "the package has no " + exec + ": " + errnoText(rc);
        return false;
    }
    if (!regular) {
        error = "the package's " + exec + " is not a program file";
        return false;
    }
    if (!moded) {
        error = "cannot set the mode of " + exec;
        return false;
    }
    return syncTree(stagedFolder(), error) && writeJournal(kStepStaged, error);
}

bool StagedInstall::stageZip(const std::string& zipPath, const std::string& exec, int permissions,
                             std::string& error)
{
    if (!isBareFileName(exec)) {
        error = "the program name \"" + exec + "\" is not a plain file name";
        return false;
    }
    std::set<std::string> replaced;
    if (!ZipExtractor::getInstance().filesBelow(zipPath, kProgramFolderName, replaced, error))
        return false;
    if (!prepareStage(replaced, error))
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
    if (!prepareStage({exec}, error))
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
    const int err = os::exchangePaths(staged, live);
    if (err == 0) {
        syncPath(mInstall, true);
        syncPath(mWork, true);
        return true;
    }
    if (err == ENOENT && !isFolder(live)) {
        // No program folder installed yet: a plain rename puts it in place.
        if (!renamePath(staged, live, error))
            return false;
        syncPath(mInstall, true);
        return true;
    }
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) {
        error = "cannot exchange " + staged + " and " + live + ": " + errnoText(err);
        return false;
    }
    // The file system cannot exchange: three renames, each journaled. A
    // failed one is undone here; a kill is undone by the next repair.
    const std::string aside = mWork + "/" + kAsideName;
    if (!renamePath(live, aside, error))
        return false;
    syncPath(mInstall, true);
    syncPath(mWork, true);
    std::string ignored;
    writeJournal(kStepAside, ignored);
    stopPoint("switch-moved-aside");
    if (!renamePath(staged, live, error)) {
        std::rename(aside.c_str(), live.c_str());
        return false;
    }
    syncPath(mInstall, true);
    writeJournal(kStepPlaced, ignored);
    stopPoint("switch-moved-in");
    if (!renamePath(aside, staged, error)) {
        // The backup stays aside, where the repair looks for it too.
        LOG_PRINT(LOG_WARN, "%s", error.c_str());
        error.clear();
    }
    syncPath(mWork, true);
    return true;
}

bool StagedInstall::swapIn(std::string& error)
{
    if (mSwapped)
        return true;
    stopPoint("switch-started");
    if (!exchange(error))
        return false;
    mSwapped = true;
    stopPoint("switched");
    if (!writeJournal(kStepSwitched, error)) {
        // Without the journal the switch could not be undone after a kill.
        std::string undo;
        if (!restore(undo))
            LOG_PRINT(LOG_ERROR, "%s", undo.c_str());
        return false;
    }
    stopPoint("switch-journaled");
    return true;
}

bool StagedInstall::restore(std::string& error)
{
    if (!mSwapped)
        return true;
    stopPoint("restore-started");
    if (!rollBack(error))
        return false;
    mSwapped = false;
    return true;
}

void StagedInstall::commit(const std::vector<std::string>& leftovers)
{
    mSwapped = false;
    std::string error;
    if (!writeJournal(kStepConfirmed, error))
        LOG_PRINT(LOG_ERROR, "%s", error.c_str());
    stopPoint("confirmed");
    finish(leftovers);
}

} // namespace vantrel
