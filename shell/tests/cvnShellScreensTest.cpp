// The splash and the wait screen, as a person sees them: pictures compiled into the shell,
// the texts the controller feeds, the running stopwatch and the frozen display.
#include "CvnAnimationCtrl.h"
#include "CvnIcon.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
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
    // The background, not a black window: the splash picture's sky is blue.
    const QColor sky = first.pixelColor(5, 5);
    EXPECT_GT(sky.blue(), sky.red() + 20) << sky.name().toStdString();
    const QRect watch = splash.Ui().pAnimationCtrl->geometry();
    EXPECT_EQ(watch, QRect(80, 83, 85, 87));
    // The stopwatch's hand moves on: a later frame shows another dial.
    ASSERT_TRUE(Until([&] { return !SameImage(Shown(splash).copy(watch), first.copy(watch)); }));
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
