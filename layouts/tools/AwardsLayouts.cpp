// The awards screen: the page under its title, the switch of the awards above the bottom bar.
// The screen finds these widgets by name, so the names are its interface.
#include "ToolLayouts.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr const char* kBottomBar = ":/Bkgd/bkgd_BottomBar.mif";
constexpr const char* kBigTitleBar = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";
constexpr const char* kBack = ":/Buttons/b_Back.mif";
constexpr const char* kBackPressed = ":/Buttons/b_Back_h.mif";

constexpr Setting kBold = Font(kQt4Bold);

constexpr Setting Picture(const char* property, const char* path) { return Declared(PixmapProperty(property, path)); }
constexpr Setting Point(const char* property, int x, int y) { return Declared(PointProperty(property, x, y)); }

constexpr std::array kAwardsScreenRows{
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 46), Image(kBigTitleBar)),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(0, 0, 240, 46), Pal(PaletteId::White), kBold,
        Align(Qt::AlignCenter), With(Op::WordWrap, 0), PixelSize(16)),
    Make(Kind::Backing, "backing", InProxy(), Geometry(5, 71, 230, 150)),
    Make(Kind::TextArea, "txtHtmlArea", In("backing"), Geometry(0, 0, 230, 150), AutoFill(false)),
    // The whole row toggles; the name lies on it beside the mark.
    Make(Kind::PushCheckBox, "chkShowAwards", InProxy(), Geometry(5, 224, 230, 44), MaximumSize(230, 44),
        Picture("checkedImg", ":/Icons/i_Checkbox_sel.mif"), Picture("uncheckedImg", ":/Icons/i_Checkbox.mif"),
        Point("markPosition", 10, 8), Picture("normal", ":/Buttons/b_ToggleButton.mif"),
        Picture("pressed", ":/Buttons/b_ToggleButton_h.mif"), Picture("focused", ":/Buttons/b_ToggleButtons_f.mif")),
    Make(Kind::TextBox, "lblShowAwards", In("chkShowAwards"), Geometry(44, 7, 180, 30), kBold, PixelSize(14)),
    Make(Kind::Icon, "bottomBar", InProxy(), Geometry(0, 270, 240, 50), Image(kBottomBar)),
    Make(Kind::PushButton, "btnBack", In("bottomBar"), Geometry(0, 7, 60, 43), NormalImage(kBack),
        PressedImage(kBackPressed)),
    Make(Kind::Widget, "ScrollButtonsWidget", In("bottomBar"), Geometry(60, 7, 120, 43)),
};

constexpr TargetProperty kAwardsScreenProperties[] = {
    {"sizePolicy", Value::FixedSizePolicy},
    {"palette", Value::Palette, int(PaletteId::TransparentScreen)},
};

}  // namespace

const RowTable kAwardsScreenLayout{kAwardsScreenRows, kAwardsScreenProperties};

}  // namespace cvnLayoutKestra
