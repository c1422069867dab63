#pragma once

#include "classlist.h"
#include "exercisescript.h"
#include "sheetkind.h"

#include <functional>
#include <string>
#include <vector>

class QFont;

// One drawn case as a printed sheet: the window's caption and the lines in the order the student
// meets them. A handout holds no answers.
struct PdfSheet {
    std::string caption; // "Slimming calculation: case 48213"
    SheetKind kind = SheetKind::AnswerKey;
    PrintLines opening;
    std::vector<PrintLines> answers;       // answers[k - 1] is answer k
    std::vector<PrintLines> nextQuestions; // nextQuestions[k - 1] follows answer k
    std::vector<PrintLines> accepted{}; // accepted[k - 1] goes under answer k, on a key with them
    std::string student{};              // named in the heading of each of the sheet's pages
    std::string address{};              // the case's page online, under the first heading
};

// The sheet of a script whose case is drawn.
PdfSheet pdfSheet(std::string caption, const ExerciseScript& script,
                  SheetKind kind = SheetKind::AnswerKey);

// The face, size and weight of the window's panes, which the sheet's lines are set in.
QFont sheetFont();

// Every sheet, each from a new page of a landscape A4 document (the window's longest line needs
// about 745 pixels, more than portrait A4 holds between printable margins), as the bytes of one
// PDF whose title is title. A page is filled before the next is begun. With an index (a class
// set's key), the first pages list its students and their cases, under the title. When it
// cannot, returns false with the reason in error. Needs the application object of runWithGui.
bool caseSheetPdf(const std::vector<PdfSheet>& sheets, const std::string& title, std::string& pdf,
                  std::string& error, const std::vector<ClassMember>& index = {});

// Runs work with the QGuiApplication that fonts and the PDF writer need, on the offscreen
// platform, so that no display is needed or used; returns what work returns. Qt sees no command
// line arguments of the caller.
int runWithGui(const std::function<int()>& work);
