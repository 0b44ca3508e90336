// The point-of-interest list, detail, location, description and region screens.
#include "PoiLayouts.h"
#include "PopupLayouts.h"

#include <QColor>
#include <QFont>
#include <QLayout>
#include <QPalette>
#include <QWidget>

#include "cvnCoordEntryWidget.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr QSizePolicy::Policy kExpanding = QSizePolicy::Expanding;
constexpr QSizePolicy::Policy kMinimumExpanding = QSizePolicy::MinimumExpanding;
constexpr QSizePolicy::Policy kPreferred = QSizePolicy::Preferred;
constexpr QSizePolicy::Policy kMaximum = QSizePolicy::Maximum;
constexpr QSizePolicy::Policy kFixed = QSizePolicy::Fixed;

constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kLeftTop = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

constexpr int kMaxSize = 16777215;  // QWIDGETSIZE_MAX

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kNormal = Font(kQt4Normal);
constexpr Setting kEllipsis = With(Op::Ellipsis, 1);
constexpr Setting kTextPalette = Pal(PaletteId::Dark);
constexpr Setting kDirections = Images(kDirectionImages);
constexpr Setting kNoLine = IntProperty("lineWidth", 0);
constexpr Setting kPanel = NormalImage(":/Buttons/b_Panel_01.mif");
constexpr Setting kPanelPressed = PressedImage(":/Buttons/b_Panel_01_h.mif");

constexpr const char* kBusyFrames[] = {
    ":/Icons/i_ETAanimation1.mif",
    ":/Icons/i_ETAanimation2.mif",
    ":/Icons/i_ETAanimation3.mif",
    ":/Icons/i_ETAanimation4.mif",
    ":/Icons/i_ETAanimation5.mif",
    ":/Icons/i_ETAanimation6.mif",
    ":/Icons/i_ETAanimation7.mif",
    ":/Icons/i_ETAanimation8.mif",
};

