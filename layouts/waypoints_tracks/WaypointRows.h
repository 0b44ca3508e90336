// What the waypoint screens' tables share: the title block (the symbol and name pair, and the
// single button that covers it), the bottom bar with its viewing buttons, and the key hints.
// The screens switch between the alternatives by name.
#pragma once

#include "LayoutKestraRows.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace cvnLayoutKestra::waypoint {

using namespace rows;

// The rows of the groups one after the other.
template <std::size_t... N>
constexpr auto Join(const std::array<Row, N>&... groups)
{
    std::array<Row, (N + ...)> joined{};
    std::size_t at = 0;
    ((std::copy(groups.begin(), groups.end(), joined.begin() + at), at += N), ...);
    return joined;
}

inline constexpr int kUnbounded = 16777215;  // QWIDGETSIZE_MAX
inline constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Setting kBold = Font(kQt4Bold);
inline constexpr Setting kRegular = Font(kQt4Normal);
inline constexpr Setting kBlack = Pal(PaletteId::Dark);
inline constexpr Setting kWhite = Pal(PaletteId::White);
inline constexpr Setting kEllipsis = With(Op::Ellipsis, 1);
inline constexpr Setting kCentred = Align(Qt::AlignCenter);

// A push button's normal picture, and its pressed (_h) and focused (_f) ones beside it.
template <typename... Settings>
constexpr Row Button(const char* name, Where where, const char* normal, const char* pressed,
    const char* focused, Settings... settings)
{
    return Make(Kind::PushButton, name, where, settings..., NormalImage(normal), PressedImage(pressed),
        FocusedImage(focused));
}
template <typename... Settings>
constexpr Row Icon(const char* name, const char* parent, int x, int y, int w, int h, const char* path,
    Settings... settings)
{
    return Make(Kind::Icon, name, In(parent), Geometry(x, y, w, h), settings..., Image(path));
}

constexpr Row PreviewIcon()
{
    return Make(Kind::Icon, "previewIcon", InProxy(), Geometry(0, 294, 52, 26),
        Image(":/Buttons/b_Indicator_PreviewRouteOnMap.mif"));
}
constexpr Row GoIcon()
{
    return Make(Kind::Icon, "goIcon", InProxy(), Geometry(188, 294, 52, 26), Image(":/Buttons/b_Indicator_Go.mif"));
}
inline constexpr std::array kKeyHints{PreviewIcon(), GoIcon()};

// The title's dates: the data pages give them a font of their own, the details screens do not.
// A date wider than its box is elided rather than cut inside a word.
constexpr Row DateLabel(const char* name, const char* parent, int x, int width, bool plainFont)
{
    return plainFont ? Make(Kind::TextBox, name, In(parent), Geometry(x, 24, width, 16), FontOf(FontId::Antialiased),
                           PixelSize(11), kEllipsis)
                     : Make(Kind::TextBox, name, In(parent), Geometry(x, 24, width, 16), PixelSize(11), kEllipsis);
}
constexpr Row NameLabel(const char* name, const char* parent, int x)
{
    return Make(Kind::TextBox, name, In(parent), Geometry(x, 2, 167, 21), kBold, PixelSize(16), kEllipsis,
        With(Op::Clickable, 0), Content("WP name"));
}
constexpr Row Symbol(const char* name, const char* parent)
{
    return Icon(name, parent, 1, 2, 38, 38, ":/Icons/i_WayPoints.mif", MaximumSize(38, 38));
}

