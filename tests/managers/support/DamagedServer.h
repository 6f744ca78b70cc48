#pragma once
// A local update server of its own whose copy of one package file is
// damaged: the byte at the middle of `file` (a path below the sample data's
// "files" folder) flipped, the size unchanged. From then on the deployment
// points the program at it. Header-only: only the tests that link the
// local server support (orvando_testsupport_server) include it.
#include "testsupport/LocalServer.h"
#include "testsupport/TestFiles.h"

#include <filesystem>
#include <memory>
#include <string>

namespace managertest {

// Null, with the reason in `error`, when the server does not start.
inline std::unique_ptr<updateserver::LocalUpdateServer> serveDamaged(const std::string& file, std::string& dataDir,
                                                                     std::string& error)
{
    const std::string dir = testsupport::makeTempDir("damaged");
    dataDir = updateserver::makeOwnDataDir(dir);
    std::filesystem::copy(updateserver::sampleDataDir() + "/files", dataDir + "/files",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::string bytes = testsupport::readFile(dataDir + "/files" + file);
    if (bytes.empty()) {
        error = "no such package file: " + file;
        return nullptr;
    }
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5A);
    testsupport::writeFile(dataDir + "/files" + file, bytes);

    updateserver::LocalServerSetup setup;
    setup.dataDir = dataDir;
    std::unique_ptr<updateserver::LocalUpdateServer> server = testsupport::startLocalServer(setup, error);
    if (server)
        testsupport::pointDeploymentAt(*server, setup);
    return server;
}

} // namespace managertest
