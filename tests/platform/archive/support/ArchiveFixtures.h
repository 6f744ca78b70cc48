#pragma once
// Archives made at test time with Python's zipfile and Info-ZIP's zip.
#include <cstdint>
#include <string>
#include <vector>

namespace archivetest {

// Runs a program with an argument vector; its exit code, -1 when it could
// not run.
int run(const std::string& program, const std::vector<std::string>& args, const std::string& cwd = {});
// Runs a Python snippet with arguments (sys.argv[1:]).
int python(const std::string& script, const std::vector<std::string>& args);

// `size` bytes that do not compress (seeded) or that compress well.
void writeRandomFile(const std::string& path, std::int64_t size, unsigned seed);
void writeTextFile(const std::string& path, std::int64_t size);

// Deflates the `files` (relative to `dir`, stored under these names) into
// `zipPath` with Python's zipfile.
bool pyZip(const std::string& zipPath, const std::string& dir, const std::vector<std::string>& files);
// Writes a split set with Info-ZIP's "zip -s": volumes name.z01 ... name.zip.
bool infoZipSplit(const std::string& zipPath, const std::string& dir, const std::vector<std::string>& files,
                  const std::string& volumeSize);
// Cuts `zipPath` into `count` byte ranges: name.z01 ... and name.zip last.
bool byteSplit(const std::string& zipPath, int count);

void makeDirs(const std::string& path);

std::uint32_t crc32OfFile(const std::string& path);
std::int64_t fileSize(const std::string& path);
// Paths of every file below `dir`, relative and sorted.
std::vector<std::string> listFiles(const std::string& dir);

} // namespace archivetest