constexpr Row StatusBar(int y = 270)
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, y, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}
constexpr Row BackButton()
{
    return Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43),
        NormalImage(":/Buttons/b_Back.mif"), PressedImage(":/Buttons/b_Back_h.mif"));
}
constexpr Row MenuButton()
{
    return Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43),
        FontOf(FontId::Antialiased), NormalImage(":/Icons/i_ToolBar_Menu.mif"),
        PressedImage(":/Icons/i_ToolBar_Menu_h.mif"));
}
constexpr Row MapButton()
{
    return Make(Kind::PushButton, "btnMap", In("statusBar"), Geometry(60, 7, 60, 43),
        NormalImage(":/Icons/i_ToolBar_PreviewRouteOnMap.mif"), PressedImage(":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif"));
}
constexpr Row GoButton()
{
    return Make(Kind::PushButton, "btnGo", In("statusBar"), Geometry(120, 7, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Go.mif"), PressedImage(":/Icons/i_ToolBar_Go_h.mif"));
}
constexpr Row PreviewIcon(int y)
{
    return Make(Kind::Icon, "previewIcon", InProxy(), Geometry(0, y, 52, 26),
        Image(":/Buttons/b_Indicator_PreviewRouteOnMap.mif"));
}
constexpr Row GoIcon(int y)
{
    return Make(Kind::Icon, "goIcon", InProxy(), Geometry(188, y, 52, 26), Image(":/Buttons/b_Indicator_Go.mif"));
}
// The screen puts its own header here; 241 wide as the screens expect.
constexpr Row HeaderControl()
{
    return Make(Kind::Widget, "headerControl", InProxy(), Geometry(0, 22, 241, 48));
}
// Qt 4's margin 11 then contents margins 0: no outer margin.
constexpr Row BoxOf(Kind kind, const char* name, const char* holder, int spacing)
{
    return Make(kind, name, In(holder), Spacing(spacing), Margin(11), ContentsMargins(0, 0, 0, 0));
}

void Clear(QPalette& palette, QPalette::ColorRole role, QPalette::ColorGroup group, const QColor& colour)
{
    palette.setBrush(group, role, QBrush(colour, Qt::SolidPattern));
}

// The scroll area shows through to the screen behind it.
void ClearScrollArea(QWidget* widget)
{
    QPalette palette;
    const QColor clear(0, 0, 0, 0);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        Clear(palette, QPalette::Base, group, clear);
        Clear(palette, QPalette::Window, group, clear);
    }
    widget->setPalette(palette);
}

// The content lies on frosted white.
void FrostContents(QWidget* widget)
{
    QPalette palette;
    const QColor clear(0, 0, 0, 0);
    const QColor frost(255, 255, 255, 150);
    Clear(palette, QPalette::Base, QPalette::Active, clear);
    Clear(palette, QPalette::Window, QPalette::Active, frost);
    Clear(palette, QPalette::Base, QPalette::Inactive, clear);
    Clear(palette, QPalette::Window, QPalette::Inactive, frost);
    Clear(palette, QPalette::Base, QPalette::Disabled, frost);
    Clear(palette, QPalette::Window, QPalette::Disabled, frost);
    widget->setPalette(palette);
}

// The coordinate displays take a 13-point font through their own setter, last.
void CoordFont(QWidget* widget)
{
    QFont font;
    font.setPointSize(13);
    if (auto* entry = qobject_cast<cvnCoordEntryWidget*>(widget))
        entry->setFont(font);
}

void ElevationFont(QWidget* widget)
{
    QFont font;
    font.setPointSize(13);
    font.setBold(false);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    widget->setFont(font);
}

constexpr std::array kListScreenRows{
    Make(Kind::VirtualList, "listPOI", InProxy(), Geometry(0, 80, 240, 225)),
    StatusBar(240),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif")),
    Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif")),
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    Make(Kind::Icon, "bkgnd", InProxy(), Geometry(5, 26, 230, 42), Image(":/Bkgd/bkgd_TitleArea.mif"), kTextPalette),
    Make(Kind::Icon, "iconWpt", In("bkgnd"), Geometry(0, 1, 38, 38), Image(":/Icons/i_poiicon.mif")),
    Make(Kind::TextBox, "txtTitle", In("bkgnd"), Geometry(37, 3, 141, 17), kBold, PixelSize(14), kEllipsis),
    Make(Kind::TextBox, "txtSubtitle", In("bkgnd"), Geometry(40, 21, 141, 17), PixelSize(13), kEllipsis),
    Make(Kind::TextBox, "txtCurPage", In("bkgnd"), Geometry(171, 3, 53, 16), PixelSize(13), Align(kRightCentred),
        Content("1/1")),
    Make(Kind::TextBox, "txtNumOfPOI", In("bkgnd"), Geometry(189, 21, 35, 20), PixelSize(13), Align(kRightCentred),
        Content("0")),
    Make(Kind::AnimationCtrl, "ProgressAnimation", In("bkgnd"), Geometry(193, 5, 33, 34), Images(kBusyFrames)),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 26, 230, 42)),
    Make(Kind::Backing, "backingNoObjects", InProxy(), Geometry(10, 140, 220, 32)),
    Make(Kind::TextBox, "txtNoObjects", In("backingNoObjects"), Geometry(0, 0, 220, 32), PixelSize(16),
        Align(kCentred)),
    PreviewIcon(294),
    GoIcon(294),
};
// The bar over the list's lower part, the title panel over its backing.
constexpr const char* kListScreenRaised[] = {
    "backing", "backingNoObjects", "listPOI", "statusBar", "bkgnd", "previewIcon", "goIcon"};

