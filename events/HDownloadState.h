#pragma once
// The one numeric space of progress and result states shared by the
// download, unzip, copy and format events and by DownloadErrorInfo::state.

enum HDownloadState : int {
    UpdateStateIdle = 0,
    UpdateStateDownloadCalcDatas = 4,
    UpdateStateDownloadStart = 5,
    UpdateStateDownloading = 7,
    UpdateStateDownloadError = 8,
    UpdateStateNetworkError = 9,
    UpdateStateDownloadComplete = 10,
    UpdateStateAllDownloadComplete = 11,
    UpdateStateAllUnZipComplete = 12,
    FormatStateFinish = 18,
    FormatStateNotRemovable = 19,
    FormatStateError = 21,
    ArchiveStateSuccess = 22,
    ArchiveStateStarted = 23,
    ArchiveStatePause = 25,
    ArchiveStateProgress = 27,
    ArchiveStateOpenError = 28,
    ArchiveStateCrcError = 29,
    ArchiveStateSizeError = 30,
    ArchiveStateFinish = 31,
    FileCopyStateRequestDownload = 36,
    FileCopyStateProgress = 38,
    FileCopyStateStarted = 39,
    FileCopyStateAborted = 44,
    FileCopyStateDriveInvalid = 46,
    FileCopyStateCopyError = 47,
    FileCopyStateDriveRemoved = 48,
    FileCopyStateSourceMissing = 49,
    FileCopyStateSizeError = 50,
    FileCopyStateVerifyError = 52,
    FileCopyStateFinish = 53,
    FileCopyStateCopying = 54,
    RemovableDiskError = 60,
    FormatStateStarted = 62,
    UpdateStateDownloadStopped = 63,
    UpdateStateDownloadFileSizeError = 64,
    UpdateStateDownloadNumSpanError = 65,
    UpdateStateDownloadRenameError = 66,
    // No byte arrives while the download retries the host: the page says
    // it is reconnecting, with no speed or time left.
    UpdateStateDownloadReconnecting = 67,
};

// Two reserved numbers that have no state name, but that the managers
// answer: a copied file whose check sum differs, and a download that has
// no update description to work on (the download service sends it when a
// run starts without one).
constexpr int kReservedCopyCrcError = 51;
constexpr int kReservedInfDownloadError = 61;

// The name of a state value ("UpdateStateDownloadStart" for 5); empty for
// the reserved numbers and any number outside the table.
inline const char* hDownloadStateName(int state)
{
    switch (state) {
    case UpdateStateIdle: return "UpdateStateIdle";
    case UpdateStateDownloadCalcDatas: return "UpdateStateDownloadCalcDatas";
    case UpdateStateDownloadStart: return "UpdateStateDownloadStart";
    case UpdateStateDownloading: return "UpdateStateDownloading";
    case UpdateStateDownloadError: return "UpdateStateDownloadError";
    case UpdateStateNetworkError: return "UpdateStateNetworkError";
    case UpdateStateDownloadComplete: return "UpdateStateDownloadComplete";
    case UpdateStateAllDownloadComplete: return "UpdateStateAllDownloadComplete";
    case UpdateStateAllUnZipComplete: return "UpdateStateAllUnZipComplete";
    case FormatStateFinish: return "FormatStateFinish";
    case FormatStateNotRemovable: return "FormatStateNotRemovable";
    case FormatStateError: return "FormatStateError";
    case ArchiveStateSuccess: return "ArchiveStateSuccess";
    case ArchiveStateStarted: return "ArchiveStateStarted";
    case ArchiveStatePause: return "ArchiveStatePause";
    case ArchiveStateProgress: return "ArchiveStateProgress";
    case ArchiveStateOpenError: return "ArchiveStateOpenError";
    case ArchiveStateCrcError: return "ArchiveStateCrcError";
    case ArchiveStateSizeError: return "ArchiveStateSizeError";
    case ArchiveStateFinish: return "ArchiveStateFinish";
    case FileCopyStateRequestDownload: return "FileCopyStateRequestDownload";
    case FileCopyStateProgress: return "FileCopyStateProgress";
    case FileCopyStateStarted: return "FileCopyStateStarted";
    case FileCopyStateAborted: return "FileCopyStateAborted";
    case FileCopyStateDriveInvalid: return "FileCopyStateDriveInvalid";
    case FileCopyStateCopyError: return "FileCopyStateCopyError";
    case FileCopyStateDriveRemoved: return "FileCopyStateDriveRemoved";
    case FileCopyStateSourceMissing: return "FileCopyStateSourceMissing";
    case FileCopyStateSizeError: return "FileCopyStateSizeError";
    case FileCopyStateVerifyError: return "FileCopyStateVerifyError";
    case FileCopyStateFinish: return "FileCopyStateFinish";
    case FileCopyStateCopying: return "FileCopyStateCopying";
    case RemovableDiskError: return "RemovableDiskError";
    case FormatStateStarted: return "FormatStateStarted";
    case UpdateStateDownloadStopped: return "UpdateStateDownloadStopped";
    case UpdateStateDownloadFileSizeError: return "UpdateStateDownloadFileSizeError";
    case UpdateStateDownloadNumSpanError: return "UpdateStateDownloadNumSpanError";
    case UpdateStateDownloadRenameError: return "UpdateStateDownloadRenameError";
    case UpdateStateDownloadReconnecting: return "UpdateStateDownloadReconnecting";
    }
    return "";
}
