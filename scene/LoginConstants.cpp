/*
 * Builds the Qt object that carries the login enumerations to QML.
 */
#include "scene/LoginConstants.h"

LoginConstants::LoginConstants(QObject* parent)
    : QObject(parent)
{
}
