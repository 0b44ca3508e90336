// What the track screens' tables share: the bottom bar with its back, menu, map and go keys and
// the header area above the pages, the panel buttons' faces and the repeat of the profile's
// cursor keys.
#pragma once

#include "WaypointRows.h"

#include <QLayout>

#include <array>

namespace cvnLayoutKestra::track {

using namespace waypoint;

inline constexpr const char* kPanel01 = ":/Buttons/b_Panel_01.mif";
inline constexpr const char* kPanel01Pressed = ":/Buttons/b_Panel_01_h.mif";
inline constexpr const char* kPanel01Focused = ":/Buttons/b_Panel_01_f.mif";
inline constexpr const char* kTrackIcon = ":/Icons/i_track_icon.mif";

inline constexpr Setting kButtonTextBlack = Pal(PaletteId::BlackButtonText);

// A button of the given faces after its own settings.
template <typename... Settings>
constexpr Row Pressable(const char* name, Where where, const char* normal, const char* pressed, Settings... settings)
{
    return Make(Kind::PushButton, name, where, settings..., NormalImage(normal), PressedImage(pressed));
}
// A panel button: geometry (or its column), then its three faces.
template <typename... Settings>
constexpr Row PanelButton(const char* name, Where where, Settings... settings)
{
    return Button(name, where, kPanel01, kPanel01Pressed, kPanel01Focused, settings...);
}

// The map and go keys, fixed at 60 x 43 in their box.
constexpr Row FixedBarButton(const char* name, const char* holder, const char* normal, const char* pressed)
{
    return Pressable(name, BoxItemOf(holder), normal, pressed, MinimumSize(60, 43), MaximumSize(60, 43));
}
constexpr Row MapKey(const char* holder)
{
    return FixedBarButton("btnMap", holder, ":/Icons/i_ToolBar_PreviewRouteOnMap.mif",
        ":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif");
}
constexpr Row GoKey(const char* holder)
{
    return FixedBarButton("btnGo", holder, ":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif");
}
constexpr Row MenuKey(const char* parent, int x, int y)
{
    return BarButton("btnContextMenu", parent, x, y, ":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif");
}
// Empty, one pixel wider than the screen: the pages look it up by name.
constexpr Row HeaderControl(int x = 0)
{
    return Make(Kind::Panel, "headerControl", InProxy(), Geometry(x, 22, 241, 46));
}

// The bottom bar, its keys and the header area; on the media page the bar also carries black
// button text, set before its picture.
constexpr std::array<Row, 8> BottomBar(bool blackButtonText = false)
{
    return {
        blackButtonText ? Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), kButtonTextBlack,
                              Image(":/Bkgd/bkgd_BottomBar.mif"))
                        : StatusBar(270),
        MenuKey("statusBar", 180, 7),
        BackButton(),
        Make(Kind::Widget, "horizontalLayoutWidget_4", In("statusBar"), Geometry(60, 7, 122, 45)),
        Make(Kind::HBoxLayout, "horizontalLayout_4", In("horizontalLayoutWidget_4"), Spacing(0),
            ContentsMargins(0, 0, 0, 0), With(Op::SizeConstraint, QLayout::SetNoConstraint)),
        MapKey("horizontalLayoutWidget_4"),
        GoKey("horizontalLayoutWidget_4"),
        HeaderControl(),
    };
}

}  // namespace cvnLayoutKestra::track
