// The projection, text input and sun-and-moon screens.
#include "ScreenLayouts.h"

#include "CvnTextBox.h"
#include "Qt4Values.h"
#include "cvnCalendarWidget.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLayout>
#include <QPalette>
#include <QSizePolicy>
#include <QVariant>
#include <QTextBrowser>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kRightAligned = Align(Qt::AlignRight | Qt::AlignVCenter);
// Qt 4's English, United States.
constexpr Setting kUsEnglish = Locale(31, 225);

const QFont::Weight kBoldWeight = Qt4::FontWeightFromQt4(kQt4Bold);

void SetRole(QPalette& palette, QPalette::ColorRole role, const QColor& active, const QColor& inactive,
    const QColor& disabled)
{
    palette.setBrush(QPalette::Active, role, QBrush(active, Qt::SolidPattern));
    palette.setBrush(QPalette::Inactive, role, QBrush(inactive, Qt::SolidPattern));
    palette.setBrush(QPalette::Disabled, role, QBrush(disabled, Qt::SolidPattern));
}

// Preferred both ways, the row taking the spare width.
void StretchWide(QWidget* widget, QSizePolicy::Policy vertical)
{
    QSizePolicy policy(QSizePolicy::Preferred, vertical);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

// ---- The projection.

void UnitsPolicy(QWidget* widget) { StretchWide(widget, QSizePolicy::Fixed); }

// Bold and nothing else: the chooser keeps the style's antialiasing.
void UnitsFont(QWidget* widget)
{
    QFont font;
    font.setBold(true);
    font.setWeight(kBoldWeight);
    widget->setFont(font);
}

constexpr Row ValueBox(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(2, 2, 106, 38), kBold, AutoFill(false), kRightAligned,
        IntProperty("margin", 3), PixelSize(18), With(Op::Ellipsis, 0), With(Op::EditBox, 0), With(Op::Clickable, 1));
}

constexpr Row ValueButton(const char* name, int y)
{
    return Make(Kind::PushButton, name, In("backing"), Geometry(5, y, 113, 45),
        NormalImage(":/Bkgd/bkgd_Dashboard_Field_113x45.mif"),
        PressedImage(":/Bkgd/bkgd_Dashboard_Field_113x45_h.mif"));
}

constexpr Row DarkCaption(const char* name, int x, int y, int w)
{
    return Make(Kind::TextBox, name, In("backing"), Geometry(x, y, w, 21), Pal(PaletteId::Dark), kBold, PixelSize(12));
}

constexpr std::array kWptCreateFromProjectionScreenRows{
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(42, 0, 189, 45), Pal(PaletteId::White), kBold, kCentred,
        WordWrap(), PixelSize(14)),
    Make(Kind::Icon, "icon_2", In("icon"), Geometry(4, 4, 38, 38), Image(":/Icons/i_WP_Projection.mif")),
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif")),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 70, 236, 205)),
    DarkCaption("labelDegrees", 133, 40, 99),
    DarkCaption("labelDistance", 6, 80, 221),
    // The chooser's setters place its own label again where the pictures or margins move it.
    Make(Kind::ComboBox, "cbUnits", In("backing"), Geometry(121, 101, 117, 44), Apply(&UnitsPolicy),
        MinimumSize(117, 44), MaximumSize(117, 44), Apply(&UnitsFont),
        IntProperty("sizeAdjustPolicy", QComboBox::AdjustToContents), IntProperty("fontPixelSize", 12),
        PixmapProperty("normal", ":/Buttons/b_KB_OK&Cancel.mif"),
        PixmapProperty("focused", ":/Buttons/b_KB_OK&Cancel_f.mif"),
        PixmapProperty("pressed", ":/Buttons/b_KB_OK&Cancel_h.mif"),
        PixmapProperty("arrowNormal", ":/Icons/i_DropDown_Arrow.mif"),
        PixmapProperty("arrowPressed", ":/Icons/i_DropDown_Arrow_h.mif"), PointProperty("arrowOrigin", 73, 3),
        PixmapProperty("itemNormal", ":/Buttons/b_DropDown_Item_small.mif"),
        PixmapProperty("itemFocused", ":/Buttons/b_DropDown_Item_small_f.mif"),
        PixmapProperty("itemPressed", ":/Buttons/b_DropDown_Item_small_h.mif")),
    // The rest of the chooser's settings, more than one row holds.
    Make(Kind::Step, nullptr, On("cbUnits"), IntProperty("textMargin", 10), IntProperty("popupTextMargin", 5),
        BoolProperty("eventPropagation", true)),
    DarkCaption("labelBearing", 6, 10, 221),
    ValueButton("btnBearingInput", 30),
    ValueBox("txtBoxBearingInput", "btnBearingInput"),
    ValueButton("btnDistanceInput", 100),
    ValueBox("txtBoxDistanceInput", "btnDistanceInput"),
    // Over the right of the bottom bar, not in it.
    Make(Kind::PushButton, "btnNext", InProxy(), Geometry(140, 275, 99, 44),
        NormalImage(":/Buttons/b_ToggleButton_small.mif"), PressedImage(":/Buttons/b_ToggleButton_small_h.mif"),
        FocusedImage(":/Buttons/b_ToggleButtons_small_f.mif")),
    Make(Kind::TextBox, "label", In("btnNext"), Geometry(0, 0, 99, 44), kBold, With(Op::ScaledContents), kCentred,
        WordWrap(), PixelSize(16)),
};

