// The geocache sort, show, status and options screens.
// The screens find these widgets by name, so the names are their interface.
#include "GeocacheLayouts.h"

#include "CvnTextBox.h"
#include "Qt4Values.h"

#include <QComboBox>
#include <QFont>
#include <QLayout>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

// The classes' own properties: a misspelt name is reported, not made a dynamic property.
constexpr Setting Picture(const char* property, const char* path) { return Declared(PixmapProperty(property, path)); }
constexpr Setting Point(const char* property, int x, int y) { return Declared(PointProperty(property, x, y)); }
constexpr Setting Number(const char* property, int value) { return Declared(IntProperty(property, value)); }

constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kPlain = FontOf(FontId::Antialiased);
constexpr Setting kWhite = Pal(PaletteId::White);
constexpr Setting kBlack = Pal(PaletteId::Dark);

// Qt's QWIDGETSIZE_MAX: no limit.
constexpr int kUnbounded = 16777215;

constexpr const char* kTitleArea = ":/Bkgd/bkgd_TitleAreaIndicator.mif";
constexpr const char* kBottomBar = ":/Bkgd/bkgd_BottomBar.mif";
constexpr const char* kToggle = ":/Buttons/b_ToggleButton.mif";
constexpr const char* kTogglePressed = ":/Buttons/b_ToggleButton_h.mif";
constexpr const char* kToggleFocused = ":/Buttons/b_ToggleButtons_f.mif";
constexpr const char* kPage = ":/Buttons/b_Geocache_Details_PageClosed.mif";
constexpr const char* kPagePressed = ":/Buttons/b_Geocache_Details_PageClosed_h.mif";
constexpr const char* kPageFocused = ":/Buttons/b_Geocache_Details_PageClosed_f.mif";
constexpr const char* kPanel = ":/Buttons/b_Panel_02.mif";
constexpr const char* kPanelPressed = ":/Buttons/b_Panel_02_h.mif";
constexpr const char* kPanelFocused = ":/Buttons/b_Panel_02_f.mif";

// The file path's design-time sample: the screen puts the geocache's file there.
constexpr const char* kPathSample =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
    "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
    "p, li { white-space: pre-wrap; }\n"
    "</style></head><body style=\" font-family:'Arial'; font-weight:400; font-style:normal;\">\n"
    "<table style=\"-qt-table-type: root;\">\n"
    "<tr>\n"
    "<td style=\"border: none;\">\n"
    "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
    "text-indent:0px;\">\\Geocaches\\geocaches.gpx</p></td></tr></table></body></html>";

// Bold only: the combo box sizes its own text.
void ComboFont(QWidget* widget)
{
    QFont font;
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    widget->setFont(font);
}

// The options button's label is the one text here with kerning asked for.
void KerningFont(QWidget* widget)
{
    QFont font;
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    font.setKerning(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
}

// ---- The frames.

constexpr Row TitleArea() { return Make(Kind::Icon, "icon", InProxy(), Geometry(0, 20, 240, 33), Image(kTitleArea)); }
constexpr Row Title()
{
    return Make(Kind::TextBox, "labelName", In("icon"), Geometry(0, 0, 240, 33), kWhite, kBold, kCentred, WordWrap(),
        PixelSize(16));
}
constexpr Row StatusBar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(kBottomBar));
}
constexpr Row BarButton(const char* name, int x, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In("statusBar"), Geometry(x, 7, 60, 43), NormalImage(normal),
        PressedImage(pressed));
}
constexpr Row BackButton() { return BarButton("btnBack", 0, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"); }
constexpr Row MenuButton()
{
    return Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43), kPlain,
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif"));
}
constexpr Row MapButton()
{
    return BarButton("btnMap", 60, ":/Icons/i_ToolBar_PreviewRouteOnMap.mif",
        ":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif");
}
constexpr Row GoButton() { return BarButton("btnGo", 120, ":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif"); }
// The screen builds the geocache's header inside.
constexpr Row HeaderPlaceholder()
{
    return Make(Kind::Panel, "GeocacheHeaderWidget", InProxy(), Geometry(0, 20, 240, 46));
}
constexpr Row SubTitle(int y, int w)
{
    return Make(Kind::PushButton, "subTitle", InProxy(), Geometry(5, y, w, 44), NormalImage(kPanel),
        PressedImage(kPanelPressed), FocusedImage(kPanelFocused), With(Op::EventPropagation, 1));
}

// ---- Radio rows: the mark on the left, the label beside it.

template <typename... Before>
constexpr Row Radio(const char* name, Where where, Before... before)
{
    return Make(Kind::PushRadioButton, name, where, before...,
        Picture("checkedImg", ":/Icons/i_RadioButton_sel.mif"), Picture("uncheckedImg", ":/Icons/i_RadioButton.mif"),
        Point("markPosition", 10, 8), Picture("normal", kToggle), Picture("pressed", kTogglePressed),
        Picture("focused", kToggleFocused));
}

constexpr Row RadioLabel(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(45, 2, 175, 40), kBlack, kBold, WordWrap(), PixelSize(14));
}

