// A layout's tree written out by hand, independent of its row table, and the check of a built
// target against it: the proxy holds the objects in creation order, and each is found once by
// name, with its class, parent, geometry, pictures, font, pixel size, palette and alignment.
#pragma once

#include "cvnCLayoutProxy.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cvnGeocacheLayoutTesting {

enum class Face { Any, Bold, Regular, Plain };  // weight 75, weight 50, the default weight; all antialiased
enum class Tint { Any, Black, White, WhiteButton };  // window text (button text) in the two active groups

using Pictures = std::vector<std::pair<const char*, const char*>>;  // property, path

struct Object {
    std::string name;
    std::string className;
    std::string parent;  // of a box layout: the widget it manages
    QRect geometry = {};  // null: placed by a box layout or a stack
    Pictures pictures = {};
    Face face = Face::Any;
    int pixelSize = 0;  // 0: not set by the layout
    Tint tint = Tint::Any;
    Qt::Alignment alignment = {};  // none: not set by the layout
    QStringList images = {};       // a status indicator's, in order
};

struct Tree {
    std::string base;
    QSize size;
    std::vector<Object> objects;  // in creation order
};

inline std::string Proxy(const std::string& base) { return base + "240x320_proxy"; }

inline bool Shows(const QPixmap& shown, const char* path)
{
    const QPixmap picture(QString::fromLatin1(path));
    return !picture.isNull() && shown.toImage() == picture.toImage();
}

inline void ExpectFace(const QFont& font, Face face)
{
    if (face == Face::Any)
        return;
    EXPECT_EQ(font.styleStrategy() & QFont::PreferAntialias, QFont::PreferAntialias);
    switch (face) {
    case Face::Bold:
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.weight(), QFont::Bold);
        break;
    case Face::Regular:
        EXPECT_FALSE(font.bold());
        EXPECT_EQ(font.weight(), QFont::Normal);
        break;
    case Face::Plain: EXPECT_EQ(font.weight(), QFont().weight()); break;
    case Face::Any: break;
    }
}

inline void ExpectTint(const QPalette& palette, Tint tint)
{
    if (tint == Tint::Any)
        return;
    const QPalette::ColorRole role = tint == Tint::WhiteButton ? QPalette::ButtonText : QPalette::WindowText;
    const QColor text = tint == Tint::Black ? QColor(0, 0, 0) : QColor(255, 255, 255);
    EXPECT_EQ(palette.color(QPalette::Active, role), text);
    EXPECT_EQ(palette.color(QPalette::Inactive, role), text);
    EXPECT_EQ(palette.color(QPalette::Disabled, role), QColor(118, 116, 108));
}

// The target as the layout left it, against the tree.
inline void ExpectTree(QWidget* target, const Tree& tree)
{
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->size(), tree.size);
    const auto children = target->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(children.size(), 1);
    auto* proxy = dynamic_cast<cvnCLayoutProxy*>(children[0]);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->objectName().toStdString(), Proxy(tree.base));
    EXPECT_EQ(proxy->geometry(), target->rect());

    std::vector<std::string> held;
    for (QObject* object : proxy->Objects())
        held.push_back(object->objectName().toStdString());
    std::vector<std::string> expected;
    for (const Object& object : tree.objects)
        expected.push_back(object.name);
    EXPECT_EQ(held, expected);

    for (const Object& expect : tree.objects) {
        SCOPED_TRACE(expect.name);
        const QString name = QString::fromStdString(expect.name);
        if (auto* layout = target->findChild<QLayout*>(name)) {
            EXPECT_EQ(std::string(layout->metaObject()->className()), expect.className);
            ASSERT_NE(layout->parentWidget(), nullptr);
            EXPECT_EQ(layout->parentWidget()->objectName().toStdString(), expect.parent);
            continue;
        }
        const auto found = target->findChildren<QWidget*>(name);
        ASSERT_EQ(found.size(), 1);
        QWidget* widget = found[0];
        EXPECT_EQ(std::string(widget->metaObject()->className()), expect.className);
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), expect.parent);
        if (!expect.geometry.isNull()) {
            EXPECT_EQ(widget->geometry(), expect.geometry);
        }
        for (const auto& [property, path] : expect.pictures)
            EXPECT_TRUE(Shows(widget->property(property).value<QPixmap>(), path)) << property << " " << path;
        if (!expect.images.isEmpty()) {
            EXPECT_EQ(widget->property("images").toStringList(), expect.images);
        }
        ExpectFace(widget->font(), expect.face);
        if (expect.pixelSize) {
            EXPECT_EQ(widget->property("fontPixelSize").toInt(), expect.pixelSize);
        }
        ExpectTint(widget->palette(), expect.tint);
        if (expect.alignment) {
            auto* label = qobject_cast<QLabel*>(widget);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->alignment(), expect.alignment);
        }
    }
}

}  // namespace cvnGeocacheLayoutTesting
