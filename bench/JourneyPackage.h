#pragma once
// The package of the journey benchmark as the update server holds it: every
// file of generated content is an entry of its own, zipped alone, the
// largest one in a split archive of several volumes, and a plain text file
// beside them (a map package's shape: many small archives, a large split
// one, loose files). Every INF the server's vehicles name describes it.
#include <QProcess>
#include <QStringList>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/MapContent.h"
#include "testsupport/TestFiles.h"

namespace bench {

struct JourneyPackage {
    struct File {
        std::string name; // what the unpacking makes (and the drive gets)
        std::int64_t size = 0;
    };
    std::string folder;  // holds "files/pkg/SAMPLE"
    std::string infText; // with the server's origin as "@ORIGIN@"
    std::vector<File> files;
    std::int64_t contentBytes = 0;
    int splitVolumes = 0;
};

namespace detail {

inline bool runIn(const std::string& cwd, const QString& program, const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(cwd));
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline long signedCrc(std::uint32_t crc) { return crc >= 0x80000000u ? static_cast<long>(crc) - 0x100000000L : crc; }

inline std::string entryText(int k, const std::string& name, std::int64_t size, std::uint32_t crc, int volumes,
                             const std::string& zipName, std::int64_t zipSize, const std::string& folder)
{
    return "[FILE_" + std::to_string(k) + "]\r\nAG_VER=1\r\nAG_FILENAME=" + name + "\r\nAG_FILESIZE="
           + std::to_string(size) + "\r\nAG_FILECRC=" + std::to_string(signedCrc(crc)) + "\r\nAG_NUMSPAN="
           + std::to_string(volumes) + "\r\nAG_ZIPNAME=" + zipName + "\r\nAG_LASTNAME=" + (volumes ? name : "")
           + "\r\nAG_ZIPSIZE=" + std::to_string(zipSize) + "\r\nDEST_PATH=\"$DESTDIR_MODEL$\\" + folder
           + "\"\r\nFILEINFO_PATH=/SAMPLE/" + folder + "/\r\n";
}

} // namespace detail

// Makes the package below `work` from `mib` MiB of content; false when
// zip fails.
inline bool makeJourneyPackage(const std::string& work, std::int64_t mib, JourneyPackage& package)
{
    namespace fs = std::filesystem;
    const std::string content = work + "/content";
    fs::create_directories(content);
    const Content c = writePackageContent(
        content, mib, [](unsigned i) { return "map" + std::to_string(i) + (i % 2 ? ".bin" : ".txt"); });
    package.contentBytes = c.bytes;
    package.folder = work + "/data";
    const std::string mapDir = package.folder + "/files/pkg/SAMPLE/MAP";
    const std::string infoDir = package.folder + "/files/pkg/SAMPLE/INFO";
    fs::create_directories(mapDir);
    fs::create_directories(infoDir);

    std::string readme;
    for (int i = 0; i < 40; ++i)
        readme += "Orvando benchmark package\r\n";
    testsupport::writeFile(infoDir + "/readme.txt", readme);
    const auto readmeCrc = static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(readme.data()), static_cast<uInt>(readme.size())));
    std::string inf = "# Orvando benchmark package\r\n[HEADER]\r\nROOT_URL=@ORIGIN@/pkg\r\nUPDATE_VERSION=2024.03.01\r\n"
                      "DESTDIR_MODEL=SAMPLE\r\n";
    inf += detail::entryText(0, "readme.txt", static_cast<std::int64_t>(readme.size()), readmeCrc, 0, "", 0, "INFO");
    package.files.push_back({"readme.txt", static_cast<std::int64_t>(readme.size())});

    const std::string zipDir = work + "/zip";
    for (std::size_t i = 0; i < c.names.size(); ++i) {
        const std::string& name = c.names[i];
        const std::string stem = fs::path(name).stem().string();
        const std::int64_t size = static_cast<std::int64_t>(fs::file_size(content + "/" + name));
        const bool split = name == c.biggest;
        fs::create_directories(zipDir);
        const QString zip = QString::fromStdString(zipDir + "/" + stem + ".zip");
        if (!detail::runIn(content, "/usr/bin/zip", {"-q", zip, QString::fromStdString(name)}))
            return false;
        if (split) { // again in four volumes or so, whatever the compressed size
            const std::int64_t packed = static_cast<std::int64_t>(fs::file_size(zip.toStdString()));
            fs::remove(zip.toStdString());
            const QString volume = QString::number(std::max<std::int64_t>(64, packed / 4 / 1024 + 1)) + "k";
            if (!detail::runIn(content, "/usr/bin/zip", {"-q", "-s", volume, zip, QString::fromStdString(name)}))
                return false;
        }
        // The volumes as the download asks for them: <stem>001.zip ... with
        // the archive's own .zip last.
        std::vector<std::string> parts;
        for (const auto& e : fs::directory_iterator(zipDir))
            if (e.path().filename() != stem + ".zip")
                parts.push_back(e.path().filename().string());
        std::sort(parts.begin(), parts.end());
        parts.push_back(stem + ".zip");
        std::int64_t zipSize = 0;
        char volume[64];
        for (std::size_t v = 0; v < parts.size(); ++v) {
            std::snprintf(volume, sizeof volume, "%s%03zu.zip", stem.c_str(), v + 1);
            fs::rename(zipDir + "/" + parts[v], mapDir + "/" + volume);
            zipSize += static_cast<std::int64_t>(fs::file_size(mapDir + "/" + volume));
        }
        fs::remove_all(zipDir);
        if (split)
            package.splitVolumes = static_cast<int>(parts.size());
        inf += detail::entryText(static_cast<int>(i) + 1, name, size, c.crcs[i], static_cast<int>(parts.size()),
                                 stem + ".zip", zipSize, "MAP");
        package.files.push_back({name, size});
    }
    fs::remove_all(content);
    package.infText = inf;
    return true;
}

// Puts the package into a journey's server data: every INF the sample
// names is this package's, and its files are linked in.
inline bool serveJourneyPackage(const JourneyPackage& package, const std::string& data)
{
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(data + "/files/inf"))
        if (e.path().extension() == ".inf")
            testsupport::writeFile(e.path().string(), package.infText);
    const std::string from = package.folder + "/files/pkg/SAMPLE";
    for (const auto& e : fs::recursive_directory_iterator(from)) {
        const fs::path to = fs::path(data + "/files/pkg/SAMPLE") / fs::relative(e.path(), from);
        if (e.is_directory()) {
            fs::create_directories(to);
            continue;
        }
        std::error_code ec;
        fs::remove(to, ec);
        fs::create_hard_link(e.path(), to, ec);
        if (ec && !fs::copy_file(e.path(), to, ec))
            return false;
    }
    return true;
}

} // namespace bench
