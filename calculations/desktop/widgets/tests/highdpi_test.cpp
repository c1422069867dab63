#include "exercises.h"
#include "exercisewindow.h"
#include "fontsubstitutes.h"
#include "textpane.h"
#include "twippixels.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <memory>

// Run on a screen whose device pixel ratio is given by the test's screen file (150 % or 200 %),
// with the first exercise's window: the scaling is the window's, the same for every exercise.
class HighDpiTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeWindowScales();
    void textIsDrawnAtTheScreensResolution();

private:
    std::unique_ptr<ExerciseWindow> window_;
    qreal ratio_ = 1;
};

void HighDpiTest::initTestCase()
{
    installFontSubstitutes();
    const Exercise& exercise = exercises().front();
    window_ = std::make_unique<ExerciseWindow>(
        exercise.makeScript(std::make_unique<CaseNumberSource>(48213)), exercise.layout);
    window_->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    ratio_ = window_->devicePixelRatio();
    QVERIFY2(ratio_ > 1, "the screen file must give a high-DPI screen");
}

void HighDpiTest::wholeWindowScales()
{
    // Controls keep their places in device-independent pixels, so on the device every one of
    // them, and the font with them, is ratio times larger.
    const auto* pane = window_->findChild<TextPane*>(QStringLiteral("questionpane"));
    const auto* see = window_->findChild<QPushButton*>(QStringLiteral("seeanswer1"));
    QVERIFY(pane && see);
    const WindowLayout& layout = exercises().front().layout;
    QCOMPARE(pane->geometry(), pixels(layout.questionPane));
    QCOMPARE(see->geometry(), pixels(layout.seeAnswer(1)));
    const auto* progress = window_->findChild<QWidget*>(QStringLiteral("progressbutton"));
    QVERIFY(progress);
    QCOMPARE(progress->geometry(), pixels(layout.progressButton()));
    QCOMPARE(progress->fontInfo().pixelSize(), 13);
    const auto* list = window_->findChild<QWidget*>(QStringLiteral("progresslist"));
    QVERIFY(list);
    QCOMPARE(list->geometry(),
             pixels(layout.progressList(
                 window_->findChildren<QPushButton*>(QRegularExpression("^seeanswer")).size())));
    QCOMPARE(pane->fontInfo().pixelSize(), 13);

    const QPixmap grabbed = window_->grab();
    QCOMPARE(grabbed.devicePixelRatio(), ratio_);
    QCOMPARE(grabbed.size(), (QSizeF(window_->size()) * ratio_).toSize());
}

void HighDpiTest::textIsDrawnAtTheScreensResolution()
{
    auto* pane = window_->findChild<TextPane*>(QStringLiteral("questionpane"));
    QVERIFY(pane);
    const QImage onScreen = pane->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The opening's first run as it looks drawn straight onto the device's pixels, and as it
    // looks drawn at 96 dots per inch and magnified.
    const TextRun& run = pane->runs().front();
    const QString runText = QString::fromStdString(run.text);
    const QFontMetrics metrics(pane->font());
    const QRect logical(run.x, run.y, metrics.horizontalAdvance(runText), metrics.lineSpacing());
    const QRect device((QPointF(logical.topLeft()) * ratio_).toPoint(),
                       (QSizeF(logical.size()) * ratio_).toSize());
    const auto drawn = [&](const QSize& size, qreal ratio) {
        QImage image(size, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(pane->font());
        painter.drawText(0, metrics.ascent(), runText);
        return image;
    };
    const QImage sharp = drawn(device.size(), ratio_);
    const QImage magnified =
        drawn(logical.size(), 1)
            .scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const QImage shown = onScreen.copy(device);
    const auto difference = [&shown](const QImage& other) {
        double sum = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                sum += std::abs(qGray(shown.pixel(x, y)) - qGray(other.pixel(x, y)));
        return sum / (shown.width() * shown.height());
    };
    const double fromSharp = difference(sharp);
    const double fromMagnified = difference(magnified);
    QVERIFY2(
        fromSharp * 2 < fromMagnified,
        qPrintable(QStringLiteral("mean grey difference from text drawn at device resolution %1, "
                                  "from magnified text %2")
                       .arg(fromSharp)
                       .arg(fromMagnified)));
}

QTEST_MAIN(HighDpiTest)
#include "highdpi_test.moc"
