// A layout's tree written out by hand, independent of its row table, and the check of a built
// target against it: the target named after the layout, its one proxy holding the objects in
// creation order, and each object found once by name, with its class, parent, geometry,
// pictures, font, pixel size, palette, alignment and place in its parent's layout. Also the
// lookups the layout tests share.
#pragma once

#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"

#include <QBoxLayout>
#include <QColor>
#include <QFont>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cvnLayoutTesting {

enum class Face {
    Any,             // not checked
    Bold,            // bold, weight 75, antialiased, not underlined
    BoldUnderlined,  // bold, weight 75, underlined
    Regular,         // weight 50, antialiased
    Plain,           // the default weight, antialiased
    Antialiased,     // only the antialiasing hint: antialiased, not bold
    Inherited,       // no weight of its own, not bold
    Own,             // a text box's own font, as a new box has it
    OwnWeight,       // the weight and boldness of a new text box's font
};

// The text colour in the active and inactive groups, (118, 116, 108) disabled.
enum class Tint {
    Any,          // not checked
    Black,        // window text black
    White,        // window text white; button text and text not
    WhiteButton,  // button text white; text not
    WhiteBoth,    // window and button text white; text not
    WhiteAll,     // window text, text and button text white
};

using Pictures = std::vector<std::pair<const char*, const char*>>;  // property, path; null: no picture

struct Object {
    std::string name;
    std::string className;
    std::string parent;           // of a box layout: the widget it manages
    QRect geometry = {};          // null: placed by a box layout or a stack
    Pictures pictures = {};       // none on an icon: a null picture
    Face face = Face::Any;
    int pixelSize = 0;            // 0: a text box keeps its default; on other widgets, not checked
    Tint tint = Tint::Any;
    Qt::Alignment alignment = {};  // none: a text box keeps its default; on other widgets, not checked
    QStringList images = {};       // a status indicator's, in order
    std::optional<int> slot = {};  // where it sits in its parent's layout (SlotOf); none: not checked
    std::optional<bool> shown = {};  // visible to the target; none: not checked
    bool ownHeight = false;          // sized by its own pictures: only the geometry's place and width hold
};

struct Tree {
    std::string base;
    QSize size;
    std::vector<Object> objects;  // in creation order
};

inline std::string Proxy(const std::string& base) { return base + "240x320_proxy"; }

// The widget shows the picture of the resource path.
inline bool Shows(const QPixmap& shown, const char* path)
{
    const QPixmap picture(QString::fromUtf8(path));
    return !picture.isNull() && shown.toImage() == picture.toImage();
}

// The names of the widget's own children, lowest first.
inline std::vector<std::string> ChildNames(const QWidget* parent)
{
    std::vector<std::string> names;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        names.push_back(child->objectName().toStdString());
    return names;
}

// Each text box's content by its name.
template <typename Boxes>
std::map<std::string, QString> ContentsOf(const Boxes& boxes)
{
    std::map<std::string, QString> contents;
    for (const CvnTextBox* box : boxes)
        contents[box->objectName().toStdString()] = box->content();
    return contents;
}

// What a finger finds at a point: the named widget, or one inside it; otherwise the widget
// found or the target's own name, and empty where nothing is.
inline std::string HitAt(QWidget* target, QPoint at, const char* wanted)
{
    QWidget* hit = target->childAt(at);
    while (hit && hit->objectName() != QString::fromLatin1(wanted) && hit != target)
        hit = hit->parentWidget();
    return hit ? hit->objectName().toStdString() : std::string();
}

// What a finger finds at a point of the widget, named by the nearest ancestor of the layout's.
inline std::string ShownAt(QWidget* in, QPoint at)
{
    QWidget* found = in->childAt(at);
    // Past the unnamed parts and Qt's own (a list's viewport).
    while (found && (found->objectName().isEmpty() || found->objectName().startsWith(QLatin1String("qt_"))))
        found = found->parentWidget();
    return found ? found->objectName().toStdString() : std::string();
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
    case Face::Regular:
        EXPECT_FALSE(font.bold());
        EXPECT_EQ(font.weight(), QFont::Normal);
        EXPECT_TRUE(antialiased);
        break;
    case Face::Plain:
        EXPECT_EQ(font.weight(), QFont().weight());
        EXPECT_TRUE(antialiased);
        break;
    case Face::Antialiased:
        EXPECT_TRUE(antialiased);
        EXPECT_FALSE(font.bold());
        break;
    case Face::Inherited:
        EXPECT_FALSE(font.resolveMask() & QFont::WeightResolved);
        EXPECT_FALSE(font.bold());
        break;
    case Face::Own:
        EXPECT_EQ(font, CvnTextBox().font());
        break;
    case Face::OwnWeight:
        EXPECT_EQ(font.weight(), CvnTextBox().font().weight());
        EXPECT_EQ(font.bold(), CvnTextBox().font().bold());
        break;
    case Face::Any: break;
    }
}