// ---- The sort screen: six choices of 230 x 44, the last over the bottom bar's band.

constexpr Row SortChoice(const char* name, int y) { return Radio(name, InProxy(), Geometry(5, y, 230, 44)); }

constexpr std::array kGeocacheFilterSortByRows{
    StatusBar(),
    BackButton(),
    SortChoice("btnIDSort", 54),
    RadioLabel("Reserved", "btnIDSort"),
    SortChoice("btnNearestSort", 98),
    RadioLabel("dateTimeLabel_4", "btnNearestSort"),
    SortChoice("btnDateSort", 142),
    RadioLabel("dateTimeLabel_5", "btnDateSort"),
    SortChoice("btnTypeSort", 186),
    RadioLabel("dateTimeLabel_6", "btnTypeSort"),
    SortChoice("btnNameSort", 230),
    RadioLabel("dateTimeLabel_7", "btnNameSort"),
    SortChoice("btnFavoritesSort", 274),
    RadioLabel("txtFavorites", "btnFavoritesSort"),
    TitleArea(),
    Title(),
};

// Enabled before the target takes its size.
constexpr std::array kEnabledTarget{TargetProperty{"enabled", Value::Bool, 1}};

// ---- The show choice, which no screen loads.

constexpr std::array kGeocacheFilterShowScreenRows{
    Make(Kind::Widget, "verticalLayoutWidget", InProxy(), Geometry(0, 60, 241, 101)),
    Make(Kind::VBoxLayout, "verticalLayout", In("verticalLayoutWidget"), Spacing(6), Margin(11),
        ContentsMargins(0, 0, 0, 0)),
    Radio("btnShowAll", BoxItemOf("verticalLayoutWidget")),
    RadioLabel("Reserved", "btnShowAll"),
    Radio("btnShowFavorites", BoxItemOf("verticalLayoutWidget")),
    RadioLabel("dateTimeLabel_4", "btnShowFavorites"),
    TitleArea(),
    Title(),
    StatusBar(),
    BackButton(),
};

// ---- The status screen.

constexpr std::array<const char*, 4> kStatusImages{":/Icons/i_MenuIcon_NotFound.mif", ":/Icons/i_MenuIcon_Found.mif",
    ":/Icons/i_MenuIcon_NeedsMaintenance.mif", ":/Icons/i_PaneBtn_NotAttempted.mif"};

// A picture beside a status label, shown by a text box that keeps an empty text.
constexpr Row StatusIcon(const char* name, const char* button, int x, const char* picture)
{
    return Make(Kind::TextBox, name, In(button), Geometry(x, 7, 32, 32), MaximumSize(37, kUnbounded),
        Picture("pixmap", picture), PixelSize(12));
}

template <typename... Extra>
constexpr Row StatusLabel(const char* name, const char* button, int x, int y, int h, Extra... extra)
{
    return Make(Kind::TextBox, name, In(button), Geometry(x, y, 150, h), kBlack, kBold, extra..., PixelSize(16));
}

