#pragma once

#include "exercisescript.h"
#include "windowlayout.h"

#include <QWidget>

#include <memory>
#include <vector>

class QPushButton;
class TextPane;

// The one window of an exercise program: a question pane, an answer pane, a picture and a column
// of See and Hide buttons, one pair per step of the script, and an end button. Which step button
// is visible is the whole record of progress; every line shown comes from the script.
class ExerciseWindow : public QWidget
{
    Q_OBJECT

public:
    // Draws the script's case and prints its opening, so both are done before the window is
    // first shown.
    ExerciseWindow(std::unique_ptr<ExerciseScript> script, const WindowLayout& layout,
                   QWidget* parent = nullptr);
    ~ExerciseWindow() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCanvas(const WindowLayout& layout);
    void seeAnswer(int k);
    void hideAnswer(int k);
    void passFocus(QWidget* from, QWidget* to);
    void followTextColour();

    std::unique_ptr<ExerciseScript> script_;
    int stepCount_;
    TextPane* questions_ = nullptr;
    TextPane* answer_ = nullptr;
    std::vector<QPushButton*> seeButtons_;
    std::vector<QPushButton*> hideButtons_;
};