// The symbol and the name side by side in the container.
constexpr std::array<Row, 7> TitlePair(const char* backing, bool plainDates)
{
    return {
        Button("iconButton", In(backing), ":/Bkgd/bkgd_TitleArea_Left_01.mif", ":/Bkgd/bkgd_TitleArea_Left_01_h.mif",
            ":/Bkgd/bkgd_TitleArea_Left_01_f.mif", Geometry(0, 0, 51, 42)),
        Symbol("waypointIcon", "iconButton"),
        Icon("iconFavorite", "iconButton", 33, 2, 20, 20, ":/Icons/i_Favorite.mif"),
        Icon("mediaIcon", "iconButton", 28, 21, 25, 22, ":/Icons/i_PaneBtn_Video.mif"),
        Button("nameButton", In(backing), ":/Bkgd/bkgd_TitleArea_Right_01.mif",
            ":/Bkgd/bkgd_TitleArea_Right_01_h.mif", ":/Bkgd/bkgd_TitleArea_Right_01_f.mif", Geometry(51, 0, 179, 42)),
        DateLabel("labelDateTime", "nameButton", 6, 167, plainDates),
        NameLabel("labelName", "nameButton", 6),
    };
}
// One button over the whole container, with the child waypoint's number.
constexpr std::array<Row, 7> TitleCover(const char* backing, bool plainDates)
{
    return {
        Button("btnCover", In(backing), ":/Bkgd/bkgd_TitleArea.mif", ":/Bkgd/bkgd_TitleArea_h.mif",
            ":/Bkgd/bkgd_TitleArea_f.mif", Geometry(0, 0, 230, 42)),
        Symbol("waypointIconCover", "btnCover"),
        Icon("iconFavoriteCover", "btnCover", 33, 2, 20, 20, ":/Icons/i_Favorite.mif"),
        Icon("mediaIconCover", "btnCover", 28, 21, 25, 22, ":/Icons/i_PaneBtn_Video.mif"),
        DateLabel("labelDateTimeCover", "btnCover", 57, 102, plainDates),
        NameLabel("labelNameCover", "btnCover", 57),
        Make(Kind::TextBox, "labelChildWptID", In("btnCover"), Geometry(160, 24, 64, 16), Align(kRightCentred),
            PixelSize(11), kEllipsis),
    };
}
constexpr Row TitleBacking(const char* name)
{
    return Make(Kind::Backing, name, InProxy(), Geometry(5, 26, 230, 42));
}
constexpr Row RaiseStep(const char* name) { return Make(Kind::Step, nullptr, On(name), Raise()); }
// Made cover first, the pair is raised under it.
inline constexpr std::array kCoverOnTopSteps{RaiseStep("iconButton"), RaiseStep("nameButton"), RaiseStep("btnCover")};

constexpr Row BarButton(const char* name, const char* parent, int x, int y, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In(parent), Geometry(x, y, 60, 43), NormalImage(normal), PressedImage(pressed));
}
constexpr Row BackButton()
{
    return BarButton("btnBack", "statusBar", 0, 7, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif");
}
constexpr Row StatusBar(int y)
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, y, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}
// Reaching 7 pixels below the screen; the menu, back, map and go keys.
inline constexpr std::array kViewingBar{
    StatusBar(277),
    BarButton("btnMenu", "statusBar", 180, 7, ":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif"),
    BackButton(),
    Make(Kind::Panel, "statusBarButtonsView", In("statusBar"), Geometry(60, 7, 120, 43)),
    BarButton("btnMap", "statusBarButtonsView", 0, 0, ":/Icons/i_ToolBar_PreviewRouteOnMap.mif",
        ":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif"),
    BarButton("btnGo", "statusBarButtonsView", 60, 0, ":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif"),
};

// "Next>" on the menu button face.
constexpr Row NextLabel(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(8, 6, 62, 31), kBold, PixelSize(16),
        Pal(PaletteId::WhiteButtonText), kCentred);
}

// The panel button face that the panel titles sit on.
inline constexpr const char* kPanel = ":/Buttons/b_Panel_02.mif";
inline constexpr const char* kPanelPressed = ":/Buttons/b_Panel_02_h.mif";
inline constexpr const char* kPanelFocused = ":/Buttons/b_Panel_02_f.mif";

// By direction, clockwise from north: the big arrows of the data panel.
inline constexpr const char* kBigDirectionImages[] = {
    ":/Icons/i_DNorth.mif",
    ":/Icons/i_DNorthEast.mif",
    ":/Icons/i_DEast.mif",
    ":/Icons/i_DSouthEast.mif",
    ":/Icons/i_DSouth.mif",
    ":/Icons/i_DSouthWest.mif",
    ":/Icons/i_DWest.mif",
    ":/Icons/i_DNorthWest.mif",
};

}  // namespace cvnLayoutKestra::waypoint
