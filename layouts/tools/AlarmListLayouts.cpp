// The area calculation, alarm clock and data-field list screens.
#include "ToolLayouts.h"

#include "CvnTextBox.h"
#include "Qt4Values.h"

#include <QFont>
#include <QSize>
#include <QSizePolicy>
#include <QWidget>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kLeftAligned = Align(Qt::AlignLeft | Qt::AlignVCenter);
constexpr Setting kRightAligned = Align(Qt::AlignRight | Qt::AlignVCenter);
constexpr Setting kButtonFont = FontOf(FontId::Antialiased);
constexpr Setting kPlainText = With(Op::TextFormat, Qt::PlainText);
constexpr Setting kEllipsis = With(Op::Ellipsis, 1);
constexpr Setting kPropagate = With(Op::EventPropagation, 1);

const QFont::Weight kBoldWeight = Qt4::FontWeightFromQt4(kQt4Bold);

QFont BoldArial()
{
    QFont font;
    font.setFamily(QStringLiteral("Arial"));
    font.setBold(true);
    font.setWeight(kBoldWeight);
    return font;
}

// Through the text box's own setFont, which keeps bold only where the language has it.
void SetBoxFont(QWidget* widget, const QFont& font)
{
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
    else
        widget->setFont(font);
}

// Arial bold, no size of its own.
void ArialFont(QWidget* widget)
{
    QFont font = BoldArial();
    font.setStyleStrategy(QFont::PreferAntialias);
    SetBoxFont(widget, font);
}

// Arial bold at 12 points; a pixel size of -1 after it leaves the 12 points standing.
void Arial12Font(QWidget* widget)
{
    QFont font = BoldArial();
    font.setPointSize(12);
    font.setStyleStrategy(QFont::PreferAntialias);
    SetBoxFont(widget, font);
}

// Bold and nothing else: the chooser keeps the style's antialiasing.
void ChimeFont(QWidget* widget)
{
    QFont font;
    font.setBold(true);
    font.setWeight(kBoldWeight);
    widget->setFont(font);
}

void SpinFont(QWidget* widget)
{
    QFont font = BoldArial();
    font.setPointSize(20);
    widget->setFont(font);
}

void NameSteps(QWidget* widget)
{
    widget->setSizeIncrement(QSize(3, 0));
    widget->setBaseSize(QSize(40, 0));
}

// ---- The area calculation menu.

constexpr Row MenuButton(const char* name, int y)
{
    return Make(Kind::PushButton, name, InProxy(), Geometry(5, y, 226, 53), NormalImage(":/Buttons/b_list.mif"),
        PressedImage(":/Buttons/b_list_h.mif"), FocusedImage(":/Buttons/b_list_f.mif"));
}

constexpr Row MenuText(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(45, 4, 172, 43), kBold, WordWrap());
}

constexpr std::array kAreaCaclulateScreenRows{
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(47, 6, 188, 34), Pal(PaletteId::White), kBold, kLeftAligned,
        WordWrap(), PixelSize(16)),
    Make(Kind::Icon, "iconTitle", In("icon"), Geometry(4, 3, 38, 38), Image(":/Icons/i_AreaCalculation.mif")),
    MenuButton("btnWalkAround", 75),
    Make(Kind::Icon, "iconWA", In("btnWalkAround"), Geometry(9, 10, 32, 32), Image(":/Icons/i_MenuIcon_Start_Trip2.mif")),
    MenuText("textBoxWA", "btnWalkAround"),
    MenuButton("btnSelectPoints", 132),
    Make(Kind::Icon, "iconSP", In("btnSelectPoints"), Geometry(9, 10, 32, 32), Image(":/Icons/i_MenuIcon_Maps.mif")),
    MenuText("textBoxSP", "btnSelectPoints"),
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif")),
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    MenuButton("btnSelectValueUnit", 189),
    Make(Kind::Icon, "iconSVU", In("btnSelectValueUnit"), Geometry(6, 6, 38, 38), Image(":/Icons/i_Units.mif")),
    MenuText("textBoxSVU", "btnSelectValueUnit"),
};

// ---- The alarm clock.

constexpr Row BottomBar() { return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")); }

constexpr Row ContextMenuButton(const char* name)
{
    return Make(Kind::PushButton, name, In("statusBar"), Geometry(180, 7, 60, 43), kButtonFont,
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif"));
}

constexpr Row BackButton()
{
    return Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif"));
}

constexpr Row ScrollButtons() { return Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)); }

constexpr std::array kAlarmClockListScreenRows{
    BottomBar(),
    ContextMenuButton("btnContextMenu"),
    BackButton(),
    ScrollButtons(),
    // Made after the bar, so its lowest rows lie over the bar's top.
    Make(Kind::List, "listAlarmClocks", InProxy(), Geometry(0, 80, 240, 225)),
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 20, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    Make(Kind::TextBox, "labelTitle", In("icon"), Geometry(60, 13, 120, 20), Pal(PaletteId::White), kBold, kCentred,
        PixelSize(16)),
    Make(Kind::TextBox, "labelPage", In("icon"), Geometry(191, 13, 47, 20), Pal(PaletteId::White), kBold,
        kRightAligned, PixelSize(12)),
    Make(Kind::Icon, "iconTitle", In("icon"), Geometry(4, 4, 38, 38), Image(":/Icons/i_Alarms.mif")),
};

