// The memory and time one description parse takes, against the size of the
// description: entries shaped like those of the sample packages (a plain
// file or a split zip, ten keys), written to a file and read back as the
// dealer parse reads it, page cache dropped before each round. Also the
// largest description the parser accepts, one entry and one value past the
// limits (refused), and a description of 100 MB (refused before it is read
// into entries).
//
//   bench_inf_parse [entries, default 20000] [rounds, default 5]
#include "bench/BenchSupport.h"

#include "server/inf/INFFileData.h"
#include "server/inf/INFLimits.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Each line ends in CRLF, and the entries follow straight after the last one.
std::string header()
{
    return "# bench package\r\n[HEADER]\r\nROOT_URL=https://127.0.0.1:1/pkg\r\nUPDATE_VERSION=2024.03.01\r\n"
           "DESTDIR_MODEL=SAMPLE\r\n";
}

// Builds the section numbered k, and the same k gives the same text. Every third entry, from 0, is
// a split zip: entry 3 has AG_NUMSPAN=4, AG_ZIPNAME=map3.zip and AG_ZIPSIZE=1048003, while entry 4
// has 0, an empty name and 0. Both kinds write the same keys.
std::string entry(int k)
{
    const bool zipped = k % 3 == 0;
    const std::string name = "map" + std::to_string(k) + ".bin";
    std::string text = "[FILE_" + std::to_string(k) + "]\r\nAG_VER=1\r\nAG_FILENAME=" + name + "\r\n";
    text += "AG_FILESIZE=" + std::to_string(1048576 + k) + "\r\nAG_FILECRC=-" + std::to_string(574120307 + k) + "\r\n";
    text += "AG_NUMSPAN=" + std::string(zipped ? "4" : "0") + "\r\nAG_ZIPNAME=" +
            (zipped ? "map" + std::to_string(k) + ".zip" : std::string()) + "\r\n";
    text += "AG_LASTNAME=" + (zipped ? name : std::string()) + "\r\nAG_ZIPSIZE=" +
            std::to_string(zipped ? 1048000 + k : 0) + "\r\n";
    // The remainder makes the folders repeat after 97 entries, so entry 100 shares R3 with entry
    // 3.
    text += "DEST_PATH=\"$DESTDIR_MODEL$\\MAP\\R" + std::to_string(k % 97) + "\"\r\n";
    text += "FILEINFO_PATH=/SAMPLE/MAP/R" + std::to_string(k % 97) + "/\r\n";
    return text;
}

std::string description(int entries)
{
    std::string text = header();
    for (int k = 0; k < entries; ++k)
        text += entry(k);
    return text;
}

// Binary mode keeps the CRLF pairs, so the string is as long as the file. A file that can't be
// opened gives an empty string.
std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The readings of one parse. Both memory figures are growth over the resident size just before it,
// and a refused parse fills them in too.
struct Round {
    double peakMiB = 0;  // peak growth of the process during the parse
    double keptMiB = 0;  // what the parsed description keeps
    double seconds = 0;
    bool parsed = false;
};

