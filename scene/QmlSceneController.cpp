// QmlSceneController is header-only; this unit gives its meta-object a home.
#include "scene/QmlSceneController.h"
