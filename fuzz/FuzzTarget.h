#pragma once
// One fuzz target: a function that takes any bytes, feeds them to a reader
// of outside input and checks what must hold for every input.
//
//   ORVANDO_FUZZ_TARGET(inf_description)
//   {
//       ... data, size ...
//       return 0;
//   }
//
// The clang fuzz build (ORVANDO_FUZZ_ENTRY) makes the function the
// program's libFuzzer entry point; the normal builds register it by name so
// that the replay test runs it on every kept input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

bool registerTarget(const char* name, Entry entry);
// Null when no target of that name is linked in.
Entry findTarget(const std::string& name);

// A fault the sanitizers cannot see: prints what broke and aborts, so the
// fuzzer keeps the input and the replay fails.
void require(bool holds, const char* what);

// A private folder for the target's files, made once per process.
const std::string& scratchDir();
// A fresh empty folder below scratchDir() (its earlier content removed).
std::string freshDir(const std::string& name);
// Writes the bytes into `path` (replacing it); false when that fails.
bool writeFile(const std::string& path, const void* data, std::size_t size);
std::string readFile(const std::string& path);

// An unpacking's folders below a fresh folder `name`: the input written as
// the archive `archiveName`, the folder "target" to unpack into with its
// subfolder `inner`, and beside it the folder "outside" holding the file
// "kept". Links lead from the target outside: "link" and "<inner>/link" to
// the folder, "<inner>/file" to the file.
class UnpackScene {
public:
    UnpackScene(const std::string& name, const std::string& archiveName, const std::string& inner,
                const std::uint8_t* data, std::size_t size);

    const std::string& root() const { return mRoot; }
    const std::string& archive() const { return mArchive; }
    const std::string& target() const { return mTarget; }
    // Nothing outside the target changed: no entry came or went there.
    bool outsideUntouched() const;
    // The file behind the links holds what it held.
    bool keptUntouched() const;

private:
    std::vector<std::string> entriesOutside() const;

    std::string mRoot;
    std::string mArchive;
    std::string mOutside;
    std::string mTarget;
    std::vector<std::string> mBefore;
};

// Cuts a split of the input off its front: a little-endian number of
// `bytes` bytes, 0 when the input is shorter.
std::uint32_t takeNumber(const std::uint8_t*& data, std::size_t& size, int bytes);

} // namespace fuzz

#ifdef ORVANDO_FUZZ_ENTRY
#define ORVANDO_FUZZ_TARGET(name)                                                           \
    static int fuzzOne_##name(const std::uint8_t* data, std::size_t size);                  \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)       \
    {                                                                                       \
        return fuzzOne_##name(data, size);                                                  \
    }                                                                                       \
    static int fuzzOne_##name(const std::uint8_t* data, std::size_t size)
#else
#define ORVANDO_FUZZ_TARGET(name)                                                           \
    static int fuzzOne_##name(const std::uint8_t* data, std::size_t size);                  \
    [[maybe_unused]] static const bool fuzzRegistered_##name =                               \
        fuzz::registerTarget(#name, fuzzOne_##name);                                        \
    static int fuzzOne_##name(const std::uint8_t* data, std::size_t size)
#endif
