// The parts of the waypoint trees that several layouts repeat, written out by hand: the title
// block, the bottom bar with its viewing buttons and the key hints.
#pragma once

#include "cvnLayoutTreeCheck.h"
#include "cvnLayoutTreeParts.h"

#include <QStringList>

#include <string>
#include <vector>

namespace wpttree {

using namespace cvnLayoutTesting;

inline constexpr const char* kIndicator = "CvnStatusIndicator";
inline constexpr int kUnbounded = 16777215;

inline Pictures Panel() { return Faces(":/Buttons/b_Panel_02"); }

inline const QStringList kDirections{":/Icons/i_PaneBtn_DNorth.mif", ":/Icons/i_PaneBtn_DNorthEast.mif",
    ":/Icons/i_PaneBtn_DEast.mif", ":/Icons/i_PaneBtn_DSouthEast.mif", ":/Icons/i_PaneBtn_DSouth.mif",
    ":/Icons/i_PaneBtn_DSouthWest.mif", ":/Icons/i_PaneBtn_DWest.mif", ":/Icons/i_PaneBtn_DNorthWest.mif"};

inline std::vector<Object> KeyHints(const std::string& base)
{
    return {
        {"previewIcon", kIcon, Proxy(base), QRect(0, 294, 52, 26), Image(":/Buttons/b_Indicator_PreviewRouteOnMap.mif")},
        {"goIcon", kIcon, Proxy(base), QRect(188, 294, 52, 26), Image(":/Buttons/b_Indicator_Go.mif")},
    };
}

// The dates get a font of their own (Face::Plain) on the data pages, none (Inherited) on the
// details screens.
inline std::vector<Object> TitlePair(const std::string& backing, Face dates)
{
    return {
        {"iconButton", kButton, backing, QRect(0, 0, 51, 42), Faces(":/Bkgd/bkgd_TitleArea_Left_01")},
        {"waypointIcon", kIcon, "iconButton", QRect(1, 2, 38, 38), Image(":/Icons/i_WayPoints.mif")},
        {"iconFavorite", kIcon, "iconButton", QRect(33, 2, 20, 20), Image(":/Icons/i_Favorite.mif")},
        {"mediaIcon", kIcon, "iconButton", QRect(28, 21, 25, 22), Image(":/Icons/i_PaneBtn_Video.mif")},
        {"nameButton", kButton, backing, QRect(51, 0, 179, 42), Faces(":/Bkgd/bkgd_TitleArea_Right_01")},
        {"labelDateTime", kText, "nameButton", QRect(6, 24, 167, 16), {}, dates, 11},
        {"labelName", kText, "nameButton", QRect(6, 2, 167, 21), {}, Face::Bold, 16},
    };
}
inline std::vector<Object> TitleCover(const std::string& backing, Face dates)
{
    return {
        {"btnCover", kButton, backing, QRect(0, 0, 230, 42), Faces(":/Bkgd/bkgd_TitleArea")},
        {"waypointIconCover", kIcon, "btnCover", QRect(1, 2, 38, 38), Image(":/Icons/i_WayPoints.mif")},
        {"iconFavoriteCover", kIcon, "btnCover", QRect(33, 2, 20, 20), Image(":/Icons/i_Favorite.mif")},
        {"mediaIconCover", kIcon, "btnCover", QRect(28, 21, 25, 22), Image(":/Icons/i_PaneBtn_Video.mif")},
        {"labelDateTimeCover", kText, "btnCover", QRect(57, 24, 102, 16), {}, dates, 11},
        {"labelNameCover", kText, "btnCover", QRect(57, 2, 167, 21), {}, Face::Bold, 16},
        {"labelChildWptID", kText, "btnCover", QRect(160, 24, 64, 16), {}, Face::Inherited, 11, Tint::Any, kRightCentred},
    };
}
inline Object Backing(const std::string& base, const char* name)
{
    return {name, "CvnBacking", Proxy(base), QRect(5, 26, 230, 42)};
}

inline std::vector<Object> ViewingBar(const std::string& base)
{
    return {
        {"statusBar", kIcon, Proxy(base), QRect(0, 277, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")},
        {"btnMenu", kButton, "statusBar", QRect(180, 7, 60, 43),
            Pressable(":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif")},
        {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43), Pressable(":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif")},
        {"statusBarButtonsView", "CvnWidget", "statusBar", QRect(60, 7, 120, 43)},
        {"btnMap", kButton, "statusBarButtonsView", QRect(0, 0, 60, 43),
            Pressable(":/Icons/i_ToolBar_PreviewRouteOnMap.mif", ":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif")},
        {"btnGo", kButton, "statusBarButtonsView", QRect(60, 0, 60, 43),
            Pressable(":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif")},
    };
}

}  // namespace wpttree
