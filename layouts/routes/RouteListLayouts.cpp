// The route list, its row and the sort screen; the import browser, the import source pop-up and
// the area points.
#include "RouteLayouts.h"
#include "RouteRows.h"

#include "CvnTextBox.h"
#include "Qt4Values.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace routerows;

// ---- The route list.

constexpr std::array kRouteListScreenRows{
    StatusBar(),
    BackKey(),
    MenuKey(),
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 10, 120, 35)),
    // Made after the bar, so the list lies over the bar's top rows.
    Make(Kind::VirtualList, "lvRoutes", InProxy(), Geometry(0, 70, 240, 240)),
    PreviewIcon(),
    GoIcon(),
    Make(Kind::Icon, "titleIcon", InProxy(), Geometry(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    Make(Kind::TextBox, "txtWaypoints", In("titleIcon"), Geometry(38, 4, 136, 20), kWhite, kBold, PixelSize(17)),
    Make(Kind::TextBox, "txtNumOfCaches", In("titleIcon"), Geometry(196, 22, 41, 20), kWhite, kPlain,
        Align(kRightCentred), PixelSize(13), kEllipsis, kNoEditBox, kNotClickable, Content("0")),
    // The page stays whole: no ellipsis here.
    Make(Kind::TextBox, "txtCurPage", In("titleIcon"), Geometry(178, 4, 59, 16), kWhite, kPlain,
        Align(kRightCentred), PixelSize(13), kNoEllipsis, kNoEditBox, kNotClickable, Content("0/0")),
    Make(Kind::TextBox, "txtFilter", In("titleIcon"), Geometry(38, 22, 153, 20), kWhite, kPlain, PixelSize(13),
        kEllipsis, kNoEditBox, kNotClickable),
    Make(Kind::Icon, "icon", In("titleIcon"), Geometry(0, 4, 38, 38), Image(":/Icons/i_Routes.mif")),
};

// One row of the list; the placeholders are the build's own, never translated.
constexpr std::array kRouteListItemRows{
    Make(Kind::PushButton, "RouteListItemCtrl", InProxy(), Geometry(0, 0, 226, 53), NormalImage(kList),
        PressedImage(kListPressed), FocusedImage(kListFocused), kPropagating),
    Make(Kind::TextBox, "textName", In("RouteListItemCtrl"), Geometry(50, 5, 99, 20), MinimumSize(79, 0), kBold,
        PixelSize(13), kEllipsis, Content("Name")),
    Make(Kind::TextBox, "textPointsCount", In("RouteListItemCtrl"), Geometry(149, 5, 67, 20), MinimumSize(0, 0), kBold,
        Align(kRightCentred), PixelSize(12), kEllipsis, Content("Points")),
    Make(Kind::TextBox, "textDistance", In("RouteListItemCtrl"), Geometry(50, 26, 84, 20), MinimumSize(0, 0), kBold,
        PixelSize(12), kEllipsis, Content("Distance")),
    Make(Kind::Icon, "icon", In("RouteListItemCtrl"), Geometry(9, 7, 38, 38), Image(":/Icons/i_Route.mif")),
    Make(Kind::Icon, "ItemIcon_Picture", In("icon"), Geometry(19, 18, 20, 20), Image(":/Icons/i_MediaAttached.mif")),
    Make(Kind::TextBox, "textElvChange", In("RouteListItemCtrl"), Geometry(136, 26, 80, 20), kBold,
        Align(kRightCentred), PixelSize(12), kEllipsis, Content("Elevation")),
    Make(Kind::PushButton, "btnGo", In("RouteListItemCtrl"), Geometry(179, 6, 41, 41),
        NormalImage(":/Icons/i_ToolBar_Go.mif"), PressedImage(":/Icons/i_ToolBar_Go_h.mif")),
    Make(Kind::Icon, "favoriteIcon", In("RouteListItemCtrl"), Geometry(29, 25, 20, 20), MaximumSize(38, 38),
        Image(":/Icons/i_Favorite.mif")),
};

// ---- The sort and search screen.

// A sort choice: the radio mark on the toggle face, its label beside it; placed by the column.
constexpr Row SortChoice(const char* name)
{
    return Make(Kind::PushRadioButton, name, BoxItemOf("verticalLayoutWidget"),
        Picture("checkedImg", ":/Icons/i_RadioButton_sel.mif"), Picture("uncheckedImg", ":/Icons/i_RadioButton.mif"),
        Point("markPosition", 10, 8), Picture("normal", kToggle), Picture("pressed", kTogglePressed),
        Picture("focused", kToggleFocused));
}
constexpr Row ChoiceLabel(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(45, 2, 175, 40), kBlack, kBold, PixelSize(14));
}
// A filter page's button: 230 x 44 from (-3, -4), larger than its 226 x 40 page.
constexpr Row FilterButton(const char* name, const char* page)
{
    return Make(Kind::PushButton, name, In(page), Geometry(-3, -4, 230, 44), NormalImage(kToggle),
        PressedImage(kTogglePressed), FocusedImage(kToggleFocused));
}
constexpr Row FilterCaption(const char* name, const char* button, int height)
{
    return Make(Kind::TextBox, name, In(button), Geometry(12, 5, 86, height), kBlack, kRegular, PixelSize(14));
}
constexpr Row FilterValue(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(99, 5, 123, 34), kBlack, kBold, PixelSize(14));
}

