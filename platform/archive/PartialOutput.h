#pragma once
// Where the bytes of an entry go until they are whole. No entry of an
// archive can name that place: the file has no name at all (linked in once
// complete) where the file system has unnamed files, else it lies in a
// private folder of the run, whose name no entry uses, and is moved into
// place once complete. A failure or a kill thus never leaves a file that
// looks complete, and no entry can write into another entry's output.
#include <cstddef>
#include <string>
#include <vector>

#include "os/io/ConfinedDir.h"

class PartialOutput {
public:
    using Components = os::ConfinedDir::Components;

    // Chooses the way for the target folder `target` (open), whose entries
    // start with the names `topNames` (lower case; those for which
    // mayBePrivateFolder holds are enough); 0 or errno.
    int prepare(os::ConfinedDir& target, const std::vector<std::string>& topNames);
    // Whether the lower-case top name of an entry could be that of the
    // private folder.
    static bool mayBePrivateFolder(const std::string& topName);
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
};
