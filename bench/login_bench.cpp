// A member login whose answer names 1,000 vehicles (a device and a platform
// image each: 2,000 images) from the local update server over verified TLS,
// timed from the request to the answer, which arrives only once its images
// are on disk. The images folder is emptied before each round.
//
// Then the sample's dealer login (three vehicles: their INF files and six
// images), side by side with a vehicle list that fetches no file, in
// alternating rounds: what the dealer waits for after the server's answer
// is the difference (target: under 0.5 s).
//
//   bench_login [vehicles, default 1000] [rounds, default 5]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "foundation/ApplicationContext.h"
#include "foundation/Deployment.h"
#include "foundation/Log.h"
#include "foundation/fileutils/FileUtils.h"
#include "server/api/AuthenticationService.h"
#include "server/api/InfoResponse.h"
#include "tools/update-server/harness/LocalUpdateServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Turns the service's callbacks into a blocking call: main sends a request, then sleeps in wait()
// until onFinish or onError reports. main runs no Qt event loop, so the callbacks have to come
// from another thread or from inside the request itself; the mutex guards all the fields for that
// reason. One request may be open at a time, because there is a single done flag and a single
// count.
class Listener : public IHPlatformListener {
public:
    void onFinish(std::shared_ptr<IResponse> response) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (auto* info = dynamic_cast<InfoResponse*>(response.get()))
            mVehicles = info->vehicles.size();
        // Set for a response of any type, so that wait() returns even when the cast above finds no
        // vehicle list.
        mDone = true;
        mChanged.notify_all();
    }
    void onError(ErrorResponse&) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Never cleared again: after one error every later wait() returns -1. main ends at the
        // first failed round, so no later round depends on it.
        mFailed = true;
        mDone = true;
        mChanged.notify_all();
    }
    // The vehicles of the answer, or -1 on an error.
    long wait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // The condition is checked before sleeping, so an answer that arrives before wait() is
        // called is not lost.
        mChanged.wait(lock, [this] { return mDone; });
        // Cleared under the same lock, so the next wait() blocks until the next request's answer
        // and does not return on this one.
        mDone = false;
        return mFailed ? -1 : static_cast<long>(mVehicles);
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mDone = false;
    bool mFailed = false;
    std::size_t mVehicles = 0;
};

