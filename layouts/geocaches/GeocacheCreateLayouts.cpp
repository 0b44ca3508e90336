// The geocache creation screen, the attributes screen and the row of its attribute list.
// The screens find these widgets by name, and choose a rating or size picture by its place in
// a list: names and list orders are their interface.
#include "GeocacheFrameRows.h"
#include "GeocacheLayouts.h"

#include <QPalette>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace geocacheRows;

constexpr Setting kEllipsis = With(Op::Ellipsis, 1);
constexpr Setting kNoEllipsis = With(Op::Ellipsis, 0);
constexpr Setting kCentred = Align(Qt::AlignCenter);

// Active and inactive, then disabled, as 0xAARRGGBB.
constexpr std::uint32_t kWhiteArgb = 0xFFFFFFFFu;
constexpr std::uint32_t kBlackArgb = 0xFF000000u;
constexpr std::uint32_t kGreyArgb = 0xFF76746Cu;  // (118, 116, 108)
// The labels' text and button text white.
constexpr Setting kWhiteText = RoleColour(QPalette::Text, kWhiteArgb, kGreyArgb);
constexpr Setting kWhiteButtonText = RoleColour(QPalette::ButtonText, kWhiteArgb, kGreyArgb);
// The name's button text black.
constexpr Setting kBlackButtonText = RoleColour(QPalette::ButtonText, kBlackArgb, kGreyArgb);

// From no stars (status 1) to five (status 11) in half steps.
constexpr const char* kBigStarImages[] = {
    ":/Icons/i_stars_big_00.mif",
    ":/Icons/i_stars_big_05.mif",
    ":/Icons/i_stars_big_10.mif",
    ":/Icons/i_stars_big_15.mif",
    ":/Icons/i_stars_big_20.mif",
    ":/Icons/i_stars_big_25.mif",
    ":/Icons/i_stars_big_30.mif",
    ":/Icons/i_stars_big_35.mif",
    ":/Icons/i_stars_big_40.mif",
    ":/Icons/i_stars_big_45.mif",
    ":/Icons/i_stars_big_50.mif",
};
// Micro, small, regular, large, other, not chosen.
constexpr const char* kBigSizeImages[] = {
    ":/Icons/i_Size_Micro_big.mif",
    ":/Icons/i_Size_Small_big.mif",
    ":/Icons/i_Size_Regular_big.mif",
    ":/Icons/i_Size_Large_big.mif",
    ":/Icons/i_Size_Other_big.mif",
    ":/Icons/i_Size_Not_Chosen_big.mif",
};

constexpr Row RowLabel(const char* name, int x, int y, int w, int h)
{
    return Make(Kind::TextBox, name, In("backing_2"), Geometry(x, y, w, h), kWhiteText, kWhiteButtonText, kBold,
        PixelSize(15), kEllipsis);
}
// A value beside its row, replaced by the screen.
constexpr Row RowValue(const char* name, int x, int y, int w, int h, bool ellipsis, const char* sample)
{
    return Make(Kind::TextBox, name, In("backing_2"), Geometry(x, y, w, h), kRegular, kCentred, PixelSize(11),
        With(Op::Ellipsis, ellipsis ? 1 : 0), Content(sample));
}
// A rating or size button: the indicator inside shows the value, the button only its pressed
// and focused faces around it.
constexpr Row ChoiceButton(const char* name, int x, int y, int w, int h)
{
    return Make(Kind::PushButton, name, In("backing_2"), Geometry(x, y, w, h), PressedImage(":/Buttons/b_Normal_h.mif"),
        FocusedImage(":/Buttons/b_Normal_f.mif"));
}

