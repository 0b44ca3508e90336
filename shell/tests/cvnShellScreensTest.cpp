// The splash and the wait screen, as a person sees them: pictures compiled into the shell,
// the texts the controller feeds, the running stopwatch and the frozen display.
#include "CvnAnimationCtrl.h"
#include "CvnIcon.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnArtwork.h"
#include "cvnCShellApplication.h"
#include "cvnShellStartupScreen.h"
#include "cvnShellTestSupport.h"
#include "cvnShellWaitScreen.h"
#include "cvnWidgetTesting.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

using cvnShellTestSupport::Between;
using cvnShellTestSupport::Until;

namespace {

QImage Shown(QWidget& widget)
{
    return widget.screen()->grabWindow(widget.winId()).toImage();
}

bool SameImage(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(ShellStartupScreen, ShowsItsCompiledInPicturesAndARunningStopwatch)
{
    // Every picture is in the shell itself, decoded by the image plug-in.
    EXPECT_FALSE(QPixmap(QStringLiteral(":/bkgd_Splash.mif")).isNull());
    ASSERT_EQ(cvnShellStopwatchFrames().size(), 16);
    for (const QString& frame : cvnShellStopwatchFrames()) {
        const QPixmap picture(frame);
        EXPECT_FALSE(picture.isNull()) << frame.toStdString();
        EXPECT_EQ(picture.size(), QSize(85, 87)) << frame.toStdString();
    }

    StartupScreen splash;
    EXPECT_EQ(splash.objectName(), QStringLiteral("StartupScreen"));
    EXPECT_EQ(splash.size(), QSize(240, 320));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    splash.move(0, 0);
    splash.show();
    ASSERT_TRUE(Until([&] { return splash.isVisible() && splash.windowHandle()->isExposed(); }));
    const QImage first = Shown(splash);
    // The background, not a black window: the palette's ground from the bar colour down.
    const cvnArtwork::Palette& palette = cvnArtwork::kDay;
    for (const QPoint at : {QPoint(5, 5), QPoint(5, 160), QPoint(234, 314)}) {
        const QColor shown = first.pixelColor(at);
        EXPECT_TRUE(Between(shown, palette.barTop, palette.ground)) << shown.name().toStdString();
    }
    const QRect watch = splash.Ui().pAnimationCtrl->geometry();
    EXPECT_EQ(watch, QRect(80, 83, 85, 87));
    // The stopwatch's hand moves on: a later frame shows another dial.
    ASSERT_TRUE(Until([&] { return !SameImage(Shown(splash).copy(watch), first.copy(watch)); }));
}

TEST(ShellStartupScreen, ItsPictureIsThePalettesGroundWithTheProductsNameAboveTheStopwatch)
{
    const cvnArtwork::Palette& palette = cvnArtwork::kDay;
    const QImage picture = QImage(QStringLiteral(":/bkgd_Splash.mif")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(240, 320));
    // The ground runs from the bar's colour at the top to the palette's ground at the bottom.
    EXPECT_TRUE(Between(picture.pixelColor(0, 0), palette.barTop, palette.barTop));
    EXPECT_TRUE(Between(picture.pixelColor(0, 319), palette.ground, palette.ground));
    // The name in the glyph colour and the accent rule: both above where the stopwatch runs,
    // the name centred; below it nothing but ground, for the screen's own lines.
    StartupScreen splash;
    const QRect watch = splash.Ui().pAnimationCtrl->geometry();
    QRect name, rule;
    int strays = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (Between(c, palette.glyph, palette.glyph, 16)) {
                name |= QRect(x, y, 1, 1);
            } else if (Between(c, palette.accent, palette.accent)) {
                rule |= QRect(x, y, 1, 1);
            } else if (y >= watch.top() && !Between(c, palette.barTop, palette.ground)) {
                ++strays;
            }
        }
    }
    ASSERT_FALSE(name.isEmpty()) << "no name";
    ASSERT_FALSE(rule.isEmpty()) << "no rule";
    EXPECT_LT(name.bottom(), rule.top());
    EXPECT_LT(rule.bottom(), watch.top());
    EXPECT_GT(name.width(), 100);
    EXPECT_LE(std::abs(name.left() - (picture.width() - 1 - name.right())), 2);
    EXPECT_EQ(strays, 0);
}

