// A data field of the data-field bar, the options pop-up and the coordinate entry.
#include "MainLayouts.h"

#include <QFrame>
#include <QLayout>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kEllipsis = With(Op::Ellipsis, 1);

// ---- The data field: the screen sizes the background to its pictures and lays the texts out.

constexpr std::array kCvnDashboardDataFieldRows{
    Make(Kind::PushButton, "background", InProxy(), Geometry(0, 0, 241, 131)),
    Make(Kind::TextBox, "title", In("background"), Geometry(10, 10, 101, 16), PixelSize(12), kEllipsis, Content("")),
    Make(Kind::TextBox, "data", In("background"), Geometry(50, 60, 101, 21), kBold, kCentred, PixelSize(16), kEllipsis,
        Content("")),
};

// ---- The options pop-up.

constexpr Setting kSliderImages[] = {
    PixmapProperty("slider", ":/Bkgd/Sliderbarbox.mif"),
    PixmapProperty("filler", ":/Bkgd/SliderbarBkgd_small_h.mif"),
    PixmapProperty("grad", ":/Icons/ShortSliderbarBkgd.mif"),
    PixmapProperty("plus", ":/Icons/i_Plus_L.mif"),
    PixmapProperty("minus", ":/Icons/i_Minus_L.mif"),
};
constexpr Setting kSliderFocus = PixmapProperty("sliderFocus", ":/Bkgd/SliderbarBox_f.mif");

// The value goes through the slider's setter, which keeps multiples of 20.
constexpr Row Slider(const char* name, int x, int y, int value)
{
    return Make(Kind::HorizontalSlider, name, In("cvnPopup"), Geometry(x, y, 205, 41), kSliderImages[0],
        kSliderImages[1], kSliderImages[2], kSliderImages[3], kSliderImages[4], IntProperty("value", value),
        kSliderFocus);
}

// The command buttons keep their picture in place while pressed.
constexpr Row CommandButton(const char* name)
{
    return Make(Kind::PushButton, name, BoxItemOf("verticalLayoutWidget"),
        NormalImage(":/Buttons/b_PopUp_Dialog_Button.mif"), PressedImage(":/Buttons/b_PopUp_Dialog_Button_h.mif"),
        FocusedImage(":/Buttons/b_PopUp_Dialog_Button_f.mif"), ShiftOnPress(0, 0));
}

constexpr Row CommandLabel(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(47, 5, 119, 32), kBold, kCentred, WordWrap(), PixelSize(14));
}

constexpr Row CommandIcon(const char* name, const char* button, int size, const char* image)
{
    return Make(Kind::Icon, name, In(button), Geometry(10, 3, size, size), Image(image));
}

constexpr std::array kBrightnessPopupScreenRows{
    // One pixel taller than its target, which is one less than the screen.
    Make(Kind::Popup, "cvnPopup", InProxy(), Geometry(0, 0, 240, 320), FontOf(FontId::PointSize1),
        PixmapProperty("imageTop", ":/Bkgd/bkgd_ContextualMenu_Top.mif"),
        PixmapProperty("imageFill", ":/Bkgd/bkgd_ContextualMenu_Middle.mif"),
        PixmapProperty("imageBottom", ":/Bkgd/bkgd_ContextualMenu_Bottom.mif"),
        PixmapProperty("imageBkgndBrush", ":/Bkgd/shadow_brush.mif"), IntProperty("clientAreaHeight", 229),
        IntProperty("wordIndent", 3)),
    Slider("sliderBrightness", 16, 270, 20),
    Slider("sliderVolume", 15, 37, 100),
    Make(Kind::TextBox, "lblVolume", In("cvnPopup"), Geometry(61, 42, 150, 17), kBold, PixelSize(14)),
    Make(Kind::TextBox, "lblBrightness", In("cvnPopup"), Geometry(60, 248, 150, 22), kBold, PixelSize(14)),
    Make(Kind::Icon, "iconBrightness", In("cvnPopup"), Geometry(24, 248, 31, 36), Image(":/Icons/i_Brightness.mif")),
    Make(Kind::Icon, "iconVolume", In("cvnPopup"), Geometry(20, 10, 35, 32), Image(":/Icons/i_Volume.mif")),
    Make(Kind::TextBox, "txtTitle", In("cvnPopup"), Geometry(52, 21, 135, 25), Pal(PaletteId::White), kBold, kCentred,
        WordWrap(), PixelSize(16)),
    Make(Kind::PushButton, "btnClose", In("cvnPopup"), Geometry(190, 14, 27, 27),
        NormalImage(":/Buttons/b_ContextualMenu_Close.mif"), PressedImage(":/Buttons/b_ContextualMenu_Close_h.mif")),
    Make(Kind::Widget, "verticalLayoutWidget", In("cvnPopup"), Geometry(30, 72, 183, 183)),
    Make(Kind::VBoxLayout, "verticalLayout", In("verticalLayoutWidget"), Spacing(0), Margin(11),
        With(Op::SizeConstraint, QLayout::SetFixedSize), ContentsMargins(0, 0, 0, 0)),
    CommandButton("btnConnectToPC"),
    CommandLabel("lblConnectToPC", "btnConnectToPC"),
    CommandIcon("iconConnectToPC", "btnConnectToPC", 38, ":/Shell/barpcconnect.mif"),
    CommandButton("btnSuspend"),
    CommandLabel("lblSuspend", "btnSuspend"),
    CommandIcon("iconSuspend", "btnSuspend", 38, ":/Icons/i_ActiveSuspend.mif"),
    CommandButton("btnSleep"),
    CommandLabel("lblSleep", "btnSleep"),
    CommandIcon("iconSleep", "btnSleep", 41, ":/Icons/i_sleep.mif"),
    CommandButton("btnPowerOff"),
    CommandLabel("lblPowerOff", "btnPowerOff"),
    // Spelled so: the screen does not look for it.
    CommandIcon("iconPoweOff", "btnPowerOff", 38, ":/Icons/i_off.mif"),
};

