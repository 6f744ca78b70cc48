/*
 * Decides which names a drive's file system takes for the same one and which it refuses. forFolder
 * finds the mount that holds a folder, settles its file system type and builds the fitting rule
 * with its up-case table. key and pathKey then turn names into comparison keys, equal for names
 * that clash, while refusal says in words why a path cannot be stored. For FAT and exFAT, names go
 * through utf16Of first, since the up-case tables and length limits work on UTF-16 units; exact
 * rules use the plain bytes.
 */
#include "os/drives/NameRule.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <climits>

#include "os/drives/MountTable.h"
#include "os/drives/VolumeProbe.h"

namespace os::drives {

namespace {

// The default table as mkfs.exfat stores it, generated at build time.
const std::uint16_t kDefaultStored[] = {
#include "os/drives/ExfatDefaultUpcase.inc"
};

// The longest name FAT long names and exFAT hold, in UTF-16 code units.
constexpr std::size_t kMaxUnits = 255;
// FAT: a long name's whole path ("X:\" + path + NUL) within 260 characters.
constexpr std::size_t kFatMaxPathUnits = 260 - 4;
// What this system opens: a name and a path in bytes.
constexpr std::size_t kMaxNameBytes = NAME_MAX;
// PATH_MAX counts the NUL at the end, which a string's size leaves out.
constexpr std::size_t kMaxPathBytes = PATH_MAX - 1;

// The UTF-16 code units of a UTF-8 name; false for bytes that are no UTF-8
// (each such byte then stands as 0xDC00 + byte, so keys still differ).
bool utf16Of(const std::string& utf8, std::u16string& out)
{
    out.clear();
    bool valid = true;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        std::uint32_t point = 0;
        std::size_t length = 0;
        if (c < 0x80) {
            point = c;
            length = 1;
        } else if ((c & 0xE0) == 0xC0) {
            point = c & 0x1F;
            length = 2;
        } else if ((c & 0xF0) == 0xE0) {
            point = c & 0x0F;
            length = 3;
        } else if ((c & 0xF8) == 0xF0) {
            point = c & 0x07;
            length = 4;
        }
        // length is 0 for a stray continuation byte or a lead byte above 0xF7. The test against n
        // keeps the loop from reading past a sequence cut short at the end.
        bool ok = length > 0 && i + length <= n;
        for (std::size_t k = 1; ok && k < length; ++k) {
            ok = (s[i + k] & 0xC0) == 0x80;
            point = (point << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and points beyond Unicode are no UTF-8.
        static const std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && point >= kLeast[length] && point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF);
        if (!ok) {
            valid = false;
            // Only one byte is given up, so decoding resumes at the next one. A lone 0xE9 becomes
            // 0xDCE9, a unit that valid text holds only after a high surrogate.
            out.push_back(static_cast<char16_t>(0xDC00 + c));
            ++i;
            continue;
        }
        if (point >= 0x10000) {
            // Beyond 0xFFFF a point takes two units: U+1F600 less 0x10000 is 0xF600, whose upper
            // ten bits give 0xD83D and lower ten 0xDE00.
            point -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(point));
        }
        i += length;
    }
    return valid;
}

std::vector<std::string> splitPath(const std::string& relative)
{
    // Empty names are kept: "a//b" gives "a", "" and "b", and an empty path gives one empty name,
    // so that refusal can turn them down.
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relative.find('/', start);
        names.push_back(relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return names;
        start = slash + 1;
    }
}

std::string hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", value);
    return text;
}