constexpr std::array kRouteSortAndSearchScreenRows{
    StatusBar(),
    BackKey(),
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(0, 0, 240, 33), kWhite, kBold, Align(kCentred), WordWrap(),
        PixelSize(16)),
    Make(Kind::PushButton, "btnSearch", InProxy(), Geometry(5, 250, 230, 44), NormalImage(kToggle),
        PressedImage(kTogglePressed), FocusedImage(kToggleFocused), kPropagating),
    Make(Kind::TextBox, "dateTimeLabel_3", In("btnSearch"), Geometry(9, 4, 212, 35), kBlack, kBold, Align(kCentred),
        WordWrap(), PixelSize(14)),
    // Five pixels wider than the screen's right edge, as designed.
    Make(Kind::Widget, "verticalLayoutWidget", InProxy(), Geometry(4, 101, 241, 152)),
    Box(Kind::VBoxLayout, "verticalLayout", "verticalLayoutWidget", 6),
    // One parent: the three choices exclude each other.
    SortChoice("btnNearestSort"),
    ChoiceLabel("dateTimeLabel_4", "btnNearestSort"),
    SortChoice("btnDateCreatedSort"),
    ChoiceLabel("dateTimeLabel_5", "btnDateCreatedSort"),
    SortChoice("btnNameSort"),
    ChoiceLabel("dateTimeLabel_7", "btnNameSort"),
    Make(Kind::Spacer, nullptr, SpacerIn("verticalLayout"),
        SpacerSize(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding)),
    Make(Kind::StackedWidget, "stackedWidget", InProxy(), Geometry(7, 60, 226, 40)),
    Make(Kind::Widget, "pageAll", InProxy()),
    FilterButton("btnShowAll", "pageAll"),
    FilterCaption("lblWptFilterTitle", "btnShowAll", 32),
    FilterValue("lblWptFilter", "btnShowAll"),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageAll")),
    Make(Kind::Widget, "pageFavorites", InProxy()),
    FilterButton("btnShowFavorites", "pageFavorites"),
    FilterCaption("lblWptFilterTitle_3", "btnShowFavorites", 34),
    FilterValue("lblWptFilter_3", "btnShowFavorites"),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageFavorites"), CurrentIndex(0)),
};

// ---- The import browser.

constexpr Setting kWhiteButtonText = Pal(PaletteId::WhiteButtonText);

// The family of the designer's machine, set and then replaced by the pixel size's step, which
// keeps the weight.
void ShellDialogBold(QWidget* widget)
{
    QFont font;
    font.setFamily(QStringLiteral("MS Shell Dlg 2"));
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    font.setStyleStrategy(QFont::PreferAntialias);
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
}

constexpr std::array kImportListScreenRows{
    // No shift while pressed: the header's texts stay put.
    Make(Kind::PushButton, "btnListHeader", InProxy(), Geometry(0, 20, 240, 33),
        NormalImage(":/Bkgd/bkgd_TitleAreaIndicator.mif"), ShiftOnPress(0, 0)),
    Make(Kind::TextBox, "txtPath", In("btnListHeader"), Geometry(43, 16, 145, 17), kWhiteButtonText, PixelSize(12),
        kEllipsis, Content("")),
    Make(Kind::TextBox, "txtCurPage", In("btnListHeader"), Geometry(195, -1, 41, 18), kWhiteButtonText,
        Align(kRightCentred), PixelSize(12), Content("1/1")),
    Make(Kind::TextBox, "txtNumOfItems", In("btnListHeader"), Geometry(195, 15, 41, 20), kWhiteButtonText,
        Align(kRightCentred), PixelSize(12), Content("0")),
    Make(Kind::TextBox, "txtImportFrom", In("btnListHeader"), Geometry(43, 0, 145, 17), Pal(PaletteId::WhiteAllText),
        Apply(&ShellDialogBold), PixelSize(13), kEllipsis),
    Make(Kind::Icon, "iconImport", In("btnListHeader"), Geometry(2, 3, 38, 38), Image(":/Icons/i_Import.mif")),
    StatusBar(),
    BackKey(),
    Make(Kind::PushButton, "btnClose", In("statusBar"), Geometry(195, 10, 40, 40),
        NormalImage(":/Buttons/b_ContextualMenu_Close.mif"), PressedImage(":/Buttons/b_ContextualMenu_Close_h.mif")),
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    // The scroll buttons' area on top of the bar's keys.
    Make(Kind::Step, nullptr, On("btnClose"), Raise()),
    Make(Kind::Step, nullptr, On("btnBack"), Raise()),
    Make(Kind::Step, nullptr, On("ScrollButtonsWidget"), Raise()),
    Make(Kind::List, "listItems", InProxy(), Geometry(0, 54, 240, 264)),
};

