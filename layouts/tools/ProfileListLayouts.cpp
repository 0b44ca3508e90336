// The profiles list with its row, and the profile page.
// The screens find these widgets by name, so the names are their interface.
#include "ToolLayouts.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;

constexpr const char* kTitleBar = ":/Bkgd/bkgd_TitleAreaIndicator.mif";
constexpr const char* kTallTitleBar = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kRegular = FontOf(FontId::Antialiased);
constexpr Setting kWhite = Pal(PaletteId::White);

constexpr Row StatusBar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}

constexpr Row BackButton()
{
    return Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif"));
}

constexpr Row MenuButton()
{
    return Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif"), kRegular);
}

// The bottom bar, made after the list, lies above the list's lowest part. The tool-bar button
// shares the page buttons' place: the dashboard mode shows the one and hides the other.
constexpr std::array kToolsProfilesScreenRows{
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 46), Image(kTallTitleBar)),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(42, 2, 162, 41), kBold, PixelSize(16), kWhite,
        Align(Qt::AlignCenter), WordWrap()),
    Make(Kind::TextBox, "labelPage", In("icon"), Geometry(204, 2, 32, 20), kBold, PixelSize(12), kWhite,
        Align(kRightCentred)),
    Make(Kind::TextBox, "labelNumber", In("icon"), Geometry(204, 24, 32, 20), kBold, PixelSize(12), kWhite,
        Align(kRightCentred)),
    Make(Kind::Icon, "iconTitle", In("icon"), Geometry(4, 4, 38, 38), Image(":/Icons/i_Profiles.mif")),
    Make(Kind::List, "listProfiles", InProxy(), Geometry(0, 70, 240, 248)),
    StatusBar(),
    BackButton(),
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    Make(Kind::PushButton, "btnToolBar", In("statusBar"), Geometry(90, 7, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Dashboard.mif"), PressedImage(":/Icons/i_ToolBar_Dashboard_h.mif")),
    MenuButton(),
};

// The radio button lies in the row's left fifth, where the list takes a tap as "activate".
constexpr std::array kProfileListItemRows{
    Make(Kind::ListButton, "cvnListButton", InProxy(), Geometry(0, 0, 226, 53), NormalImage(":/Buttons/b_list.mif"),
        PressedImage(":/Buttons/b_list_h.mif"), FocusedImage(":/Buttons/b_list_f.mif"), With(Op::EventPropagation, 1)),
    Make(Kind::Icon, "ActiveIcon", In("cvnListButton"), Geometry(6, 10, 32, 32),
        Image(":/Icons/i_RadioButton.mif")),
    Make(Kind::Icon, "ItemIcon", In("cvnListButton"), Geometry(46, 7, 38, 38)),
    Make(Kind::TextBox, "textName", In("cvnListButton"), Geometry(88, 4, 132, 45), kBold, PixelSize(16),
        Align(kLeftCentred), WordWrap(), With(Op::Ellipsis, 0)),
};

// A short title strip, so that the four rows fit above the bottom bar.
constexpr std::array kProfileEditScreenRows{
    Make(Kind::Icon, "iconTitle", InProxy(), Geometry(0, 21, 240, 33), Image(kTitleBar)),
    Make(Kind::Icon, "iconItem", In("iconTitle"), Geometry(4, 0, 38, 33)),
    Make(Kind::TextBox, "lblProfileName", In("iconTitle"), Geometry(42, 0, 156, 32), kBold, PixelSize(16), kWhite,
        Align(Qt::AlignCenter), WordWrap()),
    Make(Kind::List, "listSettings", InProxy(), Geometry(0, 54, 240, 216)),
    StatusBar(),
    BackButton(),
    MenuButton(),
};

}  // namespace

const RowTable kToolsProfilesScreenLayout{kToolsProfilesScreenRows};
const RowTable kProfileListItemLayout{kProfileListItemRows};
const RowTable kProfileEditScreenLayout{kProfileEditScreenRows};

}  // namespace cvnLayoutKestra
