#include "exercises.h"
#include "exercisewindow.h"
#include "fakescript.h"
#include "skiporfail.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <memory>

namespace
{

// Whether any image-format plugin is mapped into this process.
bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("/imageformats/");
}

} // namespace

// The window's pictures are a PNG and a BMP, which Qt reads without plugins. Starting a program
// must not cost loading them all, JPEG's library included, only for each to decline the file.
class ImagePluginsTest : public QObject
{
    Q_OBJECT

private slots:
    void windowLoadsNoImagePlugin();
};

void ImagePluginsTest::windowLoadsNoImagePlugin()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        SKIP_OR_FAIL_IN_CI("needs /proc/self/maps");

    ExerciseWindow window(std::make_unique<FakeScript>(3), exercises().front().layout);
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.windowIcon().isNull());
    QVERIFY(!imagePluginLoaded());

    // Read by its name alone, a picture does bring them in: the check above can see them.
    QVERIFY(!QImage(QStringLiteral(":/pictures/picture2.bmp")).isNull());
    QVERIFY(imagePluginLoaded());
}

QTEST_MAIN(ImagePluginsTest)
#include "imageplugins_test.moc"
