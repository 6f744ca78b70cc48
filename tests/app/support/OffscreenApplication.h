#pragma once
// The application of a test that draws offscreen with the software
// renderer and reads the program's pictures and fonts.
class QCoreApplication;

QCoreApplication* offscreenApplicationWithResources(int& argc, char** argv);
