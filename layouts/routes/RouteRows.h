// The rows that the route layouts repeat: the bottom bar and its keys, the key hints, the route
// header area, the panel faces and the text settings.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra::routerows {

using namespace rows;

inline constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

inline constexpr Setting kBold = Font(kQt4Bold);
inline constexpr Setting kRegular = Font(kQt4Normal);
inline constexpr Setting kPlain = FontOf(FontId::Antialiased);
inline constexpr Setting kWhite = Pal(PaletteId::White);
inline constexpr Setting kBlack = Pal(PaletteId::Dark);
inline constexpr Setting kEllipsis = With(Op::Ellipsis, 1);
inline constexpr Setting kNoEllipsis = With(Op::Ellipsis, 0);
inline constexpr Setting kNoEditBox = With(Op::EditBox, 0);
inline constexpr Setting kNotClickable = With(Op::Clickable, 0);
inline constexpr Setting kPropagating = With(Op::EventPropagation, 1);

// The classes' own properties: a misspelt name is reported, not made a dynamic property.
constexpr Setting Picture(const char* property, const char* path) { return Declared(PixmapProperty(property, path)); }
constexpr Setting Point(const char* property, int x, int y) { return Declared(PointProperty(property, x, y)); }
constexpr Setting Number(const char* property, int value) { return Declared(IntProperty(property, value)); }

inline constexpr const char* kBottomBar = ":/Bkgd/bkgd_BottomBar.mif";
inline constexpr const char* kPanel = ":/Buttons/b_Panel_01.mif";
inline constexpr const char* kPanelPressed = ":/Buttons/b_Panel_01_h.mif";
inline constexpr const char* kPanelFocused = ":/Buttons/b_Panel_01_f.mif";
inline constexpr const char* kList = ":/Buttons/b_list.mif";
inline constexpr const char* kListPressed = ":/Buttons/b_list_h.mif";
inline constexpr const char* kListFocused = ":/Buttons/b_list_f.mif";
inline constexpr const char* kToggle = ":/Buttons/b_ToggleButton.mif";
inline constexpr const char* kTogglePressed = ":/Buttons/b_ToggleButton_h.mif";
inline constexpr const char* kToggleFocused = ":/Buttons/b_ToggleButtons_f.mif";
inline constexpr const char* kElevation = ":/Icons/i_PaneBtn_Elevation.mif";
inline constexpr const char* kDestination = ":/Icons/i_PaneBtn_DestinationIcon.mif";

// Qt 4's setMargin(11), then no margins at all: the box fills its holder.
constexpr Row Box(Kind kind, const char* name, const char* holder, int spacing)
{
    return Make(kind, name, In(holder), Spacing(spacing), Margin(11), ContentsMargins(0, 0, 0, 0));
}
// A box of its own spacing and no margins.
constexpr Row TightBox(Kind kind, const char* name, const char* holder, int spacing)
{
    return Make(kind, name, In(holder), Spacing(spacing), ContentsMargins(0, 0, 0, 0));
}

constexpr Row StatusBar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(kBottomBar));
}
constexpr Row Key(const char* name, const char* parent, int x, int y, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In(parent), Geometry(x, y, 60, 43), NormalImage(normal), PressedImage(pressed));
}
constexpr Row BackKey(const char* parent = "statusBar")
{
    return Key("btnBack", parent, 0, 7, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif");
}
constexpr Row MapKey(const char* parent = "statusBar", int x = 60, int y = 7)
{
    return Key("btnMap", parent, x, y, ":/Icons/i_ToolBar_PreviewRouteOnMap.mif",
        ":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif");
}
constexpr Row GoKey(const char* parent = "statusBar", int x = 120, int y = 7)
{
    return Key("btnGo", parent, x, y, ":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif");
}
// The menu key with the antialiasing font, as most bars give it.
constexpr Row MenuKey(int y = 7)
{
    return Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, y, 60, 43), kPlain,
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif"));
}
constexpr Row MenuKeyWithoutFont()
{
    return Key("btnContextMenu", "statusBar", 180, 7, ":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif");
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
// The screen fills the route's header in here.
constexpr Row RouteHeader(int x = 0)
{
    return Make(Kind::Panel, "routeHeaderItem", InProxy(), Geometry(x, 20, 240, 47));
}
constexpr Row PanelButton(const char* name, int x, int y)
{
    return Make(Kind::PushButton, name, InProxy(), Geometry(x, y, 226, 44), NormalImage(kPanel),
        PressedImage(kPanelPressed), FocusedImage(kPanelFocused));
}
constexpr Row PaneIcon(const char* name, const char* parent, int x, int y, const char* path)
{
    return Make(Kind::Icon, name, In(parent), Geometry(x, y, 25, 22), Image(path));
}

}  // namespace cvnLayoutKestra::routerows
