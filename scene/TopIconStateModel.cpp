/*
 * Hands the parent to QObject; the switches keep their header defaults.
 */
#include "scene/TopIconStateModel.h"

TopIconStateModel::TopIconStateModel(QObject* parent)
    : QObject(parent)
{
}