constexpr std::array kCreateScreenRows{
    Make(Kind::PushButton, "btnName", InProxy(), Geometry(5, 78, 230, 31), kPanel, kPanelPressed, kPanelFocused),
    Make(Kind::TextBox, "txtName", In("btnName"), Geometry(10, 4, 208, 21), kWhiteText, kBlackButtonText, kBold,
        PixelSize(15), kEllipsis, Content("My First Cache")),
    StatusBar(),
    BackButton(),
    Make(Kind::PushButton, "btnCamera", In("statusBar"), Geometry(88, 6, 60, 43), With(Op::Enabled, 1),
        NormalImage(":/Icons/i_ToolBar_camera.mif"), PressedImage(":/Icons/i_ToolBar_camera_h.mif")),
    MenuButton(),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 26, 230, 42)),
    Make(Kind::PushButton, "titleButton", In("backing"), Geometry(0, 0, 51, 42),
        NormalImage(":/Bkgd/bkgd_TitleArea_Left_01.mif"), PressedImage(":/Bkgd/bkgd_TitleArea_Left_01_h.mif")),
    Make(Kind::Icon, "iconType", In("titleButton"), Geometry(5, 2, 38, 38), Image(":/Icons/i_GeocacheIcons.mif")),
    Make(Kind::Icon, "iconName", In("backing"), Geometry(51, 0, 179, 42), Image(":/Bkgd/bkgd_TitleArea_Right_01.mif")),
    Make(Kind::TextBox, "labelName_2", In("iconName"), Geometry(8, 0, 167, 41), kBold,
        Align(Qt::AlignLeft | Qt::AlignVCenter), WordWrap(), PixelSize(16)),
    Make(Kind::Backing, "backing_2", InProxy(), Geometry(2, 120, 236, 152)),
    RowLabel("txtDiff", 5, 36, 76, 21),
    RowValue("txtDiffValue", 197, 36, 37, 21, false, "3/0"),
    RowLabel("txtTerrain", 5, 66, 75, 21),
    RowValue("txtTerrainValue", 197, 66, 38, 21, false, "3/0"),
    RowValue("txtSizeValue", 195, 96, 41, 21, true, "Medium"),
    Make(Kind::TextBox, "txtWPName", In("backing_2"), Geometry(5, 126, 161, 21), kWhiteText, kWhiteButtonText, kBold,
        PixelSize(15), kEllipsis, Content("GCID(TMP)")),
    RowLabel("txtSize", 5, 96, 62, 21),
    Make(Kind::TextBox, "txtDate", In("backing_2"), Geometry(5, 5, 171, 21), kRegular,
        Align(Qt::AlignLeft | Qt::AlignVCenter), PixelSize(11), kNoEllipsis, Content("9.May.2009")),
    ChoiceButton("btnDifficulty", 79, 33, 117, 24),
    Make(Kind::StatusIndicator, "Difficulty", In("btnDifficulty"), Geometry(0, 0, 117, 24), Images(kBigStarImages)),
    ChoiceButton("btnTerrain", 79, 63, 117, 24),
    Make(Kind::StatusIndicator, "Terrain", In("btnTerrain"), Geometry(0, 0, 117, 24), Images(kBigStarImages)),
    ChoiceButton("btnSize", 74, 93, 121, 28),
    Make(Kind::StatusIndicator, "CacheSize", In("btnSize"), Geometry(3, 3, 117, 24), Images(kBigSizeImages)),
    // Over the middle of the bar.
    Make(Kind::PushButton, "btnSave", InProxy(), Geometry(81, 277, 76, 43), NormalImage(":/Buttons/b_Menu.mif"),
        PressedImage(":/Buttons/b_Menu_h.mif")),
    Make(Kind::Icon, "iconSave", In("btnSave"), Geometry(22, 7, 32, 32), Image(":/Icons/i_MenuIcon_Save.mif")),
};
// Enabled before the target takes its size.
constexpr std::array kEnabledTarget{TargetProperty{"enabled", Value::Bool, 1}};

constexpr std::array kAttributesScreenRows{
    HeaderPlaceholder(),
    // Its tint is a style sheet, set with the texts.
    Make(Kind::List, "listDataFields", InProxy(), Geometry(10, 124, 218, 160),
        Declared(IntProperty("horizontalScrollBarPolicy", Qt::ScrollBarAlwaysOff))),
    StatusBar(),
    MenuButton(),
    BackButton(),
    MapButton(),
    GoButton(),
    PanelButton("subTitle", 5, 72, 230, 44),
    PictureBox("iconAttributes", "subTitle", 9, 10, 23, 22, ":/Icons/i_attributes.mif"),
    // Nothing on this screen fills the count.
    Make(Kind::TextBox, "labelAttributesCount", In("subTitle"), Geometry(133, 11, 82, 20), kBlack, kBold,
        Align(Qt::AlignLeft | Qt::AlignVCenter), PixelSize(12), kNoEllipsis, Content("")),
    Make(Kind::TextBox, "labelAttributes", In("subTitle"), Geometry(38, 4, 91, 34), kBlack, kBold, WordWrap(),
        PixelSize(15), kEllipsis),
    PreviewIcon(),
    GoIcon(),
};

constexpr std::array kAttributeItemRows{
    // As high as the row: every attribute row is 40 pixels.
    Make(Kind::ListButton, "GcAttributeItemLB", InProxy(), Geometry(0, 0, 210, 40), MinimumSize(210, 40), kPropagate),
    Make(Kind::Icon, "icon", In("GcAttributeItemLB"), Geometry(11, 7, 32, 32)),
    Make(Kind::TextBox, "textBox", In("GcAttributeItemLB"), Geometry(48, 7, 160, 32), kBold, PixelSize(15), kEllipsis),
};

}  // namespace

const RowTable kGeocacheCreateScreenLayout{kCreateScreenRows, {}, {}, kEnabledTarget};
const RowTable kGcAttributesScreenLayout{kAttributesScreenRows};
const RowTable kGcAttributeItemLayout{kAttributeItemRows};

}  // namespace cvnLayoutKestra