// ---- The text input.

// Set by the build and never translated.
constexpr const char* kEditFieldStyle =
    "QLineEdit\n{\nborder-image: url(:/Bkgd/bkgd_KB_EntryField_01.mif);\nborder-width: 4;\n}\nQLineEdit::focus\n{\n"
    "border-image: url(:/Bkgd/bkgd_Dashboard_Field_230x45.mif);\nborder-width: 4;\n};\n";
constexpr const char* kReviewStyle =
    "QTextEdit{\nmargin: 5px;\npadding: 5px;\nborder-radius : 5px;\nbackground-color: rgba(255, 255, 255, 128);\n}\n"
    "QScrollBar:vertical {\n     width: 8px;\n     background-color:rgb(223,242,250);\n     border-width: 1px;\n"
    "     border-style: solid;\n     border-radius: 4px;\n     border-color:rgb(41,61,69);\n }\n"
    " QScrollBar::handle:vertical {\n     background-color:rgb(255,152,4);\n     border-width: 2px;\n"
    "     border-style: solid;\n     border-radius: 2px;\n     border-color:rgb(252,196,88);\n }\n"
    " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical {\n     background: none;\n }\n"
    " QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical {\n     background: none;\n }\n"
    " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {\n     background: none;\n };\n";

void TitlePolicy(QWidget* widget) { StretchWide(widget, QSizePolicy::Preferred); }

// Bold, unkerned, through the text box's own setFont.
void TitleFont(QWidget* widget)
{
    QFont font;
    font.setBold(true);
    font.setWeight(kBoldWeight);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
}

void EditFont(QWidget* widget)
{
    QFont font;
    font.setPointSize(12);
    font.setBold(true);
    font.setWeight(kBoldWeight);
    widget->setFont(font);
}

constexpr int kControlKey = 1;  // cvnKeyButton::Control

// Point size 12, bold, kerning off.
QVariant TextInputFont()
{
    QFont font;
    font.setPointSize(12);
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    font.setKerning(false);
    return QVariant::fromValue(font);
}

const TargetProperty kTextInputScreenProperties[] = {
    {"font", Value::Made, 0, 0, nullptr, &TextInputFont},
    // Untranslated, and no text row sets it again.
    {"windowTitle", Value::String, 0, 0, "DataInputScreen"},
};

