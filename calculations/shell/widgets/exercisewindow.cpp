#include "exercisewindow.h"
#include "picturebox.h"
#include "steadyscrollarea.h"
#include "textpane.h"
#include "twippixels.h"
#include "windowlook.h"

#include <QCoreApplication>
#include <QEvent>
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
    : QWidget(parent), script_(std::move(script)), stepCount_(script_->stepCount())
{
    setColour(this, QPalette::Window, windowlook::paper());
    setColour(this, QPalette::Base, windowlook::paper());
    setFont(windowlook::font());
    // The program's own icon, which its CMakeLists adds (add_window_icon).
    setWindowIcon(QIcon(picture(QStringLiteral(":/program/windowicon.png"), "png")));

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
    // Where a student starts; the window takes it up when it is first activated.
    seeButtons_.front()->setFocus();

    script_->drawCase();
    for (const PrintList& line : script_->openingLines())
        questions_->printLine(line);
    setWindowTitle(QString::fromStdString(layout.captionPrefix + script_->caseName()));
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
        connect(button, &QPushButton::clicked, this, [this, k] { seeAnswer(k); });
        seeButtons_.push_back(button);
    };
    auto hideButton = [&](int k) {
        QPushButton* button = stepButton(QStringLiteral("hideanswer"),
                                         QStringLiteral("Hide answer "), k, layout.hideAnswer(k));
        connect(button, &QPushButton::clicked, this, [this, k] { hideAnswer(k); });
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
    seeButtons_.front()->show();

    answer_ = new TextPane;
    answer_->setFocusPolicy(Qt::TabFocus);
    answer_->setAccessibleDescription(QStringLiteral("Answer"));
    setColour(answer_, QPalette::WindowText, windowlook::answerInk());
    place(answer_, QStringLiteral("Picture3"), layout.answerPane);
    answer_->hide();

    QPushButton* end = pushButton(QStringLiteral("end"));
    place(end, QStringLiteral("end"), layout.end);
    connect(end, &QPushButton::clicked, this, &QWidget::close);

    for (int k = 1; k <= stepCount_; ++k) {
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

// Hiding a focused control would let Qt pass the focus on down the tab order, to whatever comes
// next: after "See answer 1" the answer pane, which the scroll area would then scroll into view.
// The focus goes instead to the control that takes the hidden one's place, before it is hidden.
void ExerciseWindow::passFocus(QWidget* from, QWidget* to)
{
    // The window's focus widget, not hasFocus(): it is the same while the window is inactive.
    if (focusWidget() == from)
        to->setFocus(Qt::OtherFocusReason);
}

void ExerciseWindow::seeAnswer(int k)
{
    QPushButton* see = seeButtons_[k - 1];
    answer_->clear();
    answer_->show();
    if (k < stepCount_) {
        hideButtons_[k - 1]->show();
        passFocus(see, hideButtons_[k - 1]);
    } else {
        // Nothing follows the last answer: the focus rests on the pane that holds it, where a
        // screen reader reads it and further presses of Space or Return do nothing, rather
        // than on "end", which they would press.
        passFocus(see, answer_);
    }
    see->hide();
    for (const PrintList& line : script_->answerLines(k))
        answer_->printLine(line);
}

void ExerciseWindow::hideAnswer(int k)
{
    answer_->clear();
    if (k == stepCount_) {
        hideButtons_[k - 1]->hide();
        return;
    }
    seeButtons_[k]->show();
    passFocus(hideButtons_[k - 1], seeButtons_[k]);
    hideButtons_[k - 1]->hide();
    for (const PrintList& line : script_->nextQuestionLines(k))
        questions_->printLine(line);
}