// ---- The coordinate entry.

// A line of the summary: its label, or its value in bold, wrapping.
constexpr Row Summary(const char* name, const char* layout, bool isValue)
{
    return isValue ? Make(Kind::TextBox, name, BoxItemIn("scrollAreaWidgetContents", layout), kBold, WordWrap(),
                         PixelSize(16))
                   : Make(Kind::TextBox, name, BoxItemIn("scrollAreaWidgetContents", layout), PixelSize(16));
}

// The label takes a third of the line, its value the rest.
constexpr Row SummaryStretches(const char* layout)
{
    return Make(Kind::Step, nullptr, On(layout), Stretch(0, 1), Stretch(1, 2));
}

constexpr TargetProperty kCoordEntryScreenProperties[] = {
    {"font", Value::Font, int(FontId::Arial)},
};

constexpr std::array kCoordEntryScreenRows{
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")),
    Make(Kind::PushButton, "btnSettings", In("statusBar"), Geometry(90, 6, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Settings.mif"), PressedImage(":/Icons/i_ToolBar_Settings_h.mif")),
    Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif")),
    Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43), FontOf(FontId::Antialiased),
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif")),
    Make(Kind::CoordEntry, "coordEntryWidget", InProxy(), Geometry(0, 53, 240, 75), With(Op::CoordType, 3),
        With(Op::CoordSubType, 0), StringProperty("normalPromptImage", ":/Bkgd/bkgd_Dashboard_Field_113x45.mif"),
        StringProperty("focusedPromptImage", ":/Bkgd/bkgd_Dashboard_Field_113x45_h.mif"), FontOf(FontId::PointSize16)),
    Make(Kind::ScrollArea, "scrollArea", InProxy(), Geometry(5, 170, 230, 101), Pal(PaletteId::ScrollGlass),
        With(Op::FrameShape, QFrame::NoFrame), With(Op::FrameShadow, QFrame::Plain), With(Op::LineWidth, 0),
        With(Op::ScrollBarPolicies, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1),
        kCentred),
    Make(Kind::Widget, "scrollAreaWidgetContents", InProxy(), Geometry(0, 0, 230, 101)),
    // Of the margin 11 only the left side stays fixed, at 9; the others are the style's.
    Make(Kind::VBoxLayout, "verticalLayout", In("scrollAreaWidgetContents"), Spacing(6), Margin(11),
        ContentsMargins(9, -1, -1, -1)),
    Make(Kind::HBoxLayout, "horizontalLayout", NestedIn("verticalLayout"), Spacing(6)),
    Summary("CoordSystemLabel", "horizontalLayout", false),
    Summary("CoordSystem", "horizontalLayout", true),
    SummaryStretches("horizontalLayout"),
    Make(Kind::HBoxLayout, "horizontalLayout_2", NestedIn("verticalLayout"), Spacing(6)),
    Summary("DatumLabel", "horizontalLayout_2", false),
    Summary("Datum", "horizontalLayout_2", true),
    SummaryStretches("horizontalLayout_2"),
    // The scroll area becomes the contents' parent.
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget("scrollAreaWidgetContents")),
    // Over the summary and the bottom bar while a keyboard shows.
    Make(Kind::KBContainer, "KeyboardContainer", InProxy(), Geometry(0, 132, 240, 188)),
    Make(Kind::Icon, "iconHeader", InProxy(), Geometry(0, 20, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")),
    Make(Kind::TextBox, "labelName", In("iconHeader"), Geometry(0, 0, 240, 33), Pal(PaletteId::White), kBold, kCentred,
        PixelSize(16)),
    Make(Kind::Step, nullptr, On("CoordSystemLabel"), Buddy("CoordSystem")),
    Make(Kind::Step, nullptr, On("DatumLabel"), Buddy("Datum")),
};

}  // namespace

const RowTable kCvnDashboardDataFieldLayout{kCvnDashboardDataFieldRows};
const RowTable kBrightnessPopupScreenLayout{kBrightnessPopupScreenRows};
const RowTable kCoordEntryScreenLayout{kCoordEntryScreenRows, kCoordEntryScreenProperties};

}  // namespace cvnLayoutKestra
