/*
 * Records the paths claimed for a drive under the key its name rule gives them, and refuses a path
 * whose key is already held by a different name. setRule drops all earlier claims; claim then
 * tests a list against them and against itself, under the same mutex.
 */
#include "platform/copy/FoldedNames.h"

namespace copynames {

void FoldedNames::setRule(os::drives::NameRule rule, std::size_t baseBytes)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRule = std::move(rule);
    mBaseBytes = baseBytes;
    mNames.clear();
}

bool FoldedNames::claim(const std::vector<std::string>& relatives, Collision& collision,
                        const std::vector<char>* folders)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::unordered_map<std::string, Claimed> batch;
    const auto check = [&](const std::string& name, bool folder, std::size_t index) {
        const std::string key = mRule.pathKey(name);
        for (const auto* names : {&mNames, &batch}) {
            const auto it = names->find(key);
            if (it == names->end())
                continue;
            // Repeating a name with the same spelling and kind is fine: "a/x" and "a/y" both claim
            // folder "a". If the rule folds case, "A/y" after "a/x" collides at "A".
            if (it->second.name == name && it->second.folder == folder)
                return true;
            collision = Collision{it->second.name, name, index, std::string()};
            return false;
        }
        batch.emplace(key, Claimed{name, folder});
        return true;
    };
    for (std::size_t i = 0; i < relatives.size(); ++i) {
        const std::string& path = relatives[i];
        if (std::string reason = mRule.refusal(path, mBaseBytes); !reason.empty()) {
            collision = Collision{std::string(), path, i, std::move(reason)};
            return false;
        }
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
            if (!check(path.substr(0, slash), true, i))
                return false;
        if (!check(path, folders && (*folders)[i], i))
            return false;
    }
    // Reached only when the whole list passed, so a refused list leaves no claims behind.
    mNames.merge(batch);
    return true;
}

} // namespace copynames
