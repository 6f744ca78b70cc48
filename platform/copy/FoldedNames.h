#pragma once
// The names of one copy as a drive that does not tell upper from lower case
// sees them (FAT and exFAT): two names that fold to the same text name one
// file there, so the second copy would overwrite the first.
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace copynames {

// A name as such a file system compares it: every character in its simple
// upper-case form (what the up-case table of exFAT and the long names of
// FAT hold), so "Navi.bin" and "NAVI.BIN" fold to the same text.
std::string fold(const std::string& utf8);

// Two names of a copy that are one on the drive.
struct Collision {
    std::string first;  // the name claimed before (relative to the drive folder)
    std::string second; // the name that collides with it
    std::size_t index = 0; // of `second` among the names handed to claim
};

// Every file and folder name a copy has claimed on a case-folding drive.
class FoldedNames {
public:
    // Claims the relative paths ("MAP/Navi.bin") of one batch of files and
    // the folders above them. When one of them, or one of their folders,
    // folds like a name claimed before (or earlier in the batch) without
    // being the same, nothing of the batch is claimed and the collision is
    // told; the same name again is no collision (a file copied once more).
    bool claim(const std::vector<std::string>& relatives, Collision& collision);

private:
    struct Claimed {
        std::string name;
        bool folder = false;
    };
    std::mutex mMutex;
    std::unordered_map<std::string, Claimed> mNames; // folded path -> as claimed
};

} // namespace copynames
