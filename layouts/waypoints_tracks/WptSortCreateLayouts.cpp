// The waypoint sort and filter screen and the choice of how to create a waypoint.
#include "WaypointLayouts.h"
#include "WaypointRows.h"

namespace cvnLayoutKestra {

namespace {

using namespace waypoint;

constexpr const char* kToggle = ":/Buttons/b_ToggleButton.mif";
constexpr const char* kTogglePressed = ":/Buttons/b_ToggleButton_h.mif";
constexpr const char* kToggleFocused = ":/Buttons/b_ToggleButtons_f.mif";

// The classes' own properties: a misspelt name is reported, not made a dynamic property.
constexpr Setting Picture(const char* property, const char* path) { return Declared(PixmapProperty(property, path)); }

constexpr Row TitleArea()
{
    return Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif"));
}
constexpr Row Title(int height, int pixelSize)
{
    return Make(Kind::TextBox, "labelName", In("icon"), Geometry(0, 0, 240, height), kBold, PixelSize(pixelSize),
        kWhite, kCentred, WordWrap());
}

// A sort choice: the mark on the left, its label beside it; the column places it.
constexpr Row SortChoice(const char* name)
{
    return Make(Kind::PushRadioButton, name, BoxItemOf("layoutWidget"), Picture("checkedImg", ":/Icons/i_RadioButton_sel.mif"),
        Picture("uncheckedImg", ":/Icons/i_RadioButton.mif"), Picture("normal", kToggle),
        Picture("pressed", kTogglePressed), Picture("focused", kToggleFocused),
        Declared(PointProperty("markPosition", 10, 8)));
}
constexpr Row ChoiceLabel(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(45, 2, 175, 40), kBold, PixelSize(14), kBlack, WordWrap());
}

constexpr std::array kSortByRows{
    StatusBar(270),
    BackButton(),
    Make(Kind::PushButton, "btnNext", In("statusBar"), Geometry(164, 7, 76, 43), NormalImage(":/Buttons/b_Menu.mif"),
        PressedImage(":/Buttons/b_Menu_h.mif"), FontOf(FontId::Antialiased)),
    NextLabel("label", "btnNext"),
    TitleArea(),
    Title(33, 16),
    // Its presses reach the screen as well.
    Make(Kind::PushButton, "btnSearch", InProxy(), Geometry(5, 275, 230, 44), NormalImage(kToggle),
        PressedImage(kTogglePressed), FocusedImage(kToggleFocused), With(Op::EventPropagation, 1)),
    Make(Kind::TextBox, "dateTimeLabel_3", In("btnSearch"), Geometry(9, 5, 212, 33), kBold, PixelSize(14), kBlack,
        kCentred, WordWrap()),
    Make(Kind::Widget, "layoutWidget", InProxy(), Geometry(5, 60, 232, 211)),
    Make(Kind::VBoxLayout, "verticalLayout", In("layoutWidget"), Spacing(0), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::PushButton, "btnFilter", BoxItemOf("layoutWidget"), NormalImage(kPanel), PressedImage(kPanelPressed),
        FocusedImage(kPanelFocused), MinimumSize(230, 31)),
    Make(Kind::TextBox, "lblWptFilterTitle", In("btnFilter"), Geometry(12, 5, 86, 21), kRegular, PixelSize(14), kBlack),
    // The screen writes the filter over it.
    Make(Kind::TextBox, "lblWptFilter", In("btnFilter"), Geometry(100, 5, 120, 20), kBold, PixelSize(14), kBlack,
        Content("All")),
    SortChoice("btnNearestSort"),
    ChoiceLabel("dateTimeLabel_4", "btnNearestSort"),
    SortChoice("btnDateCreatedSort"),
    ChoiceLabel("dateTimeLabel_5", "btnDateCreatedSort"),
    SortChoice("btnTypeSort"),
    ChoiceLabel("dateTimeLabel_6", "btnTypeSort"),
    SortChoice("btnNameSort"),
    ChoiceLabel("dateTimeLabel_7", "btnNameSort"),
    // The rest of the column's height, below the choices.
    Make(Kind::Spacer, nullptr, SpacerIn("verticalLayout"),
        SpacerSize(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding)),
};

constexpr std::array kCreateRows{
    TitleArea(),
    Title(32, 14),
    StatusBar(270),
    BackButton(),
    // One pixel wider than the screen, over the bar's lower part; the screen moves each row's
    // content right by the offset.
    Make(Kind::List, "listCreateWaypoint", InProxy(), Geometry(0, 54, 241, 264), IntProperty("itemContentXOffset", 5)),
};

}  // namespace

const RowTable kWptSortByScreenLayout{kSortByRows};
const RowTable kWptCreateScreenLayout{kCreateRows};

}  // namespace cvnLayoutKestra
