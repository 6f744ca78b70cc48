/*
 * Names a scene id through Qt's enum metadata, empty when unknown.
 */
#include "events/SceneIds.h"

#include <QMetaEnum>

namespace sceneid {

const char* sceneIdName(int id)
{
    const char* name = QMetaEnum::fromType<SceneId>().valueToKey(id);
    return name ? name : "";
}

} // namespace sceneid
