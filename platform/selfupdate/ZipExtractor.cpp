#include "platform/selfupdate/ZipExtractor.h"

#include "os/io/ConfinedDir.h"
#include "platform/archive/EntryName.h"
#include "platform/archive/ZipReader.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace vantrel {

namespace {

constexpr unsigned int kBufferSize = 64 * 1024;

std::string errnoText(int error)
{
    return std::strerror(error);
}

// Writes the open entry to `components` below the folder.
bool writeEntry(ZipReader& zip, os::ConfinedDir& dir, const os::ConfinedDir::Components& components,
                bool executable, std::vector<char>& buffer, std::string& error)
{
    // An entry stored with an execute bit stays a program; no entry gets
    // setuid, setgid or write for others.
    const unsigned mode = executable ? 0755 : 0644;
    os::OutputFile out;
    int rc = dir.createFile(components, out, mode);
    if (rc == ELOOP) {
        // A link of the staged copy stands where the new file goes: the
        // link goes, the file takes its place; nothing is written through it.
        dir.removeFile(components);
        // One retry is all there is. If the link could not be removed, this second attempt fails
        // too and its code is reported below, so the result of removeFile() needs no test of its
        // own.
        rc = dir.createFile(components, out, mode);
    }
    if (rc != 0) {
        error = "cannot create file: " + errnoText(rc);
        return false;
    }
    for (;;) {
        // A positive count is data, 0 is the end of the entry and a negative value an error. An
        // entry of 150000 bytes needs at least three rounds with the 65536-byte buffer.
        const int n = zip.readEntry(buffer.data(), kBufferSize);
        if (n < 0) {
            error = "damaged entry data (" + std::to_string(n) + ")";
            return false;
        }
        if (n == 0)
            break;
        if (const int w = out.write(buffer.data(), static_cast<std::size_t>(n))) {
            error = "cannot write file: " + errnoText(w);
            return false;
        }
    }
    // A write error may surface only at the close, so without this test a cut-off file could pass
    // as complete.
    if (const int c = out.close()) {
        error = "cannot write file: " + errnoText(c);
        return false;
    }
    return true;
}

} // namespace

ZipExtractor& ZipExtractor::getInstance()
{
    static ZipExtractor instance;
    return instance;
}

bool ZipExtractor::startUnZip(const std::string& zipPath, const std::string& destFolder, const std::string& password)
{
    if (!password.empty())
        return false;
    std::string error;
    return unzipBelow(zipPath, destFolder, std::string(), error);
}

bool ZipExtractor::unzipBelow(const std::string& zipPath, const std::string& destFolder, const std::string& top,
                              std::string& error)
{
    if (zipPath.empty() || destFolder.empty()) {
        error = "no archive or no folder";
        return false;
    }
    ZipReader zip;
    if (!zip.open(zipPath, error))
        return false;
    os::ConfinedDir dir;
    if (const int rc = dir.open(destFolder)) {
        error = "cannot open " + destFolder + ": " + errnoText(rc);
        zip.close();
        return false;
    }
    std::vector<char> buffer(kBufferSize);
    bool ok = true;
    int entries = 0;
    int rc = zip.goToFirstEntry();
    // A continue still moves on to the next entry, while a break leaves rc as it was. That is why
    // ok is tested before rc once the loop is over.
    for (; ok && rc == 0; rc = zip.goToNextEntry()) {
        ZipEntryInfo info;
        if (const int e = zip.entryInfo(info)) {
            error = "unreadable entry (" + std::to_string(e) + ")";
            ok = false;
            break;
        }
        ++entries;
        std::vector<std::string> components;
        std::string reason;
        if (!entryname::split(info.name, components, reason)) {
            error = "refused entry " + info.name + ": " + reason;
            ok = false;
            break;
        }
        if (info.symlink || info.encrypted) {
            error = "refused entry " + info.name + (info.symlink ? ": a link" : ": encrypted");
            ok = false;
            break;
        }
        if (!top.empty()) {
            // With top "package", the name "package/bin/app" is written as "bin/app", the folder
            // entry "package/" needs nothing, and "other/app" or a plain file called "package"
            // ends the call.
            if (components.empty() || components.front() != top) {
                error = "refused entry " + info.name + ": outside " + top + "/";
                ok = false;
                break;
            }
            components.erase(components.begin());
            if (components.empty()) {
                if (info.directory)
                    continue;
                error = "refused entry " + info.name + ": a file in place of " + top + "/";
                ok = false;
                break;
            }
        }
        if (info.directory) {
            if (const int d = dir.makeDirs(components)) {
                error = "cannot create folder " + info.name + ": " + errnoText(d);
                ok = false;
            }
            continue;
        }
        if (const int o = zip.openEntry()) {
            error = "cannot open entry " + info.name + " (" + std::to_string(o) + ")";
            ok = false;
            break;
        }
        std::string writeError;
        ok = writeEntry(zip, dir, components, info.executable, buffer, writeError);
        // The entry is closed after a failed write as well. In that case the write error is the
        // one reported: the checksum covers the whole entry, so the close result says something
        // only when the data was read to its end.
        const int closed = zip.closeEntry();
        if (!ok) {
            error = info.name + ": " + writeError;
        } else if (closed != 0) {
            error = info.name + ": " + (closed == ZipReader::kCrcError ? std::string("CRC mismatch")
                                                                       : "damaged entry (" + std::to_string(closed) + ")");
            ok = false;
        }
    }
    // Only the end-of-list code proves that the whole list was walked. With another code entries
    // may be left unread, and that must not pass as a full package.
    if (ok && rc != ZipReader::kEndOfList) {
        error = "damaged archive (" + std::to_string(rc) + ")";
        ok = false;
    }
    // Entries are counted before the top folder is dropped, so an archive with just that folder is
    // not empty in this sense.
    if (ok && entries == 0) {
        error = "empty archive";
        ok = false;
    }
    zip.close();
    return ok;
}

bool ZipExtractor::filesBelow(const std::string& zipPath, const std::string& top, std::set<std::string>& files,
                              std::string& error)
{
    files.clear();
    ZipReader zip;
    if (!zip.open(zipPath, error))
        return false;
    int rc = zip.goToFirstEntry();
    for (; rc == 0; rc = zip.goToNextEntry()) {
        ZipEntryInfo info;
        std::vector<std::string> components;
        std::string reason;
        if (zip.entryInfo(info) != 0 || info.directory || !entryname::split(info.name, components, reason))
            continue;
        if (!top.empty()) {
            if (components.empty() || components.front() != top)
                continue;
            components.erase(components.begin());
        }
        std::string path;
        for (const std::string& component : components)
            path += (path.empty() ? "" : "/") + component;
        if (!path.empty())
            files.insert(path);
    }
    zip.close();
    if (rc != ZipReader::kEndOfList) {
        error = "damaged archive (" + std::to_string(rc) + ")";
        return false;
    }
    return true;
}

} // namespace vantrel
