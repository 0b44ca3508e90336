// The rows the geocache details and its sub-screens share: the bottom bar and its four buttons,
// the key hints over its corners, the header placeholder and the panel-button faces.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra::geocacheRows {

using namespace rows;

// Qt's QWIDGETSIZE_MAX: no limit.
inline constexpr int kUnbounded = 16777215;

inline constexpr Setting kBold = Font(kQt4Bold);
inline constexpr Setting kRegular = Font(kQt4Normal);
inline constexpr Setting kPlain = FontOf(FontId::Antialiased);
inline constexpr Setting kBlack = Pal(PaletteId::Dark);
inline constexpr Setting kPropagate = With(Op::EventPropagation, 1);

inline constexpr const char* kBottomBar = ":/Bkgd/bkgd_BottomBar.mif";
inline constexpr Setting kPanel = NormalImage(":/Buttons/b_Panel_02.mif");
inline constexpr Setting kPanelPressed = PressedImage(":/Buttons/b_Panel_02_h.mif");
inline constexpr Setting kPanelFocused = FocusedImage(":/Buttons/b_Panel_02_f.mif");

// The log-status pictures by index from 0: the field note stands first and sixth.
inline constexpr const char* kLogStatusImages[] = {
    ":/Icons/i_PaneBtn_FieldNote.mif",
    ":/Icons/i_PaneBtn_FoundIt.mif",
    ":/Icons/i_PaneBtn_DidntFoundIt.mif",
    ":/Icons/i_PaneBtn_OwnerMaintenance.mif",
    ":/Icons/i_PaneBtn_NeedsMaintenance.mif",
    ":/Icons/i_PaneBtn_FieldNote.mif",
    ":/Icons/i_PaneBtn_PublishListing.mif",
};

constexpr Row StatusBar(int y = 270)
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, y, 240, 50), Image(kBottomBar));
}
constexpr Row BarButton(const char* name, int x, int y, int h, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In("statusBar"), Geometry(x, y, 60, h), NormalImage(normal),
        PressedImage(pressed));
}
constexpr Row BackButton() { return BarButton("btnBack", 0, 7, 43, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"); }
constexpr Row MapButton()
{
    return BarButton("btnMap", 60, 7, 43, ":/Icons/i_ToolBar_PreviewRouteOnMap.mif",
        ":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif");
}
constexpr Row GoButton(int y = 7, int h = 43)
{
    return BarButton("btnGo", 120, y, h, ":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif");
}
constexpr Row MenuButton()
{
    return Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43), kPlain,
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif"));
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
// The screen builds the geocache's header inside.
constexpr Row HeaderPlaceholder()
{
    return Make(Kind::Panel, "GeocacheHeaderWidget", InProxy(), Geometry(0, 20, 240, 46));
}
// A panel button over the proxy that hands its taps on to the screen too.
constexpr Row PanelButton(const char* name, int x, int y, int w, int h)
{
    return Make(Kind::PushButton, name, InProxy(), Geometry(x, y, w, h), kPanel, kPanelPressed, kPanelFocused,
        kPropagate);
}
// Qt 4's margin 11, then contents margins 0: no outer margin.
constexpr Row HBox(const char* name, const char* holder, int spacing)
{
    return Make(Kind::HBoxLayout, name, In(holder), Spacing(spacing), Margin(11), ContentsMargins(0, 0, 0, 0));
}
constexpr Row Spacer(const char* layout)
{
    return Make(Kind::Spacer, nullptr, SpacerIn(layout), SpacerSize(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}
// A log-type picture and its count in the recent-logs row, which runs past its button's edge.
constexpr Row LogIcon(const char* name, const char* path)
{
    return Make(Kind::Icon, name, BoxItemOf("horizontalLayoutWidget_2"), Image(path));
}
constexpr Row LogCount(const char* name)
{
    return Make(Kind::TextBox, name, BoxItemOf("horizontalLayoutWidget_2"), kBlack, kBold, PixelSize(12), Content(""));
}
// A picture shown by a text box with an empty text.
constexpr Row PictureBox(const char* name, const char* parent, int x, int y, int w, int h, const char* path)
{
    return Make(Kind::TextBox, name, In(parent), Geometry(x, y, w, h), MaximumSize(37, kUnbounded),
        Declared(PixmapProperty("pixmap", path)), PixelSize(12));
}

}  // namespace cvnLayoutKestra::geocacheRows
