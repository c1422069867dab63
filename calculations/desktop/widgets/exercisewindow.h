#pragma once

#include "exercisescript.h"
#include "stepsequence.h"
#include "windowlayout.h"

#include <QWidget>

#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ProgressButton;
class TextPane;

// The one window of an exercise program: a question pane, an answer pane, a picture and a column
// of See and Hide buttons, one pair per step of the script, an end button, and beside end
// the student's score so far, which opens into every question's state. What each press shows,
// hides, prints and announces comes from the step sequence, which the page shares.
class ExerciseWindow : public QWidget
{
    Q_OBJECT

public:
    // Draws the script's case and prints its opening, so both are done before the window is
    // first shown.
    ExerciseWindow(std::unique_ptr<ExerciseScript> script, const WindowLayout& layout,
                   QWidget* parent = nullptr);
    ~ExerciseWindow() override;

    // Shows the window maximised, or where nothing maximises it (X without a window manager)
    // at the layout's size, as far as the screen holds it, in place of its small restored one.
    void showMaximizedOrAtLayoutSize();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCanvas(const WindowLayout& layout);
    // Carries out what the step sequence says the start or a press does.
    void apply(const StepChange& change, bool atStart = false);
    QWidget* widgetFor(StepControl control) const;
    void followTextColour();
    // Shows step k's answer controls while its question takes answers, and only then.
    void showAnswerControls();
    void check(int k);
    // Prints every question's state and the score so far afresh; a screen reader reads them on
    // demand, and hears a change through the announcement of the press or check that made it.
    void showProgress();
    // Opens or closes the whole progress over the column; closing gives the focus back to the
    // button where the progress held it.
    void openProgress(bool open);

    // What a question with answer boxes adds under its See button.
    struct AnswerControls {
        std::vector<QLabel*> labels;
        std::vector<QLineEdit*> boxes;
        std::vector<QLabel*> verdicts;
        QPushButton* check = nullptr;

        std::vector<QWidget*> all() const;
    };

    // The backdrop's size, in pixels.
    QSize layoutSize_;
    StepSequence steps_;
    TextPane* questions_ = nullptr;
    TextPane* answer_ = nullptr;
    ProgressButton* progressButton_ = nullptr;
    QFrame* progressList_ = nullptr;
    TextPane* progress_ = nullptr;
    QPushButton* end_ = nullptr;
    std::vector<QPushButton*> seeButtons_;
    std::vector<QPushButton*> hideButtons_;
    // One a step; empty where the question asks for no result.
    std::vector<AnswerControls> answerControls_;
};
