// The overview, data-field, menu, satellite and barometer dashboards. The screens find their
// widgets by name (the overview its compass by class too), so the names are their interface; the
// data-field bars are built by the screens over the placeholders.
#include "DashboardLayouts.h"

#include "CvnTextBox.h"
#include "Qt4Values.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

constexpr Setting kBold = FontOf(FontId::Bold);
constexpr Setting kRegular = FontOf(FontId::NormalWeight);
constexpr Setting kEllipsis = With(Op::Ellipsis, 1);

constexpr const char* kMenuImage = ":/Icons/i_ToolBar_Menu.mif";
constexpr const char* kMenuImagePressed = ":/Icons/i_ToolBar_Menu_h.mif";

// ---- The bottom bar the dashboards share: back, menu and the tool-bar button of the page.

constexpr Row StatusBar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}
constexpr Row BackButton()
{
    return Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43),
        NormalImage(":/Buttons/b_Back.mif"), PressedImage(":/Buttons/b_Back_h.mif"));
}
constexpr Row MenuButton(const char* name)
{
    return Make(Kind::PushButton, name, In("statusBar"), Geometry(180, 7, 60, 43), NormalImage(kMenuImage),
        PressedImage(kMenuImagePressed));
}
constexpr Row ToolBarButton(int y, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, "btnToolBar", In("statusBar"), Geometry(90, y, 60, 43), NormalImage(normal),
        PressedImage(pressed));
}

// ---- The overview: the geocache panel or the frog, a small compass and up to six fields.

// The bar reads the counts as integers whatever their type; this layout has always stored them
// unsigned.
void OverviewFieldCounts(QWidget* widget)
{
    widget->setProperty("minNumberOfDataFields", QVariant(1u));
    widget->setProperty("maxNumberOfDataFields", QVariant(6u));
}

// White text, empty until the screen fills it.
constexpr Row PanelText(const char* name, int x, int y, int w, int h, Setting font, Qt::Alignment alignment,
    int pixelSize, const char* content = "")
{
    return Make(Kind::TextBox, name, InProxy(), Geometry(x, y, w, h), Pal(PaletteId::White), font, Align(alignment),
        PixelSize(pixelSize), kEllipsis, Content(content));
}

constexpr std::array kDashboardScrRows{
    Make(Kind::Icon, "bkgdForGeocaches", InProxy(), Geometry(0, 21, 240, 299), Image(":/Bkgd/bkgd_Dashboard.mif")),
    // The screen sets the geocache type's picture.
    Make(Kind::Icon, "iconGeocache", In("bkgdForGeocaches"), Geometry(121, 39, 20, 20)),
    Make(Kind::Icon, "iconGeocacheTrackables", In("bkgdForGeocaches"), Geometry(178, 41, 11, 16),
        Image(":/Icons/i_HasTrackables.mif")),
    Make(Kind::Icon, "iconGeocacheFound", In("bkgdForGeocaches"), Geometry(199, 41, 14, 15),
        Image(":/Icons/i_Found.mif")),
    Make(Kind::Icon, "iconGeocachePictureAttached", In("bkgdForGeocaches"), Geometry(222, 42, 12, 14),
        Image(":/Icons/i_PictureAttached.mif")),
    Make(Kind::TextBox, "geocacheName", In("bkgdForGeocaches"), Geometry(121, 9, 112, 16), Pal(PaletteId::White),
        kBold, Align(kLeftCentred), PixelSize(14), kEllipsis, Content("")),
    // Made later, so it covers the geocache panel until the screen hides one of the two.
    Make(Kind::Icon, "bkgdWithoutGeocaches", InProxy(), Geometry(0, 21, 240, 299),
        Image(":/Bkgd/bkgd_Dashboard_noRoute.mif")),
    Make(Kind::Icon, "iconFrog", In("bkgdWithoutGeocaches"), Geometry(134, 0, 71, 71), Image(":/Icons/i_frog.mif")),
    StatusBar(),
    BackButton(),
    MenuButton("btnMenu"),
    ToolBarButton(6, ":/Icons/i_ToolBar_Dashboard.mif", ":/Icons/i_ToolBar_Dashboard_h.mif"),
    PanelText("cachesFound", 113, 115, 47, 16, kBold, kCentred, 12),
    PanelText("distanceToCache", 179, 116, 47, 16, kBold, kCentred, 14),
    PanelText("distanceToCacheUnits", 186, 98, 31, 20, kRegular, kCentred, 12),
    // Starts left of the page: its leftmost columns are clipped.
    Make(Kind::Compass, "compass", InProxy(), Geometry(-11, 8, 151, 151),
        PixmapProperty("greenNeedle", ":/Icons/i_Dashboard_Compass_Arrow_Green_small.mif"),
        PixmapProperty("yellowNeedle", ":/Icons/i_Dashboard_Compass_Arrow_Yellow_small.mif"),
        PixmapProperty("redNeedle", ":/Icons/i_Dashboard_Compass_Arrow_Red_small.mif"),
        PixmapProperty("blueNeedle", ":/Icons/i_Dashboard_Compass_Arrow_Blue_small.mif"),
        PixmapProperty("IconBearing", ":/Icons/i_DashboardTarget.mif"),
        PixmapProperty("compassRing", ":/Bkgd/bkgd_Compass_130.mif"),
        PixmapProperty("signN", ":/Icons/i_Compass_WhiteCardinalSmall.mif"),
        PixmapProperty("signE", ":/Icons/i_Compass_BlackCardinalSmall.mif"),
        PixmapProperty("signS", ":/Icons/i_Compass_BlackCardinalSmall.mif"),
        PixmapProperty("signW", ":/Icons/i_Compass_BlackCardinalSmall.mif"), IntProperty("ringAngle", 0),
        IntProperty("needleAngle", 0), BoolProperty("northUpFlag", false), IntProperty("textRadius", 52),
        PointProperty("textCenter", 75, 82)),
    // Its last setting, a row holding no more.
    Make(Kind::Step, nullptr, On("compass"), BoolProperty("bDrawLabels", false)),
    // Reaches below the bottom bar's top and lies above it.
    Make(Kind::Panel, "dashboardContainer", InProxy(), Geometry(4, 156, 233, 160), Apply(&OverviewFieldCounts),
        ByteArrayProperty("navFieldsCfg", kOverviewNavFieldsCfg)),
    PanelText("cachesFoundUnits", 126, 98, 20, 20, kRegular, kCentred, 12, "#"),
};

