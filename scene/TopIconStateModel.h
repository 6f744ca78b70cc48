#pragma once
// The four switches with which every page turns the buttons of the top bar
// and the footer on and off (QML singleton "TopIconStateModel" 1.0). Each
// property is bound straight to its field; a write emits the change signal
// only when the value really changes. The signal names are those the pages
// know: two of them differ from their property names.
#include <QObject>

class TopIconStateModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool homeEnabled MEMBER mHomeEnabled NOTIFY homeEnabled)
    Q_PROPERTY(bool backEnabled MEMBER mBackEnabled NOTIFY backEnabled)
    Q_PROPERTY(bool settingsEnabled MEMBER mSettingsEnabled NOTIFY settingEnabled)
    Q_PROPERTY(bool bottomsEnabled MEMBER mBottomsEnabled NOTIFY bottomEnabled)
public:
    explicit TopIconStateModel(QObject* parent = nullptr);

signals:
    void homeEnabled();
    void backEnabled();
    void settingEnabled();
    void bottomEnabled();

private:
    bool mHomeEnabled = false;
    bool mBackEnabled = false;
    bool mSettingsEnabled = true;
    bool mBottomsEnabled = false;
};
