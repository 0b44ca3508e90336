// The track's vertical profile, as a page of the track and as a screen of its own: statistics
// over the graph, and a bottom bar whose keys change with the page's mode.
#include "TrackLayouts.h"
#include "TrackRows.h"

namespace cvnLayoutKestra {

namespace {

using namespace track;

constexpr const char* kElevation = ":/Icons/i_PaneBtn_Elevation.mif";

// One statistics row: a box of a caption and a right-aligned value.
struct Stat {
    const char* holder;
    const char* box;
    const char* caption;
    const char* value;
    int x, y, w, h;
};
// The page's four rows: black, 181 x 19, the sizes left to the box.
constexpr std::array<Row, 4> PageStat(Stat s)
{
    return {
        Make(Kind::Widget, s.holder, In("icon_6"), Geometry(s.x, s.y, s.w, s.h)),
        Make(Kind::HBoxLayout, s.box, In(s.holder), Spacing(1), ContentsMargins(0, 0, 0, 0)),
        Make(Kind::TextBox, s.caption, BoxItemOf(s.holder), kBlack, kRegular, PixelSize(12)),
        Make(Kind::TextBox, s.value, BoxItemOf(s.holder), kBlack, kBold, Align(kRightCentred), WordWrap(),
            PixelSize(14), Content("0.0")),
    };
}

// The screen's six rows, 20 pixels high; the ascent and descent white on the text role.
constexpr std::array<Row, 4> ScreenStat(Stat s, bool white)
{
    const Setting palette = white ? Pal(PaletteId::WhiteTextRole) : kBlack;
    return {
        Make(Kind::Widget, s.holder, In("icon_6"), Geometry(s.x, s.y, s.w, s.h)),
        Make(Kind::HBoxLayout, s.box, In(s.holder), Spacing(1), ContentsMargins(0, 0, 0, 0)),
        Make(Kind::TextBox, s.caption, BoxItemOf(s.holder), MinimumSize(0, 20), MaximumSize(kUnbounded, 20), palette,
            white ? FontOf(FontId::Antialiased) : kRegular, WordWrap(), PixelSize(white ? 11 : 12)),
        Make(Kind::TextBox, s.value, BoxItemOf(s.holder), MinimumSize(0, 20), MaximumSize(kUnbounded, 20), palette, kBold, Align(kRightCentred),
            WordWrap(), PixelSize(white ? 13 : 14), Content(white ? "2.3" : "0.0")),
    };
}

constexpr Row PanelBackground(int y, int h, const char* path)
{
    return Icon("icon_6", nullptr, 6, y, 230, h, path);
}
constexpr Row ProfileIcon() { return Icon("icon_VProfile_2", "icon_6", 10, 7, 25, 22, kElevation); }
constexpr Row Graph(int y, int h) { return Make(Kind::GraphView, "chartPlot", InProxy(), Geometry(0, y, 240, h)); }

constexpr Row PageKey(const char* name, const char* page, int x, int w, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In(page), Geometry(x, 0, w, 43), NormalImage(normal), PressedImage(pressed));
}
// The cursor keys repeat while held, the first repeat after 100 ms.
constexpr Row CursorKey(const char* name, int x, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In("editMode"), Geometry(x, 0, 60, 43), NormalImage(normal),
        PressedImage(pressed), AutoRepeat(), AutoRepeatDelay(100));
}
constexpr Row AddPageStep(const char* page) { return Make(Kind::Step, nullptr, On("stackedWidget"), AddPage(page)); }

// The bar and its three pages, each made on the proxy and handed to the stack once built:
// initial (menu under a box of the altimeter, map and go keys), edit (cursor keys and range
// selection) and zoom (zoom keys and panning).
inline constexpr std::array kModeBar{
    StatusBar(270),
    BackButton(),
    Make(Kind::StackedWidget, "stackedWidget", In("statusBar"), Geometry(60, 7, 180, 43)),
    Make(Kind::Widget, "initMode", InProxy()),
    MenuKey("initMode", 120, 0),
    Make(Kind::Widget, "horizontalLayoutWidget_4", In("initMode"), Geometry(0, 0, 182, 45)),
    Make(Kind::HBoxLayout, "horizontalLayout_6", In("horizontalLayoutWidget_4"), Spacing(0),
        ContentsMargins(0, 0, 0, 0), With(Op::SizeConstraint, QLayout::SetNoConstraint)),
    Pressable("btnToolBar", BoxItemOf("horizontalLayoutWidget_4"), ":/Icons/i_ToolBar_Altimeter.mif",
        ":/Icons/i_ToolBar_Altimeter_h.mif", With(Op::Enabled, 1)),
    MapKey("horizontalLayoutWidget_4"),
    GoKey("horizontalLayoutWidget_4"),
    AddPageStep("initMode"),
    Make(Kind::Widget, "editMode", InProxy()),
    CursorKey("btnLeft", 0, ":/Buttons/b_Prev.mif", ":/Buttons/b_Prev_h.mif"),
    CursorKey("btnRight", 60, ":/Buttons/b_Next.mif", ":/Buttons/b_Next_h.mif"),
    PageKey("btnZoomMode", "editMode", 120, 60, ":/Icons/i_toolbar_RangeSelectionMode.mif",
        ":/Icons/i_toolbar_RangeSelectionMode_h.mif"),
    AddPageStep("editMode"),
    Make(Kind::Widget, "zoomMode", InProxy()),
    PageKey("btnZoomIn", "zoomMode", 6, 48, ":/Icons/i_toolBar_ZoomIn.mif", ":/Icons/i_toolBar_ZoomIn_h.mif"),
    PageKey("btnZoomOut", "zoomMode", 66, 48, ":/Icons/i_toolBar_ZoomOut.mif", ":/Icons/i_toolBar_ZoomOut_h.mif"),
    PageKey("btnPanMode", "zoomMode", 120, 60, ":/Icons/i_toolbar_PanningMode.mif",
        ":/Icons/i_toolbar_PanningMode_h.mif"),
    AddPageStep("zoomMode"),
};

