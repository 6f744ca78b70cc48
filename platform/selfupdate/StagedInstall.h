#pragma once
// The install of a new program folder, staged, journaled and reversible.
// The new folder is built beside the installation, in a work folder that
// is a sibling of the install folder: a copy of the installed program
// folder with the package unpacked over it, marked as the new one by a
// marker file inside it. It then changes places with the installed program
// folder: in one atomic exchange where the file system has one (ext4,
// btrfs, xfs, tmpfs), else (exFAT, FUSE and some network file systems) in
// three renames. The old folder stays in the work folder as the backup
// until the new program runs (commit); until then restore() puts it back.
// Nothing installed is ever written to: files change by renames only.
//
// Every step is in the work folder's journal before the next one starts,
// and repair() reads it with what the folders hold: whatever starts next
// after a kill or a crash (Vantrel, or Orvando at its start) finishes an
// install whose new program ran, and puts the old folder back otherwise.
// So after a kill at any step the next start finds a program folder that
// is wholly the old or wholly the new one; during the three renames of the
// fallback there are moments with no program folder at all, which the
// repair ends.
#include <set>
#include <string>
#include <vector>

namespace vantrel {

class StagedInstall {
public:
    // `installPath`: the install folder, which holds the program folder.
    explicit StagedInstall(std::string installPath);
    ~StagedInstall();
    StagedInstall(const StagedInstall&) = delete;
    StagedInstall& operator=(const StagedInstall&) = delete;

    // parent of the install folder + "/." + its name + ".update".
    const std::string& workFolder() const { return mWork; }
    std::string programFolder() const;
    // The staged program folder (before the switch), the backup (after it).
    std::string stagedFolder() const;
    // The file that marks a program folder as the new one until the commit.
    static const char* const kMarkerName;

    enum class Repair {
        Nothing,    // no work folder: nothing was interrupted
        RolledBack, // the old program folder is (back) in place
        Finished,   // the new program had run: its install was finished
        Failed,     // the repair could not end (`report` says why); the work folder stays
    };
    // Ends what an interrupted install left in the work folder. `leftovers`
    // (the download folder) go too when the install had finished. Only one
    // process may call it at a time (Vantrel's lock).
    Repair repair(const std::vector<std::string>& leftovers, std::string& report);
    // Whether the last repair moved program folders (the running program
    // may then be another one than the installed).
    bool repairMoved() const { return mRepairMoved; }

    // Whether this process may replace the program folder: make the work
    // folder beside the install folder and move folders in and out of both.
    // False, with `why`, when it may not (an installation of another user,
    // a read-only file system).
    bool canReplace(std::string& why) const;

    // Whether another process holds the work folder's lock (a Vantrel
    // works on the install).
    bool workBusy() const;

    // Removes the work folder; only where it holds nothing installed yet
    // (before swapIn, or after restore).
    void removeLeftovers();

    // Builds the staged folder from the installed one and the package: the
    // zip's entries below its "package" folder, or (copy) the single
    // downloaded file as `exec`. `exec` must be a bare file name; the
    // staged folder must then hold it as a regular file, which gets
    // `permissions` (0: 0755) without the setuid, setgid and sticky bits
    // and without write for others. False, with `error`, when anything
    // fails; the installation is untouched then.
    bool stageZip(const std::string& zipPath, const std::string& exec, int permissions, std::string& error);
    bool stageFile(const std::string& file, const std::string& exec, int permissions, std::string& error);

    // Exchanges the staged folder with the installed one.
    bool swapIn(std::string& error);
    // After swapIn: puts the old folder back.
    bool restore(std::string& error);
    bool swapped() const { return mSwapped; }
    // After swapIn, once the new program runs: journals that, then removes
    // the marker, `leftovers`, the backup and the work folder.
    void commit(const std::vector<std::string>& leftovers = {});

    // Whether a name is usable as the program's file name: not empty, no
    // "/" or "\", not "." or "..".
    static bool isBareFileName(const std::string& name);

private:
    // Makes the work folder and the staged copy of the installed folder,
    // without the files the package replaces (`replaced`, paths below it).
    bool prepareStage(const std::set<std::string>& replaced, std::string& error);
    bool finishStage(const std::string& exec, int permissions, std::string& error);
    bool exchange(std::string& error);
    // Puts the unmarked (old) folder of the work folder in place, wherever
    // an interrupted switch or rollback left it.
    bool rollBack(std::string& error);
    void finish(const std::vector<std::string>& leftovers);
    bool writeJournal(const char* step, std::string& error);
    std::string readJournal() const;

    // Vantrel runs from the old folder, which is the backup after the
    // switch. A FUSE drive (exFAT) keeps a removed file that is still
    // open under a hidden name in its folder until it is closed, so the
    // backup could not go while Vantrel runs. Its own program file leaves
    // the backup first, for a place beside the work folder, and is removed
    // there: what the file system keeps of it goes as Vantrel ends.
    void setAsideRunningProgram(const std::string& folder);
    std::string runningProgramPlace() const;

    // Takes the lock on the work folder (held until this object goes): the
    // start script leaves an install alone while a process holds it.
    void lockWork();

    std::string mInstall;
    std::string mWork;
    int mWorkLock = -1;
    bool mSwapped = false;
    bool mRepairMoved = false;
};

// A test hook: when the environment variable ORVANDO_STOP_AT is
// "<step>:<file>", the process that reaches `step` writes the step's name
// to <file> and stops there for ever, so a test can kill it at that step.
void stopPoint(const char* step);

} // namespace vantrel
