#include "server/http/FileDownload.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

namespace http {

namespace {

// Runs the GET with its body written to `file` (and shown to `observe`);
// `writeFailed` tells whether a write fell short.
Response getInto(Session& session, QFileDevice& file, bool& writeFailed, const BodyObserver& observe = BodyObserver())
{
    session.setWriteCallback([&file, &writeFailed, &observe](const char* data, size_t size) {
        writeFailed = file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size);
        if (!writeFailed && observe)
            observe(data, size);
        return !writeFailed;
    });
    Response response = session.get();
    session.setWriteCallback(WriteCallback());
    return response;
}

} // namespace

FileResult getToFile(Session& session, const std::string& path, Response& response, std::string& fileError)
{
    response = Response();
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        fileError = file.errorString().toStdString();
        return FileResult::CannotWrite;
    }
    bool writeFailed = false;
    response = getInto(session, file, writeFailed);
    if (writeFailed) {
        fileError = file.errorString().toStdString();
        file.cancelWriting();
        return FileResult::CannotWrite;
    }
    if (response.error != ErrorCode::OK) {
        file.cancelWriting();
        return FileResult::TransferFailed;
    }
    if (!response.isSuccess()) {
        file.cancelWriting();
        return FileResult::Refused;
    }
    if (!file.commit()) {
        fileError = file.errorString().toStdString();
        return FileResult::CannotWrite;
    }
    return FileResult::Saved;
}

FileResult getToPartFile(Session& session, const std::string& partPath, Response& response, std::string& fileError,
                         const BodyObserver& observe)
{
    response = Response();
    QFile file(QString::fromStdString(partPath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fileError = file.errorString().toStdString();
        return FileResult::CannotWrite;
    }
    bool writeFailed = false;
    response = getInto(session, file, writeFailed, observe);
    file.close();
    writeFailed = writeFailed || file.error() != QFileDevice::NoError;
    FileResult result = FileResult::Saved;
    if (writeFailed) {
        fileError = file.errorString().toStdString();
        result = FileResult::CannotWrite;
    } else if (response.error != ErrorCode::OK) {
        result = FileResult::TransferFailed;
    } else if (!response.isSuccess()) {
        result = FileResult::Refused;
    }
    if (result != FileResult::Saved)
        file.remove();
    return result;
}

} // namespace http
