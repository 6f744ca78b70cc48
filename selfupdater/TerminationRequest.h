#pragma once
// SIGTERM, SIGINT and SIGHUP end Vantrel's event loop in order, so that the
// end of the program (which starts Orvando again after an unfinished
// update) runs as after a normal quit.
class QCoreApplication;

namespace vantrel {
void quitOnTerminationRequest(QCoreApplication* application);
}
