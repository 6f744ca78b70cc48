#pragma once
// A request to end the program from outside (SIGTERM at logout or from
// `kill`, SIGINT from a terminal) ends the event loop like closing the
// window, so the shutdown after it runs: the error log is sent and every
// service is stopped. Asking again while the loop winds down ends the
// process at once, as without this.
class QCoreApplication;

// Once, on the GUI thread, after the application object exists.
void quitOnTerminationSignal(QCoreApplication* application);

// How many termination requests arrived; for tests.
int terminationRequests();
