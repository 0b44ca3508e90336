// The replay of a recorded track on the map, and the area page of a track.
#include "MapLayoutGroups.h"
#include "TrackLayouts.h"
#include "TrackRows.h"

namespace cvnLayoutKestra {

namespace {

using namespace track;

template <typename... Settings>
constexpr Row KeyOn(const char* name, const char* parent, int x, int y, int w, int h, const char* normal,
    const char* pressed, Settings... settings)
{
    return Make(Kind::PushButton, name, In(parent), Geometry(x, y, w, h), settings..., NormalImage(normal),
        PressedImage(pressed));
}
// The replay speed, "1x" until the replay writes it.
constexpr Row SpeedText(const char* name, const char* parent)
{
    return Make(Kind::TextBox, name, In(parent), Geometry(8, 17, 40, 20), kBold, kCentred,
        Interaction(Qt::NoTextInteraction), PixelSize(18), Content("1x"));
}

constexpr std::array kReplayMap{
    mapgroups::MapControl(),
    mapgroups::NorthUp(),
    mapgroups::ZoomIn(24),
    mapgroups::ZoomOut(82),
};
// The media pane: a memo with a progress bar over it, showing 24 without its percentage.
constexpr std::array kReplayPane{
    KeyOn("btnHideMedia", "cvnMapControl", 0, 20, 120, 35, ":/Buttons/b_Media_windows_Close.mif",
        ":/Buttons/b_Media_windows_Close_h.mif"),
    KeyOn("btnPlaySpeed", "cvnMapControl", 182, 140, 58, 58, ":/Buttons/b_speedbutton.mif",
        ":/Buttons/b_speedbutton_h.mif"),
    SpeedText("txtPlaySpeedValue", "btnPlaySpeed"),
    Make(Kind::TextBox, "playMemo", In("cvnMapControl"), Geometry(0, 54, 120, 48),
        Declared(BoolProperty("scaledContents", false)), PixelSize(12)),
    Make(Kind::TextBox, "labelProgress", In("playMemo"), Geometry(9, 16, 97, 27), kBlack, kBold, kCentred,
        PixelSize(12), Content("")),
    Make(Kind::ProgressBar, "progressBar", In("playMemo"), Geometry(0, 0, 120, 16), Declared(IntProperty("value", 24)),
        Align(Qt::AlignCenter), Declared(BoolProperty("textVisible", false))),
    // Plain pictures at the lower right, not keys.
    Icon("iconPause", "cvnMapControl", 180, 250, 60, 43, ":/Buttons/b_media_voicepause.mif"),
    Icon("iconSpeed", "cvnMapControl", 182, 245, 58, 58, ":/Buttons/b_speedbutton.mif"),
    SpeedText("txtPlaySpeedValue_2", "iconSpeed"),
};
// The menu key covers the back key; the play box reaches past the bar's right edge.
constexpr std::array kReplayBar{
    Make(Kind::Icon, "panelBottom", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")),
    KeyOn("btnBack", "panelBottom", 0, 7, 60, 43, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif", NoFocus()),
    Make(Kind::Widget, "layoutWidget", In("panelBottom"), Geometry(152, 6, 122, 45)),
    Make(Kind::HBoxLayout, "horizontalLayout", In("layoutWidget"), Spacing(0), Margin(11), ContentsMargins(0, 0, 0, 0)),
    Pressable("btnPlay", BoxItemOf("layoutWidget"), ":/Buttons/b_media_voiceplay.mif",
        ":/Buttons/b_media_voiceplay_h.mif"),
    Pressable("btnPause", BoxItemOf("layoutWidget"), ":/Buttons/b_media_voicepause.mif",
        ":/Buttons/b_media_voicepause_h.mif", NoFocus()),
    KeyOn("btnPrevMediaPoint", "panelBottom", 55, 7, 60, 43, ":/Buttons/b_media_Previous.mif",
        ":/Buttons/b_media_Previous_h.mif"),
    KeyOn("btnNextMediaPoint", "panelBottom", 120, 7, 60, 43, ":/Buttons/b_media_next.mif",
        ":/Buttons/b_media_next_h.mif"),
    KeyOn("btnContextMenu", "panelBottom", 0, 7, 60, 43, ":/Icons/i_ToolBar_Menu.mif",
        ":/Icons/i_ToolBar_Menu_h.mif", FontOf(FontId::Antialiased)),
};
constexpr auto kReplayRows = mapgroups::Join(kReplayMap, mapgroups::kScaleRows, kReplayPane, kReplayBar);

constexpr Setting kScaled = With(Op::ScaledContents);
// Captions 12 px, never fitted smaller; values bold, right-aligned, 14 px; all elided.
template <typename... Settings>
constexpr Row Caption(const char* name, int x, int y, int w, Settings... settings)
{
    return Make(Kind::TextBox, name, In("icon_Holder"), Geometry(x, y, w, 20), settings..., kScaled, PixelSize(12),
        kEllipsis, MinPixelSize(12));
}
constexpr Row Figure(const char* name, int x, int y, int w, bool black = false, const char* placeholder = nullptr)
{
    return black ? Make(Kind::TextBox, name, In("icon_Holder"), Geometry(x, y, w, 20), kBlack, kBold, kScaled,
                       Align(kRightCentred), PixelSize(14), kEllipsis, Content(placeholder))
                 : Make(Kind::TextBox, name, In("icon_Holder"), Geometry(x, y, w, 20), kBold, kScaled,
                       Align(kRightCentred), PixelSize(14), kEllipsis);
}

// The unit cost and total rows take the screen's text colour.
constexpr std::array kAreaPanel{
    Icon("icon_Holder", nullptr, 11, 68, 218, 225, ":/Bkgd/bkgd_Shade_DetailFonts.mif"),
    Caption("lbl_Perimeter", 7, 62, 90, kBlack, kRegular),
    Caption("lbl_Area", 30, 2, 50, kBlack, kRegular),
    Figure("lbl_PerimeterVal", 98, 62, 112, true, "0.0"),
    Figure("lbl_AreaVal", 81, 2, 129, true, "0.0"),
    Make(Kind::Widget, "MapWidget", In("icon_Holder"), Geometry(7, 83, 204, 136)),
    Caption("lbl_UnitCost", 7, 22, 90),
    Figure("lbl_UnitCostVal", 98, 22, 112),
    Caption("lbl_Total", 7, 42, 90),
    Figure("lbl_TotalValue", 98, 42, 112),
    Icon("icon", "icon_Holder", 2, 2, 25, 22, ":/Icons/i_PanelBtn_AreaCalculation.mif"),
};
// The map and go box overlaps the menu key by two pixels and lies above it.
constexpr std::array kAreaBar{
    StatusBar(270),
    MenuKey("statusBar", 180, 7),
    BackButton(),
    Make(Kind::Widget, "layoutWidget", In("statusBar"), Geometry(60, 7, 122, 45)),
    Make(Kind::HBoxLayout, "horizontalLayout", In("layoutWidget"), Spacing(0), Margin(11), ContentsMargins(0, 0, 0, 0)),
    MapKey("layoutWidget"),
    GoKey("layoutWidget"),
    HeaderControl(),
    GoIcon(),
    PreviewIcon(),
};
constexpr auto kAreaRows = Join(kAreaPanel, kAreaBar);

}  // namespace

const RowTable kPlayTrackScreenLayout{kReplayRows};
const RowTable kAreaCalculationScreenLayout{kAreaRows};

}  // namespace cvnLayoutKestra
