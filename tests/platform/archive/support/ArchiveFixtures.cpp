/*
 * Makes the input files and archives that archive tests need, and reads files back so that results
 * can be compared. The archive makers all end in run(), which starts a program directly, without a
 * shell, and waits for it; pyZip and byteSplit get there through python(). An exit code of 0
 * becomes true. The source files must exist before they are packed, and byteSplit needs a finished
 * archive.
 */
#include "ArchiveFixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "testsupport/TestFiles.h"

namespace archivetest {

int run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd)
{
    QProcess process;
    QStringList list;
    for (const auto& a : args)
        list << QString::fromStdString(a);
    if (!cwd.empty())
        process.setWorkingDirectory(QString::fromStdString(cwd));
    // The program's errors show up in the test's own error output, while its normal output is
    // dropped.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QString::fromStdString(program), list);
    // The wait also fails when the program never started or runs past two minutes. A crash is
    // caught separately, since its exit code means nothing.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

int python(const std::string& script, const std::vector<std::string>& args)
{
    std::vector<std::string> all {"-c", script};
    all.insert(all.end(), args.begin(), args.end());
    return run("/usr/bin/python3", all);
}

void writeRandomFile(const std::string& path, std::int64_t size, unsigned seed)
{
    // The generator's sequence is fixed by the C++ standard, so equal seed and size give equal
    // content on each run.
    std::mt19937_64 gen(seed);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<std::uint64_t> block(8192);
    while (size > 0) {
        for (auto& v : block)
            v = gen();
        // A block is 8192 * 8 = 65536 bytes; a size of 100000 is written as 65536 and then 34464.
        const std::int64_t n = std::min<std::int64_t>(size, static_cast<std::int64_t>(block.size() * 8));
        out.write(reinterpret_cast<const char*>(block.data()), n);
        size -= n;
    }
}

void writeTextFile(const std::string& path, std::int64_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string line;
    std::int64_t n = 0;
    while (size > 0) {
        line = "record " + std::to_string(n++) + " of the navigation data, road segment and point list\n";
        // The last record is cut so that the file has exactly the requested size.
        const std::int64_t k = std::min<std::int64_t>(size, static_cast<std::int64_t>(line.size()));
        out.write(line.data(), k);
        size -= k;
    }
}

bool pyZip(const std::string& zipPath, const std::string& dir, const std::vector<std::string>& files)
{
    static const char* script = R"(
import sys, zipfile, os
out, base = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    for name in sys.argv[3:]:
        z.write(os.path.join(base, name), name)
)";
    std::vector<std::string> args {zipPath, dir};
    args.insert(args.end(), files.begin(), files.end());
    return python(script, args) == 0;
}

bool infoZipSplit(const std::string& zipPath, const std::string& dir, const std::vector<std::string>& files,
                  const std::string& volumeSize)
{
    // The program runs inside dir so that the names are stored relative to it; a relative zipPath
    // would therefore also be taken from dir.
    std::vector<std::string> args {"-q", "-s", volumeSize, zipPath};
    args.insert(args.end(), files.begin(), files.end());
    return run("/usr/bin/zip", args, dir) == 0;
}

bool byteSplit(const std::string& zipPath, int count)
{
    // The step is rounded up so that no byte is lost: 10 bytes in 3 parts give 4, 4 and 2. The
    // last part overwrites the archive itself, which works because all its data was read first.
    static const char* script = R"(
import sys, os
path, count = sys.argv[1], int(sys.argv[2])
data = open(path, 'rb').read()
base = os.path.splitext(path)[0]
step = (len(data) + count - 1) // count
for i in range(count):
    name = path if i == count - 1 else '%s.z%02d' % (base, i + 1)
    open(name, 'wb').write(data[i * step:(i + 1) * step])
)";
    return python(script, {zipPath, std::to_string(count)}) == 0;
}

void makeDirs(const std::string& path)
{
    QDir().mkpath(QString::fromStdString(path));
}

std::uint32_t crc32OfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    uLong crc = crc32(0L, Z_NULL, 0);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The final short read puts the stream in a failed state but still delivers bytes, so the
        // count is used before the loop tests the stream again. A file that cannot be opened gives
        // 0, the same as an empty one.
        const std::streamsize n = in.gcount();
        if (n > 0)
            crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(n));
    }
    return static_cast<std::uint32_t>(crc);
}

std::int64_t fileSize(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    // The -1 keeps a missing file apart from an empty one.
    return info.exists() ? info.size() : -1;
}

std::vector<std::string> listFiles(const std::string& dir)
{
    std::vector<std::string> out;
    const QDir root(QString::fromStdString(dir));
    // Hidden files are included, so an unexpected dot file shows up in a comparison; empty folders
    // do not.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.push_back(root.relativeFilePath(it.next()).toStdString());
    // The iterator promises no order, so sorting is what makes two listings comparable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace archivetest
