/*
 * Makes and examines the files the update tests work on. Packages are built by a Python script,
 * digests come from the updater's own sha1OfFile, and snapshot turns a folder into entries of
 * relative path and text, so two states of an installation can be compared as values.
 */
#include "tests/selfupdater/support/VantrelFixtures.h"

#include "selfupdater/PackageCheck.h"
#include "testsupport/TestFiles.h"

#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace vantreltest {

bool makeZip(const std::string& path, const std::vector<ZipItem>& items)
{
    QStringList args{QString::fromStdString(testsupport::sourceDir() + "/tests/selfupdater/support/make_zip.py"),
                     QString::fromStdString(path)};
    // The script gets three arguments per item, in the order kind, name, value.
    for (const ZipItem& item : items)
        args << QString::fromStdString(item.kind) << QString::fromStdString(item.name)
             << QString::fromStdString(item.value);
    QProcess process;
    process.start(QStringLiteral("python3"), args);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

std::string sha1Hex(const std::string& path)
{
    std::string digest;
    vantrel::sha1OfFile(path, digest);
    return digest;
}

Snapshot snapshot(const std::string& folder, const std::vector<std::string>& skip)
{
    Snapshot result;
    std::error_code ec;
    if (!fs::exists(folder, ec))
        return result;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), folder, ec);
        // Names are skipped only at the top level: "log" is left out, but "package/log" would be
        // recorded. A skipped folder must not be entered either, or its files would turn up one
        // level down.
        if (it.depth() == 0 && std::find(skip.begin(), skip.end(), rel.string()) != skip.end()) {
            if (it->is_directory(ec))
                it.disable_recursion_pending();
            continue;
        }
        // lstat describes a link itself instead of its target, so a link replaced by a copy of its
        // target shows up as a change.
        struct stat st {};
        ::lstat(it->path().c_str(), &st);
        std::ostringstream entry;
        if (S_ISLNK(st.st_mode))
            entry << "l " << fs::read_symlink(it->path(), ec).string();
        else if (S_ISDIR(st.st_mode))
            entry << "d " << std::oct << (st.st_mode & 07777);
        else
            entry << "f " << std::oct << (st.st_mode & 07777) << " " << sha1Hex(it->path());
        result[rel.string()] = entry.str();
    }
    return result;
}

void flipByte(const std::string& path, long offset)
{
    FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f)
        return;
    std::fseek(f, offset, SEEK_SET);
    const int c = std::fgetc(f);
    // Reading moved the position on by one, and C requires a reposition between reading and
    // writing.
    std::fseek(f, offset, SEEK_SET);
    // XOR with a value other than zero changes any byte, 0x00 to 0x5a for example, and a second
    // call restores it.
    std::fputc(c ^ 0x5a, f);
    std::fclose(f);
}

} // namespace vantreltest
