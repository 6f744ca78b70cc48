import QtQuick 2.6

// The one way QML writes to the program's log: the native logger of the
// root context, every line marked "[qml]".
Item {
    id: dltlog

    function hlog(level, name, data) {
        QmlLogger.printQmlLog(level, "[qml]" + name, data === undefined ? "" : String(data))
    }
}
