// The steps a person takes on a screen over the layout host (settling the event loop, taps,
// clicks, reading a text box) and the screen's screenshot, shared by the screen areas' fixtures.
#pragma once

#include "CvnTextBox.h"
#include "cvnLayoutHostTest.h"
#include "cvnWidgetTesting.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace cvnScreensTesting {

class LayoutScreenSteps : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    static void Settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    static QString Text(const QWidget* root, const char* name)
    {
        const auto* box = cvnLayoutHostTesting::Find<CvnTextBox>(root, name);
        return box != nullptr ? box->content() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    static void Mouse(QWidget* widget, QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    static void Tap(QWidget* widget, QPoint at)
    {
        Mouse(widget, QEvent::MouseButtonPress, at);
        Mouse(widget, QEvent::MouseButtonRelease, at);
        Settle();
    }
    static void Click(QWidget* root, const char* button)
    {
        QWidget* widget = cvnLayoutHostTesting::Find<QWidget>(root, button);
        ASSERT_NE(widget, nullptr) << button;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        Settle();
    }
    static void SaveScreen(QWidget& screen, const QString& name)
    {
        Settle();
        cvnWidgetTesting::Render(screen).save(QStringLiteral(SCREEN_SCREENSHOT_DIR "/") + name +
                                              QStringLiteral(".png"));
    }
};

}  // namespace cvnScreensTesting
