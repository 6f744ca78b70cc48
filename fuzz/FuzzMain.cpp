// The set-up every fuzz program shares (the clang fuzz build only; the
// replay test has its own test entry point): the user folders pinned below
// a private folder, a Qt application object, and the log kept off the
// terminal, where libFuzzer reports.
#include "fuzz/FuzzTarget.h"

#include <QCoreApplication>
#include <QString>

#include <cstdlib>
#include <filesystem>

#include "foundation/Log.h"

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::string root = fuzz::scratchDir();
    for (const char* sub : {"home", "config", "cache", "state", "data", "runtime", "log"}) {
        std::error_code ec;
        std::filesystem::create_directories(root + "/" + sub, ec);
    }
    setenv("HOME", (root + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(quiet);
    static QCoreApplication application(*argc, *argv);
    setLogDirPath(QString::fromStdString(root + "/log"));
    return 0;
}