// The layout sits on the target itself: each widget it takes moves to the target, so the
// keyboard gets the height between the edit row and the bottom bar, and the proxy ends empty.
constexpr std::array kTextInputScreenRows{
    Make(Kind::VBoxLayout, "verticalLayout", OnTheTarget(), Spacing(0), Margin(11), ContentsMargins(0, 15, 0, 0)),
    Make(Kind::Icon, "titleIcon", BoxItemIn(nullptr, "verticalLayout"), MinimumSize(240, 33),
        Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")),
    Make(Kind::TextBox, "lblEditedFieldName", In("titleIcon"), Geometry(0, 9, 240, 21), Apply(&TitlePolicy),
        MaximumSize(240, 33), Pal(PaletteId::White), Apply(&TitleFont), kCentred, PixelSize(14)),
    // The bottom margin stays the style's.
    Make(Kind::HBoxLayout, "horizontalLayout", NestedIn("verticalLayout"), Spacing(6), ContentsMargins(5, 3, 5, -1)),
    // Both limits as written: the minimum height is more than the maximum.
    Make(Kind::LineEdit, "editField", BoxItemIn(nullptr, "horizontalLayout"), MinimumSize(174, 32),
        MaximumSize(174, 29), Apply(&EditFont), StringProperty("styleSheet", kEditFieldStyle),
        StringProperty("text", ""), BoolProperty("frame", false)),
    Make(Kind::KeyButton, "btnBackspace", BoxItemIn(nullptr, "horizontalLayout"), MinimumSize(45, 28),
        MaximumSize(45, 28), IntProperty("buttonType", kControlKey),
        PixmapProperty("normalBmp", ":/Buttons/b_KB_Clear.mif"),
        PixmapProperty("focusedBmp", ":/Buttons/b_KB_Clear_f.mif"),
        PixmapProperty("pressedBmp", ":/Buttons/b_KB_Clear_h.mif"),
        PixmapProperty("toggledBmp", ":/Buttons/b_KB_Clear.mif"), IntProperty("keyCode", Qt::Key_Backspace),
        IntProperty("secondKeyCode", Qt::Key_Delete)),
    // Empty until the screen loads a keyboard into it.
    Make(Kind::KBContainer, "KeyboardContainer", BoxItemIn(nullptr, "verticalLayout")),
    Make(Kind::TextArea, "textReview", BoxItemIn(nullptr, "verticalLayout"), StringProperty("styleSheet", kReviewStyle),
        BoolProperty("readOnly", false), PixelSize(18)),
    Make(Kind::Icon, "statusBar", BoxItemIn(nullptr, "verticalLayout"), Image(":/Bkgd/bkgd_BottomBar.mif")),
    Make(Kind::KeyButton, "btnOK", In("statusBar"), Geometry(170, 10, 60, 43), IntProperty("buttonType", kControlKey),
        PixmapProperty("normalBmp", ":/Buttons/b_KB_OK.mif"), PixmapProperty("focusedBmp", ":/Buttons/b_KB_OK_f.mif"),
        PixmapProperty("pressedBmp", ":/Buttons/b_KB_OK_h.mif"), IntProperty("keyCode", Qt::Key_Enter)),
    Make(Kind::KeyButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 44), IntProperty("buttonType", kControlKey),
        PixmapProperty("normalBmp", ":/Buttons/b_Back.mif"), PixmapProperty("focusedBmp", ":/Buttons/b_Back_h.mif"),
        PixmapProperty("pressedBmp", ":/Buttons/b_Back_h.mif"), PixmapProperty("toggledBmp", ":/Buttons/b_Back.mif"),
        IntProperty("keyCode", Qt::Key_Escape)),
    // Over "btnOK", made later; the screen hides it at start.
    Make(Kind::PushButton, "kbBtn", In("statusBar"), Geometry(60, 10, 151, 41),
        NormalImage(":/Buttons/b_ToggleButton_small.mif"), PressedImage(":/Buttons/b_ToggleButton_small_h.mif"),
        FocusedImage(":/Buttons/b_ToggleButtons_small_f.mif")),
    Make(Kind::Icon, "icon", In("kbBtn"), Geometry(30, 0, 38, 31), Image(":/Icons/i_Keypad.mif")),
    // The keyboard, the review area and the bar share the height the title and edit row leave.
    Make(Kind::Step, nullptr, On("verticalLayout"), Stretch(2, 1), Stretch(3, 1), Stretch(4, 1)),
};

