// orvando-update-server: a local update server for tests and demos.
//
//   orvando-update-server --data DIR (--cert server.pem --key server.key | --plain-http)
//       [--port N] [--journal FILE] [--control DIR]
//       [--request-key K --request-iv IV] [--upload-key K --upload-iv IV]
//       [--fault JSON]
//
// Binds 127.0.0.1 only (port 0 or none: any free port) and prints
// "listening https://127.0.0.1:PORT" (or http://) once it accepts connections.
#include "UpdateServer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include <pthread.h>
#include <string>

namespace {

// Waits for SIGTERM or SIGINT and stops the server. A signal that comes
// before the server entered its accept loop would find nothing to stop, so
// the stop is repeated until the loop has ended.
void stopOnSignal(const sigset_t& signals, updateserver::UpdateServer& server, const std::atomic<bool>& ended)
{
    int received = 0;
    sigwait(&signals, &received);
    while (!ended.load()) {
        server.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int usage(const char* message)
{
    std::fprintf(stderr, "orvando-update-server: %s\n", message);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    updateserver::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--plain-http") {
            options.plainHttp = true;
            continue;
        }
        if (i + 1 >= argc)
            return usage(("missing value for " + name).c_str());
        const std::string value = argv[++i];
        if (name == "--data") options.dataDir = value;
        else if (name == "--cert") options.certFile = value;
        else if (name == "--key") options.keyFile = value;
        else if (name == "--port") options.port = std::atoi(value.c_str());
        else if (name == "--journal") options.journalFile = value;
        else if (name == "--control") options.controlDir = value;
        else if (name == "--request-key") options.requestKey.key = value;
        else if (name == "--request-iv") options.requestKey.iv = value;
        else if (name == "--upload-key") options.uploadKey.key = value;
        else if (name == "--upload-iv") options.uploadKey.iv = value;
        else if (name == "--fault") {
            const nlohmann::json doc = nlohmann::json::parse(value, nullptr, false);
            if (!doc.is_object())
                return usage("--fault needs a JSON object");
            options.fault = updateserver::Fault::fromJson(doc);
        } else {
            return usage(("unknown option " + name).c_str());
        }
    }
    if (options.dataDir.empty() || (!options.plainHttp && (options.certFile.empty() || options.keyFile.empty())))
        return usage("--data, and --cert with --key unless --plain-http, are required");

    // Blocked before any thread starts, so only the stopping thread takes them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    updateserver::UpdateServer server;
    std::string error;
    if (!server.setUp(options, error))
        return usage(error.c_str());
    std::atomic<bool> ended{false};
    std::thread stopper(stopOnSignal, std::cref(signals), std::ref(server), std::cref(ended));
    std::printf("listening %s://127.0.0.1:%d\n", server.scheme().c_str(), server.port());
    std::fflush(stdout);
    server.run();
    ended.store(true);
    pthread_kill(stopper.native_handle(), SIGTERM);  // wakes it when no signal came
    stopper.join();
    return 0;
}