constexpr std::array kGeocacheStatusScreenRows{
    HeaderPlaceholder(),
    StatusBar(),
    MenuButton(),
    BackButton(),
    MapButton(),
    GoButton(),
    SubTitle(67, 230),
    Make(Kind::Widget, "layoutWidget_3", In("subTitle"), Geometry(11, 4, 204, 34)),
    Make(Kind::HBoxLayout, "horizontalLayout_2", In("layoutWidget_3"), Spacing(9), Margin(11),
        ContentsMargins(0, 0, 0, 0)),
    Make(Kind::StatusIndicator, "statGeocacheStatus", BoxItemOf("layoutWidget_3"), Images(kStatusImages)),
    Make(Kind::TextBox, "txtStatus", BoxItemOf("layoutWidget_3"), kBlack, kBold, WordWrap(), PixelSize(15),
        Content("Not found")),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 113, 230, 181)),
    Make(Kind::Widget, "layoutWidget", In("backing"), Geometry(0, -2, 232, 187)),
    Make(Kind::VBoxLayout, "verticalLayout", In("layoutWidget"), Spacing(1), Margin(11), ContentsMargins(0, 0, 0, 0)),
    Radio("buttonFound", BoxItemOf("layoutWidget")),
    StatusIcon("iconStatus_22", "buttonFound", 37, ":/Icons/i_MenuIcon_Found.mif"),
    StatusLabel("txtStatus_22", "buttonFound", 70, 10, 24),
    Radio("buttonNotFound", BoxItemOf("layoutWidget"), MaximumSize(230, 44)),
    StatusLabel("txtStatus_23", "buttonNotFound", 70, 10, 24),
    StatusIcon("iconStatus_23", "buttonNotFound", 37, ":/Icons/i_MenuIcon_NotFound.mif"),
    Radio("buttonNeedsMaintenance", BoxItemOf("layoutWidget")),
    StatusLabel("txtStatus_21", "buttonNeedsMaintenance", 70, 5, 34, WordWrap()),
    StatusIcon("iconStatus_21", "buttonNeedsMaintenance", 37, ":/Icons/i_MenuIcon_NeedsMaintenance.mif"),
    Make(Kind::PushButton, "buttonEnterNote", BoxItemOf("layoutWidget"), NormalImage(kToggle),
        PressedImage(kTogglePressed), FocusedImage(kToggleFocused)),
    Make(Kind::TextBox, "txtEnterFieldNote", In("buttonEnterNote"), Geometry(44, 10, 175, 24), kBlack, kBold,
        PixelSize(16)),
    StatusIcon("iconStatus", "buttonEnterNote", 10, ":/Icons/i_MenuIcon_PostaFieldNote.mif"),
    Make(Kind::Icon, "previewIcon", InProxy(), Geometry(0, 294, 52, 26),
        Image(":/Buttons/b_Indicator_PreviewRouteOnMap.mif")),
    Make(Kind::Icon, "goIcon", InProxy(), Geometry(188, 294, 52, 26), Image(":/Buttons/b_Indicator_Go.mif")),
};

// ---- The options screen.

// The routing combo boxes, which the screen fills. Setting the arrow picture, the arrow's place
// (with keypad navigation) and the text margin each place the box's label again.
constexpr const char* kArrow = ":/Buttons/b_KB_AdjustDown_off.mif";
constexpr const char* kArrowPressed = ":/Buttons/b_KB_AdjustDown_on.mif";
constexpr const char* kItem = ":/Buttons/b_DropDown_Item.mif";
constexpr const char* kItemFocused = ":/Buttons/b_DropDown_Item_f.mif";
constexpr const char* kItemPressed = ":/Buttons/b_DropDown_Item_h.mif";

constexpr std::array<const char*, 2> kRoutingImages{":/Icons/i_Vehicle.mif", ":/Icons/i_PaneBtn_Pedestrian.mif"};

