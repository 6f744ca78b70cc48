#include "platform/archive/PartialOutput.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include <algorithm>

#include "foundation/Log.h"

namespace {

constexpr char kPrivatePrefix[] = ".unzip-run-";
// The lock file of a private folder and the text that marks the folder a
// run's: written only once the lock is held.
constexpr char kLockName[] = "run.lock";
constexpr char kLockText[] = "orvando unzip run\n";
constexpr char kPartName[] = "part";

bool allDigits(const std::string& name)
{
    return !name.empty() && name.size() <= 9
           && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes the private folder `name` of a run that is over: its lock is free,
// it carries the run's text, and the folder holds only the lock and the
// writers' folders with their partial file. False when anything else is
// found (nothing is removed then) or the run is alive.
bool removeIfLeftOver(os::ConfinedDir& target, const std::string& name)
{
    os::LockedFile lock;
    std::string text;
    if (target.lockFile({name, kLockName}, false, false, lock) != 0 || lock.read(text) != 0 || text != kLockText)
        return false;
    std::vector<os::ConfinedDir::Entry> entries, inner;
    std::vector<std::string> writers;
    if (target.listDir({name}, entries) != 0)
        return false;
    for (const auto& entry : entries) {
        if (entry.name == kLockName && entry.kind == os::ConfinedDir::Entry::File)
            continue;
        if (entry.kind != os::ConfinedDir::Entry::Folder || !allDigits(entry.name)
            || target.listDir({name, entry.name}, inner) != 0)
            return false;
        for (const auto& file : inner)
            if (file.name != kPartName || file.kind != os::ConfinedDir::Entry::File)
                return false;
        writers.push_back(entry.name);
    }
    for (const std::string& writer : writers) {
        target.removeFile({name, writer, kPartName});
        target.removeDir({name, writer});
    }
    // Closed before it goes: a FUSE file system keeps a file removed while
    // open as a hidden one, which would keep the folder.
    lock.release();
    target.removeFile({name, kLockName});
    return target.removeDir({name}) == 0;
}

} // namespace

bool PartialOutput::isPrivateFolder(const std::string& name)
{
    return name.compare(0, sizeof kPrivatePrefix - 1, kPrivatePrefix) == 0;
}

int PartialOutput::removeLeftovers(os::ConfinedDir& target)
{
    std::vector<os::ConfinedDir::Entry> entries;
    if (target.listDir({}, entries) != 0)
        return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        if (entry.kind != os::ConfinedDir::Entry::Folder || !isPrivateFolder(entry.name))
            continue;
        if (removeIfLeftOver(target, entry.name)) {
            ++removed;
            LOG_PRINT(LOG_INFO, "the partial files a killed run left (%s) are removed", entry.name.c_str());
        } else {
            LOG_PRINT(LOG_INFO, "%s is kept: in use by a run, or not only a run's partial files", entry.name.c_str());
        }
    }
    return removed;
}

int PartialOutput::prepare(os::ConfinedDir& target, const os::drives::NameRule& rule,
                           const std::set<std::string>& topKeys)
{
    mPrivateFolder.clear();
    mLock.release();
    removeLeftovers(target);
    os::OutputFile probe;
    mUnnamed = target.createUnnamedFile({}, probe) == 0;
    if (mUnnamed)
        return 0;
    // A hidden folder of a random name that no entry uses (as the target's
    // file system compares names), made anew: an entry can no more name it
    // than it can name an unnamed file.
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "%s%016llx", kPrivatePrefix, static_cast<unsigned long long>(random()));
        if (topKeys.count(rule.key(name)) > 0)
            continue;
        int rc = target.makeNewDir(name);
        if (rc == EEXIST)
            continue;
        if (rc != 0)
            return rc;
        // Marked as a run's only once locked: a run that looks at it before
        // finds no lock file, or a lock without the text, and leaves it.
        rc = target.lockFile({name, kLockName}, true, true, mLock);
        if (rc == 0)
            rc = mLock.write(kLockText);
        if (rc != 0) {
            mLock.release();
            target.removeFile({name, kLockName});
            target.removeDir({name});
            return rc;
        }
        mPrivateFolder = name;
        return 0;
    }
    return EEXIST;
}

void PartialOutput::finish(os::ConfinedDir& target)
{
    // Every writer has ended: the folder holds only the lock now, and
    // another run that takes it once it is free removes no more than this.
    // Closed before it goes: a FUSE file system keeps a file removed while
    // open as a hidden one, which would keep the folder.
    mLock.release();
    if (!mPrivateFolder.empty()) {
        target.removeFile({mPrivateFolder, kLockName});
        target.removeDir({mPrivateFolder});
    }
    mPrivateFolder.clear();
}

PartialOutput::Writer::Writer(const PartialOutput& owner, os::ConfinedDir& target, unsigned number)
    : mOwner(owner), mTarget(target)
{
    if (!owner.mUnnamed)
        mFolder = {owner.mPrivateFolder, std::to_string(number)};
}

PartialOutput::Writer::~Writer()
{
    if (mFolderMade)
        mTarget.removeDir(mFolder);
}

int PartialOutput::Writer::create(const Components& name, os::OutputFile& out)
{
    if (mOwner.mUnnamed)
        return mTarget.createUnnamedFile(Components(name.begin(), name.end() - 1), out);
    // Each writer has a folder of its own: writers never wait for one
    // another's folder.
    if (!mFolderMade) {
        const int rc = mTarget.makeDirs(mFolder);
        if (rc != 0)
            return rc;
        mFolderMade = true;
    }
    mPartial = mFolder;
    mPartial.push_back("part");
    return mTarget.createFile(mPartial, out);
}

int PartialOutput::Writer::commit(os::OutputFile& out, const Components& name)
{
    if (mOwner.mUnnamed) {
        int rc = mTarget.linkFile(out, name);
        const int closeRc = out.close();
        if (rc == 0 && closeRc != 0) {
            // A late write error: the file named is not whole.
            mTarget.removeFile(name);
            rc = closeRc;
        }
        return rc;
    }
    const int closeRc = out.close();
    const int rc = closeRc != 0 ? closeRc : mTarget.moveFile(mPartial, name);
    if (rc != 0)
        mTarget.removeFile(mPartial);
    return rc;
}

void PartialOutput::Writer::discard(os::OutputFile& out)
{
    out.close();
    if (!mOwner.mUnnamed)
        mTarget.removeFile(mPartial);
}
