// The scrolling content of the track data page: the statistics in nested grids, then the start
// and the end of the track with date and coordinates.
#include "TrackLayouts.h"
#include "TrackRows.h"

namespace cvnLayoutKestra {

namespace {

using namespace track;

constexpr const char* kHolder = "gridLayoutWidget_2";
constexpr Setting kStatistics = Pal(PaletteId::WhiteTextRole);

template <typename... Settings>
constexpr Row Label(const char* name, const char* grid, int row, int column, Settings... extras)
{
    return Make(Kind::TextBox, name, GridCellOf(kHolder, row, column, grid), extras..., kStatistics, PixelSize(11));
}
template <typename... Settings>
constexpr Row Label20(const char* name, const char* grid, int row, Settings... extras)
{
    return Label(name, grid, row, 0, MinimumSize(0, 20), extras...);
}
// A value: as wide as the grid lets it, "2.3" until the page fills it.
constexpr Row Value(const char* name, const char* grid, int row, int column, int pixels)
{
    return Make(Kind::TextBox, name, GridCellOf(kHolder, row, column, grid),
        Policy(QSizePolicy::Expanding, QSizePolicy::Preferred), kStatistics, kBold, Align(kRightCentred), WordWrap(),
        PixelSize(pixels), Content("2.3"));
}
constexpr Row Gap(const char* grid, int row, int column, int height)
{
    return Make(Kind::Spacer, nullptr, SpacerInCell(grid, row, column),
        SpacerSize(20, height, QSizePolicy::Minimum, QSizePolicy::Fixed));
}
constexpr Row Grid(const char* name, int row, int spacing)
{
    return Make(Kind::GridLayout, name, NestedInCell("gridLayout_2", row, 1), Spacing(spacing));
}
constexpr Row GridIcon(const char* name, int row, const char* path)
{
    return Make(Kind::Icon, name, GridCellOf(kHolder, row, 0, "gridLayout_2"), Image(path));
}

constexpr Row EndLabel(const char* name, int y)
{
    return Make(Kind::TextBox, name, InProxy(), Geometry(26, y, 45, 16), MaximumSize(100, kUnbounded), kStatistics,
        PixelSize(12));
}
constexpr Row Date(const char* name, int y)
{
    return Make(Kind::TextBox, name, InProxy(), Geometry(75, y, 140, 16), kBold, WordWrap(), PixelSize(12),
        Content("Feb, 10, 2009"), MinPixelSize(12));
}
constexpr Row Coordinates(const char* name, int y)
{
    return Make(Kind::CoordEntry, name, InProxy(), Geometry(23, y, 193, 51), MaximumSize(kUnbounded, 70),
        Declared(BoolProperty("readOnly", true)), Declared(BoolProperty("modifiable", true)),
        FontOf(FontId::PixelSize13));
}

// Made in the order the page was designed in, which is also their stacking order.
constexpr std::array kContainerRows{
    Make(Kind::Widget, kHolder, InProxy(), Geometry(0, 14, 220, 432)),
    Make(Kind::GridLayout, "gridLayout_2", In(kHolder), Spacing(0), Margin(11), ContentsMargins(0, 0, 0, 0)),
    Grid("gridLayout_3", 0, 1),
    Label("Distance_2", "gridLayout_3", 0, 0),
    Value("txtDistanceInfo", "gridLayout_3", 0, 1, 13),
    Label("Distance_9", "gridLayout_3", 1, 0, MinimumSize(0, 30), WordWrap()),
    Value("txtStraightDistance", "gridLayout_3", 1, 1, 13),
    Make(Kind::GridLayout, "gridLayout_4", NestedInCell("gridLayout_2", 4, 1), Spacing(0),
        ContentsMargins(0, -1, -1, -1)),
    Label20("Distance_12", "gridLayout_4", 0, WordWrap()),
    Value("txtTotalAscentAndDescent", "gridLayout_4", 0, 1, 13),
    GridIcon("icon_5", 2, ":/Icons/i_PaneBtn_Elevation.mif"),
    Gap("gridLayout_2", 1, 1, 8),
    Gap("gridLayout_2", 3, 1, 8),
    GridIcon("icon_4", 0, ":/Icons/i_PaneBtn_DestinationIcon.mif"),
    Grid("gridLayout_6", 5, 0),
    Value("txtDurationInfo", "gridLayout_6", 0, 1, 13),
    Label20("Distance_14", "gridLayout_6", 1),
    Value("txtMovingTime", "gridLayout_6", 1, 1, 13),
    Label20("Distance_13", "gridLayout_6", 0),
    Value("txtStoppedTime", "gridLayout_6", 2, 1, 13),
    Label20("Distance_15", "gridLayout_6", 2),
    Value("txtAvgSpeed", "gridLayout_6", 4, 1, 12),
    Label20("Distance_16", "gridLayout_6", 4),
    Value("txtAvgMovingSpeed", "gridLayout_6", 5, 1, 12),
    Label20("Distance_17", "gridLayout_6", 5, WordWrap()),
    Value("txtAvgAscentSpeed", "gridLayout_6", 8, 1, 12),
    Value("txtAvgDescentSpeed", "gridLayout_6", 9, 1, 12),
    Label20("Distance_18", "gridLayout_6", 8),
    Label20("Distance_19", "gridLayout_6", 9),
    Label20("Distance_6", "gridLayout_6", 12),
    Value("txtPoints", "gridLayout_6", 12, 1, 13),
    Gap("gridLayout_6", 3, 0, 16),
    Gap("gridLayout_6", 7, 0, 8),
    Gap("gridLayout_6", 11, 0, 8),
    Label20("Distance_7", "gridLayout_6", 13),
    Value("txtSegments", "gridLayout_6", 13, 1, 13),
    Label20("Distance_20", "gridLayout_6", 6),
    Value("txtMaxMovingSpeed", "gridLayout_6", 6, 1, 12),
    Label20("Distance_21", "gridLayout_6", 10),
    Value("txtAvgTimeToFind", "gridLayout_6", 10, 1, 12),
    // Its first column stays empty.
    Make(Kind::GridLayout, "gridLayout", NestedInCell("gridLayout_2", 2, 1), Spacing(6),
        With(Op::HorizontalSpacing, 1), With(Op::VerticalSpacing, 0)),
    Label("Distance_4", "gridLayout", 0, 1),
    Value("txtElevationChange", "gridLayout", 0, 2, 13),
    Value("txtTotalDescent", "gridLayout", 1, 2, 13),
    Label("Distance_10", "gridLayout", 1, 1),
    Label("Distance_11", "gridLayout", 2, 1),
    Value("txtTotalAscent", "gridLayout", 2, 2, 13),
    // The start and the end below the grids.
    Make(Kind::Icon, "icon_6", InProxy(), Geometry(0, 463, 25, 16), MinimumSize(25, 0),
        Image(":/Icons/i_HasWaypoints.mif")),
    EndLabel("Distance_3", 535),
    Date("txtDateStart", 463),
    EndLabel("Distance", 463),
    Date("txtDateEnd", 535),
    Coordinates("startCoord", 479),
    Coordinates("endCoord", 551),
};

}  // namespace

const RowTable kTrackDDEInfoContainerLayout{kContainerRows};

}  // namespace cvnLayoutKestra