constexpr std::array kGeocacheOptionsScreenRows{
    Make(Kind::Widget, "layoutWidget", InProxy(), Geometry(0, 110, 232, 134)),
    Make(Kind::VBoxLayout, "verticalLayout", In("layoutWidget"), Spacing(0), Margin(11),
        With(Op::SizeConstraint, QLayout::SetMinimumSize), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::ComboBox, "cmbRouteType", BoxItemOf("layoutWidget"), Apply(&ComboFont),
        Number("sizeAdjustPolicy", QComboBox::AdjustToMinimumContentsLengthWithIcon),
        Number("fontPixelSize", 14), Picture("normal", kToggle), Picture("focused", kToggleFocused),
        Picture("pressed", kTogglePressed), Picture("arrowNormal", kArrow), Picture("arrowPressed", kArrowPressed),
        Point("arrowOrigin", 195, 15), Picture("itemNormal", kItem), Picture("itemFocused", kItemFocused),
        Picture("itemPressed", kItemPressed), Number("textMargin", 20)),
    Make(Kind::ComboBox, "cmbRouteMethod", BoxItemOf("layoutWidget"), Apply(&ComboFont),
        Number("fontPixelSize", 14), Picture("normal", kToggle), Picture("focused", kToggleFocused),
        Picture("pressed", kTogglePressed), Picture("arrowNormal", kArrow), Picture("arrowPressed", kArrowPressed),
        Point("arrowOrigin", 195, 15), Picture("itemNormal", kItem), Picture("itemFocused", kItemFocused),
        Picture("itemPressed", kItemPressed), Number("textMargin", 20), Number("popupOffset", 8)),
    Make(Kind::PushButton, "btnRouteOptions", BoxItemOf("layoutWidget"), NormalImage(kToggle),
        PressedImage(kTogglePressed), FocusedImage(kToggleFocused)),
    Make(Kind::TextBox, "label_3", In("btnRouteOptions"), Geometry(9, 12, 211, 21), Apply(&KerningFont), kCentred,
        PixelSize(14)),
    Make(Kind::Spacer, nullptr, SpacerIn("verticalLayout"),
        SpacerSize(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding)),
    Make(Kind::PushButton, "btnDelete", InProxy(), Geometry(2, 282, 226, 38), NormalImage(kPage),
        PressedImage(kPagePressed), FocusedImage(kPageFocused)),
    Make(Kind::TextBox, "labelPictures", In("btnDelete"), Geometry(12, 8, 201, 21), kBlack, kBold, kCentred,
        PixelSize(14)),
    HeaderPlaceholder(),
    StatusBar(),
    MenuButton(),
    BackButton(),
    MapButton(),
    GoButton(),
    SubTitle(62, 221),
    Make(Kind::Widget, "horizontalLayoutWidget_3", In("subTitle"), Geometry(9, 1, 208, 40)),
    Make(Kind::HBoxLayout, "horizontalLayout_4", In("horizontalLayoutWidget_3"), Spacing(6), Margin(11),
        With(Op::SizeConstraint, QLayout::SetDefaultConstraint), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::Icon, "iconPaneLocation_2", BoxItemOf("horizontalLayoutWidget_3"),
        Image(":/Icons/i_PaneBtn_Options.mif")),
    Make(Kind::TextBox, "dateTimeLabel_5", BoxItemOf("horizontalLayoutWidget_3"),
        Policy(QSizePolicy::Preferred, QSizePolicy::Fixed), kBlack, kBold, PixelSize(14)),
    Make(Kind::Spacer, nullptr, SpacerIn("horizontalLayout_4"),
        SpacerSize(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum)),
    Make(Kind::StatusIndicator, "statRoutingMethod", BoxItemOf("horizontalLayoutWidget_3"),
        Policy(QSizePolicy::Maximum, QSizePolicy::Fixed), Images(kRoutingImages)),
    Make(Kind::Backing, "backing", InProxy(), Geometry(7, 242, 221, 36)),
    Make(Kind::TextArea, "txtPath", In("backing"), Geometry(4, 2, 209, 38), kPlain,
        Number("verticalScrollBarPolicy", Qt::ScrollBarAlwaysOff),
        Number("horizontalScrollBarPolicy", Qt::ScrollBarAlwaysOff), Html(kPathSample),
        With(Op::TextInteraction, 0), PixelSize(14)),
};

}  // namespace

const RowTable kGeocacheFilterSortByLayout{kGeocacheFilterSortByRows, {}, {}, kEnabledTarget};
const RowTable kGeocacheFilterShowScreenLayout{kGeocacheFilterShowScreenRows, {}, {}, kEnabledTarget};
const RowTable kGeocacheStatusScreenLayout{kGeocacheStatusScreenRows};
const RowTable kGeocacheOptionsScreenLayout{kGeocacheOptionsScreenRows};

}  // namespace cvnLayoutKestra
