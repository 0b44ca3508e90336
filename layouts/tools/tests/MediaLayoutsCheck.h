// What the media screens' layout tests share: a picture button, and the area a media program
// draws into kept free of controls.
#pragma once

#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutWarnings.h"

#include <QLatin1String>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace mediaLayoutsTesting {

inline cvnLayoutTesting::Object Button(const char* name, const std::string& parent, QRect at, const char* normal,
                                       const char* pressed)
{
    return {name, "CvnPushButton", parent, at, {{"normal", normal}, {"pressed", pressed}}};
}

// The layout built by the fixture's build with no builder warning, checked against the tree;
// the built widget (null when none was built).
template <typename Build>
QWidget* ExpectBuiltTree(Build build, const cvnLayoutTesting::Tree& tree)
{
    cvnLayoutTesting::WarningLog log(true);
    QWidget* target = build(tree.base);
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    cvnLayoutTesting::ExpectTree(target, tree);
    return target;
}

// The program's window covers the area: a control there could never be tapped, so only the grab
// that stands in for the window under a pop-up may lie in it.
inline void ExpectAreaFree(QWidget* target, const QRect& area)
{
    for (QWidget* widget : target->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name == QLatin1String("iconGrabScr") || name.endsWith(QLatin1String("_proxy")) || name.isEmpty())
            continue;
        const QRect at(widget->mapTo(target, QPoint(0, 0)), widget->size());
        EXPECT_FALSE(at.intersects(area)) << name.toStdString();
    }
}

}  // namespace mediaLayoutsTesting