TEST(ShellStartupScreen, ShowsTheNameVersionAndCopyrightItIsFed)
{
    StartupScreen splash;
    // What the controller sends at start, before the device information is known.
    splash.setProductName(QString());
    splash.setProductVersion(QString());
    EXPECT_TRUE(splash.Ui().txtProductName->text().isEmpty());
    EXPECT_TRUE(splash.Ui().txtVersion->text().isEmpty());

    const struct {
        QString fed;
        QString shown;
    } names[] = {
        {QStringLiteral("A?B?"), QStringLiteral("A\u00AEB?")},
        {QStringLiteral("Ventrix? A1"), QStringLiteral("Ventrix\u00AE A1")},
        {QStringLiteral("Ventrix\u00AE A1"), QStringLiteral("Ventrix\u00AE A1")},
        {QString(200, QLatin1Char('x')), QString(127, QLatin1Char('x'))},
    };
    for (const auto& name : names) {
        splash.setProductName(name.fed);
        EXPECT_EQ(splash.Ui().txtProductName->text(), name.shown) << name.fed.toStdString();
    }
    splash.setProductName(QStringLiteral("Ventrix? A1"));
    splash.setProductVersion(QStringLiteral("ver 01.05"));
    EXPECT_EQ(splash.Ui().txtVersion->text(), QStringLiteral("ver 01.05"));
    splash.setCopyright(QStringLiteral("<html><body><p>Copyright &copy; 2026 the Kestra developers</p></body></html>"));
    EXPECT_EQ(splash.Ui().txtCopyright->toPlainText(), QStringLiteral("Copyright \u00A9 2026 the Kestra developers"));
    EXPECT_EQ(splash.Ui().txtCopyright->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

    splash.move(0, 0);
    splash.show();
    ASSERT_TRUE(Until([&] { return splash.windowHandle()->isExposed(); }));
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(splash, QStringLiteral("ShellStartupScreen")).isEmpty());
}

TEST(ShellWaitScreen, FreezesTheDisplayBehindARunningStopwatchAndStaysOnTop)
{
    // What the display shows before the request: a window of another colour under it.
    QWidget below;
    below.setWindowFlags(Qt::FramelessWindowHint);
    below.setGeometry(0, 0, 240, 320);
    below.setStyleSheet(QStringLiteral("background: rgb(200, 40, 40);"));
    below.setAutoFillBackground(true);
    below.show();
    ASSERT_TRUE(Until([&] { return below.windowHandle()->isExposed(); }));

    cvnCShellApplication& app = *cvnCShellApplication::Instance();
    while (app.WaitScreenRequests() > 0)
        app.EmitWaitScreenSignal(false);
    app.EmitWaitScreenSignal(true);
    WaitScreen* wait = app.CurrentWaitScreen();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->objectName(), QStringLiteral("Form"));
    EXPECT_EQ(wait->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(wait->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(wait->size(), QSize(240, 320));
    EXPECT_FALSE(wait->Ui().pAnimationCtrl->isEnabled());
    EXPECT_EQ(wait->Ui().pAnimationCtrl->geometry(), QRect(80, 110, 85, 87));
    ASSERT_FALSE(wait->Background().isNull());
    EXPECT_EQ(wait->Background().toImage().pixelColor(10, 10), QColor(200, 40, 40));

    ASSERT_TRUE(Until([&] { return wait->windowHandle() && wait->windowHandle()->isExposed(); }));
    // The frozen picture around the stopwatch, whatever the window below does now.
    below.setStyleSheet(QStringLiteral("background: rgb(20, 200, 20);"));
    const QImage shown = cvnWidgetTesting::Render(*wait);
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(200, 40, 40));
    EXPECT_EQ(shown.pixelColor(230, 310), QColor(200, 40, 40));
    const QRect watch = wait->Ui().pAnimationCtrl->geometry();
    EXPECT_NE(shown.pixelColor(watch.center()), QColor(200, 40, 40)) << "the stopwatch is drawn on it";
    ASSERT_TRUE(Until([&] {
        return !SameImage(cvnWidgetTesting::Render(*wait).copy(watch), shown.copy(watch));
    })) << "the stopwatch runs";
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*wait, QStringLiteral("ShellWaitScreen")).isEmpty());

    app.EmitWaitScreenSignal(false);
    EXPECT_EQ(app.CurrentWaitScreen(), nullptr);
}
