// The tide and current station screens: the station's header, a row of two panels (distance
// and direction, location), the readouts of the graph's cursor on a backing, the graph itself
// with a band below its plot for the chosen moment's label, and the bottom bar with Back, map
// preview, go and the menu.
#include "ToolLayouts.h"

#include "PopupLayouts.h"
#include "cvnSimpleGraphView.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kDark = Pal(PaletteId::Dark);
constexpr Setting kPanel = NormalImage(":/Buttons/b_Panel_01.mif");
constexpr Setting kPanelPressed = PressedImage(":/Buttons/b_Panel_01_h.mif");
constexpr Setting kRightCentred = Align(Qt::AlignRight | Qt::AlignVCenter);
constexpr Setting kCentred = Align(Qt::AlignCenter);

// The current's direction in sixteenths of the circle, clockwise from north: statuses 1 to 16.
constexpr const char* kCurrentDirections[] = {
    ":/Icons/i_Current_N.mif",   ":/Icons/i_Current_NNE.mif", ":/Icons/i_Current_NE.mif",
    ":/Icons/i_Current_ENE.mif", ":/Icons/i_Current_E.mif",   ":/Icons/i_Current_ESE.mif",
    ":/Icons/i_Current_SE.mif",  ":/Icons/i_Current_SSE.mif", ":/Icons/i_Current_S.mif",
    ":/Icons/i_Current_SSW.mif", ":/Icons/i_Current_SW.mif",  ":/Icons/i_Current_WSW.mif",
    ":/Icons/i_Current_W.mif",   ":/Icons/i_Current_WNW.mif", ":/Icons/i_Current_NW.mif",
    ":/Icons/i_Current_NNW.mif",
};
// Status 1 rising water, 2 falling.
constexpr const char* kTideTrends[] = {
    ":/Icons/i_Tide_Rising.mif",
    ":/Icons/i_Tide_Falling.mif",
};

// The plot leaves 20 pixels either side for the turn icons and a band below for the label. The
// graph's font writes the times in the plot's top corners, whose boxes are 64 pixels wide: one
// line each ("04:32 am").
constexpr int kCornerTimePixelSize = 13;

void PlotArea(QWidget* widget)
{
    if (auto* graph = qobject_cast<cvnSimpleGraphView*>(widget)) {
        graph->setDrawingArea(QRect(20, 0, 200, 104));
        QFont font = graph->font();
        font.setPixelSize(kCornerTimePixelSize);
        graph->setFont(font);
    }
}

// The tide screen's graph keeps this ground; the current screen paints its own.
void TidePlot(QWidget* widget)
{
    PlotArea(widget);
    if (auto* graph = qobject_cast<cvnSimpleGraphView*>(widget))
        graph->setBackground(QBrush(QColor(72, 140, 200)));
}

constexpr Row StatusBar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}
constexpr Row BarButton(const char* name, int x, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In("statusBar"), Geometry(x, 7, 60, 43), NormalImage(normal),
        PressedImage(pressed));
}

template <std::size_t N>
constexpr auto StationRows(const char* valueName, std::span<const char* const> directions, void (*plot)(QWidget*))
{
    return std::array<Row, N>{
        // The screen puts the station's header here.
        Make(Kind::Widget, "headerControl", InProxy(), Geometry(0, 22, 241, 48)),
        Make(Kind::PushButton, "btnDDE", InProxy(), Geometry(5, 70, 115, 34), kPanel, kPanelPressed),
        Make(Kind::Icon, "iconFlag", In("btnDDE"), Geometry(4, 6, 25, 22),
            Image(":/Icons/i_PaneBtn_DestinationIcon.mif")),
        Make(Kind::TextBox, "txtDistance", In("btnDDE"), Geometry(30, 6, 54, 22), kBold, PixelSize(11), kDark,
            With(Op::Ellipsis, 1)),
        Make(Kind::StatusIndicator, "iconDirection", In("btnDDE"), Geometry(86, 6, 25, 22), Images(kDirectionImages)),
        Make(Kind::TextBox, "txtDirection", In("btnDDE"), Geometry(84, 6, 28, 22), kBold, PixelSize(12), kDark,
            kCentred),
        Make(Kind::PushButton, "btnLocation", InProxy(), Geometry(120, 70, 115, 34), kPanel, kPanelPressed),
        Make(Kind::Icon, "iconPaneLocation", In("btnLocation"), Geometry(4, 6, 25, 22),
            Image(":/Icons/i_PaneBtn_Location.mif")),
        Make(Kind::TextBox, "labelLocation", In("btnLocation"), Geometry(30, 6, 80, 22), kBold, PixelSize(11), kDark,
            With(Op::Ellipsis, 1)),
        Make(Kind::Backing, "backingReadouts", InProxy(), Geometry(0, 104, 240, 40)),
        Make(Kind::TextBox, "txtDate", In("backingReadouts"), Geometry(6, 2, 100, 18), PixelSize(12), kDark),
        Make(Kind::TextBox, "txtTime", In("backingReadouts"), Geometry(6, 20, 100, 18), kBold, PixelSize(13), kDark),
        Make(Kind::TextBox, valueName, In("backingReadouts"), Geometry(108, 2, 92, 36), kBold, PixelSize(16), kDark,
            kRightCentred, With(Op::Ellipsis, 1)),
        Make(Kind::StatusIndicator, "siDirection", In("backingReadouts"), Geometry(206, 5, 30, 30), Images(directions)),
        Make(Kind::GraphView, "gvCurrents", InProxy(), Geometry(0, 144, 240, 126), Apply(plot)),
        StatusBar(),
        BarButton("btnBack", 0, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"),
        BarButton("btnMap", 60, ":/Icons/i_ToolBar_PreviewRouteOnMap.mif", ":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif"),
        BarButton("btnGo", 120, ":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif"),
        BarButton("btnContextMenu", 180, ":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif"),
    };
}

constexpr std::size_t kStationRowCount = 20;

constexpr auto kNavCurrentsScreenRows = StationRows<kStationRowCount>("txtSpeed", kCurrentDirections, &PlotArea);
constexpr auto kTideCurrentScreenRows = StationRows<kStationRowCount>("txtLevel", kTideTrends, &TidePlot);

}  // namespace

const RowTable kNavCurrentsScreenLayout{kNavCurrentsScreenRows};
const RowTable kTideCurrentScreenLayout{kTideCurrentScreenRows};

}  // namespace cvnLayoutKestra
