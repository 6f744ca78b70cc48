#pragma once
// The fixture of the update tests that fetch from the local update server:
// one server for the suite, on data of its own whose /pkg/vantrel folder
// the tests fill; before each test the files a run leaves behind go.
#include "tests/selfupdater/support/UpdateRun.h"
#include "testsupport/LocalServer.h"

#include <string>

namespace vantreltest {

class VantrelServerTest : public testsupport::LocalServerTest {
protected:
    static void SetUpTestSuite() { sFiles = startSuiteServerOnOwnData("pkg/vantrel") + "/files/pkg/vantrel"; }
    void SetUp() override
    {
        LocalServerTest::SetUp();
        if (!HasFatalFailure())
            UpdateRun::clearSharedFiles();
    }

    static inline std::string sFiles; // the folder the server serves as /pkg/vantrel
};

} // namespace vantreltest