inline void ExpectTint(const QPalette& palette, Tint tint)
{
    if (tint == Tint::Any)
        return;
    const QColor white(255, 255, 255);
    const QColor text = tint == Tint::Black ? QColor(0, 0, 0) : white;
    std::vector<QPalette::ColorRole> roles;
    if (tint != Tint::WhiteButton)
        roles.push_back(QPalette::WindowText);
    if (tint == Tint::WhiteAll)
        roles.push_back(QPalette::Text);
    if (tint == Tint::WhiteButton || tint == Tint::WhiteBoth || tint == Tint::WhiteAll)
        roles.push_back(QPalette::ButtonText);
    for (QPalette::ColorRole role : roles) {
        SCOPED_TRACE(int(role));
        EXPECT_EQ(palette.color(QPalette::Active, role), text);
        EXPECT_EQ(palette.color(QPalette::Inactive, role), text);
        EXPECT_EQ(palette.color(QPalette::Disabled, role), QColor(118, 116, 108));
    }
    if (tint == Tint::Black || tint == Tint::WhiteAll)
        return;
    // Only the listed roles turn white.
    EXPECT_NE(palette.color(QPalette::Active, QPalette::Text), white);
    if (tint == Tint::White) {
        EXPECT_NE(palette.color(QPalette::Active, QPalette::ButtonText), white);
    }
}

// The one child of the target: the layout's proxy over all of it; null after a failure.
inline cvnCLayoutProxy* ProxyOver(const QWidget* target, const std::string& base)
{
    const auto children = target->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (children.size() != 1) {
        ADD_FAILURE() << children.size() << " children of the target";
        return nullptr;
    }
    EXPECT_EQ(children[0]->objectName().toStdString(), Proxy(base));
    EXPECT_EQ(children[0]->geometry(), target->rect());
    auto* proxy = dynamic_cast<cvnCLayoutProxy*>(children[0]);
    EXPECT_NE(proxy, nullptr);
    return proxy;
}

// The names of a tree's objects, in its order.
template <typename Objects>
std::vector<std::string> NamesOf(const Objects& objects)
{
    std::vector<std::string> names;
    for (const auto& object : objects)
        names.push_back(std::string(object.name));
    return names;
}

// The target, unnamed before, named after its layout and of its size, with the proxy over it;
// the proxy, null after a failure.
inline cvnCLayoutProxy* BuiltProxy(const QWidget* target, const std::string& base, QSize size)
{
    EXPECT_EQ(target->objectName().toStdString(), base + "240x320");
    EXPECT_EQ(target->size(), size);
    return ProxyOver(target, base);
}

// The proxy holds the tree's objects in creation order, and nothing else.
template <typename Objects>
void ExpectHolds(const cvnCLayoutProxy* proxy, const Objects& objects)
{
    std::vector<std::string> held;
    for (QObject* object : proxy->Objects())
        held.push_back(object ? object->objectName().toStdString() : std::string("(none)"));
    EXPECT_EQ(held, NamesOf(objects));
}

// A target named before the build keeps its name, and still gets the proxy over it and its size.
inline void ExpectNamedTarget(QWidget* target, const QString& name, const std::string& base, QSize size)
{
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->objectName(), name);
    auto* proxy = dynamic_cast<cvnCLayoutProxy*>(target->findChild<QWidget*>(QString::fromStdString(Proxy(base))));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(target->size(), size);
    EXPECT_EQ(proxy->geometry(), QRect(QPoint(0, 0), size));
}

// Where a widget sits in its parent's layout: its index in a box layout, its row in a form
// layout when it spans both columns; -1 otherwise.
inline int SlotOf(QWidget* widget)
{
    QLayout* layout = widget->parentWidget() ? widget->parentWidget()->layout() : nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(layout))
        return box->indexOf(widget);
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        int row = -1;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getWidgetPosition(widget, &row, &role);
        return role == QFormLayout::SpanningRole ? row : -1;
    }
    return -1;
}

// What ExpectTree leaves unchecked where an object gives no value of its own, for the trees
// that never gave them: a text box's default alignment and pixel size, an icon's null picture.
enum class Unchecked : unsigned { Nothing = 0, Alignment = 1, PixelSize = 2, IconPicture = 4 };
constexpr Unchecked operator|(Unchecked a, Unchecked b) { return Unchecked(unsigned(a) | unsigned(b)); }
constexpr bool Leaves(Unchecked unchecked, Unchecked what) { return unsigned(unchecked) & unsigned(what); }

// How far ExpectTree looks beyond the tree's own objects; the defaults keep it to them.
struct Scope {
    Unchecked unchecked = Unchecked::Nothing;
    // Each name is one object, widget or layout, in the whole target, and its QObject parent is
    // the one named (a nested layout's is the outer layout).
    bool wholeTarget = false;
    // Objects the lookups pass over: another widget's own parts that may reuse a layout's names.
    std::function<bool(const QObject*)> passOver = {};
    // A target named before the build keeps that name; empty: the target is named after its layout.
    QString targetName = {};
};

