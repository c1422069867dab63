#include "exercisewindow.h"
#include "picturebox.h"
#include "steadyscrollarea.h"
#include "textpane.h"
#include "twippixels.h"
#include "windowlook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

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

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

ExerciseWindow::ExerciseWindow(std::unique_ptr<ExerciseScript> script, const WindowLayout& layout,
                               QWidget* parent)
    : QWidget(parent), steps_(std::move(script))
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
    apply(steps_.start(), true);
    setWindowTitle(QString::fromStdString(layout.captionPrefix + steps_.script().caseName()));
}

ExerciseWindow::~ExerciseWindow() = default;

QWidget* ExerciseWindow::buildCanvas(const WindowLayout& layout)
{
    auto* canvas = new QWidget;
    canvas->setAutoFillBackground(true);

    // Siblings stack in the order they are made, so the controls are made bottom first. The
    // tab order is that same sequence, shape1 aside.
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
    auto seeButton = [&](int k) {
        QPushButton* button = stepButton(QStringLiteral("seeanswer"), QStringLiteral("See answer "),
                                         k, layout.seeAnswer(k));
        connect(button, &QPushButton::clicked, this,
                [this, k] { apply(steps_.press(seeAnswerButton(k))); });
        seeButtons_.push_back(button);
    };
    auto hideButton = [&](int k) {
        QPushButton* button = stepButton(QStringLiteral("hideanswer"),
                                         QStringLiteral("Hide answer "), k, layout.hideAnswer(k));
        connect(button, &QPushButton::clicked, this,
                [this, k] { apply(steps_.press(hideAnswerButton(k))); });
        hideButtons_.push_back(button);
    };

    auto* shape1 = new QWidget;
    shape1->setAutoFillBackground(true);
    place(shape1, QStringLiteral("shape1"), layout.backdrop);

    auto* picture2 = new PictureBox;
    picture2->setPixmap(picture(QStringLiteral(":/pictures/picture2.bmp"), "bmp"));
    picture2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture2->setFocusPolicy(Qt::TabFocus);
    picture2->setAccessibleName(QStringLiteral("Picture"));
    place(picture2, QStringLiteral("Picture2"), layout.picture);

    questions_ = new TextPane;
    questions_->setFocusPolicy(Qt::TabFocus);
    questions_->setAccessibleDescription(QStringLiteral("Questions"));
    place(questions_, QStringLiteral("Picture1"), layout.questionPane);

    seeButton(1);

    answer_ = new TextPane;
    answer_->setFocusPolicy(Qt::TabFocus);
    answer_->setAccessibleDescription(QStringLiteral("Answer"));
    setColour(answer_, QPalette::WindowText, windowlook::answerInk());
    place(answer_, QStringLiteral("Picture3"), layout.answerPane);
    answer_->hide();

    end_ = pushButton(QStringLiteral("end"));
    place(end_, QStringLiteral("end"), layout.end);
    connect(end_, &QPushButton::clicked, this, &QWidget::close);

    for (int k = 1; k <= steps_.stepCount(); ++k) {
        if (k > 1)
            seeButton(k);
        hideButton(k);
    }

    QRect extent;
    QWidget* previous = nullptr;
    for (QWidget* control : stack) {
        // shape1 only whitens what lies under the rest; the canvas need not reach its far edges.
        if (control == shape1)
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
    if (!questions_)
        return;
    QPalette palette = questions_->palette();
    palette.setColor(QPalette::WindowText,
                     windowlook::questionInk(this->palette().color(QPalette::WindowText)));
    questions_->setPalette(palette);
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
        for (StepControl control : change.hidden)
            heldByHidden = heldByHidden || focusWidget() == widgetFor(control);
        if (atStart || heldByHidden)
            widgetFor(*change.focus)->setFocus(Qt::OtherFocusReason);
    }
    for (StepControl control : change.hidden)
        widgetFor(control)->hide();
    TextPane* pane = change.pane == StepPane::Answer ? answer_ : questions_;
    for (const PrintList& line : change.lines)
        pane->printLine(line);
    if (!change.announcement.empty())
        pane->announce(QString::fromStdString(change.announcement));
}
