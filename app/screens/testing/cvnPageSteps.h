// The steps the page tests of the route and track areas take on a page over its owner: a text
// box and a widget read by name, keys sent straight to the screen as the keypad sends them
// (held keys as repeats), and the page's screenshot. Over any fixture with the layout host's
// event loop and the pop-up host's screenshot.
#pragma once

#include "CvnTextBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace cvnScreensTesting {

template <class Base>
class PageSteps : public Base {
protected:
    static QString Text(const QWidget* page, const char* name)
    {
        const auto* box = page->findChild<CvnTextBox*>(QLatin1String(name));
        return box != nullptr ? box->content() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    static bool Visible(const QWidget* page, const char* name)
    {
        const auto* widget = page->findChild<QWidget*>(QLatin1String(name));
        return widget != nullptr && widget->isVisibleTo(page);
    }
    // Without press, the release alone.
    static void Key(QWidget* screen, int key, bool repeat = false, bool press = true)
    {
        if (press) {
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
            QCoreApplication::sendEvent(screen, &down);
        }
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(screen, &up);
        Base::RunEvents();
    }
    static void Save(QWidget* page, const char* name)
    {
        Base::RunEvents();
        Base::SaveScreen(*page, QLatin1String(name));
    }
};

}  // namespace cvnScreensTesting
