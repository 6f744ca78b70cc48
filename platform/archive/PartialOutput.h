#pragma once
// Where the bytes of an entry go until they are whole. No entry of an
// archive can name that place: the file has no name at all (linked in once
// complete) where the file system has unnamed files, else it lies in a
// private folder of the run, whose name no entry uses, and is moved into
// place once complete. A failure or a kill thus never leaves a file that
// looks complete, and no entry can write into another entry's output.
//
// The private folder holds a lock file the run keeps locked: a run killed
// before it removed its folder leaves it unlocked, and the next run in the
// same target folder removes it, once it has proved the folder holds nothing
// but what a run makes there.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "os/drives/NameRule.h"
#include "os/io/ConfinedDir.h"

class PartialOutput {
public:
    using Components = os::ConfinedDir::Components;

    // Removes what killed runs left in the target folder `target` (open),
    // then chooses the way for the entries, whose top names have the keys
    // `topKeys` under the target's rule `rule`; 0 or errno.
    int prepare(os::ConfinedDir& target, const os::drives::NameRule& rule, const std::set<std::string>& topKeys);
    // Removes the private folders of runs that ended without removing
    // theirs (killed); those of live runs, and anything that is not
    // provably a run's, stay. The number removed.
    static int removeLeftovers(os::ConfinedDir& target);
    // Whether `name` is that of a run's private folder.
    static bool isPrivateFolder(const std::string& name);
    // Removes the private folder, if any, once every writer has ended.
    void finish(os::ConfinedDir& target);
    bool unnamed() const { return mUnnamed; }

    // One writer's files: each writer (thread) has its own, with its own
    // view of the target folder.
    class Writer {
    public:
        Writer(const PartialOutput& owner, os::ConfinedDir& target, unsigned number);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        // Opens the partial file of the output `name`; 0 or errno.
        int create(const Components& name, os::OutputFile& out);
        // Closes `out` and gives it its name; 0 or errno (nothing named then).
        int commit(os::OutputFile& out, const Components& name);
        // Closes `out` and removes what it wrote.
        void discard(os::OutputFile& out);

    private:
        const PartialOutput& mOwner;
        os::ConfinedDir& mTarget;
        Components mFolder; // the writer's folder in the private folder
        bool mFolderMade = false;
        Components mPartial;
    };

private:
    bool mUnnamed = false;
    std::string mPrivateFolder;
    os::LockedFile mLock; // held while the private folder is in use
};