// One row of the list; the go button reaches past the row's right edge.
constexpr std::array kListItemRows{
    Make(Kind::PushButton, "POIListItemPB", InProxy(), Geometry(0, 0, 226, 53), NormalImage(":/Buttons/b_list.mif"),
        PressedImage(":/Buttons/b_list_h.mif"), FocusedImage(":/Buttons/b_list_f.mif")),
    Make(Kind::Icon, "ItemIcon", In("POIListItemPB"), Geometry(9, 7, 38, 38), MinimumSize(32, 32),
        Image(":/Icons/i_WP_Coordinates.mif")),
    Make(Kind::PushButton, "btnGo", In("POIListItemPB"), Geometry(171, 4, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Go.mif"), PressedImage(":/Icons/i_ToolBar_Go_h.mif")),
    Make(Kind::StatusIndicator, "statDirection", In("POIListItemPB"), Geometry(190, 26, 25, 22), kDirections),
    Make(Kind::TextBox, "textDirection", In("POIListItemPB"), Geometry(190, 26, 28, 22), MaximumSize(32, kMaxSize),
        kBold, PixelSize(12), Align(kCentred)),
    Make(Kind::TextBox, "textName", In("POIListItemPB"), Geometry(49, 6, 142, 20), MinimumSize(90, 0), kBold,
        PixelSize(13), kEllipsis),
    Make(Kind::TextBox, "txtElevation", In("POIListItemPB"), Geometry(122, 27, 68, 22), kBold, PixelSize(11)),
    Make(Kind::TextBox, "textDistance", In("POIListItemPB"), Geometry(49, 27, 68, 22), kBold, PixelSize(11),
        With(Op::Ellipsis, 0)),
};

constexpr std::array kDetailScreenRows{
    Make(Kind::Widget, "layoutWidget", InProxy(), Geometry(1, 70, 242, 141)),
    Make(Kind::VBoxLayout, "verticalLayout", In("layoutWidget"), Spacing(2), Margin(11), ContentsMargins(0, 0, 0, 0),
        With(Op::SizeConstraint, QLayout::SetNoConstraint)),
    Make(Kind::PushButton, "btnDDE", BoxItemOf("layoutWidget"), kPanel, kPanelPressed),
    Make(Kind::Widget, "layoutWidget_2", In("btnDDE"), Geometry(10, 7, 211, 31)),
    BoxOf(Kind::HBoxLayout, "horizontalLayout_3", "layoutWidget_2", 0),
    Make(Kind::Icon, "iconFlag", BoxItemOf("layoutWidget_2"), Image(":/Icons/i_PaneBtn_DestinationIcon.mif")),
    Make(Kind::TextBox, "txtDistance", BoxItemOf("layoutWidget_2"), kBold, PixelSize(11), Content("10 Km"),
        MinPixelSize(11)),
    Make(Kind::Icon, "icon3DAbstract", BoxItemOf("layoutWidget_2"), Image(":/Icons/i_PaneBtn_Elevation.mif")),
    Make(Kind::TextBox, "txtElevation", BoxItemOf("layoutWidget_2"), kBold, PixelSize(11), Content("10 Km"),
        MinPixelSize(11)),
    Make(Kind::StatusIndicator, "iconDirection", BoxItemOf("layoutWidget_2"), kDirections),
    Make(Kind::PushButton, "btnDescription", BoxItemOf("layoutWidget"), kPanel, kPanelPressed),
    Make(Kind::TextBox, "label_3", In("btnDescription"), Geometry(40, 15, 81, 16), kBold, PixelSize(12)),
    Make(Kind::TextBox, "txtDescription", In("btnDescription"), Geometry(120, 16, 121, 16), PixelSize(12), kEllipsis,
        Content("Blah-blah-blah")),
    Make(Kind::Icon, "iconPaneLocation_3", In("btnDescription"), Geometry(10, 10, 25, 22),
        Image(":/Icons/i_PaneBtn_Desciption.mif")),
    Make(Kind::PushButton, "btnLocation", BoxItemOf("layoutWidget"), kPanel, kPanelPressed),
    Make(Kind::Icon, "iconPaneLocation", In("btnLocation"), Geometry(11, 10, 25, 22),
        Image(":/Icons/i_PaneBtn_Location.mif")),
    Make(Kind::TextBox, "label_4", In("btnLocation"), Geometry(40, 10, 51, 22), kBold, PixelSize(12)),
    Make(Kind::TextBox, "txtCoord1", In("btnLocation"), Geometry(90, 10, 126, 21), Policy(kExpanding, kPreferred),
        PixelSize(11), Align(kRightCentred), kEllipsis, Content("qqqqq"), MinPixelSize(11)),
    StatusBar(),
    BackButton(),
    MenuButton(),
    MapButton(),
    GoButton(),
    HeaderControl(),
    PreviewIcon(294),
    GoIcon(294),
    Make(Kind::PushButton, "btnOptions", InProxy(), Geometry(60, 10, 226, 34), kPanel, kPanelPressed),
    Make(Kind::TextBox, "label_7", In("btnOptions"), Geometry(13, 15, 81, 16), kBold, PixelSize(12)),
    Make(Kind::PushButton, "btnPictures", InProxy(), Geometry(60, -31, 226, 35), kPanel, kPanelPressed),
    Make(Kind::TextBox, "label_6", In("btnPictures"), Geometry(13, 15, 81, 16), kBold, PixelSize(12)),
    Make(Kind::TextBox, "txtPictNum", In("btnPictures"), Geometry(100, 16, 111, 16), PixelSize(12), Content("0")),
};

constexpr Row Value14(const char* name, int x, int y, int w, int h, Qt::Alignment alignment)
{
    return Make(Kind::TextBox, name, In("backing"), Geometry(x, y, w, h), kBold, PixelSize(14), kTextPalette, kNoLine,
        Align(alignment), Content("0"));
}
constexpr Row Caption13(const char* name, int x, int y, int w, int h, Qt::Alignment alignment)
{
    return Make(Kind::TextBox, name, In("backing"), Geometry(x, y, w, h), kNormal, PixelSize(13), kTextPalette,
        Align(alignment), WordWrap());
}

constexpr std::array kDDEScreenRows{
    StatusBar(),
    BackButton(),
    MenuButton(),
    MapButton(),
    GoButton(),
    Make(Kind::PushButton, "btnTitle", InProxy(), Geometry(5, 72, 226, 44), kPanel, kPanelPressed),
    Make(Kind::Widget, "layoutWidget_6", In("btnTitle"), Geometry(10, 6, 211, 31)),
    BoxOf(Kind::HBoxLayout, "horizontalLayout_6", "layoutWidget_6", 0),
    Make(Kind::Icon, "iconFlag", BoxItemOf("layoutWidget_6"), Image(":/Icons/i_PaneBtn_DestinationIcon.mif")),
    Make(Kind::TextBox, "txtDistanceToolBar", BoxItemOf("layoutWidget_6"), kBold, PixelSize(12), Content("10 Km")),
    Make(Kind::Icon, "icon3DAbstract", BoxItemOf("layoutWidget_6"), Image(":/Icons/i_PaneBtn_Elevation.mif")),
    Make(Kind::TextBox, "txtElevation", BoxItemOf("layoutWidget_6"), kBold, PixelSize(12), Content("10 Km")),
    Make(Kind::StatusIndicator, "statDirectionToolBar", BoxItemOf("layoutWidget_6"), kDirections),
    HeaderControl(),
    PreviewIcon(296),
    GoIcon(296),
    Make(Kind::Backing, "backing", InProxy(), Geometry(2, 114, 236, 178)),
    Value14("txtTotalDescent", 148, 130, 85, 20, kLeftCentred),
    Make(Kind::Icon, "iconFlag_3", In("backing"), Geometry(0, 7, 38, 38), Image(":/Icons/i_DestinationIcon.mif")),
    Value14("txtElevationChange", 148, 98, 85, 21, kLeftCentred),
    // The caption fits its font to the width.
    Make(Kind::TextBox, "dateTimeLabel_3", In("backing"), Geometry(38, 16, 110, 21), kNormal, PixelSize(13),
        kTextPalette, With(Op::ScaledContents), Align(kLeftTop)),
    Make(Kind::TextBox, "txtBearing", In("backing"), Geometry(170, 54, 64, 21), kBold, PixelSize(14), kTextPalette,
        kNoLine, Content("0")),
    Make(Kind::Icon, "icon3DAbstract_3", In("backing"), Geometry(0, 94, 38, 38), Image(":/Icons/i_Elevation.mif")),
    Value14("txtDistance", 148, 16, 85, 21, kLeftTop),
    Caption13("label_7", 38, 153, 110, 20, kLeftCentred),
    Caption13("label_8", 38, 130, 110, 21, kLeftCentred),
    Caption13("label_10", 38, 54, 60, 21, kLeftTop),
    Value14("txtTotalAscent", 148, 153, 85, 21, kLeftCentred),
    Caption13("label_9", 38, 90, 110, 37, kLeftCentred),
    Make(Kind::StatusIndicator, "statDirection", In("backing"), Geometry(6, 54, 25, 22), With(Op::Enabled, 0),
        kDirections),
};

constexpr Row Coord14(const char* name, int x, int y, int w, int h, bool bold)
{
    return bold ? Make(Kind::TextBox, name, In("scrollAreaWidgetContents"), Geometry(x, y, w, h), kBold, PixelSize(14),
                      WordWrap())
                : Make(Kind::TextBox, name, In("scrollAreaWidgetContents"), Geometry(x, y, w, h), PixelSize(14));
}
constexpr Row CoordDisplay(const char* name, const char* button)
{
    return Make(Kind::CoordEntry, name, In(button), Geometry(0, 0, 210, 65), MaximumSize(kMaxSize, 70),
        BoolProperty("readOnly", true), BoolProperty("modifiable", true), Apply(CoordFont));
}

constexpr std::array kLocationScreenRows{
    StatusBar(),
    BackButton(),
    MenuButton(),
    MapButton(),
    GoButton(),
    Make(Kind::PushButton, "btnSubtitle", InProxy(), Geometry(5, 72, 226, 44), kPanel, kPanelPressed),
    Make(Kind::Widget, "layoutWidget", In("btnSubtitle"), Geometry(40, 12, 175, 18)),
    BoxOf(Kind::HBoxLayout, "horizontalLayout_2", "layoutWidget", 4),
    Make(Kind::TextBox, "labelLocation", BoxItemOf("layoutWidget"), kBold, PixelSize(12), kTextPalette, kEllipsis),
    Make(Kind::TextBox, "Location", BoxItemOf("layoutWidget"), Policy(kMinimumExpanding, kPreferred), kNormal,
        PixelSize(11), kTextPalette, Align(kRightCentred), kEllipsis, Content(""), MinPixelSize(11)),
    Make(Kind::TextBox, "iconLocation", In("btnSubtitle"), Geometry(13, 10, 25, 22), MaximumSize(37, kMaxSize),
        PixelSize(12), PixmapProperty("pixmap", ":/Icons/i_PaneBtn_Location.mif")),
    HeaderControl(),
    Make(Kind::CvnScroll, "scrollArea", InProxy(), Geometry(10, 116, 218, 177), Apply(ClearScrollArea), AutoFill(true),
        With(Op::ScrollBarPolicies, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1)),
    Make(Kind::Widget, "scrollAreaWidgetContents", InProxy(), Geometry(0, 0, 198, 312), Policy(kExpanding, kMaximum),
        MinimumSize(0, 312), MaximumSize(kMaxSize, 312), Apply(FrostContents), AutoFill(true)),
    Make(Kind::Icon, "icon_2", In("scrollAreaWidgetContents"), Geometry(2, 15, 38, 38),
        Image(":/Icons/i_WP_Coordinates.mif")),
    Coord14("PrimaryCoord", 131, 7, 73, 21, true),
    Coord14("PrimaryCoordLabel", 40, 10, 90, 17, false),
    Coord14("PrimaryDatumLabel", 40, 35, 90, 17, false),
    Coord14("PrimaryDatum", 131, 35, 73, 17, true),
    Coord14("SecondaryCoordLabel", 40, 128, 90, 17, false),
    Coord14("SecondaryCoord", 131, 128, 73, 17, true),
    Coord14("SecondaryDatumLabel", 40, 151, 90, 17, false),
    Coord14("SecondaryDatum", 131, 151, 73, 17, true),
    Make(Kind::Icon, "icon3DAbstract", In("scrollAreaWidgetContents"), Geometry(2, 250, 38, 38),
        Image(":/Icons/i_Elevation.mif")),
    Make(Kind::TextBox, "dateTimeLabel_5", In("scrollAreaWidgetContents"), Geometry(40, 279, 90, 20), kNormal,
        PixelSize(14), kTextPalette),
    Make(Kind::PushButton, "btnPrimary", In("scrollAreaWidgetContents"), Geometry(0, 55, 210, 65), MinimumSize(71, 20),
        AutoFill(false)),
    CoordDisplay("PrimaryCoordEW", "btnPrimary"),
    Make(Kind::PushButton, "btnSecondary", In("scrollAreaWidgetContents"), Geometry(0, 175, 210, 65),
        MinimumSize(210, 65)),
    CoordDisplay("SecondaryCoordEW", "btnSecondary"),
    Make(Kind::PushButton, "btnElevation", In("scrollAreaWidgetContents"), Geometry(132, 279, 71, 20)),
    // -1 applies no pixel size: the 13 points stay.
    Make(Kind::TextBox, "Elevation", In("btnElevation"), Geometry(0, 0, 71, 20), Apply(ElevationFont), PixelSize(-1),
        kTextPalette, Align(kRightCentred), IntProperty("indent", 5), With(Op::Clickable, 1)),
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget("scrollAreaWidgetContents")),
    PreviewIcon(294),
    GoIcon(294),
};

constexpr std::array kDescriptionScreenRows{
    StatusBar(),
    BackButton(),
    MenuButton(),
    MapButton(),
    GoButton(),
    Make(Kind::PushButton, "btnSubtitle", InProxy(), Geometry(5, 72, 226, 44), kPanel, kPanelPressed),
    Make(Kind::TextBox, "label_3", In("btnSubtitle"), Geometry(40, 11, 148, 22), kBold, PixelSize(12)),
    Make(Kind::Icon, "iconPaneLocation_4", In("btnSubtitle"), Geometry(10, 10, 25, 22),
        Image(":/Icons/i_PaneBtn_Desciption.mif")),
    HeaderControl(),
    PreviewIcon(296),
    GoIcon(296),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 114, 230, 178)),
    Make(Kind::TextArea, "txtDescription", In("backing"), Geometry(0, 0, 230, 177), kBold, PixelSize(13),
        AutoFill(false)),
};

// On a 400-high target; the backing, made after the bar, covers the bar's top rows.
constexpr std::array kRegionInfoScreenRows{
    StatusBar(350),
    BackButton(),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 66, 240, 290)),
    HeaderControl(),
    Make(Kind::TextArea, "txtRegions", InProxy(), Geometry(5, 70, 230, 280), Policy(kFixed, kFixed)),
};

}  // namespace

const RowTable kPOIListScreenLayout{kListScreenRows, {}, kListScreenRaised};
const RowTable kPOIListItemLayout{kListItemRows};
const RowTable kPOIDetailScreenLayout{kDetailScreenRows};
const RowTable kPOIDDEScreenLayout{kDDEScreenRows};
const RowTable kPOILocationScreenLayout{kLocationScreenRows};
const RowTable kPOIDescriptionScreenLayout{kDescriptionScreenRows};
const RowTable kPOIRegionInfoScreenLayout{kRegionInfoScreenRows};

}  // namespace cvnLayoutKestra