// ---- Data fields only: up to twelve fields over the whole page, no count editor of its own.

constexpr std::array kDashboardNavFieldsScreenRows{
    StatusBar(),
    BackButton(),
    MenuButton("btnMenu"),
    ToolBarButton(6, ":/Icons/i_ToolBar_DataFieldsOnly.mif", ":/Icons/i_ToolBar_DataFieldsOnly_h.mif"),
    Make(Kind::Panel, "dashboardBar", InProxy(), Geometry(5, 25, 235, 293), IntProperty("minNumberOfDataFields", 1),
        IntProperty("maxNumberOfDataFields", 12), ByteArrayProperty("navFieldsCfg", kDataFieldsNavFieldsCfg)),
};

// ---- The dashboard menu: seven round buttons, their captions on strips below them.

// Black captions that vanish when disabled; the compass caption's text role too.
QPalette BlackCaptions(bool textRole)
{
    QPalette palette;
    const QBrush black(QColor(0, 0, 0, 255), Qt::SolidPattern);
    const QBrush clear(QColor(0, 0, 0, 0), Qt::SolidPattern);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text}) {
        if (role == QPalette::Text && !textRole)
            continue;
        palette.setBrush(QPalette::Active, role, black);
        palette.setBrush(QPalette::Inactive, role, black);
        palette.setBrush(QPalette::Disabled, role, clear);
    }
    return palette;
}
void CaptionPalette(QWidget* widget) { widget->setPalette(BlackCaptions(false)); }
void CompassCaptionPalette(QWidget* widget) { widget->setPalette(BlackCaptions(true)); }

constexpr TargetProperty kDashboardMenuScreenProperties[] = {
    {"palette", Value::Palette, int(PaletteId::TransparentScreen)},
    {"focusPolicy", Value::Int, int(Qt::StrongFocus)},
};

constexpr Row MenuPageButton(const char* name, int x, int y)
{
    return Make(Kind::PushButton, name, InProxy(), Geometry(x, y, 74, 74), NormalImage(":/Buttons/b_RoundButton.mif"),
        PressedImage(":/Buttons/b_RoundButton_h.mif"), ShiftOnPress(1, 1));
}
constexpr Row MenuPageIcon(const char* name, const char* button, int x, const char* image)
{
    return Make(Kind::Icon, name, In(button), Geometry(x, 0, 74, 74), Image(image));
}
constexpr Row CaptionStrip(const char* name, int y, int w)
{
    return Make(Kind::Backing, name, InProxy(), Geometry(1, y, w, 25));
}
constexpr Row Caption(const char* name, const char* strip, int x, int w, void (*palette)(QWidget*) = &CaptionPalette)
{
    return Make(Kind::TextBox, name, In(strip), Geometry(x, 2, w, 20),
        Policy(QSizePolicy::Minimum, QSizePolicy::Preferred), MinimumSize(70, 0), Apply(palette), kBold,
        With(Op::TextFormat, Qt::PlainText), Align(kCentred), WordWrap(), PixelSize(12));
}

