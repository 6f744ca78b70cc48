#pragma once
// Event masks. A platform subscriber's mask selects the classes of service
// events it receives (ePlatformFilter); a scene listener's filter bit selects
// the scene events it receives (eSceneFilter).

// Classes of platform events, one bit each.
enum ePlatformFilter : int {
    PLATFORM_FILTER_NONE = 0x00,
    PLATFORM_FILTER_ARCHIVE = 0x01,  // onFileArchiveState, onFileArchiveError
    PLATFORM_FILTER_REQUEST = 0x02,  // onFinish, onError
    PLATFORM_FILTER_DOWNLOAD = 0x04, // onDownloadState, onDownloadError
    PLATFORM_FILTER_COPY = 0x08,     // onFileCopyState
    PLATFORM_FILTER_LIVEUPDATE = 0x10, // held by the self-update manager; no event carries it
    PLATFORM_FILTER_SYSTEM = 0x20,   // onFormatState, onDetectDriverInfo, onServerVersionCarInfo
    PLATFORM_FILTER_SETTING = 0x40,  // held by the settings manager; no event carries it
};

// The masks the feature managers subscribe with.
constexpr int kLiveUpdateManagerFilter = PLATFORM_FILTER_LIVEUPDATE;                        // 0x10
constexpr int kLoginManagerFilter = PLATFORM_FILTER_REQUEST;                                // 0x02
constexpr int kSettingManagerFilter = PLATFORM_FILTER_SETTING;                              // 0x40
constexpr int kUpdateManagerFilter = PLATFORM_FILTER_ARCHIVE | PLATFORM_FILTER_DOWNLOAD
    | PLATFORM_FILTER_COPY | PLATFORM_FILTER_SYSTEM;                                        // 0x2D
constexpr int kVehicleManagerFilter = PLATFORM_FILTER_REQUEST | PLATFORM_FILTER_DOWNLOAD
    | PLATFORM_FILTER_SYSTEM;                                                               // 0x26

// Receivers of scene events, one bit each.
enum eSceneFilter : int {
    SCENENONE = 0,
    AUTOTESTM = 1,
    LIVEUPDATEM = 2,
    LOGINM = 4,
    SETTINGM = 8,
    UPDATEM = 16,
    VEHICLEM = 32,
    SCENEMAX = 64,
};
