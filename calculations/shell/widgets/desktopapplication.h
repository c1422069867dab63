#pragma once

#include <QApplication>

#include <memory>

// The programs' application object. Where no desktop can be reached (no display named, or one
// that does not answer) Qt aborts with advice to reinstall; this says on one line of standard
// error that the program needs a graphical desktop, and exits with status 1 instead.
std::unique_ptr<QApplication> makeDesktopApplication(int& argc, char** argv);
