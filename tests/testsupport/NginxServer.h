#pragma once
// Debian's nginx on a free loopback port, serving a folder over plain http
// (or https with a given certificate) with a generated configuration in a
// private folder, for tests and the download benchmark. Its access log records every request's method, path,
// Range header, status and body bytes sent. Header-only so that the
// benchmark can use it too.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>


class NginxServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string range;  // "-" when none
        int status = 0;
        long long bytesSent = 0;
    };

    static const char* program() { return "/usr/sbin/nginx"; }
    static bool available() { return QFileInfo(program()).isExecutable(); }

    ~NginxServer() { stop(); }

    // Serves over https with this certificate and key (before start).
    void serveTls(const std::string& certificateFile, const std::string& keyFile)
    {
        mCertificate = certificateFile;
        mKey = keyFile;
    }

    // Serves `root` from `dir` (configuration, logs, temporary files).
    // `slowRate` is the limit_rate of the location /slow/ (an alias of root).
    bool start(const std::string& dir, const std::string& root, const std::string& slowRate, std::string& error)
    {
        mDir = dir;
        std::mt19937 random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
        for (int attempt = 0; attempt < 8; ++attempt) {
            // Below Linux's ephemeral range (32768 and up), where port-0
            // servers and outgoing connections of parallel tests take theirs.
            mPort = 20000 + static_cast<int>(random() % 12000);
            writeConfig(root, slowRate);
            QFile::remove(QString::fromStdString(dir + "/nginx.pid"));
            mProcess = std::make_unique<QProcess>();
            mProcess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            mProcess->start(program(), {"-p", QString::fromStdString(dir), "-c", QString::fromStdString(dir + "/nginx.conf"),
                                        "-g", QString::fromStdString("daemon off; pid " + dir + "/nginx.pid;")});
            if (!mProcess->waitForStarted(5000)) {
                error = "nginx does not start";
                return false;
            }
            if (waitUntilServing())
                return true;
            stop();
        }
        error = "nginx found no free port";
        return false;
    }

    void stop()
    {
        if (!mProcess)
            return;
        mProcess->terminate();
        if (!mProcess->waitForFinished(5000)) {
            mProcess->kill();
            mProcess->waitForFinished(5000);
        }
        mProcess.reset();
    }

    int port() const { return mPort; }
    std::string origin() const
    {
        return (mCertificate.empty() ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(mPort);
    }

    std::vector<Request> requests() const
    {
        std::vector<Request> list;
        std::ifstream log(mDir + "/access.log");
        std::string line;
        while (std::getline(log, line)) {
            std::istringstream fields(line);
            Request r;
            fields >> r.method >> r.path >> r.range >> r.status >> r.bytesSent;
            if (!r.method.empty())
                list.push_back(r);
        }
        return list;
    }

    // nginx writes a request's log line only after the last byte went out
    // (or, for a client that went away, once it notices): a client that has
    // its answer may read the log too early. Waits up to `timeoutMs` until
    // `done` holds for the logged requests and returns them.
    std::vector<Request> waitForRequests(const std::function<bool(const std::vector<Request>&)>& done,
                                         int timeoutMs = 10000) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::vector<Request> list = requests();
        while (!done(list) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            list = requests();
        }
        return list;
    }

    void clearRequests() const { std::ofstream(mDir + "/access.log", std::ios::trunc); }

private:
    void writeConfig(const std::string& root, const std::string& slowRate)
    {
        std::ofstream conf(mDir + "/nginx.conf", std::ios::trunc);
        // Workers keep the master's user (root in the test runs): the test folders are private.
        // Encryption takes a worker per core; plain files one.
        conf << "user root;\nworker_processes " << (mCertificate.empty() ? "1" : "auto") << ";\n"
             << "error_log " << mDir << "/error.log;\n"
             << "events { worker_connections 256; }\n"
             << "http {\n"
             << "  log_format orvando '$request_method $uri $http_range $status $body_bytes_sent';\n"
             << "  access_log " << mDir << "/access.log orvando;\n"
             << "  client_body_temp_path " << mDir << "/body;\n"
             << "  proxy_temp_path " << mDir << "/proxy;\n"
             << "  fastcgi_temp_path " << mDir << "/fastcgi;\n"
             << "  uwsgi_temp_path " << mDir << "/uwsgi;\n"
             << "  scgi_temp_path " << mDir << "/scgi;\n"
             << "  sendfile on;\n"
             << "  default_type application/octet-stream;\n"
             << "  server {\n"
             << "    listen 127.0.0.1:" << mPort << (mCertificate.empty() ? "" : " ssl") << ";\n";
        if (!mCertificate.empty())
            conf << "    ssl_certificate " << mCertificate << ";\n"
                 << "    ssl_certificate_key " << mKey << ";\n";
        conf << "    root " << root << ";\n"
             << "    location /slow/ { alias " << root << "/; limit_rate " << slowRate << "; }\n"
             << "  }\n"
             << "}\n";
    }

    // nginx serves once a connection to its port is taken; it ends when
    // the port is taken by another program.
    bool waitUntilServing()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (mProcess->state() != QProcess::Running)
                return false;
            if (QFileInfo(QString::fromStdString(mDir + "/nginx.pid")).size() > 0 && accepts())
                return mProcess->state() == QProcess::Running;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    bool accepts() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(mPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }

    std::string mDir;
    std::string mCertificate, mKey; // empty: plain http
    int mPort = 0;
    std::unique_ptr<QProcess> mProcess;
};