// ---- The sun and moon.

const QColor kBlack(0, 0, 0, 255);
const QColor kClear(0, 0, 0, 0);

void CaptionPalette(QWidget* widget, bool shadow)
{
    QPalette palette;
    SetRole(palette, QPalette::WindowText, kBlack, kBlack, kClear);
    if (shadow) {
        const QColor grey(195, 195, 195, 255);
        SetRole(palette, QPalette::Shadow, grey, grey, grey);
    }
    widget->setPalette(palette);
}
void RisesPalette(QWidget* widget) { CaptionPalette(widget, true); }
void SetsPalette(QWidget* widget) { CaptionPalette(widget, false); }

// Black on white glass; the time font: point size 10, bold and then the weight.
void TimeFieldLook(QWidget* widget)
{
    QPalette palette;
    SetRole(palette, QPalette::Text, kBlack, kBlack, kClear);
    const QColor glass(255, 255, 255, 128);
    SetRole(palette, QPalette::Base, glass, glass, kClear);
    widget->setPalette(palette);
    QFont font;
    font.setPointSize(10);
    font.setBold(true);
    font.setWeight(kBoldWeight);
    widget->setFont(font);
}

// An empty rich-text document until the screen writes the time as plain text.
constexpr const char* kEmptyTimeDocument =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
    "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
    "p, li { white-space: pre-wrap; }\n"
    "</style></head><body style=\" font-family:'Arial'; font-size:10pt; font-weight:600; font-style:normal;\">\n"
    "<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
    "-qt-block-indent:0; text-indent:0px; font-family:'MS Shell Dlg 2';\"></p></body></html>";

// One line, no frame, never scrolled.
void TimeFieldFrame(QWidget* widget)
{
    auto* field = qobject_cast<QTextBrowser*>(widget);
    if (!field)
        return;
    field->setFrameShape(QFrame::NoFrame);
    field->setFrameShadow(QFrame::Sunken);
    field->setLineWidth(0);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setHtml(QString::fromUtf8(kEmptyTimeDocument));
    field->setTabStopDistance(80);
}

constexpr Setting kTimeFieldSettings[] = {
    Policy(QSizePolicy::Expanding, QSizePolicy::Preferred),
    MinimumSize(0, 21),
    MaximumSize(16777215, 21),
    Apply(&TimeFieldLook),
    AutoFill(true),
    kUsEnglish,
    Apply(&TimeFieldFrame),
};

template <typename... More>
constexpr Row TimeField(const char* name, const char* column, More... more)
{
    const Setting* s = kTimeFieldSettings;
    return Make(Kind::TextBrowser, name, BoxItemIn("layoutWidget", column), more..., s[0], s[1], s[2], s[3], s[4], s[5],
        s[6]);
}

constexpr Row Caption(const char* name, void (*palette)(QWidget*))
{
    return Make(Kind::TextBox, name, BoxItemIn("layoutWidget", "verticalLayout_3"), Apply(palette), kBold, kUsEnglish,
        kRightAligned, PixelSize(12));
}

constexpr Row Gap(const char* layout, int w, int h, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    return Make(Kind::Spacer, nullptr, SpacerIn(layout), SpacerSize(w, h, horizontal, vertical));
}

constexpr TargetProperty kSunMoonScreenProperties[] = {
    {"palette", Value::Palette, int(PaletteId::TransparentScreen)},
};

constexpr auto kExpanding = QSizePolicy::Expanding;
constexpr auto kMinimum = QSizePolicy::Minimum;

