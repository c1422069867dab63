#include "exercisewindow.h"
#include "answerbox.h"
#include "picturebox.h"
#include "progressbutton.h"
#include "steadyscrollarea.h"
#include "textpane.h"
#include "twippixels.h"
#include "windowlook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace
{

// The picture is a BMP and the icon a PNG, both of which Qt reads itself. Left to guess from the
// name, the reader would first load every image-format plugin (JPEG's library with it) to ask
// whether one of them would rather read the file.
QPixmap picture(const QString& path, const char* format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// Whether anything maximises a window shows only once it is on the screen: a window manager maps
// it maximised, and without one it comes up at the size it had. Then, and only then, it is given
// the size it is laid out for, as far as the screen holds it.
class MaximisedOrLaidOut : public QObject
{
public:
    MaximisedOrLaidOut(QWidget* window, QSize restored, QSize laidOut)
        : QObject(window), window_(window), restored_(restored), laidOut_(laidOut)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
            if (window_->isMaximized() && window_->size() == restored_ && window_->screen())
                window_->resize(laidOut_.boundedTo(window_->screen()->availableGeometry().size()));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window_;
    QSize restored_;
    QSize laidOut_;
};

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

ExerciseWindow::ExerciseWindow(std::unique_ptr<ExerciseScript> script, const WindowLayout& layout,
                               QWidget* parent)
    : QWidget(parent), layoutSize_(pixels(layout.backdrop).size()), steps_(std::move(script))
{
    setColour(this, QPalette::Window, windowlook::paper());
    setColour(this, QPalette::Base, windowlook::paper());
    setFont(windowlook::font());
    // The program's own icon, which its CMakeLists adds (add_window_icon). A test that builds a
    // window has none, and a reader asked for a missing file complains on every window.
    const QString icon = QStringLiteral(":/program/windowicon.png");
    if (QFile::exists(icon))
        setWindowIcon(QIcon(picture(icon, "png")));

    // The controls keep their places whatever the window's size; a window smaller than they
    // need shows scroll bars instead of squeezing them.
    // The case is drawn before the controls are made: what its questions ask for decides which
    // answer boxes there are.
    const StepChange opening = steps_.start();
    auto* scrollArea = new SteadyScrollArea;
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidget(buildCanvas(layout));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins({});
    // The scroll bars cope with any size, so the window need not insist on a smallest one.
    box->setSizeConstraint(QLayout::SetNoConstraint);
    box->addWidget(scrollArea);
    resize(layout.restoredClientWidth / twipsPerPixel, layout.restoredClientHeight / twipsPerPixel);

    followTextColour();
    for (StepControl control : steps_.shownControls())
        widgetFor(control)->show();
    apply(opening, true);
    showProgress();
    setWindowTitle(
        QString::fromStdString(caseCaption(layout.captionPrefix, steps_.script().caseName())));
}

ExerciseWindow::~ExerciseWindow() = default;

void ExerciseWindow::showMaximizedOrAtLayoutSize()
{
    create();
    windowHandle()->installEventFilter(new MaximisedOrLaidOut(this, size(), layoutSize_));
    showMaximized();
}

QWidget* ExerciseWindow::buildCanvas(const WindowLayout& layout)
{
    auto* canvas = new QWidget;
    canvas->setAutoFillBackground(true);

    // Siblings stack in the order they are made, so the controls are made bottom first. The
    // tab order is that same sequence, backdrop aside.
    std::vector<QWidget*> stack;
    auto place = [&](QWidget* control, const QString& name, const TwipRect& rect) {
        control->setParent(canvas);
        control->setObjectName(name);
        control->setGeometry(pixels(rect));
        stack.push_back(control);
    };
    // A click gives the button the focus, as on any desktop, and the step handlers pass it on
    // to the button that takes the clicked one's place; so the mouse and the keyboard can take
    // turns. Return and Enter are turned into Space by the window's event filter.
    auto pushButton = [this](const QString& caption) {
        auto* button = new QPushButton(caption);
        button->installEventFilter(this);
        return button;
    };
    auto stepButton = [&](const QString& role, const QString& caption, int k,
                          const TwipRect& rect) {
        QPushButton* button = pushButton(caption + QString::number(k));
        place(button, role + QString::number(k), rect);
        button->hide();
        return button;
    };
    // The answer controls follow their See button in the stack and so in the tab order: See k,
    // its boxes, Check.
    auto answerControls = [&](int k) {
        AnswerControls controls;
        const int boxes = steps_.answerBoxCount(k);
        for (int box = 1; box <= boxes; ++box) {
            const QString suffix = QString::fromStdString(answerBoxName(k, box, boxes));
            // Where a question asks for more than one result, each box is named by its result;
            // the label shows the name alone, for want of room, and a screen reader hears both.
            const QString name = QString::fromStdString(steps_.checks().result(k, box).name);
            auto* label = new QLabel(boxes > 1 ? name.left(1).toUpper() + name.mid(1)
                                               : QStringLiteral("Your answer"));
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            place(label, QStringLiteral("answerlabel") + suffix, layout.answerLabel(k, box, boxes));
            auto* lineEdit = new QLineEdit;
            lineEdit->setAccessibleName(boxes > 1 ? QStringLiteral("Your answer: ") + name
                                                  : QStringLiteral("Your answer"));
            label->setBuddy(lineEdit);
            place(lineEdit, QStringLiteral("answerbox") + suffix, layout.answerBox(k, box, boxes));
            connect(lineEdit, &QLineEdit::returnPressed, this, [this, k] { check(k); });
            auto* verdict = new QLabel;
            verdict->setTextFormat(Qt::PlainText);
            verdict->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            verdict->setWordWrap(true);
            place(verdict, QStringLiteral("verdict") + suffix, layout.verdict(k, box, boxes));
            controls.labels.push_back(label);
            controls.boxes.push_back(lineEdit);
            controls.verdicts.push_back(verdict);
        }
        if (boxes > 0) {
            controls.check = pushButton(QStringLiteral("Check"));
            place(controls.check, QStringLiteral("check%1").arg(k), layout.checkButton(k, boxes));
            connect(controls.check, &QPushButton::clicked, this, [this, k] { check(k); });
        }
        for (QWidget* control : controls.all())
            control->hide();
        answerControls_.push_back(std::move(controls));
    };
    auto seeButton = [&](int k) {
        QPushButton* button = stepButton(QStringLiteral("seeanswer"), QStringLiteral("See answer "),
                                         k, layout.seeAnswer(k));
        connect(button, &QPushButton::clicked, this,
                [this, k] { apply(steps_.press(seeAnswerButton(k))); });
        seeButtons_.push_back(button);
        answerControls(k);
    };
    auto hideButton = [&](int k) {
        QPushButton* button = stepButton(QStringLiteral("hideanswer"),
                                         QStringLiteral("Hide answer "), k, layout.hideAnswer(k));
        connect(button, &QPushButton::clicked, this,
                [this, k] { apply(steps_.press(hideAnswerButton(k))); });
        hideButtons_.push_back(button);
    };

    auto* backdrop = new QWidget;
    backdrop->setAutoFillBackground(true);
    place(backdrop, QStringLiteral("backdrop"), layout.backdrop);

    auto* pictureBox = new PictureBox;
    pictureBox->setPixmap(picture(QStringLiteral(":/pictures/picture2.bmp"), "bmp"));
    pictureBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pictureBox->setFocusPolicy(Qt::TabFocus);
    pictureBox->setAccessibleName(QStringLiteral("Picture"));
    place(pictureBox, QStringLiteral("picture"), layout.picture);

    questions_ = new TextPane;
    questions_->setFocusPolicy(Qt::TabFocus);
    questions_->setAccessibleDescription(QStringLiteral("Questions"));
    place(questions_, QStringLiteral("questionpane"), layout.questionPane);

    seeButton(1);

    answer_ = new TextPane;
    answer_->setFocusPolicy(Qt::TabFocus);
    answer_->setAccessibleDescription(QStringLiteral("Answer"));
    setColour(answer_, QPalette::WindowText, windowlook::answerInk());
    place(answer_, QStringLiteral("answerpane"), layout.answerPane);
    answer_->hide();

    end_ = pushButton(QStringLiteral("end"));
    place(end_, QStringLiteral("end"), layout.end);
    connect(end_, &QPushButton::clicked, this, &QWidget::close);

    for (int k = 1; k <= steps_.stepCount(); ++k) {
        if (k > 1)
            seeButton(k);
        hideButton(k);
    }

    // The score so far, at all times; the button opens every question's state over the column,
    // where the open progress is made last so that it lies over everything there.
    progressButton_ = new ProgressButton;
    progressButton_->setAccessibleDescription(QStringLiteral("Progress"));
    progressButton_->installEventFilter(this);
    place(progressButton_, QStringLiteral("progressbutton"), layout.progressButton());
    connect(progressButton_, &QToolButton::toggled, this, &ExerciseWindow::openProgress);

    const int questions = steps_.stepCount();
    // The lines lie over their frame, not inside it: Orca says nothing of a pane that takes the
    // focus inside a frame.
    progressList_ = new QFrame;
    progressList_->setFrameStyle(QFrame::Box | QFrame::Plain);
    progressList_->setAutoFillBackground(true);
    place(progressList_, QStringLiteral("progresslist"), layout.progressList(questions));
    progressList_->hide();
    progress_ = new TextPane;
    progress_->setFocusPolicy(Qt::TabFocus);
    progress_->setAccessibleDescription(QStringLiteral("Progress"));
    progress_->installEventFilter(this);
    place(progress_, QStringLiteral("progresspane"), layout.progressLines(questions));
    progress_->hide();

    QRect extent;
    QWidget* previous = nullptr;
    for (QWidget* control : stack) {
        // backdrop only whitens what lies under the rest; the canvas need not reach its far edges.
        if (control == backdrop)
            continue;
        extent = extent.united(control->geometry());
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    canvas->setFixedSize(extent.right() + 1, extent.bottom() + 1);
    return canvas;
}

void ExerciseWindow::showEvent(QShowEvent* event)
{
    // Styles mark the focus only once the keyboard has moved it, and showing a window forgets
    // that it has; the start's focus would go unseen, and a student who never presses Tab could
    // not tell where Space would land.
    setAttribute(Qt::WA_KeyboardFocusChange);
    QWidget::showEvent(event);
}

void ExerciseWindow::changeEvent(QEvent* event)
{
    // The theme's text colour comes in through the window's palette, at start and whenever the
    // desktop changes its theme.
    if (event->type() == QEvent::PaletteChange)
        followTextColour();
    QWidget::changeEvent(event);
}

bool ExerciseWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Escape closes the open progress, from its button or from the progress itself.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        (watched == progress_ || watched == progressButton_) && progressButton_->isChecked()) {
        progressButton_->setChecked(false);
        return true;
    }
    // Return and Enter press a button as Space does: down on the press, clicked on the release.
    // Held down, they repeat no more than Space does, so a key held too long skips no answer.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QKeyEvent space(key->type(), Qt::Key_Space, key->modifiers() & ~Qt::KeypadModifier,
                            QStringLiteral(" "), key->isAutoRepeat());
            QCoreApplication::sendEvent(watched, &space);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ExerciseWindow::followTextColour()
{
    if (!progress_)
        return;
    // The answer controls lie on the white paper too: their text is the questions' ink, and a
    // box is white, its text readable there, whatever the theme.
    const QColor ink = windowlook::questionInk(this->palette().color(QPalette::WindowText));
    QPalette palette = questions_->palette();
    palette.setColor(QPalette::WindowText, ink);
    questions_->setPalette(palette);
    progress_->setPalette(palette);
    // Its frame in the same ink, on the same paper, so that it stands out from what it covers.
    QPalette frame = progressList_->palette();
    frame.setColor(QPalette::WindowText, ink);
    frame.setColor(QPalette::Window, windowlook::paper());
    progressList_->setPalette(frame);
    for (const AnswerControls& controls : answerControls_) {
        for (QLabel* label : controls.labels)
            setColour(label, QPalette::WindowText, ink);
        for (QLabel* verdict : controls.verdicts)
            setColour(verdict, QPalette::WindowText, ink);
        for (QLineEdit* box : controls.boxes) {
            QPalette white = box->palette();
            white.setColor(QPalette::Base, windowlook::paper());
            white.setColor(QPalette::Text,
                           windowlook::questionInk(this->palette().color(QPalette::Text)));
            box->setPalette(white);
        }
    }
}

std::vector<QWidget*> ExerciseWindow::AnswerControls::all() const
{
    std::vector<QWidget*> widgets;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        widgets.insert(widgets.end(), {labels[i], boxes[i], verdicts[i]});
    if (check)
        widgets.push_back(check);
    return widgets;
}

void ExerciseWindow::showAnswerControls()
{
    for (std::size_t i = 0; i < answerControls_.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        const bool shown = steps_.isShown(seeAnswerButton(k)) && steps_.takesAnswers(k);
        for (QWidget* control : answerControls_[i].all())
            control->setVisible(shown);
    }
}

void ExerciseWindow::check(int k)
{
    const AnswerControls& controls = answerControls_.at(static_cast<std::size_t>(k - 1));
    std::vector<std::string> answers;
    for (const QLineEdit* box : controls.boxes)
        answers.push_back(box->text().toStdString());
    const std::optional<CheckOutcome> outcome = steps_.check(k, answers);
    if (!outcome)
        return;
    for (std::size_t i = 0; i < outcome->verdicts.size(); ++i)
        controls.verdicts[i]->setText(QString::fromStdString(outcome->verdicts[i].text));
    showProgress();
    // Heard as new lines are, without moving the focus from the box; what the progress shows anew
    // after them, once, and nothing that the verdicts have just said.
    questions_->announce(QString::fromStdString(
        outcome->progressNote.empty() ? outcome->announcement
                                      : outcome->announcement + "\n" + outcome->progressNote));
}

void ExerciseWindow::showProgress()
{
    progress_->clear();
    const std::vector<QuestionState> states = steps_.questionStates();
    for (std::size_t i = 0; i < states.size(); ++i)
        progress_->printLine(
            {columnStop(2), text(questionStateLine(static_cast<int>(i) + 1, states[i]))});
    progress_->printLine({});
    const std::string score = steps_.scoreLine();
    progress_->printLine({columnStop(2), text(score)});
    progressButton_->setText(QString::fromStdString(score));
}

void ExerciseWindow::openProgress(bool open)
{
    const bool focusInside = progress_->hasFocus();
    progressList_->setVisible(open);
    progress_->setVisible(open);
    if (focusInside && !open)
        progressButton_->setFocus(Qt::OtherFocusReason);
}

QWidget* ExerciseWindow::widgetFor(StepControl control) const
{
    switch (control.kind) {
    case StepControl::Kind::SeeAnswer:
        return seeButtons_.at(static_cast<std::size_t>(control.step - 1));
    case StepControl::Kind::HideAnswer:
        return hideButtons_.at(static_cast<std::size_t>(control.step - 1));
    case StepControl::Kind::AnswerPane:
        return answer_;
    case StepControl::Kind::End:
        return end_;
    case StepControl::Kind::NewCase:
        // A window ends its case by closing; it never finishes one and stays open.
        break;
    case StepControl::Kind::AnswerBox:
        return answerControls_.at(static_cast<std::size_t>(control.step - 1)).boxes.front();
    }
    return nullptr;
}

void ExerciseWindow::apply(const StepChange& change, bool atStart)
{
    if (change.clearAnswer)
        answer_->clear();
    for (StepControl control : change.shown)
        widgetFor(control)->show();
    // Hiding a focused control would let Qt pass the focus on down the tab order, to whatever
    // comes next: after "See answer 1" the answer pane, which the scroll area would then scroll
    // into view. The focus goes instead where the steps say, before anything is hidden. The
    // window's focus widget, not hasFocus(), is asked: it is the same while the window is
    // inactive. At the start the window takes it up when it is first activated.
    if (change.focus) {
        bool heldByHidden = false;
        for (StepControl control : change.hidden) {
            heldByHidden = heldByHidden || focusWidget() == widgetFor(control);
            // A step's answer controls go with its See button.
            if (control.kind == StepControl::Kind::SeeAnswer)
                for (QWidget* answer :
                     answerControls_.at(static_cast<std::size_t>(control.step - 1)).all())
                    heldByHidden = heldByHidden || focusWidget() == answer;
        }
        if (atStart || heldByHidden)
            widgetFor(*change.focus)->setFocus(Qt::OtherFocusReason);
    }
    for (StepControl control : change.hidden)
        widgetFor(control)->hide();
    showAnswerControls();
    TextPane* pane = change.pane == StepPane::Answer ? answer_ : questions_;
    // The student's own answer stays above the worked one, to be set beside it; the pane reads
    // both out when it has the focus, and only the worked answer, which is new, is announced.
    for (const PrintList& line : change.ownAnswer)
        answer_->printLine(line);
    for (const PrintList& line : change.lines)
        pane->printLine(line);
    for (const PrintList& line : change.checkSummary)
        questions_->printLine(line);
    if (!atStart)
        showProgress();
    if (!change.announcement.empty() || !change.progressNote.empty())
        pane->announce(QString::fromStdString(
            change.progressNote.empty()   ? change.announcement
            : change.announcement.empty() ? change.progressNote
                                          : change.announcement + "\n" + change.progressNote));
}