// The panel title with the elevation change; the screen keeps it, with the header, right of the
// visible area.
constexpr std::array<Row, 7> ProfileTitle(const char* holder, int x, int w, int headerX)
{
    return {
        PanelButton("btnVerticalProfile", InProxy(), Geometry(x, 72, w, 44)),
        Make(Kind::Widget, holder, In("btnVerticalProfile"), Geometry(10, 5, 206, 32)),
        Make(Kind::HBoxLayout, "horizontalLayout", In(holder), Spacing(6), ContentsMargins(0, 0, 0, 0)),
        Make(Kind::Icon, "icon3DAbstract_2", BoxItemOf(holder), Image(kElevation)),
        Make(Kind::TextBox, "label_4", BoxItemOf(holder), MaximumSize(kUnbounded, kUnbounded), kBold, PixelSize(12)),
        Make(Kind::TextBox, "txtVPElevChange", BoxItemOf(holder), kBold, kCentred, PixelSize(12), Content("10 Km")),
        HeaderControl(headerX),
    };
}
// The initial page shows once the whole tree is built.
inline constexpr std::array kFirstPage{Make(Kind::Step, nullptr, On("stackedWidget"), CurrentIndex(0))};

constexpr std::array kPageTop{
    PanelBackground(117, 91, ":/Bkgd/bkgd_Dashboard_Field_230x91.mif"),
    ProfileIcon(),
};
// Ends a row below the screen, under the bar.
constexpr std::array kPageGraph{Graph(210, 111)};
constexpr auto kPageRows = Join(kPageTop,
    PageStat({"layoutWidget", "horizontalLayout_2", "lbl_NetChange", "lbl_NetChangeVal", 40, 6, 181, 19}),
    PageStat({"layoutWidget1", "horizontalLayout_3", "lbl_Length", "lbl_LengthVal", 40, 25, 181, 19}),
    PageStat({"layoutWidget2", "horizontalLayout_4", "lbl_Time", "lbl_TimeVal", 40, 44, 181, 19}),
    PageStat({"layoutWidget3", "horizontalLayout_5", "lbl_Speed", "lbl_SpeedVal", 40, 63, 181, 19}), kPageGraph,
    kModeBar, ProfileTitle("layoutWidget4", 5, 226, 0), kFirstPage);

constexpr std::array kScreenTop{
    PanelBackground(24, 154, ":/Bkgd/bkgd_Dashboard_Field_230x154.mif"),
    ProfileIcon(),
};
constexpr std::array kScreenGraph{Graph(180, 140)};
constexpr auto kScreenRows = Join(kScreenTop,
    ScreenStat({"layoutWidget", "horizontalLayout_2", "lbl_Ascent", "txtTotalAscent", 36, 6, 187, 22}, true),
    ScreenStat({"layoutWidget1", "horizontalLayout_3", "lbl_Descent", "txtTotalDescent", 36, 29, 187, 22}, true),
    ScreenStat({"layoutWidget2", "horizontalLayout_4", "lbl_NetChange", "lbl_NetChangeVal", 36, 52, 187, 22}, false),
    ScreenStat({"layoutWidget3", "horizontalLayout_5", "lbl_Length", "lbl_LengthVal", 36, 75, 186, 22}, false),
    ScreenStat({"layoutWidget4", "horizontalLayout_7", "lbl_Time", "lbl_TimeVal", 36, 98, 186, 22}, false),
    ScreenStat({"layoutWidget5", "horizontalLayout_8", "lbl_Speed", "lbl_SpeedVal", 36, 121, 187, 22}, false),
    kScreenGraph, kModeBar, ProfileTitle("layoutWidget6", 245, 221, 240), kFirstPage);

}  // namespace

const RowTable kTrackVPScreenLayout{kPageRows};
const RowTable kVerticalProfileTrackScreenLayout{kScreenRows};

}  // namespace cvnLayoutKestra