// The text is in memory before the baseline is taken, so the figures leave out the caller's copy.
Round parseOnce(const std::string& text)
{
    // Hands freed heap back to the system first. Otherwise the parse could reuse pages left by an
    // earlier round, which already count in the baseline, and its growth would read too low.
    malloc_trim(0);
    bench::resetPeak();
    const long before = bench::residentKiB();
    Round round;
    INFFileData data;
    std::int64_t total = 0;
    const auto start = std::chrono::steady_clock::now();
    round.parsed = data.parseDealerINFText(text, total);
    round.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    round.peakMiB = static_cast<double>(bench::peakKiB() - before) / 1024.0;
    // Has to be read while data is still alive, as its destructor frees the entries. Freed blocks
    // that the allocator holds on to can count here as well.
    round.keptMiB = static_cast<double>(bench::residentKiB() - before) / 1024.0;
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    const int entries = argc > 1 ? std::atoi(argv[1]) : 20000;
    // Five is also the minimum: an argument of 2, or one that is not a number, still gives 5
    // rounds.
    const int rounds = argc > 2 ? std::max(5, std::atoi(argv[2])) : 5;
    // The lambda's string is a temporary that lives until the printf call is over, so its c_str()
    // stays valid there.
    std::printf("machine load: %s", [] {
        std::ifstream load("/proc/loadavg");
        std::string line;
        std::getline(load, line);
        return line + "\n";
    }().c_str());
    std::printf("limits: %lld bytes, %d entries, %d bytes a value\n",
                static_cast<long long>(inflimits::kMaxDescriptionBytes), inflimits::kMaxEntries,
                inflimits::kMaxValueBytes);

    const std::string path = (std::filesystem::temp_directory_path() / "bench_inf_parse.inf").string();
    {
        // The inner block closes the stream, so everything is written out before the file's size
        // is taken and the rounds read it.
        std::ofstream out(path, std::ios::binary);
        out << description(entries);
    }
    const double fileMiB = bench::mib(std::filesystem::file_size(path));
    std::vector<double> peak, kept, seconds, ratio;
    bool allParsed = true;
    for (int r = 0; r < rounds; ++r) {
        bench::evictFile(path);
        if (!bench::dropPageCache())
            std::printf("(page cache not dropped: not root)\n");
        // Reading happens before parseOnce starts its clock, so disk time is not part of the parse
        // time.
        const std::string text = readWhole(path);
        const Round round = parseOnce(text);
        // One refused round is enough for the summary to say REFUSED.
        allParsed = allParsed && round.parsed;
        peak.push_back(round.peakMiB);
        kept.push_back(round.keptMiB);
        seconds.push_back(round.seconds);
        ratio.push_back(round.peakMiB / fileMiB);
    }
    std::filesystem::remove(path);
    const bench::Figures p = bench::figuresOf(peak), k = bench::figuresOf(kept), s = bench::figuresOf(seconds),
                         q = bench::figuresOf(ratio);
    std::printf("== %d entries, %.2f MiB description, %s (%d rounds)\n", entries, fileMiB,
                allParsed ? "parsed" : "REFUSED", rounds);
    std::printf("   peak growth during the parse  min %8.2f  median %8.2f  max %8.2f MiB\n", p.min, p.median, p.max);
    std::printf("   kept after the parse          min %8.2f  median %8.2f  max %8.2f MiB\n", k.min, k.median, k.max);
    std::printf("   peak / description size       min %8.2f  median %8.2f  max %8.2f\n", q.min, q.median, q.max);
    std::printf("   parse time                    min %8.3f  median %8.3f  max %8.3f s\n", s.min, s.median, s.max);

    // At and past the limits.
    std::string largest = header();
    int k2 = 0;
    // Adds whole entries until the next would pass the byte limit or the entry limit is reached.
    // Landing exactly on the byte limit is allowed. Numbering starts at 0, so k2 ends as the
    // number of entries added.
    while (true) {
        const std::string next = entry(k2);
        if (largest.size() + next.size() > static_cast<std::size_t>(inflimits::kMaxDescriptionBytes) ||
            k2 >= inflimits::kMaxEntries)
            break;
        largest += next;
        ++k2;
    }
    const Round atLimit = parseOnce(largest);
    std::printf("== largest accepted: %d entries, %.2f MiB: %s, peak growth %.2f MiB (%.2f x), %.3f s\n", k2,
                bench::mib(largest.size()), atLimit.parsed ? "parsed" : "REFUSED", atLimit.peakMiB,
                atLimit.peakMiB / bench::mib(largest.size()), atLimit.seconds);
    // Comes to exactly one byte over the limit: with a limit of 1000 and 990 bytes of entries, 990
    // + 1 + 10 = 1001. The loop above keeps the subtraction from going below zero. The run of '#'
    // starts on a new line and adds no section or key.
    const std::string padded = largest + "#" + std::string(inflimits::kMaxDescriptionBytes - largest.size(), '#');
    const Round pastSize = parseOnce(padded);
    std::printf("== %zu bytes, one past the size limit: %s, peak growth %.2f MiB\n", padded.size(),
                pastSize.parsed ? "PARSED" : "refused", pastSize.peakMiB);
    // A short description whose only oversized part is AG_LASTNAME, one byte past the value limit.
    // Capitals in these result lines mark the outcome that is not expected.
    const Round hugeValue = parseOnce(header() + "[E]\r\nAG_FILENAME=f\r\nAG_LASTNAME=" +
                                      std::string(inflimits::kMaxValueBytes + 1, 'x') + "\r\n");
    std::printf("== one value past its limit: %s\n", hugeValue.parsed ? "PARSED" : "refused");
    std::string many = header();
    // Counting from 0 with <= writes one section more than the limit: a limit of 3 would give 4.
    for (int e = 0; e <= inflimits::kMaxEntries; ++e)
        many += "[E]\r\nAG_FILENAME=f\r\n";
    const Round tooMany = parseOnce(many);
    std::printf("== %d entries: %s\n", inflimits::kMaxEntries + 1, tooMany.parsed ? "PARSED" : "refused");
    std::string hundred = header();
    const std::string one = entry(1);
    // The target is decimal, 100,000,000 bytes, and the text passes it by less than one entry.
    // Repeating one ready-made entry saves building a new one each time.
    while (hundred.size() < 100u * 1000 * 1000)
        hundred += one;
    const Round huge = parseOnce(hundred);
    std::printf("== %.0f MB description: %s, peak growth %.2f MiB, %.3f s\n", hundred.size() / 1e6,
                huge.parsed ? "PARSED" : "refused", huge.peakMiB, huge.seconds);
    // Refusals and unexpected parses show only in the printed lines; the exit code stays 0.
    return 0;
}
