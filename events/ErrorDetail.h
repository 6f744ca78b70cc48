#pragma once
// The short reasons behind a failed download, unzip, copy or format: the
// detail of a DownloadErrorInfo and the "ED" field of an error-log record.
// Receivers and stored error logs know them by their texts, which stay as
// they are.

enum class ErrorDetail {
    None,         // ""
    Internal,     // "INTERNAL": the download run failed inside the program
    NetworkLost,  // "1000": the network or the server is gone
    Retry,        // "RETRY": a file's attempts ran out
    Certificate,  // "CERTIFICATE": the server's certificate was refused
    PlainHttp,    // "PLAIN_HTTP": the address is plain http, which the deployment refuses
    Redirect,     // "REDIRECT": the server redirected to a protocol that is refused (https to http)
    NoRootUrl,    // "ROOT_URL": the description names no server address for its files
    BadUrl,       // "URL": the address is no valid https (or http) URL
    ServerFault,  // "SERVER": the server kept answering with another part than the one asked for
    NotFound,     // "404": the server has no such file
    DiskFull,     // "DISK_FULL": the target disk is full
    FileSize,     // "FILE_SIZE": a file's size or check sum is wrong
    ZipRename,    // "ZIP_RENAME": the volumes of a split package never became complete
    ZipModule,    // "ZIP_MODULE": an archive entry could not be extracted
    ZipCrc,       // "ZIP_CRC": an unzipped file's check sum is wrong
    Copy,         // "COPY": copying onto the drive failed
    RemoveUsb,    // "REMOVE_USB": the drive was removed during the copy
    Lock,         // "LOCK": the drive is write-protected
    FormatFailed, // "Format failed.": formatting the drive failed
};

// The text of a detail, as it is sent and stored.
const char* errorDetailText(ErrorDetail detail);
