#pragma once

#include "sheet.h"

#include <functional>
#include <string>
#include <vector>

class QFont;

// The face, size and weight of the window's panes, which the sheet's lines are set in.
QFont sheetFont();

// Every sheet of the set, each from a new page of a landscape A4 document (the window's longest
// line needs about 745 pixels, more than portrait A4 holds between printable margins), as the
// bytes of one PDF under the set's title. A page is filled before the next is begun. With an
// index (a class set's key), the first pages list its students and their cases, under the title.
// When it cannot, returns false with the reason in error. Needs the application object of
// runWithGui.
bool caseSheetPdf(const SheetSet& set, std::string& pdf, std::string& error);

// Runs work with the QGuiApplication that fonts and the PDF writer need, on the offscreen
// platform, so that no display is needed or used; returns what work returns. Qt sees no command
// line arguments of the caller.
int runWithGui(const std::function<int()>& work);