// Fills the file with the low byte of successive random numbers, so the images are not real
// pictures. The folder must exist already, since ofstream creates none.
void writeBytes(const std::string& path, std::size_t size, std::mt19937& random)
{
    std::string bytes(size, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(random());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The sample's server data with one more member whose login names `count`
// vehicles, each with images of its own.
std::string makeData(const std::string& folder, int count)
{
    const std::string data = updateserver::makeOwnDataDir(folder, "img/device");
    QDir().mkpath(QString::fromStdString(data + "/files/img/platform"));
    nlohmann::json doc;
    std::ifstream(data + "/server.json") >> doc;
    nlohmann::json account = {{"brand", "LM"}, {"id", "bench.driver"}, {"password", "bench-pass"}, {"userType", "U"}};
    // A copy, not a reference: the loop adds entries to the same "vehicles" object this one is
    // taken from.
    const nlohmann::json model = doc["vehicles"]["lm-aster"];
    // The fixed seed gives the same image bytes on every run, which keeps runs comparable.
    std::mt19937 random(5);
    for (int i = 0; i < count; ++i) {
        char id[32];
        // Pads to four digits: 7 becomes bench-0007. From 10000 on the id just grows longer and
        // still fits the buffer.
        std::snprintf(id, sizeof id, "bench-%04d", i);
        nlohmann::json v = model;
        v["deviceImage"] = std::string(id) + "-device.png";
        v["platform"] = std::string(id) + "-platform";
        doc["vehicles"][id] = v;
        // A vehicle names its device image file directly, but its platform image only through this
        // table, so the key must equal the "platform" value set above.
        doc["platformImages"][std::string(id) + "-platform"] = std::string(id) + "-platform.png";
        // The first push_back turns the missing member into an array.
        account["vehicles"].push_back(id);
        // Sizes grow with the index: the device image of vehicle 0 has 12000 bytes, that of
        // vehicle 999 has 12000 + 7 * 999 = 18993.
        writeBytes(data + "/files/img/device/" + id + "-device.png", 12000 + 7 * i, random);
        writeBytes(data + "/files/img/platform/" + id + "-platform.png", 9000 + 5 * i, random);
    }
    // Added after the loop, because push_back copies the account and the copy needs the full list
    // of ids.
    doc["accounts"].push_back(account);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // main starts the server on it.
    std::ofstream(data + "/server.json") << doc.dump();
    // The sample's INF files and images, for its dealer's login.
    for (const char* folder : {"inf", "img"})
        std::filesystem::copy(updateserver::sampleDataDir() + "/files/" + folder, data + "/files/" + folder,
                              std::filesystem::copy_options::recursive
                                  | std::filesystem::copy_options::overwrite_existing);
    return data;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The load averages over 1, 5 and 15 minutes, printed beside the timings because other work on the
// machine lengthens them.
std::string machineLoad()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace

// Exits with 1 when the server does not start or at the first round that delivers too little. A
// missed time target is only visible in the printed figures and does not change the exit code.
int main(int argc, char** argv)
{
    // Every file of the program goes below a folder of this run.
    QTemporaryDir home;
    // Done before the application object exists and before any path is looked up, so settings,
    // logs and images land in the temporary folder and not in the user's own.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        setenv(name, (home.path().toStdString() + "/" + name).c_str(), 1);
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string dir = home.path().toStdString();
    setLogDirPath(QString::fromStdString(dir + "/log"));

    updateserver::LocalServerSetup setup;
    setup.dataDir = makeData(dir, count);
    // The same keys and IVs go to the server here and to the client's deployment values below; the
    // two sides must agree.
    setup.requestKey = "0123456789abcdef0123456789abcdef";
    setup.requestIv = "fedcba9876543210";
    setup.uploadKey = "bench-upload-key-32-bytes-long!!";
    setup.uploadIv = "bench-upload-iv!";
    std::string error;
    auto server = updateserver::startWithTestCa(dir + "/server", setup, error);
    if (!server) {
        std::fprintf(stderr, "the local update server does not start: %s\n", error.c_str());
        return 1;
    }
    // Has to follow the server's start, which is when its origin is known. Both origin entries
    // point to the local server.
    deployment::setValues({{"CaFile", setup.certificates.caFile},
                           {"ServerOrigin", server->origin()},
                           {"ServerOriginEU", server->origin()},
                           {"AesType2Key", setup.requestKey},
                           {"AesType2Iv", setup.requestIv},
                           {"AesType4Key", setup.uploadKey},
                           {"AesType4Iv", setup.uploadIv}});
    auto& context = ApplicationContext::getInstance();
    context.setRegion("KR"); // device and platform images
    context.addGuid("KR", "KR00000001test");
    context.setTermsAgreeCheck(true);
    context.setConsignmentAgreeCheck(false);

    // Declared before the service, so it is destroyed after it and the pointer handed over stays
    // valid for the service's whole life.
    Listener listener;
    AuthenticationService service(&listener);
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        // Files left from the round before would already satisfy the count of images checked
        // below.
        FileUtils::removeDirRecursive(QString::fromStdString(FileUtils::vehicleImagesPath()));
        bench::dropPageCache();
        LoginContext login;
        // Must match the account that makeData adds.
        login.id = "bench.driver";
        login.password = "bench-pass";
        login.brandIndex = 2; // LM
        login.userType = 1;
        const auto start = Clock::now();
        service.requestLogin(login);
        const long vehicles = listener.wait();
        // Read before the folder is listed, so the listing is not part of the time.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const auto images = QDir(QString::fromStdString(FileUtils::vehicleImagesPath())).entryList(QDir::Files).size();
        std::printf("   round %d: %.3f s, %ld vehicles, %d images on disk\n", round + 1, seconds, vehicles,
                    static_cast<int>(images));
        // The image count must be exact: 1000 vehicles need 2000 files. An error, reported as -1
        // vehicles, ends here too.
        if (vehicles != count || images != 2 * count) {
            std::fprintf(stderr, "the login did not deliver every vehicle and image\n");
            return 1;
        }
        times.push_back(seconds);
    }
    const bench::Figures f = bench::figuresOf(times);
    std::printf("== login answer with %d vehicles (%d images) from the local update server (%u cores, %d rounds)\n",
                count, 2 * count, bench::cores(), rounds);
    std::printf("   request to answer: min %.3f  median %.3f  max %.3f s (target: under 3 s)\n", f.min, f.median,
                f.max);
    std::printf("   machine load: %s\n", machineLoad().c_str());
    std::fflush(stdout);

    // The dealer: the answer with its INF files and images on disk, against
    // an answer alone.
    bench::SideBySide dealer;
    dealer.ours = "dealer login to vehicle list";
    dealer.theirs = "vehicle list answer alone";
    // Differences are taken within each round, so a slow change in machine load affects both sides
    // alike. A login of 0.62 s and a list of 0.20 s give 0.42 s.
    std::vector<double> after;
    for (int round = 0; round < rounds; ++round) {
        FileUtils::removeDirRecursive(QString::fromStdString(FileUtils::vehicleImagesPath()));
        FileUtils::removeDirRecursive(QString::fromStdString(FileUtils::infsPath()));
        bench::dropPageCache();
        LoginContext login;
        login.id = "lm.dealer";
        login.password = "sample-pass-dealer";
        login.brandIndex = 2; // LM
        login.userType = 2;
        auto start = Clock::now();
        service.requestLogin(login);
        const long vehicles = listener.wait();
        const double withFiles = secondsSince(start);
        const auto infs = QDir(QString::fromStdString(FileUtils::infsPath())).entryList(QDir::Files).size();
        // At least three INF files are required, more are accepted; the images are not counted
        // here.
        if (vehicles != 3 || infs < 3) {
            std::fprintf(stderr, "the dealer login did not deliver its vehicles and INF files\n");
            return 1;
        }
        bench::dropPageCache();
        // The clock restarts after the cache call, so only the second request is timed.
        start = Clock::now();
        service.requestVehicleList(2);
        // An error (-1) and a count of 0 both end the benchmark.
        if (listener.wait() < 1) {
            std::fprintf(stderr, "the vehicle list did not arrive\n");
            return 1;
        }
        const double alone = secondsSince(start);
        dealer.add(withFiles, alone);
        after.push_back(withFiles - alone);
        std::printf("   round %d: dealer %.3f s, answer alone %.3f s\n", round + 1, withFiles, alone);
    }
    dealer.print("dealer login of the sample (3 vehicles: their INF files and 6 images)");
    const bench::Figures a = bench::figuresOf(after);
    std::printf("   vehicle list after the answer: min %.3f  median %.3f  max %.3f s (target: under 0.5 s)\n", a.min,
                a.median, a.max);
    std::printf("   machine load: %s\n", machineLoad().c_str());
    return 0;
}
