#include "exercisewindow.h"
#include "contrast.h"
#include "textpane.h"

#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace
{

// "MS Sans Serif" at 9.75 point, bold: 13 pixels at 96 dots per inch. Given in pixels so that
// high-DPI scaling, not the screen's dots per inch, decides how large it is drawn.
QFont windowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    return font;
}

// Both pictures are PNGs, which Qt reads itself. Left to guess from the name, the reader would
// first load every image-format plugin (JPEG's library with it) to ask whether one of them would
// rather read the file.
QPixmap png(const QString& path)
{
    QImageReader reader(path, "png");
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
    setColour(this, QPalette::Window, Qt::white);
    setColour(this, QPalette::Base, Qt::white);
    setFont(windowFont());
    setWindowIcon(QIcon(png(QStringLiteral(":/pictures/windowicon.png"))));

    // The controls keep their places whatever the window's size; a window smaller than they
    // need shows scroll bars instead of squeezing them.
    auto* scrollArea = new QScrollArea;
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

    script_->drawCase();
    for (const PrintList& line : script_->openingLines())
        questions_->printLine(line);
    setWindowTitle(layout.captionPrefix + QString::fromStdString(script_->caseName()));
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
        control->setGeometry(rect.pixels());
        stack.push_back(control);
    };
    // A click leaves the focus where it was. Were the clicked button to take it, hiding the
    // button would pass the focus on, and the scroll area would scroll to wherever it went.
    auto pushButton = [](const QString& caption) {
        auto* button = new QPushButton(caption);
        button->setFocusPolicy(Qt::TabFocus);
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
    place(shape1, QStringLiteral("shape1"), layout.shape1);

    auto* picture2 = new QLabel;
    picture2->setPixmap(png(QStringLiteral(":/pictures/picture2.png")));
    picture2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture2->setFocusPolicy(Qt::TabFocus);
    picture2->setAccessibleName(QStringLiteral("Picture"));
    place(picture2, QStringLiteral("Picture2"), layout.picture2);

    questions_ = new TextPane;
    questions_->setFocusPolicy(Qt::TabFocus);
    questions_->setAccessibleDescription(QStringLiteral("Questions"));
    place(questions_, QStringLiteral("Picture1"), layout.picture1);

    seeButton(1);
    seeButtons_.front()->show();

    answer_ = new TextPane;
    answer_->setFocusPolicy(Qt::TabFocus);
    answer_->setAccessibleDescription(QStringLiteral("Answer"));
    setColour(answer_, QPalette::WindowText, QColor(255, 0, 0));
    place(answer_, QStringLiteral("Picture3"), layout.picture3);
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

void ExerciseWindow::changeEvent(QEvent* event)
{
    // The theme's text colour comes in through the window's palette, at start and whenever the
    // desktop changes its theme.
    if (event->type() == QEvent::PaletteChange)
        followTextColour();
    QWidget::changeEvent(event);
}

void ExerciseWindow::followTextColour()
{
    if (!questions_)
        return;
    QPalette palette = questions_->palette();
    palette.setColor(QPalette::WindowText,
                     readableOnWhite(this->palette().color(QPalette::WindowText)));
    questions_->setPalette(palette);
}

void ExerciseWindow::seeAnswer(int k)
{
    answer_->clear();
    answer_->show();
    seeButtons_[k - 1]->hide();
    if (k < stepCount_)
        hideButtons_[k - 1]->show();
    for (const PrintList& line : script_->answerLines(k))
        answer_->printLine(line);
}

void ExerciseWindow::hideAnswer(int k)
{
    answer_->clear();
    hideButtons_[k - 1]->hide();
    if (k == stepCount_)
        return;
    seeButtons_[k]->show();
    for (const PrintList& line : script_->nextQuestionLines(k))
        questions_->printLine(line);
}
