#pragma once

#include <QApplication>

#include <memory>
#include <string>

// The programs' application object. Where no desktop can be reached (no display named, or one
// that does not answer) Qt aborts with advice to reinstall; this says on one line of standard
// error that the program needs a graphical desktop, and exits with status 1 instead.
// program names the program in that line, as in every other message it writes.
std::unique_ptr<QApplication> makeDesktopApplication(const std::string& program, int& argc,
                                                     char** argv);
