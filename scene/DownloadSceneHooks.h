#pragma once
// The scene controller as the download service sees it: the selected
// target and drive, read from the download threads, and the free-size
// popup, which is queued to the GUI thread the controller lives on.
#include "platform/HPlatformInterface.h"

class SceneController;

HPlatformInterface::DownloadSceneHooks downloadSceneHooksOf(SceneController* scene);