// ---- The import source pop-up.

constexpr Row Choice(const char* name, int y)
{
    return Make(Kind::PushButton, name, In("ImportFromScreenClass"), Geometry(24, y, 193, 51),
        NormalImage(":/Buttons/b_ContextualMenu.mif"), PressedImage(":/Buttons/b_ContextualMenu_h.mif"),
        FocusedImage(":/Buttons/b_ContextualMenu_f.mif"));
}
constexpr Row ChoiceText(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(49, 9, 131, 31), kBold, Align(kLeftCentred), PixelSize(20),
        kEllipsis);
}

constexpr std::array kImportFromScreenRows{
    // The frame's images give it its width; the client height comes after them, bounded by it.
    Make(Kind::Popup, "ImportFromScreenClass", InProxy(), Geometry(0, 0, 240, 320),
        Declared(StringProperty("windowTitle", "ImportFromScreen")),
        Picture("imageTop", ":/Bkgd/bkgd_ContextualMenu_Top.mif"),
        Picture("imageFill", ":/Bkgd/bkgd_ContextualMenu_Middle.mif"),
        Picture("imageBottom", ":/Bkgd/bkgd_ContextualMenu_Bottom.mif"),
        Picture("imageBkgndBrush", ":/Bkgd/shadow_brush.mif"), Number("clientAreaHeight", 110)),
    Make(Kind::PushButton, "btnClose", In("ImportFromScreenClass"), Geometry(193, 71, 27, 27),
        NormalImage(":/Buttons/b_ContextualMenu_Close.mif"), PressedImage(":/Buttons/b_ContextualMenu_Close_h.mif")),
    Make(Kind::TextBox, "txtTitle", In("ImportFromScreenClass"), Geometry(45, 62, 141, 41), kWhite, kBold,
        Align(kCentred), PixelSize(18), kEllipsis),
    Choice("btnFromSD", 130),
    ChoiceText("txtSdCard", "btnFromSD"),
    Make(Kind::Icon, "iconSdCard", In("btnFromSD"), Geometry(0, 6, 38, 38), Image(":/Icons/i_SD_Card.mif")),
    Choice("btnFromDevice", 181),
    ChoiceText("txtDevice", "btnFromDevice"),
    Make(Kind::Icon, "iconDevice", In("btnFromDevice"), Geometry(0, 6, 38, 38), Image(":/Icons/i_Device.mif")),
    Make(Kind::Icon, "icon", In("ImportFromScreenClass"), Geometry(22, 73, 32, 32),
        Image(":/Icons/i_PopUpQuestion.mif")),
};

// ---- The area points.

// The target's window title, right after the resize and never translated.
constexpr TargetProperty kAreaPointsTitle[] = {{"windowTitle", Value::String, 0, 0, "AreaPointsScreen"}};

constexpr std::array kAreaPointsScreenRows{
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 20, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(47, 6, 188, 34), kWhite, kBold, Align(kLeftCentred),
        WordWrap(), PixelSize(16)),
    Make(Kind::Icon, "iconTitle", In("icon"), Geometry(4, 3, 38, 38), Image(":/Icons/i_AreaCalculation.mif")),
    // One pixel wider than the screen.
    Make(Kind::VirtualList, "lvPoints", InProxy(), Geometry(0, 70, 241, 224)),
    StatusBar(),
    BackKey(),
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    MenuKey(10),
};

}  // namespace

const RowTable kRouteListScreenLayout{kRouteListScreenRows};
const RowTable kRouteListItemLayout{kRouteListItemRows};
const RowTable kRouteSortAndSearchScreenLayout{kRouteSortAndSearchScreenRows};
const RowTable kImportListScreenLayout{kImportListScreenRows};
const RowTable kImportFromScreenLayout{kImportFromScreenRows};
const RowTable kAreaPointsScreenLayout{kAreaPointsScreenRows, kAreaPointsTitle};

}  // namespace cvnLayoutKestra
