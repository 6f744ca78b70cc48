#pragma once
// The text ids of the user interface, exposed to QML as "idString". When
// the language changes, every text binding reads its text again.
#include <QObject>

class DefLanguages : public QObject {
    Q_OBJECT
public:
    // Created on the heap on first use; never destroyed.
    static DefLanguages* getInstance();

signals:
    void languageChanged();

private:
    DefLanguages() = default;
};
