// The parts of the track trees that several layouts repeat, written out by hand: the bottom bar
// with its keys and the header area, the key hints, the panel faces; and the check of a layout's
// texts through two language changes.
#pragma once

#include "WptTreeParts.h"
#include "cvnLayoutLibraryTest.h"
#include "cvnLayoutWarnings.h"

#include <map>
#include <string>
#include <vector>

namespace tracktree {

using namespace wpttree;

inline Pictures Panel01() { return Faces(":/Buttons/b_Panel_01"); }

inline std::vector<Object> GoPreview(const std::string& base)
{
    return {
        {"goIcon", kIcon, Proxy(base), QRect(188, 294, 52, 26), Image(":/Buttons/b_Indicator_Go.mif")},
        {"previewIcon", kIcon, Proxy(base), QRect(0, 294, 52, 26), Image(":/Buttons/b_Indicator_PreviewRouteOnMap.mif")},
    };
}

inline Object Header(const std::string& base, int x = 0)
{
    return {"headerControl", "CvnWidget", Proxy(base), QRect(x, 22, 241, 46)};
}
inline Object MenuKey(const std::string& parent, QRect at)
{
    return {"btnContextMenu", kButton, parent, at, Pressable(":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif")};
}
inline Object BackKey() { return {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43), Pressable(":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif")}; }
inline Object Bar(const std::string& base)
{
    return {"statusBar", kIcon, Proxy(base), QRect(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")};
}
inline Object MapKey(const std::string& holder)
{
    return {"btnMap", kButton, holder, QRect(),
        Pressable(":/Icons/i_ToolBar_PreviewRouteOnMap.mif", ":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif")};
}
inline Object GoKey(const std::string& holder)
{
    return {"btnGo", kButton, holder, QRect(), Pressable(":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif")};
}

// The eight rows of the pages' bottom bar, the box of the map and go keys 2 pixels wider than
// the keys, and the header area.
inline std::vector<Object> BottomBar(const std::string& base)
{
    return {
        Bar(base),
        MenuKey("statusBar", QRect(180, 7, 60, 43)),
        BackKey(),
        {"horizontalLayoutWidget_4", "QWidget", "statusBar", QRect(60, 7, 122, 45)},
        {"horizontalLayout_4", "QHBoxLayout", "horizontalLayoutWidget_4"},
        MapKey("horizontalLayoutWidget_4"),
        GoKey("horizontalLayoutWidget_4"),
        Header(base),
    };
}

// The texts of a layout as built, then after a screen wrote over every box and the language
// changed twice: the translated texts come back (in the source language here), the placeholders
// and what the screen wrote stay.
class TrackLayoutsTest : public LayoutLibraryTest {
protected:
    void ExpectTexts(const std::string& base, const std::map<std::string, QString>& translated,
        const std::map<std::string, QString>& placeholders)
    {
        SCOPED_TRACE(base);
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        const auto boxes = target->findChildren<CvnTextBox*>();
        const auto built = ContentsOf(boxes);
        for (const auto& [name, text] : translated)
            EXPECT_EQ(built.at(name), text) << name;
        for (const auto& [name, text] : placeholders)
            EXPECT_EQ(built.at(name), text) << name;
        for (CvnTextBox* box : boxes)
            box->setContent(QStringLiteral("screen value"));
        const auto once = RetranslateTwice(base, target, [&] { return ContentsOf(boxes); });
        for (const auto& [name, text] : translated)
            EXPECT_EQ(once.at(name), text) << name;
        for (const auto& [name, text] : placeholders)
            EXPECT_EQ(once.at(name), QStringLiteral("screen value")) << name;
    }

    // Each name, looked up under the built target, finds nothing.
    void ExpectAbsent(const std::string& base, std::initializer_list<const char*> names)
    {
        QWidget* target = Build(base);
        ASSERT_NE(target, nullptr);
        for (const char* name : names)
            EXPECT_EQ(target->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << base << " " << name;
    }
};

}  // namespace tracktree