// Made in an order of its own: the page reads differently from the top.
constexpr std::array kDashboardMenuScreenRows{
    StatusBar(),
    Make(Kind::PushButton, "btnDown", In("statusBar"), Geometry(60, 7, 60, 43),
        NormalImage(":/Buttons/b_scrollbar_down.mif"), PressedImage(":/Buttons/b_scrollbar_down_h.mif")),
    Make(Kind::PushButton, "btnUp", In("statusBar"), Geometry(120, 7, 60, 43),
        NormalImage(":/Buttons/b_scrollbar_up.mif"), PressedImage(":/Buttons/b_scrollbar_up_h.mif")),
    BackButton(),
    MenuButton("btnContextMenu"),
    CaptionStrip("backing_2", 193, 238),
    Caption("altimeterLabel", "backing_2", 157, 75),
    Caption("satelliteLabel", "backing_2", 4, 74),
    Caption("label_10", "backing_2", 79, 78),
    MenuPageButton("btnAltimeter", 158, 120),
    MenuPageIcon("iconAltimeter", "btnAltimeter", 0, ":/Icons/i_DashMenu_Altimeter.mif"),
    // Made after the bottom bar: lies over the middle of its buttons.
    CaptionStrip("backing_3", 290, 231),
    Caption("label_6", "backing_3", 79, 77),
    MenuPageButton("btnDashboard", 81, 218),
    MenuPageIcon("iconDashboard", "btnDashboard", 0, ":/Icons/i_DashMenu_Dashboard.mif"),
    MenuPageButton("btnDataFields", 81, 120),
    MenuPageIcon("iconDataFields", "btnDataFields", 0, ":/Icons/i_DashMenu_DataFieldsOnly.mif"),
    CaptionStrip("backing", 94, 238),
    Caption("label", "backing", 4, 74, &CompassCaptionPalette),
    Caption("label_8", "backing", 79, 81),
    Caption("label_2", "backing", 158, 80),
    MenuPageButton("btnSatellite", 4, 120),
    MenuPageIcon("iconSatellite", "btnSatellite", 0, ":/Icons/i_DashMenu_Satellite.mif"),
    MenuPageButton("btnRoadCompass", 81, 22),
    MenuPageIcon("iconRoadCompass", "btnRoadCompass", 0, ":/Icons/i_DashMenu_RoadCompass.mif"),
    MenuPageButton("btnStripCompass", 158, 22),
    MenuPageIcon("iconStripCompass", "btnStripCompass", 0, ":/Icons/i_DashMenu_StripCompass.mif"),
    MenuPageButton("btnCompass", 4, 22),
    // One pixel left of its button's edge.
    MenuPageIcon("iconCompass", "btnCompass", -1, ":/Icons/i_DashMenu_Compass.mif"),
};

// ---- The satellite sky view, with up to two fields over the bottom bar.

constexpr std::array kDashboardSatelliteScreenRows{
    StatusBar(),
    BackButton(),
    MenuButton("btnMenu"),
    // Two pixels lower than on the other dashboards.
    ToolBarButton(8, ":/Icons/i_ToolBar_Satellite.mif", ":/Icons/i_ToolBar_Satellite_h.mif"),
    Make(Kind::SatelliteView, "satelliteView", InProxy(), Geometry(0, 20, 240, 242),
        PixmapProperty("WeakSat", ":/Icons/i_Satellite_Red.mif"),
        PixmapProperty("MedSat", ":/Icons/i_Satellite_Yellow.mif"),
        PixmapProperty("StrongSat", ":/Icons/i_Satellite_Green.mif"),
        PixmapProperty("NoSat", ":/Icons/i_Satellite_White.mif"),
        PixmapProperty("SBASWeakSat", ":/Icons/i_Satellite_Red.mif"),
        PixmapProperty("SBASMedSat", ":/Icons/i_Satellite_Yellow.mif"),
        PixmapProperty("SBASStrongSat", ":/Icons/i_Satellite_Green.mif"),
        PixmapProperty("SBASNoSat", ":/Icons/i_Satellite_White.mif")),
    // Starts at the bottom bar and reaches 30 pixels below the page, clipped; the bar built over
    // it takes the same place.
    Make(Kind::Panel, "dashboardBar", InProxy(), Geometry(6, 270, 230, 80), IntProperty("minNumberOfDataFields", 1),
        IntProperty("maxNumberOfDataFields", 2), ByteArrayProperty("navFieldsCfg", kSatelliteNavFieldsCfg)),
    // The screen hides it and hands it to the bar; its arrows only signal.
    Make(Kind::VerticalSpinBox, "navFieldsSpinBox", InProxy(), Geometry(91, 200, 55, 115),
        PixmapProperty("upArrowNormal", ":/Buttons/b_KB_AdjustUp_off_big.mif"),
        PixmapProperty("upArrowPressed", ":/Buttons/b_KB_AdjustUp_on_big.mif"),
        PixmapProperty("downArrowNormal", ":/Buttons/b_KB_AdjustDown_off_big.mif"),
        PixmapProperty("downArrowPressed", ":/Buttons/b_KB_AdjustDown_on_big.mif"),
        PixmapProperty("background", ":/Buttons/b_page.mif"), BoolProperty("blocking", true),
        IntProperty("maxValue", 4)),
};

