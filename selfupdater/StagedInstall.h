#pragma once
// The install of a new program folder, staged and reversible. The new
// folder is built beside the installation (a work folder that is a sibling
// of the install folder): a copy of the installed program folder with the
// package unpacked over it. It then changes places with the installed
// program folder in one atomic exchange, so the installation is at every
// moment wholly the old or wholly the new one, also when the process is
// killed. The old folder stays in the work folder as the backup until the
// new program has started (commit); until then restore() puts it back.
// Nothing installed is ever written to: files change by renames only.
#include <string>

namespace vantrel {

class StagedInstall {
public:
    // `installPath`: the install folder, which holds the program folder.
    explicit StagedInstall(std::string installPath);

    // parent of the install folder + "/." + its name + ".update".
    const std::string& workFolder() const { return mWork; }
    std::string programFolder() const;
    // The staged program folder (before the swap), the backup (after it).
    std::string stagedFolder() const;

    // Removes a work folder that an earlier, interrupted run left.
    void removeLeftovers();

    // Builds the staged folder from the installed one and the package: the
    // zip's entries below its "package" folder, or (copy) the single
    // downloaded file as `exec`. `exec` must be a bare file name; the
    // staged folder must then hold it as a regular file, which gets
    // `permissions` (0: 0755). False, with `error`, when anything fails;
    // the installation is untouched then.
    bool stageZip(const std::string& zipPath, const std::string& exec, int permissions, std::string& error);
    bool stageFile(const std::string& file, const std::string& exec, int permissions, std::string& error);

    // Exchanges the staged folder with the installed one.
    bool swapIn(std::string& error);
    // After swapIn: puts the old folder back.
    bool restore(std::string& error);
    bool swapped() const { return mSwapped; }
    // After swapIn: removes the backup and the work folder.
    void commit();

    // Whether a name is usable as the program's file name: not empty, no
    // "/" or "\", not "." or "..".
    static bool isBareFileName(const std::string& name);

private:
    bool prepareStage(std::string& error);
    bool finishStage(const std::string& exec, int permissions, std::string& error);
    bool exchange(std::string& error);

    std::string mInstall;
    std::string mWork;
    bool mSwapped = false;
};

} // namespace vantrel
