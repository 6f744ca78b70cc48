#pragma once
// Small file helpers shared by the tests.
#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

// The private folder that HOME and the XDG variables point into.
const std::string& sandboxRoot();
void setSandboxRoot(const std::string& root);
// Makes the folders home, config, cache, state, data and runtime under
// `root`, points HOME and the XDG variables at them and makes `root` the
// sandbox, so a test run never reads or writes the user's own. TMPDIR
// points into it too, so the temporary folders of programs the test starts
// go with the sandbox, however those programs end.
void enterSandbox(const std::string& root);

// Removes `folder` when the process ends by return, exit or quick_exit,
// after every object that was made later (a singleton's last log line
// cannot make it again). The sandbox's own folders are removed so.
void removeAtExit(const std::string& folder);

// A fresh, empty folder under the sandbox, unique per call.
std::string makeTempDir(const std::string& hint = "t");

// Makes a folder below `base` whose path is exactly `bytes` bytes long:
// `letter` (one UTF-8 character) repeated as far as it fits, then "x".
std::string folderOfLength(const std::string& base, size_t bytes, const std::string& letter = "x");

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);
// Every "*.log" file of the folder, in name order, as one text (a test may
// cross the hour at which the log moves to a new file).
std::string logText(const std::string& folder);
// Whether one line of a log text at that level ("[LOG_ERROR]") holds each
// of `texts`: for a line that must name things (a path, a number),
// whatever its wording.
bool hasLogLine(const std::string& log, const std::string& level, const std::vector<std::string>& texts);

// Every file named `name` below `folder` (in any subfolder), sorted.
std::vector<std::string> filesNamed(const std::string& folder, const std::string& name);

// Where the block device is mounted now ("" when it is not): a format may
// mount it again elsewhere.
std::string mountPointOf(const std::string& device);

// A small tmpfs mounted on `folder` for as long as it lives, for a disk that
// fills up (`size` as mount takes it, e.g. "64k"). mounted() is false where
// this process may not mount.
class SmallTmpfs {
public:
    SmallTmpfs(const std::string& folder, const std::string& size);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool mounted() const { return mMounted; }

private:
    std::string mFolder;
    bool mMounted = false;
};

// Folder of the project's sources (for fixtures).
std::string sourceDir();

} // namespace testsupport
