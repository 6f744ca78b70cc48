#pragma once
// The QML singleton "Screenshot" 1.0.
#include <QObject>

class Screenshot : public QObject {
    Q_OBJECT
public:
    explicit Screenshot(QObject* parent = nullptr);

    // Registers the singleton type; each engine gets its own object.
    static void registerOnQML();
};
