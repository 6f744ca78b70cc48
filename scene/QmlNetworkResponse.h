#pragma once
// The QML singleton "QmlNetworkResponse" 1.0.
#include <QObject>

class QmlNetworkResponse : public QObject {
    Q_OBJECT
public:
    explicit QmlNetworkResponse(QObject* parent = nullptr);

    // Registers the singleton type; each engine gets its own object.
    static void registerOnQML();
};