// The file system that holds `folder`: its blkid name ("vfat", "exfat",
// "ext4") and the device it is on; false when no mount holds the folder.
bool fileSystemOf(const std::string& folder, std::string& type, std::string& device, std::string& mountedType)
{
    std::vector<MountEntry> mounts;
    MountEntry mount;
    int error = 0;
    if (folder.empty() || folder[0] != '/' || !readMountTable(mounts, error) || !mountHoldingPath(mounts, folder, mount))
        return false;
    type = mount.fsType;
    // Keeps the type as mounted, while type is narrowed to the format below; forFolder needs both
    // to tell which driver is at work.
    mountedType = mount.fsType;
    device = mount.source;
    const std::string fuse = "fuse.";
    if (type.compare(0, fuse.size(), fuse) == 0) {
        type = type.substr(fuse.size()); // the FUSE driver's own name
    } else if (type == "fuseblk" || type == "vfat" || type == "msdos") {
        // "fuseblk" names no format, so the device itself is probed. If that fails, type keeps the
        // mount's own word, and forFolder treats an unresolved "fuseblk" as neither FAT nor exFAT.
        VolumeIdentity identity;
        if (probeFileSystemType(mount.major, mount.minor, mount.source, {"vfat", "exfat"}, identity))
            type = identity.type;
    }
    if (type == "exfat-fuse")
        type = "exfat";
    if (type == "msdos" || type == "fat" || type == "fusefat")
        type = "vfat";
    return true;
}

} // namespace

const std::vector<std::uint16_t>& defaultUpcaseTable()
{
    // Expanded on the first call and kept until the program ends; fat() relies on that.
    static const std::vector<std::uint16_t> table =
        expandUpcaseTable(std::vector<std::uint16_t>(std::begin(kDefaultStored), std::end(kDefaultStored)));
    return table;
}

NameRule NameRule::fat()
{
    NameRule rule;
    rule.mKind = Kind::Fat;
    // The empty deleter lets a shared_ptr point at the static table without freeing it, so FAT
    // rules share one copy.
    rule.mUpcase = std::shared_ptr<const std::vector<std::uint16_t>>(&defaultUpcaseTable(), [](const auto*) {});
    rule.mSource = "the up-case rule of FAT long names";
    return rule;
}

NameRule NameRule::exfat(std::vector<std::uint16_t> upcase, std::string source)
{
    NameRule rule;
    rule.mKind = Kind::Exfat;
    // key indexes the table with any 16-bit unit, so it must have all 65536 entries; a shorter one
    // is filled up with zeros.
    upcase.resize(65536);
    rule.mUpcase = std::make_shared<const std::vector<std::uint16_t>>(std::move(upcase));
    rule.mSource = std::move(source);
    return rule;
}

NameRule NameRule::forFolder(const std::string& folder)
{
    std::string type, device, mountedType;
    if (!fileSystemOf(folder, type, device, mountedType))
        return NameRule();
    if (type == "vfat") {
        NameRule rule = fat();
        // This FUSE driver writes no name beyond ASCII ("Operation not
        // permitted"), whatever FAT itself could hold. Mounted on its block
        // device (blkdev) it shows as "fuseblk": a FAT volume there is its.
        rule.mAsciiOnly = mountedType == "fuse.fusefat" || mountedType == "fuseblk";
        return rule;
    }
    if (type != "exfat")
        return NameRule();
    std::vector<std::uint16_t> stored;
    // A source that is no absolute path is not tried as a device. Any error, such as EACCES on the
    // device node, leads to the default table, and the rule's source text records the error
    // number.
    const int rc = device.empty() || device[0] != '/' ? ENODEV : readExfatUpcaseTable(device, stored);
    if (rc != 0)
        return exfat(defaultUpcaseTable(), "the default up-case table (that of " + device + " cannot be read: "
                                               + std::to_string(rc) + ")");
    return exfat(expandUpcaseTable(stored), "the up-case table of " + device);
}

const char* NameRule::fileSystem() const
{
    switch (mKind) {
    case Kind::Fat: return "FAT";
    case Kind::Exfat: return "exFAT";
    case Kind::Exact: break;
    }
    return "";
}

std::string NameRule::key(const std::string& name) const
{
    if (mKind == Kind::Exact)
        return name;
    std::u16string units;
    utf16Of(name, units);
    // FAT ignores trailing periods and spaces of a long name.
    if (mKind == Kind::Fat)
        while (!units.empty() && (units.back() == u'.' || units.back() == u' '))
            units.pop_back();
    std::string out;
    out.reserve(units.size() * 2);
    const std::vector<std::uint16_t>& table = *mUpcase;
    for (char16_t unit : units) {
        // Two bytes per unit, high byte first: with a table that maps 'a' to 'A', the name "a"
        // gives the bytes 00 41. Keys are for comparing, not for showing.
        const std::uint16_t up = table[unit];
        out.push_back(static_cast<char>(up >> 8));
        out.push_back(static_cast<char>(up & 0xFF));
    }
    return out;
}

