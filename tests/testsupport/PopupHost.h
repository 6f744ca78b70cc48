#pragma once
// Popups as the shell shows them, without the main window: an engine with
// the bridge on the program's objects, and the window's log object
// ("dltLog", which the popups use) in an item in whose context each popup
// is created. Header-only: for the tests that link the program.
#include "scene/Bridge.h"
#include "scene/DefLanguages.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <memory>

namespace testsupport {

class PopupHost {
public:
    ~PopupHost() { close(); }

    // False, with the reason in `error`, when the log object does not load.
    bool open(HPlatformInterface* platform, SceneController* scene, UpdateSceneController* update, QString* error)
    {
        mEngine = std::make_unique<QQmlEngine>();
        installBridge(mEngine.get(), {platform, scene, update, DefLanguages::getInstance()});
        QQmlComponent holder(mEngine.get());
        holder.setData("import QtQuick 2.9\nimport \"qrc:/qml/system\"\nItem { DLTLog { id: dltLog } }", QUrl());
        mHolder.reset(holder.create());
        if (!mHolder && error)
            *error = holder.errorString();
        return mHolder != nullptr;
    }

    // The popup document at `address`, created and started as the shell
    // does; null, with the reason in `error`, when it does not load.
    std::unique_ptr<QObject> show(const QString& address, QString* error)
    {
        QQmlComponent component(mEngine.get(), QUrl(address));
        std::unique_ptr<QObject> popup(component.create(qmlContext(mHolder.get())));
        if (!popup) {
            if (error)
                *error = component.errorString();
            return nullptr;
        }
        QMetaObject::invokeMethod(popup.get(), "start");
        return popup;
    }

    // Takes the holder and the engine down (popups shown must go first).
    void close()
    {
        mHolder.reset();
        mEngine.reset();
    }

private:
    std::unique_ptr<QQmlEngine> mEngine;
    std::unique_ptr<QObject> mHolder;
};

} // namespace testsupport
