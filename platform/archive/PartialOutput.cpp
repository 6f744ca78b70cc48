#include "platform/archive/PartialOutput.h"

#include <cerrno>
#include <cstdio>
#include <random>

namespace {

constexpr char kPrivatePrefix[] = ".unzip-run-";

} // namespace

bool PartialOutput::mayBePrivateFolder(const std::string& topName)
{
    return topName.compare(0, sizeof kPrivatePrefix - 1, kPrivatePrefix) == 0;
}

int PartialOutput::prepare(os::ConfinedDir& target, const std::vector<std::string>& topNames)
{
    mPrivateFolder.clear();
    os::OutputFile probe;
    mUnnamed = target.createUnnamedFile({}, probe) == 0;
    if (mUnnamed)
        return 0;
    // A hidden folder of a random name that no entry uses, made anew: an
    // entry can no more name it than it can name an unnamed file.
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "%s%016llx", kPrivatePrefix, static_cast<unsigned long long>(random()));
        bool used = false;
        for (const std::string& top : topNames)
            used = used || top == name;
        if (used)
            continue;
        const int rc = target.makeNewDir(name);
        if (rc == 0) {
            mPrivateFolder = name;
            return 0;
        }
        if (rc != EEXIST)
            return rc;
    }
    return EEXIST;
}

void PartialOutput::finish(os::ConfinedDir& target)
{
    if (!mPrivateFolder.empty())
        target.removeDir({mPrivateFolder});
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
