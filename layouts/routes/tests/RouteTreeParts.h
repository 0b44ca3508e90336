// The parts of the route trees that several layouts repeat, written out by hand (the bottom bar
// and its keys, the key hints, the header area, the panel faces), and the fixture of the route
// layout tests: lookups that must fail, a stack's pages and screenshots of them.
#pragma once

#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutTreeParts.h"
#include "cvnLayoutWarnings.h"

#include <QDir>
#include <QPixmap>
#include <QStackedWidget>
#include <QString>

#include <initializer_list>
#include <string>
#include <vector>

namespace routetree {

using namespace cvnLayoutTesting;

inline constexpr const char* kWidget = "QWidget";
inline constexpr const char* kPanelWidget = "CvnWidget";
inline constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

inline Pictures Panel() { return Faces(":/Buttons/b_Panel_01"); }
inline Pictures ListRow() { return Faces(":/Buttons/b_list"); }

inline Object Bar(const std::string& base)
{
    return {"statusBar", kIcon, Proxy(base), QRect(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")};
}
inline Object BackKey(const std::string& parent = "statusBar")
{
    return {"btnBack", kButton, parent, QRect(0, 7, 60, 43), Pressable(":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif")};
}
inline Object MapKey(const std::string& parent = "statusBar", QRect at = QRect(60, 7, 60, 43))
{
    return {"btnMap", kButton, parent, at,
        Pressable(":/Icons/i_ToolBar_PreviewRouteOnMap.mif", ":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif")};
}
inline Object GoKey(const std::string& parent = "statusBar", QRect at = QRect(120, 7, 60, 43))
{
    return {"btnGo", kButton, parent, at, Pressable(":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif")};
}
// The antialiasing font on the menu key where the layout gives one.
inline Object MenuKey(Face face = Face::Antialiased, QRect at = QRect(180, 7, 60, 43),
    const std::string& parent = "statusBar")
{
    return {"btnContextMenu", kButton, parent, at, Pressable(":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif"),
        face};
}
inline std::vector<Object> KeyHints(const std::string& base)
{
    return {
        {"previewIcon", kIcon, Proxy(base), QRect(0, 294, 52, 26), Image(":/Buttons/b_Indicator_PreviewRouteOnMap.mif")},
        {"goIcon", kIcon, Proxy(base), QRect(188, 294, 52, 26), Image(":/Buttons/b_Indicator_Go.mif")},
    };
}
inline Object RouteHeader(const std::string& base, int x = 0)
{
    return {"routeHeaderItem", kPanelWidget, Proxy(base), QRect(x, 20, 240, 47)};
}

// The names of the stack's pages in order.
inline std::vector<std::string> Pages(const QStackedWidget* stack)
{
    std::vector<std::string> pages;
    for (int i = 0; stack && i < stack->count(); ++i)
        pages.push_back(stack->widget(i)->objectName().toStdString());
    return pages;
}

// The names from the widget up to the target, the widget first.
inline std::vector<std::string> ParentChain(const QWidget* widget, const QWidget* target)
{
    std::vector<std::string> chain;
    for (; widget && widget != target; widget = widget->parentWidget())
        chain.push_back(widget->objectName().toStdString());
    return chain;
}

class RouteLayoutsTest : public LayoutLibraryTest {
protected:
    // Each layout of the table builds its tree without a warning, and a target named before keeps
    // its name.
    void ExpectTrees(const std::vector<Tree>& trees)
    {
        for (const Tree& tree : trees) {
            SCOPED_TRACE(tree.base);
            WarningLog log(true);
            QWidget* target = Build(tree.base);
            EXPECT_TRUE(log.Warnings().empty()) << log.All();
            ExpectTree(target, tree);
            ExpectNamedTarget(Build(tree.base, QStringLiteral("Screen")), QStringLiteral("Screen"), tree.base, tree.size);
        }
    }

    // Each name, looked up under the built target, finds nothing.
    void ExpectAbsent(const std::string& base, std::initializer_list<const char*> names)
    {
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        for (const char* name : names)
            EXPECT_EQ(target->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << base << " " << name;
    }

    // Each page of the stack shown in turn, written as <layout>240x320_<page>.png beside the
    // layouts' screenshots; the stack is left on the page it showed.
    static void ShootPages(QWidget* target, QStackedWidget* stack, const std::string& base)
    {
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(LAYOUT_SCREENSHOT_DIR)));
        const int shown = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            stack->setCurrentIndex(i);
            Settle();
            const QString path = QStringLiteral(LAYOUT_SCREENSHOT_DIR "/") + QString::fromStdString(base) +
                QStringLiteral("240x320_") + stack->widget(i)->objectName() + QStringLiteral(".png");
            EXPECT_TRUE(target->grab().save(path, "PNG")) << path.toStdString();
        }
        stack->setCurrentIndex(shown);
        Settle();
    }
};

}  // namespace routetree
