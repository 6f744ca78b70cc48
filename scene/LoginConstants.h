/*
 * Gives pages and C++ the same login numbers through Q_ENUM. A button value can also travel as a
 * scene event's type, as Logout does in SceneController::onSceneState.
 */
#pragma once
// The two enumerations of the login flow, for QML ("LoginConstants" 1.0).
#include <QObject>

class LoginConstants : public QObject {
    Q_OBJECT
public:
    enum eLoginType { Idle = 0, InMember = 1, InNonMember = 2, InDealer = 3 };
    Q_ENUM(eLoginType)

    enum eLoginButtonType {
        SelectBrand = 0,
        MemberLogin = 1,
        PreNonMemberLogin = 2,
        NonMemberLogin = 3,
        DealerLogin = 4,
        RetryLogin = 5,
        Logout = 6,
    };
    Q_ENUM(eLoginButtonType)

    explicit LoginConstants(QObject* parent = nullptr);
};
