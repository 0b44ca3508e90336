// The map-selection and geocache-list layouts' trees, written out independently of the row
// tables, and the check of a built target against one: the proxy's objects in creation order,
// and each object once by name with its class, parent, geometry, pictures, font, palette and
// alignment.
#pragma once

#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace cvnLayoutTreeCheck {

enum class Face {
    None,            // not checked
    Bold,            // bold, weight 75, antialiased
    BoldUnderlined,  // bold and underlined
    Inherited,       // no font of its own
    Antialiased,     // only the antialiasing hint
};
enum class Tint {
    None,         // not checked
    White,        // window text white, (118, 116, 108) disabled
    WhiteButton,  // the same for the button text too
};

using Pictures = std::vector<std::pair<const char*, const char*>>;  // property, path

struct Object {
    std::string name;
    std::string className;
    std::string parent;
    QRect geometry;  // null: placed by its stack
    Pictures pictures = {};  // none on an icon: a null picture
    Face face = Face::None;
    int pixelSize = 0;  // of a text box; 0: its default
    Tint tint = Tint::None;
    Qt::Alignment alignment = {};  // of a text box; none: its default
};

struct Tree {
    std::string base;
    QSize size;
    std::vector<Object> objects;  // in creation order
};

inline std::string Proxy(const std::string& base) { return base + "240x320_proxy"; }

inline bool Shows(const QPixmap& shown, const char* path)
{
    const QPixmap picture(QString::fromUtf8(path));
    return !picture.isNull() && shown.toImage() == picture.toImage();
}

inline void ExpectTint(const QPalette& palette, Tint tint)
{
    const QColor white(255, 255, 255);
    const QColor grey(118, 116, 108);
    std::vector<QPalette::ColorRole> roles{QPalette::WindowText};
    if (tint == Tint::WhiteButton)
        roles.push_back(QPalette::ButtonText);
    for (QPalette::ColorRole role : roles) {
        SCOPED_TRACE(int(role));
        EXPECT_EQ(palette.color(QPalette::Active, role), white);
        EXPECT_EQ(palette.color(QPalette::Inactive, role), white);
        EXPECT_EQ(palette.color(QPalette::Disabled, role), grey);
    }
    // Only the listed roles change.
    EXPECT_NE(palette.color(QPalette::Active, QPalette::Text), white);
    if (tint == Tint::White) {
        EXPECT_NE(palette.color(QPalette::Active, QPalette::ButtonText), white);
    }
}

inline void ExpectFace(const QFont& font, Face face)
{
    const bool antialiased = font.styleStrategy() & QFont::PreferAntialias;
    switch (face) {
    case Face::Bold:
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.weight(), QFont::Bold);
        EXPECT_TRUE(antialiased);
        EXPECT_FALSE(font.underline());
        break;
    case Face::BoldUnderlined:
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.weight(), QFont::Bold);
        EXPECT_TRUE(font.underline());
        break;
    case Face::Inherited: EXPECT_FALSE(font.resolveMask() & QFont::WeightResolved); break;
    case Face::Antialiased:
        EXPECT_TRUE(antialiased);
        EXPECT_FALSE(font.bold());
        break;
    case Face::None: break;
    }
}

// The target as built from the tree's layout, unnamed before.
inline void ExpectTree(QWidget* target, const Tree& tree)
{
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->objectName().toStdString(), tree.base + "240x320");
    EXPECT_EQ(target->size(), tree.size);
    const auto children = target->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0]->objectName().toStdString(), Proxy(tree.base));
    EXPECT_EQ(children[0]->geometry(), target->rect());
    auto* proxy = dynamic_cast<cvnCLayoutProxy*>(children[0]);
    ASSERT_NE(proxy, nullptr);

    std::vector<std::string> held;
    for (QObject* object : proxy->Objects())
        held.push_back(object->objectName().toStdString());
    std::vector<std::string> expected;
    for (const Object& object : tree.objects)
        expected.push_back(object.name);
    EXPECT_EQ(held, expected);

    const CvnTextBox plain;
    for (const Object& expect : tree.objects) {
        SCOPED_TRACE(expect.name);
        const auto found = target->findChildren<QWidget*>(QString::fromStdString(expect.name));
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
        if (expect.pictures.empty() && expect.className == "CvnIcon") {
            EXPECT_TRUE(widget->property("image").value<QPixmap>().isNull());
        }
        ExpectFace(widget->font(), expect.face);
        if (expect.tint != Tint::None)
            ExpectTint(widget->palette(), expect.tint);
        if (auto* box = qobject_cast<CvnTextBox*>(widget)) {
            EXPECT_EQ(box->fontPixelSize(), expect.pixelSize);
            EXPECT_EQ(box->alignment(), expect.alignment ? expect.alignment : plain.alignment());
        }
    }
}

}  // namespace cvnLayoutTreeCheck
