// The marine-chart options page of a profile, in the frame of the map options page: the status
// bar with back and menu buttons on top, a title strip whose icon the screen sets to the
// profile's, and a kinetic column of six captions, each over its combo box.
#include "ToolLayouts.h"

#include "Qt4Values.h"

#include <QFont>
#include <QFrame>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = Font(kQt4Bold);
// Six 30-pixel captions, six 44-pixel combo boxes and eleven one-pixel gaps.
constexpr int kColumnHeight = 6 * 30 + 6 * 44 + 11;

void ComboFont(QWidget* widget)
{
    QFont font;
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    widget->setFont(font);
}

// The profile pages' combo box, with the map options page's arrow place.
constexpr Row Combo(const char* name)
{
    return Make(Kind::ComboBox, name, BoxItemOf("layoutWidget"), Apply(&ComboFont), IntProperty("fontPixelSize", 14),
        PixmapProperty("normal", ":/Buttons/b_ToggleButton.mif"), PixmapProperty("focused", ":/Buttons/b_ToggleButtons_f.mif"),
        PixmapProperty("pressed", ":/Buttons/b_ToggleButton_h.mif"), PixmapProperty("arrowNormal", ":/Icons/i_DropDown_Arrow.mif"),
        PixmapProperty("arrowPressed", ":/Icons/i_DropDown_Arrow_h.mif"), PointProperty("arrowOrigin", 185, 3),
        PixmapProperty("itemNormal", ":/Buttons/b_DropDown_Item.mif"),
        PixmapProperty("itemFocused", ":/Buttons/b_DropDown_Item_f.mif"),
        PixmapProperty("itemPressed", ":/Buttons/b_DropDown_Item_h.mif"), IntProperty("textMargin", 16),
        BoolProperty("eventPropagation", true));
}

constexpr Row Caption(const char* name)
{
    return Make(Kind::TextBox, name, BoxItemOf("layoutWidget"), MinimumSize(230, 30), MaximumSize(230, 30), kBold,
        WordWrap(), PixelSize(14));
}

constexpr std::array kRows{
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif")),
    Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif"),
        FontOf(FontId::Antialiased)),
    Make(Kind::Icon, "iconTitle", InProxy(), Geometry(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    // The map options picture until the screen shows the profile's.
    Make(Kind::Icon, "iconProfile", In("iconTitle"), Geometry(2, 4, 38, 38), Image(":/Icons/i_Maps.mif")),
    Make(Kind::TextBox, "lblMapOptions_2", In("iconTitle"), Geometry(40, 3, 196, 41), kBold, Pal(PaletteId::Scale),
        Align(Qt::AlignCenter), WordWrap(), PixelSize(16)),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 70, 240, 248)),
    Make(Kind::CvnScroll, "scrollArea", In("backing"), Geometry(0, 0, 240, 248), With(Op::FrameShape, QFrame::NoFrame),
        With(Op::FrameShadow, QFrame::Plain), With(Op::LineWidth, 0),
        With(Op::ScrollBarPolicies, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1)),
    Make(Kind::Widget, "scrollAreaWidgetContents", InProxy(), Geometry(0, 0, 230, kColumnHeight),
        Policy(QSizePolicy::Fixed, QSizePolicy::Fixed), MinimumSize(230, kColumnHeight)),
    Make(Kind::Widget, "layoutWidget", In("scrollAreaWidgetContents"), Geometry(1, 0, 232, kColumnHeight)),
    Make(Kind::VBoxLayout, "verticalLayout", In("layoutWidget"), Spacing(1), ContentsMargins(0, 0, 0, 0)),
    Caption("lblChartBoundaries"),
    Combo("comboChartBoundaries"),
    Caption("lblContourLineSpacing"),
    Combo("comboContourLineSpacing"),
    Caption("lblSafetyDepth"),
    Combo("comboSafetyDepth"),
    Caption("lblPresentation"),
    Combo("comboPresentation"),
    Caption("lblDepthUnits"),
    Combo("comboDepthUnits"),
    Caption("lblHideCharts"),
    Combo("comboHideCharts"),
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget("scrollAreaWidgetContents")),
};

// The backing reaches into the status bar's rows: the bar goes on top so its buttons take taps.
constexpr std::array<const char*, 1> kRaised{"statusBar"};

}  // namespace

const RowTable kProfileEditMapOptionsNavionicsScreenLayout{kRows, {}, kRaised};

}  // namespace cvnLayoutKestra
