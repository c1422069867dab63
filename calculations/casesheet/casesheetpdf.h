#pragma once

#include "exercisescript.h"

#include <functional>
#include <string>
#include <vector>

class QFont;

// One drawn case as a printed sheet: the window's caption and the lines in the order the student
// meets them.
struct PdfSheet {
    std::string caption; // "Slimming calculation: case 48213"
    PrintLines opening;
    std::vector<PrintLines> answers;       // answers[k - 1] is answer k
    std::vector<PrintLines> nextQuestions; // nextQuestions[k - 1] follows answer k
};

// The sheet of a script whose case is drawn.
PdfSheet pdfSheet(std::string caption, const ExerciseScript& script);

// The face, size and weight of the window's panes, which the sheet's lines are set in.
QFont sheetFont();

// Writes every sheet to path, each from a new page of a landscape A4 document (the window's
// longest line needs about 745 pixels, more than portrait A4 holds between printable margins),
// or leaves whatever was at path untouched and nothing beside it. When it cannot, returns false
// with the reason in error, such as "Permission denied", for a message that names the file; the
// reason never contains the path. Needs the application object of runWithGui.
bool writeCaseSheetPdf(const std::vector<PdfSheet>& sheets, const std::string& path,
                       std::string& error);

// Runs work with the QGuiApplication that fonts and the PDF writer need, on the offscreen
// platform, so that no display is needed or used; returns what work returns. Qt sees no command
// line arguments of the caller.
int runWithGui(const std::function<int()>& work);
