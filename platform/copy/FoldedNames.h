#pragma once
// The names of one copy as the drive's file system sees them: two names it
// takes for one name one file there, so the second copy would overwrite the
// first; a name it cannot hold cannot be written at all. Both are decided by
// the drive's own NameRule, before a file of the names is written.
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "os/drives/NameRule.h"

namespace copynames {

// Why names of a copy cannot be written as they are.
struct Collision {
    std::string first;  // the name claimed before (relative to the drive folder); "" for a name the drive cannot hold
    std::string second; // the name refused
    std::size_t index = 0; // of `second` among the names handed to claim
    std::string reason; // for a name the drive cannot hold: why, naming the rule
};

// Every file and folder name a copy has claimed on its drive.
class FoldedNames {
public:
    // The drive's rule; byte for byte until set. Set before the first claim.
    void setRule(os::drives::NameRule rule, std::size_t baseBytes = 0);
    const os::drives::NameRule& rule() const { return mRule; }
    // The form under which the drive finds the relative path.
    std::string key(const std::string& relative) const { return mRule.pathKey(relative); }

    // Claims the relative paths ("MAP/Navi.bin") of one batch of files and
    // the folders above them. When one of them cannot be held by the drive,
    // or it or one of its folders is one name on the drive with a name
    // claimed before (or earlier in the batch) without being the same,
    // nothing of the batch is claimed and the collision is told; the same
    // name again is no collision (a file copied once more).
    // `folders`, when given, marks the paths that are folders themselves.
    bool claim(const std::vector<std::string>& relatives, Collision& collision,
               const std::vector<char>* folders = nullptr);

private:
    struct Claimed {
        std::string name;
        bool folder = false;
    };
    os::drives::NameRule mRule;
    std::size_t mBaseBytes = 0; // of the drive folder's path
    std::mutex mMutex;
    std::unordered_map<std::string, Claimed> mNames; // key -> as claimed
};

} // namespace copynames