std::string NameRule::pathKey(const std::string& relative) const
{
    if (mKind == Kind::Exact)
        return relative;
    // Working name by name lets FAT drop trailing periods and spaces of folder names too, not just
    // at the end of the path.
    std::string out;
    for (const std::string& name : splitPath(relative)) {
        if (!out.empty())
            out += '/';
        // A key's bytes come in pairs, so "/" alone between them is unique.
        out += key(name);
    }
    return out;
}

// Returns the first reason found, or an empty string when the path is accepted.
std::string NameRule::refusal(const std::string& relative, std::size_t baseBytes) const
{
    const std::string system = mKind == Kind::Exact ? "this file system" : fileSystem();
    // The 1 is the slash between the base folder and relative: with a PATH_MAX of 4096, a base of
    // 10 bytes leaves 4084 for relative.
    if (baseBytes + 1 + relative.size() > kMaxPathBytes)
        return "its path of " + std::to_string(baseBytes + 1 + relative.size()) + " bytes is longer than the "
               + std::to_string(kMaxPathBytes) + " bytes a path may have";
    std::size_t pathUnits = 0;
    for (const std::string& name : splitPath(relative)) {
        if (name.empty() || name == "." || name == "..")
            return "\"" + name + "\" is no name of a file or folder";
        if (name.find('\0') != std::string::npos)
            return "a name holds a NUL character";
        if (mKind == Kind::Exact && name.size() > kMaxNameBytes)
            return "the name \"" + name + "\" has " + std::to_string(name.size()) + " bytes, more than the "
                   + std::to_string(kMaxNameBytes) + " a name may have";
        // An exact rule asks for no UTF-8 and bars no further characters, so the remaining checks
        // are skipped.
        if (mKind == Kind::Exact)
            continue;
        std::u16string units;
        if (!utf16Of(name, units))
            return "the name \"" + name + "\" is not UTF-8, which " + system + " names must be";
        for (char16_t unit : units) {
            if (unit < 0x20)
                return "the name \"" + name + "\" holds the control character " + hex(unit) + ", which " + system
                       + " does not allow in names";
            // The test for ASCII comes before the cast: cut to a char, 0x013A would become 0x3A, a
            // colon.
            if (unit < 0x80 && std::string("\"*/:<>?\\|").find(static_cast<char>(unit)) != std::string::npos)
                return "the name \"" + name + "\" holds '" + std::string(1, static_cast<char>(unit)) + "', which "
                       + system + " does not allow in names";
        }
        if (mAsciiOnly)
            for (char16_t unit : units)
                if (unit >= 0x80)
                    return "the name \"" + name + "\" holds " + hex(unit) + ": this machine's FAT driver, fusefat, "
                           "writes no name beyond ASCII";
        // Counted in UTF-16 units, so a character beyond 0xFFFF counts as two.
        if (units.size() > kMaxUnits)
            return "the name \"" + name + "\" has " + std::to_string(units.size()) + " characters, more than the "
                   + std::to_string(kMaxUnits) + " " + system + " holds";
        if (mKind == Kind::Fat && key(name).empty())
            return "the name \"" + name + "\" is only periods and spaces, which FAT ignores at the end of a name";
        // Adds one for each slash between names: "ab/c" counts 2 + 1 + 1 = 4.
        pathUnits += (pathUnits ? 1 : 0) + units.size();
    }
    if (mKind == Kind::Fat && pathUnits > kFatMaxPathUnits)
        return "its path of " + std::to_string(pathUnits) + " characters below the drive is longer than the "
               + std::to_string(kFatMaxPathUnits) + " FAT holds";
    return std::string();
}

} // namespace os::drives
