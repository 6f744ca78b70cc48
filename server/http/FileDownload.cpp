#include "server/http/FileDownload.h"

#include <QSaveFile>
#include <QString>

namespace http {

FileResult getToFile(Session& session, const std::string& path, Response& response, std::string& fileError)
{
    response = Response();
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        fileError = file.errorString().toStdString();
        return FileResult::CannotWrite;
    }
    bool writeFailed = false;
    session.setWriteCallback([&file, &writeFailed](const char* data, size_t size) {
        writeFailed = file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size);
        return !writeFailed;
    });
    response = session.get();
    session.setWriteCallback(WriteCallback());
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

} // namespace http
