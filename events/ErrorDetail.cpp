/*
 * Maps each error detail to its fixed text through one switch, with no state. The results are
 * string literals, so a caller may keep the pointer and must not free it.
 */
#include "events/ErrorDetail.h"

const char* errorDetailText(ErrorDetail detail)
{
    switch (detail) {
    case ErrorDetail::None: return "";
    case ErrorDetail::Internal: return "INTERNAL";
    case ErrorDetail::NetworkLost: return "1000";
    case ErrorDetail::Retry: return "RETRY";
    case ErrorDetail::Certificate: return "CERTIFICATE";
    case ErrorDetail::PlainHttp: return "PLAIN_HTTP";
    case ErrorDetail::Redirect: return "REDIRECT";
    case ErrorDetail::NoRootUrl: return "ROOT_URL";
    case ErrorDetail::BadUrl: return "URL";
    case ErrorDetail::ServerFault: return "SERVER";
    case ErrorDetail::NotFound: return "404";
    case ErrorDetail::DiskFull: return "DISK_FULL";
    case ErrorDetail::FileSize: return "FILE_SIZE";
    case ErrorDetail::ZipRename: return "ZIP_RENAME";
    case ErrorDetail::ZipModule: return "ZIP_MODULE";
    case ErrorDetail::ZipCrc: return "ZIP_CRC";
    case ErrorDetail::Copy: return "COPY";
    case ErrorDetail::RemoveUsb: return "REMOVE_USB";
    case ErrorDetail::Lock: return "LOCK";
    case ErrorDetail::FormatFailed: return "Format failed.";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; its empty text is
    // the same as that of None, so callers cannot tell the two apart.
    return "";
}