constexpr Setting kFixedWidth = Policy(QSizePolicy::Fixed, QSizePolicy::Preferred);

constexpr std::array kAlarmClockListItemRows{
    Make(Kind::ListButton, "cvnListButton", InProxy(), Geometry(0, 0, 226, 53), NormalImage(":/Buttons/b_list.mif"),
        PressedImage(":/Buttons/b_list_h.mif"), FocusedImage(":/Buttons/b_list_f.mif"), kPropagate),
    Make(Kind::Widget, "horizontalLayoutWidget", In("cvnListButton"), Geometry(13, 9, 203, 35)),
    Make(Kind::HBoxLayout, "horizontalLayout", In("horizontalLayoutWidget"), Spacing(2), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::Icon, "iconState", BoxItemOf("horizontalLayoutWidget"), MinimumSize(24, 0),
        Image(":/Icons/i_MenuIcon_AddAlarm.mif")),
    // The three contents are placeholders until the screen fills the row.
    Make(Kind::TextBox, "textBoxState", BoxItemOf("horizontalLayoutWidget"), kFixedWidth, MinimumSize(30, 0),
        Apply(&ArialFont), kLeftAligned, PixelSize(15), Content("OFF")),
    Make(Kind::TextBox, "textBoxName", BoxItemOf("horizontalLayoutWidget"), kFixedWidth, MinimumSize(85, 0),
        Apply(&NameSteps), Apply(&ArialFont), kPlainText, kLeftAligned, PixelSize(15), kEllipsis,
        Content("Alarm long long")),
    Make(Kind::Spacer, nullptr, SpacerIn("horizontalLayout"), SpacerSize(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum)),
    Make(Kind::TextBox, "textBoxTypeTime", BoxItemOf("horizontalLayoutWidget"), kFixedWidth, Apply(&ArialFont),
        kRightAligned, PixelSize(15), Content("sunrise")),
};

constexpr Row MenuPlate(const char* name, const char* parent, int x, int y)
{
    return Make(Kind::PushButton, name, In(parent), Geometry(x, y, 76, 43), kButtonFont,
        NormalImage(":/Buttons/b_Menu.mif"), PressedImage(":/Buttons/b_Menu_h.mif"));
}

constexpr Row SpinBox(const char* name, int x)
{
    return Make(Kind::StringSpinBox, name, InProxy(), Geometry(x, 190, 55, 115), Apply(&SpinFont),
        PixmapProperty("upArrowNormal", ":/Buttons/b_KB_AdjustUp_off_big.mif"),
        PixmapProperty("upArrowPressed", ":/Buttons/b_KB_AdjustUp_on_big.mif"),
        PixmapProperty("downArrowNormal", ":/Buttons/b_KB_AdjustDown_off_big.mif"),
        PixmapProperty("downArrowPressed", ":/Buttons/b_KB_AdjustDown_on_big.mif"),
        PixmapProperty("background", ":/Buttons/b_page.mif"), IntProperty("fontSize", 20), BoolProperty("cyclic", true));
}

