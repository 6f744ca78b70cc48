#pragma once
// Which names a file system takes for one, and which it can hold at all.
// Each file system has one rule, taken from the file system itself: exFAT
// compares names through the up-case table its volume stores, FAT through
// the up-case rule of its long names (trailing periods and spaces ignored),
// every other file system byte for byte. The unpack, the copy and the
// read-back all ask a NameRule, so that "the same name" means the same
// everywhere.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "os/drives/ExfatUpcase.h"

namespace os::drives {

class NameRule {
public:
    enum class Kind { Exact, Fat, Exfat };

    // Byte for byte (ext4 and the other Linux file systems).
    NameRule() = default;
    // FAT: long names as FAT compares them.
    static NameRule fat();
    // exFAT comparing through `upcase` (65536 entries, one per UTF-16 code
    // unit); `source` says where the table came from, for the log.
    static NameRule exfat(std::vector<std::uint16_t> upcase, std::string source);
    // The rule of the file system that holds `folder`, read from it: for
    // exFAT the up-case table of the volume (the default table when the
    // volume's cannot be read; `source()` then says so).
    static NameRule forFolder(const std::string& folder);

    Kind kind() const { return mKind; }
    // "exFAT", "FAT", or "" for byte-for-byte file systems.
    const char* fileSystem() const;
    // Where the rule came from ("the up-case table of /dev/sdb1", ...).
    const std::string& source() const { return mSource; }
    bool foldsCase() const { return mKind != Kind::Exact; }

    // The form of one name (no "/") under which the file system finds it:
    // two names are one there exactly when their keys are equal.
    std::string key(const std::string& name) const;
    // The key of a relative path ("MAP/Navi.bin"), component by component.
    std::string pathKey(const std::string& relative) const;
    bool same(const std::string& a, const std::string& b) const { return pathKey(a) == pathKey(b); }

    // Why the file system cannot hold the relative path `relative` ("/"
    // between its names) in a folder whose own path has `baseBytes` bytes,
    // naming the rule; empty when it can.
    std::string refusal(const std::string& relative, std::size_t baseBytes = 0) const;

private:
    Kind mKind = Kind::Exact;
    std::shared_ptr<const std::vector<std::uint16_t>> mUpcase; // 65536 entries
    std::string mSource;
    bool mAsciiOnly = false; // the driver writes ASCII names only
};

// The default table every formatter writes, expanded: the one mkfs.exfat
// writes, taken from it at build time (os/CMakeLists.txt).
const std::vector<std::uint16_t>& defaultUpcaseTable();

} // namespace os::drives