// ---- The barometer: the pressure graph with zoom, and the current pressure and its change.

// Arial at 10 points, bold; no pixel size follows.
void CaptionFont(QWidget* widget)
{
    QFont font;
    font.setFamily(QStringLiteral("Arial"));
    font.setPointSize(10);
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    font.setStyleStrategy(QFont::PreferAntialias);
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
    else
        widget->setFont(font);
}

// A panel holding a caption of at most 54 pixels and the value beside it; the holder is a pixel
// wider and two taller than its panel, which clips it.
constexpr std::array<Row, 5> ValueLine(
    const char* backing, int y, const char* holder, const char* layout, const char* caption, const char* value)
{
    return {{
        Make(Kind::Backing, backing, InProxy(), Geometry(30, y, 150, 22)),
        Make(Kind::Widget, holder, In(backing), Geometry(0, 0, 151, 24)),
        Make(Kind::HBoxLayout, layout, In(holder), Spacing(6), Margin(11), ContentsMargins(0, 0, 0, 0)),
        Make(Kind::TextBox, caption, BoxItemOf(holder), Apply(&CaptionFont), MaximumSize(54, QWIDGETSIZE_MAX)),
        Make(Kind::TextBox, value, BoxItemOf(holder), Apply(&CaptionFont)),
    }};
}

constexpr std::array kBarometerTopRows{
    StatusBar(),
    Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43), FontOf(FontId::Antialiased),
        NormalImage(kMenuImage), PressedImage(kMenuImagePressed)),
    BackButton(),
    ToolBarButton(6, ":/Icons/i_ToolBar_Barometer.mif", ":/Icons/i_ToolBar_Barometer_h.mif"),
    Make(Kind::Icon, "icon", InProxy(), Geometry(2, 38, 25, 22), Image(":/Icons/i_PaneBtn_Elevation.mif")),
    // Lies above the bottom bar where they meet; the screen gives it its look.
    Make(Kind::GraphView, "graphView", InProxy(), Geometry(0, 100, 240, 220)),
    Make(Kind::PushButton, "btnZoomOut", InProxy(), Geometry(180, 84, 60, 60), NormalImage(":/Buttons/b_Pan_Out.mif"),
        PressedImage(":/Buttons/b_Pan_Out_h.mif")),
    Make(Kind::PushButton, "btnZoomIn", InProxy(), Geometry(180, 24, 60, 60), NormalImage(":/Buttons/b_Pan_In.mif"),
        PressedImage(":/Buttons/b_Pan_In_h.mif")),
};

constexpr auto kBarometerCurrentRows =
    ValueLine("backing", 40, "layoutWidget", "horizontalLayout", "lblCurrent", "textBoxCurrent");
constexpr auto kBarometerChangeRows =
    ValueLine("backing_2", 66, "layoutWidget_2", "horizontalLayout_2", "lblChange", "textBoxChange");

template <std::size_t A, std::size_t B, std::size_t C>
constexpr std::array<Row, A + B + C> Join(
    const std::array<Row, A>& a, const std::array<Row, B>& b, const std::array<Row, C>& c)
{
    std::array<Row, A + B + C> all{};
    std::size_t i = 0;
    for (const Row& row : a)
        all[i++] = row;
    for (const Row& row : b)
        all[i++] = row;
    for (const Row& row : c)
        all[i++] = row;
    return all;
}

constexpr auto kDashboardBarometerScrRows = Join(kBarometerTopRows, kBarometerCurrentRows, kBarometerChangeRows);

}  // namespace

const RowTable kDashboardScrLayout{kDashboardScrRows};
const RowTable kDashboardNavFieldsScreenLayout{kDashboardNavFieldsScreenRows};
const RowTable kDashboardMenuScreenLayout{kDashboardMenuScreenRows, kDashboardMenuScreenProperties};
const RowTable kDashboardSatelliteScreenLayout{kDashboardSatelliteScreenRows};
const RowTable kDashboardBarometerScrLayout{kDashboardBarometerScrRows};

}  // namespace cvnLayoutKestra
