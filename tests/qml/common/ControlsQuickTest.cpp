// Runs the Qt Quick Tests of the common controls against the program's
// real scene objects and resources, offscreen, in a private HOME.
#include "testsupport/QuickPagesSetup.h"

#include <QtQuickTest>

namespace {

class Setup : public QuickPagesSetup {};

} // namespace

QUICK_TEST_MAIN_WITH_SETUP(controls, Setup)
