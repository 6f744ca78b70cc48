// Every input a fuzz target was seeded with, and every input that ever made
// one fail, run through the target's entry function in the normal builds.
// An input that crashes, trips a sanitizer or breaks a target's property
// fails the target's test; the log names the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "testsupport/TestFiles.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> targetNames()
{
    std::vector<std::string> names;
    std::string list = ORVANDO_FUZZ_TARGET_NAMES;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::vector<fs::path> filesBelow(const fs::path& dir)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().filename() != "README.md")
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, EveryKeptInputPasses)
{
    const std::string name = GetParam();
    const fuzz::Entry entry = fuzz::findTarget(name);
    ASSERT_NE(entry, nullptr) << "no fuzz target " << name << " is linked in";
    const fs::path root = fs::path(testsupport::sourceDir()) / "fuzz";
    const std::vector<fs::path> seeds = filesBelow(root / "seeds" / name);
    EXPECT_FALSE(seeds.empty()) << "the target " << name << " has no seeds";
    std::vector<fs::path> inputs = seeds;
    for (const fs::path& p : filesBelow(root / "regressions" / name))
        inputs.push_back(p);
    for (const fs::path& input : inputs) {
        // Printed first: a crash ends the program before any report.
        std::cerr << "replaying " << input.string() << std::endl;
        const std::string bytes = fuzz::readFile(input.string());
        EXPECT_EQ(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0) << input;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
