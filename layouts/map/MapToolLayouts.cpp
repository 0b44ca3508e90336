// Pan, multi-point, controls and area map screens.
#include "MapLayoutGroups.h"
#include "MapLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;
using namespace mapgroups;

// ---- Pan.

constexpr std::array kMapPanScreenRows{
    MapControl(),
    NorthUp(),
    ScaleWidget(300, 20),
    ScaleIcon(),
    ScaleText("txtScale", PaletteId::Scale, 1, 5, 70, 14),
    ScaleText("txtScaleShadow", PaletteId::Shadow, 2, 6, 70, 14),
    RaiseStep("iconScale"),
    RaiseStep("txtScaleShadow"),
    RaiseStep("txtScale"),
    ZoomOut(116),
    ZoomIn(56),
    BottomBar(270),
    BackButton(InProxy(), 0, 270, 48),
    MenuButton(InProxy(), 150, 270),
    LatLonBar(),
    LatLonText(),
};

// ---- Several points, or one: an OK button in place of the menu, the bar two pixels lower.

constexpr std::array kMapMultiPointsScreenRows{
    MapControl(),
    NorthUp(),
    ScaleWidget(300, 20),
    ScaleIcon(),
    ScaleText("txtScale", PaletteId::Scale, 1, 5, 70, 14),
    ScaleText("txtScaleShadow", PaletteId::Shadow, 2, 6, 70, 14),
    RaiseStep("iconScale"),
    RaiseStep("txtScaleShadow"),
    RaiseStep("txtScale"),
    ZoomOut(124),
    ZoomIn(64),
    BottomBar(272),
    BackButton(In("panelBottom"), 0, 0, 40),
    Make(Kind::PushButton, "btnOK", In("panelBottom"), Geometry(180, 9, 55, 41), NoFocus(),
        NormalImage(":/Buttons/b_KB_OK.mif"), PressedImage(":/Buttons/b_KB_OK_h.mif")),
    LatLonBar(),
    LatLonText(),
};

// ---- Controls: the compass over the lower map, bars at the top and bottom.

constexpr std::array kMapControlsScreenRows{
    MapControl(),
    // The ring is centred on the geometry set before it.
    Make(Kind::Compass, "compass", In("cvnMapControl"), Geometry(0, 80, 240, 240),
        PixmapProperty("compassRing", ":/Bkgd/bkgd_Compass_1.mif"), PixmapProperty("signN", ":/Icons/i_Compass_N.mif"),
        PixmapProperty("signE", ":/Icons/i_Compass_E.mif"), PixmapProperty("signS", ":/Icons/i_Compass_S.mif"),
        PixmapProperty("signW", ":/Icons/i_Compass_W.mif"), kCompassEnding[0], kCompassEnding[1], kCompassEnding[2],
        kCompassEnding[3], kCompassEnding[4]),
    ScaleWidget(300, 20),
    ScaleIcon(),
    ScaleText("txtScale", PaletteId::Scale, 1, 5, 70, 14),
    ScaleText("txtScaleShadow", PaletteId::Shadow, 2, 6, 70, 14),
    RaiseStep("iconScale"),
    RaiseStep("txtScaleShadow"),
    RaiseStep("txtScale"),
    NorthUp(),
    Make(Kind::Icon, "iconTarget", In("cvnMapControl"), Geometry(200, 280, 24, 24),
        Image(":/Icons/i_DashboardTarget.mif")),
    Make(Kind::Icon, "panelTop", InProxy(), Geometry(0, 19, 240, 48), Image(":/Bkgd/bkgd_Map_Control_Top.mif")),
    // These two keep the default focus policy.
    Make(Kind::PushButton, "btnDashBoard", In("panelTop"), Geometry(0, 0, 90, 48),
        NormalImage(":/Icons/i_Map_Dashboard.mif"), PressedImage(":/Icons/i_Map_Dashboard_h.mif")),
    Make(Kind::PushButton, "btnOneTouch", In("panelTop"), Geometry(150, 0, 90, 48),
        NormalImage(":/Icons/i_Map_OneTouch.mif"), PressedImage(":/Icons/i_Map_OneTouch_h.mif")),
    BottomBar(270),
    ZoomIn(64, InProxy()),
    ZoomOut(124, InProxy()),
    MenuButton(InProxy(), 150, 270),
    Make(Kind::PushButton, "btnMain", InProxy(), Geometry(0, 270, 90, 48), NoFocus(),
        NormalImage(":/Icons/i_Map_Main.mif"), PressedImage(":/Icons/i_Map_Main_h.mif")),
};

// ---- Area: the read-outs of area and perimeter under the title, each a caption and a value.

// The style sheets and the captions' texts come with the texts.
constexpr Row Caption(const char* name, const char* holder)
{
    return Make(Kind::TextBox, name, BoxItemOf(holder), Pal(PaletteId::ClearWhite), AutoFill(false),
        With(Op::ScaledContents), PixelSize(18));
}
// Takes what the caption leaves and elides what does not fit.
constexpr Row Reading(const char* name, const char* holder)
{
    return Make(Kind::TextBox, name, BoxItemOf(holder), Policy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred),
        Pal(PaletteId::ClearWhite), AutoFill(false), With(Op::ScaledContents), Align(Qt::AlignRight | Qt::AlignVCenter),
        PixelSize(18), With(Op::Ellipsis, 1));
}
constexpr Row ReadingLine(const char* name, const char* holder)
{
    return Make(Kind::HBoxLayout, name, In(holder), Spacing(4), Margin(11), ContentsMargins(0, 0, 0, 0));
}

constexpr std::array kMapAreaScreenRows{
    MapControl(),
    NorthUp(),
    ScaleWidget(296, 25),
    ScaleIcon(),
    ScaleText("txtScale", PaletteId::Scale, 1, 6, 70, 16),
    ScaleText("txtScaleShadow", PaletteId::Shadow, 2, 9, 70, 14),
    RaiseStep("iconScale"),
    RaiseStep("txtScaleShadow"),
    RaiseStep("txtScale"),
    ZoomOut(124),
    ZoomIn(64),
    Make(Kind::Widget, "iconLatLong", In("cvnMapControl"), Geometry(0, 21, 240, 55), AutoFill(false)),
    Make(Kind::Widget, "layoutWidget", In("iconLatLong"), Geometry(2, 0, 237, 27)),
    ReadingLine("horizontalLayout1", "layoutWidget"),
    Caption("txtArea", "layoutWidget"),
    Reading("txtAreaValue", "layoutWidget"),
    Make(Kind::Widget, "layoutWidget_2", In("iconLatLong"), Geometry(2, 22, 237, 27)),
    ReadingLine("horizontalLayout2", "layoutWidget_2"),
    Caption("txtPerimeter", "layoutWidget_2"),
    Reading("txtPerimeterValue", "layoutWidget_2"),
    BottomBar(270),
    BackButton(In("panelBottom"), 0, 0, 48),
    MenuButton(In("panelBottom"), 150, 0),
};

}  // namespace

const RowTable kMapPanScreenLayout{kMapPanScreenRows, kZoomPositions};
const RowTable kMapMultiPointsScreenLayout{kMapMultiPointsScreenRows, kZoomPositions};
const RowTable kMapControlsScreenLayout{kMapControlsScreenRows};
const RowTable kMapAreaScreenLayout{kMapAreaScreenRows, kZoomPositions};

}  // namespace cvnLayoutKestra
