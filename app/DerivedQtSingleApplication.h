#pragma once
// The program's application object. On macOS a window's close request
// shows the close-program confirmation instead; elsewhere every event goes
// to QApplication unchanged.
#include <QApplication>

class DerivedQtSingleApplication : public QApplication {
    Q_OBJECT
public:
    DerivedQtSingleApplication(int& argc, char** argv);

    bool event(QEvent* event) override;
};