constexpr std::array kAlarmClockDetailScreenRows{
    BottomBar(),
    ContextMenuButton("btnContextMenu"),
    BackButton(),
    MenuPlate("btnSave", "statusBar", 80, 7),
    Make(Kind::TextBox, "lblSave", In("btnSave"), Geometry(8, 6, 62, 31), Pal(PaletteId::WhiteButtonText),
        Apply(&Arial12Font), kCentred, PixelSize(-1)),
    Make(Kind::Icon, "iconTitle", InProxy(), Geometry(0, 20, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")),
    Make(Kind::TextBox, "labelName", In("iconTitle"), Geometry(0, 6, 240, 21), Pal(PaletteId::White), kBold, kCentred,
        PixelSize(16)),
    // The chooser's setters place its own label again where the arrow or the margin moves it.
    Make(Kind::ComboBox, "comboBoxChime", InProxy(), Geometry(5, 100, 230, 44), Apply(&ChimeFont),
        IntProperty("fontPixelSize", 14), PixmapProperty("normal", ":/Buttons/b_ToggleButton.mif"),
        PixmapProperty("focused", ":/Buttons/b_ToggleButtons_f.mif"),
        PixmapProperty("pressed", ":/Buttons/b_ToggleButton_h.mif"),
        PixmapProperty("arrowNormal", ":/Icons/i_DropDown_Arrow.mif"),
        PixmapProperty("arrowPressed", ":/Icons/i_DropDown_Arrow_h.mif"), PointProperty("arrowOrigin", 180, 3),
        PixmapProperty("itemNormal", ":/Buttons/b_DropDown_Item.mif"),
        PixmapProperty("itemFocused", ":/Buttons/b_DropDown_Item_f.mif"),
        PixmapProperty("itemPressed", ":/Buttons/b_DropDown_Item_h.mif"), IntProperty("textMargin", 16),
        BoolProperty("eventPropagation", true)),
    MenuPlate("btnState", nullptr, 0, 145),
    Make(Kind::TextBox, "textBoxState", In("btnState"), Geometry(34, 6, 36, 31), Apply(&Arial12Font),
        StringProperty("styleSheet", "color: rgb(255, 255, 255);")),
    // The screen gives the state its picture.
    Make(Kind::Icon, "iconState", In("btnState"), Geometry(12, 12, 20, 20)),
    // Looks the same when the name cannot be edited.
    Make(Kind::PushButton, "btnBoxName", InProxy(), Geometry(5, 55, 230, 44), NormalImage(":/Buttons/b_ToggleButton.mif"),
        PressedImage(":/Buttons/b_ToggleButton_h.mif"), FocusedImage(":/Buttons/b_ToggleButtons_f.mif"),
        PixmapProperty("disabled", ":/Buttons/b_ToggleButton.mif")),
    Make(Kind::TextBox, "textBoxName", In("btnBoxName"), Geometry(10, 7, 210, 30), Apply(&Arial12Font), kPlainText,
        PixelSize(-1), kEllipsis),
    SpinBox("spinBox1", 10),
    // Under the second and third spin box, made after it.
    Make(Kind::TextBox, "textBoxPrior", InProxy(), Geometry(74, 228, 161, 41), Apply(&Arial12Font), WordWrap()),
    SpinBox("spinBox2", 70),
    SpinBox("spinBox3", 130),
};

// ---- The data-field list.

constexpr Setting kGrowing = Policy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);

constexpr Row FieldText(const char* name, int y, const char* content)
{
    return Make(Kind::TextBox, name, In("NavFieldsListItem"), Geometry(52, y, 156, 21), kGrowing, MinimumSize(134, 0),
        MaximumSize(16777215, 16777215), kBold, PixelSize(14), kEllipsis, Content(content));
}

constexpr std::array kNavFieldsListItemRows{
    Make(Kind::ListButton, "NavFieldsListItem", InProxy(), Geometry(0, 0, 226, 53), NormalImage(":/Buttons/b_list.mif"),
        PressedImage(":/Buttons/b_list_h.mif"), FocusedImage(":/Buttons/b_list_f.mif"), kPropagate),
    // The item sets the kind's picture.
    Make(Kind::Icon, "icon", In("NavFieldsListItem"), Geometry(12, 7, 38, 38)),
    FieldText("txtName", 5, "long long long value"),
    FieldText("txtValue", 26, ""),
    Make(Kind::Icon, "iconSelected", In("NavFieldsListItem"), Geometry(198, 16, 26, 23), Image(":/Icons/i_Checkmark.mif")),
};

constexpr Row Counter(const char* name, int y, const char* content)
{
    return Make(Kind::TextBox, name, In("icon"), Geometry(200, y, 38, 17), Pal(PaletteId::White), kBold, kRightAligned,
        PixelSize(13), Content(content));
}

constexpr std::array kDashboardFieldsListScrRows{
    BottomBar(),
    BackButton(),
    ScrollButtons(),
    Make(Kind::PushButton, "btnMenu", In("statusBar"), Geometry(180, 7, 60, 43), NormalImage(":/Icons/i_ToolBar_Menu.mif"),
        PressedImage(":/Icons/i_ToolBar_Menu_h.mif")),
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 22, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(38, 1, 163, 30), Pal(PaletteId::White), kBold, kCentred,
        WordWrap(), PixelSize(16)),
    // Reaches past the title's corner, clipped there.
    Make(Kind::Icon, "iconTitle", In("icon"), Geometry(-3, -3, 38, 38), Image(":/Icons/i_assigntype_Function.mif")),
    Counter("txtCurPage", 0, "1/1"),
    Counter("txtNumOfFlds", 15, "0"),
    // Made after the bar, so its lowest rows lie over the bar's top.
    Make(Kind::List, "listDataFields", InProxy(), Geometry(0, 56, 240, 259)),
};

}  // namespace

const RowTable kAreaCaclulateScreenLayout{kAreaCaclulateScreenRows};
const RowTable kAlarmClockListScreenLayout{kAlarmClockListScreenRows};
const RowTable kAlarmClockListItemLayout{kAlarmClockListItemRows};
const RowTable kAlarmClockDetailScreenLayout{kAlarmClockDetailScreenRows};
const RowTable kDashboardFieldsListScrLayout{kDashboardFieldsListScrRows};
const RowTable kNavFieldsListItemLayout{kNavFieldsListItemRows};

}  // namespace cvnLayoutKestra