constexpr std::array kSunMoonScreenRows{
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(41, 2, 187, 41), Pal(PaletteId::White), kBold, kUsEnglish,
        kCentred, WordWrap(), PixelSize(16)),
    Make(Kind::Icon, "icon_2", In("icon"), Geometry(4, 4, 38, 38), Image(":/Icons/i_Sun_Moon.mif")),
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif")),
    Make(Kind::Backing, "backing", InProxy(), Geometry(0, 67, 240, 253)),
    // The time table: captions, then the sun's and the moon's columns side by side.
    Make(Kind::Widget, "layoutWidget", In("backing"), Geometry(0, 170, 241, 82)),
    Make(Kind::HBoxLayout, "horizontalLayout_3", In("layoutWidget"), Spacing(6), Margin(11),
        ContentsMargins(5, 0, 2, 0)),
    // Only the bottom margin set.
    Make(Kind::VBoxLayout, "verticalLayout_3", NestedIn("horizontalLayout_3"), Spacing(6),
        ContentsMargins(-1, -1, -1, 3)),
    Gap("verticalLayout_3", 20, 30, kMinimum, kExpanding),
    Caption("txtRises", &RisesPalette),
    Caption("txtSets", &SetsPalette),
    Make(Kind::Step, nullptr, On("verticalLayout_3"), Stretch(0, 2), Stretch(1, 1), Stretch(2, 1)),
    Make(Kind::VBoxLayout, "verticalLayout", NestedIn("horizontalLayout_3"), Spacing(3),
        With(Op::SizeConstraint, QLayout::SetDefaultConstraint)),
    // The icon centred over its column.
    Make(Kind::HBoxLayout, "horizontalLayout", NestedIn("verticalLayout"), Spacing(6)),
    Gap("horizontalLayout", 12, 20, kExpanding, kMinimum),
    Make(Kind::Icon, "iconSun", BoxItemIn("layoutWidget", "horizontalLayout"), Image(":/Icons/i_Sun.mif")),
    Gap("horizontalLayout", 13, 20, kExpanding, kMinimum),
    TimeField("txtSunRise", "verticalLayout", With(Op::Enabled, 1)),
    TimeField("txtSunSet", "verticalLayout"),
    Make(Kind::VBoxLayout, "verticalLayout_2", NestedIn("horizontalLayout_3"), Spacing(3),
        With(Op::SizeConstraint, QLayout::SetDefaultConstraint)),
    Make(Kind::HBoxLayout, "horizontalLayout_2", NestedIn("verticalLayout_2"), Spacing(6)),
    Gap("horizontalLayout_2", 13, 20, kExpanding, kMinimum),
    Make(Kind::Icon, "iconMoon", BoxItemIn("layoutWidget", "horizontalLayout_2"), AutoFill(false),
        Image(":/Icons/i_Moon.mif")),
    Gap("horizontalLayout_2", 17, 17, kExpanding, kMinimum),
    TimeField("txtMoonRise", "verticalLayout_2"),
    Make(Kind::Step, nullptr, On("txtMoonRise"), BoolProperty("openExternalLinks", true)),
    TimeField("txtMoonSet", "verticalLayout_2"),
    SunMoonCalendarRow("calendarWidget", In("backing"), 0),
};

}  // namespace

void SunMoonCalendarPalette(QWidget* widget)
{
    QPalette palette;
    SetRole(palette, QPalette::Text, kBlack, kBlack, QColor(141, 138, 125, 255));
    SetRole(palette, QPalette::Base, kClear, kClear, kClear);
    SetRole(palette, QPalette::Window, kClear, kClear, kClear);
    SetRole(palette, QPalette::Highlight, QColor(250, 170, 0, 255), QColor(170, 170, 255, 255),
        QColor(49, 106, 197, 255));
    const QColor white(255, 255, 255, 255);
    SetRole(palette, QPalette::HighlightedText, white, white, white);
    widget->setPalette(palette);
}

// Through the calendar's own setFont, which passes the font on to its month grid.
void SunMoonCalendarFont(QWidget* widget)
{
    if (auto* calendar = qobject_cast<cvnCalendarWidget*>(widget))
        calendar->setFont(NamedFont(FontId::Bold));
}

const RowTable kWptCreateFromProjectionScreenLayout{kWptCreateFromProjectionScreenRows};
const RowTable kTextInputScreenLayout{kTextInputScreenRows, kTextInputScreenProperties};
const RowTable kSunMoonScreenLayout{kSunMoonScreenRows, kSunMoonScreenProperties};

}  // namespace cvnLayoutKestra