// The target's objects of the name and kind, but those the scope passes over.
template <typename Kind>
QList<Kind*> NamedIn(const QWidget* target, const QString& name, const Scope& scope)
{
    auto found = target->findChildren<Kind*>(name);
    if (scope.passOver)
        found.removeIf([&](const QObject* object) { return scope.passOver(object); });
    return found;
}

// The target as the tree's layout left it.
inline void ExpectTree(QWidget* target, const Tree& tree, const Scope& scope)
{
    ASSERT_NE(target, nullptr);
    cvnCLayoutProxy* proxy = nullptr;
    if (scope.targetName.isEmpty()) {
        proxy = BuiltProxy(target, tree.base, tree.size);
    } else {
        ExpectNamedTarget(target, scope.targetName, tree.base, tree.size);
        proxy = dynamic_cast<cvnCLayoutProxy*>(target->findChild<QWidget*>(QString::fromStdString(Proxy(tree.base))));
    }
    ASSERT_NE(proxy, nullptr);
    ExpectHolds(proxy, tree.objects);
    const Unchecked unchecked = scope.unchecked;

    const CvnTextBox plain;
    for (const Object& expect : tree.objects) {
        SCOPED_TRACE(expect.name);
        const QString name = QString::fromStdString(expect.name);
        if (scope.wholeTarget) {
            const auto all = NamedIn<QObject>(target, name, scope);
            ASSERT_EQ(all.size(), 1);
            ASSERT_NE(all[0]->parent(), nullptr);
            EXPECT_EQ(all[0]->parent()->objectName().toStdString(), expect.parent);
            if (expect.parent == Proxy(tree.base)) {
                EXPECT_EQ(all[0]->parent(), proxy);
            }
        }
        const auto found = NamedIn<QWidget>(target, name, scope);
        if (found.isEmpty()) {
            // A layout: one of the name on its widget (a text box's inner layouts may share it).
            // The whole target's one object of the name was checked by its QObject parent.
            auto layouts = NamedIn<QLayout>(target, name, scope);
            if (!scope.wholeTarget) {
                layouts.removeIf([&](const QLayout* layout) {
                    return !layout->parentWidget() || layout->parentWidget()->objectName().toStdString() != expect.parent;
                });
            }
            ASSERT_EQ(layouts.size(), 1);
            EXPECT_EQ(std::string(layouts[0]->metaObject()->className()), expect.className);
            continue;
        }
        ASSERT_EQ(found.size(), 1);
        // No layout shares a widget's name.
        EXPECT_TRUE(NamedIn<QLayout>(target, name, scope).isEmpty());
        QWidget* widget = found[0];
        EXPECT_EQ(std::string(widget->metaObject()->className()), expect.className);
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), expect.parent);
        if (expect.ownHeight) {
            EXPECT_EQ(widget->pos(), expect.geometry.topLeft());
            EXPECT_EQ(widget->width(), expect.geometry.width());
        } else if (!expect.geometry.isNull()) {
            EXPECT_EQ(widget->geometry(), expect.geometry);
        }
        if (expect.slot) {
            EXPECT_EQ(SlotOf(widget), *expect.slot);
        }
        if (expect.shown) {
            EXPECT_EQ(widget->isVisibleTo(target), *expect.shown);
        }
        for (const auto& [property, path] : expect.pictures) {
            const QPixmap shown = widget->property(property).value<QPixmap>();
            if (!path) {
                EXPECT_TRUE(shown.isNull()) << property;
                continue;
            }
            EXPECT_TRUE(Shows(shown, path)) << property << " " << path;
        }
        if (expect.pictures.empty() && expect.className == "CvnIcon" && !Leaves(unchecked, Unchecked::IconPicture)) {
            EXPECT_TRUE(widget->property("image").value<QPixmap>().isNull());
        }
        if (!expect.images.isEmpty()) {
            EXPECT_EQ(widget->property("images").toStringList(), expect.images);
        }
        ExpectFace(widget->font(), expect.face);
        ExpectTint(widget->palette(), expect.tint);
        if (auto* box = qobject_cast<CvnTextBox*>(widget)) {
            if (expect.pixelSize || !Leaves(unchecked, Unchecked::PixelSize)) {
                EXPECT_EQ(box->fontPixelSize(), expect.pixelSize ? expect.pixelSize : plain.fontPixelSize());
            }
            if (expect.alignment || !Leaves(unchecked, Unchecked::Alignment)) {
                EXPECT_EQ(box->alignment(), expect.alignment ? expect.alignment : plain.alignment());
            }
            continue;
        }
        if (expect.pixelSize) {
            EXPECT_EQ(widget->property("fontPixelSize").toInt(), expect.pixelSize);
        }
        if (expect.alignment) {
            auto* label = qobject_cast<QLabel*>(widget);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->alignment(), expect.alignment);
        }
    }
}

// The target, unnamed before, as the tree's layout left it.
inline void ExpectTree(QWidget* target, const Tree& tree, Unchecked unchecked = Unchecked::Nothing)
{
    ExpectTree(target, tree, Scope{.unchecked = unchecked});
}

}  // namespace cvnLayoutTesting
