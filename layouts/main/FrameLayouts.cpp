// The main frame and its message box, information pop-up and context menu with its entry.
// The loaders in the application core find these widgets by name (the frame and the list
// button by class), so the names are their interface.
#include "MainLayouts.h"

#include <QLayout>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr QSizePolicy::Policy kPreferred = QSizePolicy::Preferred;
constexpr QSizePolicy::Policy kMinimumExpanding = QSizePolicy::MinimumExpanding;

constexpr Qt::Alignment kCentred = Qt::AlignCenter;
constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;

// Qt's QWIDGETSIZE_MAX: no limit.
constexpr int kUnbounded = 16777215;

constexpr const char* kFrameTop = ":/Bkgd/bkgd_ContextualMenu_Top.mif";
constexpr const char* kFrameTopNoTitle = ":/Bkgd/bkgd_ContextualMenu_TopNoTitle.mif";
constexpr const char* kFrameMiddle = ":/Bkgd/bkgd_ContextualMenu_Middle.mif";
constexpr const char* kFrameBottom = ":/Bkgd/bkgd_ContextualMenu_Bottom.mif";
constexpr const char* kShadowBrush = ":/Bkgd/shadow_brush.mif";
constexpr const char* kClose = ":/Buttons/b_ContextualMenu_Close.mif";
constexpr const char* kClosePressed = ":/Buttons/b_ContextualMenu_Close_h.mif";
constexpr const char* kMenuButton = ":/Buttons/b_Menu.mif";
constexpr const char* kMenuButtonPressed = ":/Buttons/b_Menu_h.mif";
constexpr const char* kEntry = ":/Buttons/b_ContextualMenu.mif";
constexpr const char* kEntryPressed = ":/Buttons/b_ContextualMenu_h.mif";

constexpr Setting kArial = FontOf(FontId::Arial);
constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kSize16 = PixelSize(16);

// The four pictures of a pop-up's frame, in the order the frame takes them (the first sets the
// panel's width).
constexpr Row Frame(const char* top, Setting clientHeight, Setting s1 = {}, Setting s2 = {}, Setting s3 = {})
{
    return Make(Kind::Popup, "cvnPopup", InProxy(), Geometry(0, 0, 240, 320), kArial,
        PixmapProperty("imageTop", top), PixmapProperty("imageFill", kFrameMiddle),
        PixmapProperty("imageBottom", kFrameBottom), PixmapProperty("imageBkgndBrush", kShadowBrush), clientHeight, s1,
        s2, s3);
}

constexpr Row CloseButton(int x, int y, int w, int h)
{
    return Make(Kind::PushButton, "btnClose", In("cvnPopup"), Geometry(x, y, w, h), NormalImage(kClose),
        PressedImage(kClosePressed));
}

// The message box's button and title rows: flush, without spacing.
constexpr Row ButtonRowLayout(const char* name, const char* widget)
{
    return Make(Kind::HBoxLayout, name, In(widget), Spacing(0), With(Op::SizeConstraint, QLayout::SetDefaultConstraint),
        ContentsMargins(0, 0, 0, 0));
}

constexpr Row MenuButton(const char* name)
{
    return Make(Kind::PushButton, name, BoxItemOf("horizontalLayoutWidget"), NormalImage(kMenuButton),
        PressedImage(kMenuButtonPressed));
}

// The label on a button: white button text, no font of its own but the size.
constexpr Row ButtonLabel(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(15, 10, 50, 25), Pal(PaletteId::WhiteButtonText),
        AutoFill(false), Align(kCentred), kSize16);
}

constexpr TargetProperty kMainFrameProperties[] = {
    {"sizePolicy", Value::FixedSizePolicy},
    {"minimumSize", Value::Size, 240, 320},
    {"maximumSize", Value::Size, 240, 320},
    {"palette", Value::Palette, int(PaletteId::FrameText)},
};

constexpr std::array kMessageBoxRows{
    Frame(kFrameTop, IntProperty("clientAreaHeight", 180)),
    CloseButton(194, 35, 27, 32),
    Make(Kind::TextArea, "txtMessage", In("cvnPopup"), Geometry(26, 70, 189, 145), kBold,
        Interaction(Qt::NoTextInteraction), kSize16, BoolProperty("alignVCenter", true),
        BoolProperty("alignHCenter", true)),
    // The loaders stretch this row to the box's width and show only the buttons asked for.
    Make(Kind::Widget, "horizontalLayoutWidget", In("cvnPopup"), Geometry(26, 220, 188, 51)),
    ButtonRowLayout("horizontalLayout", "horizontalLayoutWidget"),
    MenuButton("btnOk"),
    ButtonLabel("textBox", "btnOk"),
    MenuButton("btnYes"),
    ButtonLabel("textBox_2", "btnYes"),
    MenuButton("btnNo"),
    ButtonLabel("textBox_3", "btnNo"),
    MenuButton("btnCancel"),
    ButtonLabel("textBox_4", "btnCancel"),
    Make(Kind::Widget, "horizontalLayoutWidget_2", In("cvnPopup"), Geometry(19, 31, 203, 38)),
    ButtonRowLayout("horizontalLayout_2", "horizontalLayoutWidget_2"),
    Make(Kind::Icon, "iconTitle", BoxItemOf("horizontalLayoutWidget_2"), Policy(kPreferred, kPreferred)),
    Make(Kind::TextBox, "txtTitle", BoxItemOf("horizontalLayoutWidget_2"), Policy(kMinimumExpanding, kPreferred),
        MaximumSize(200, kUnbounded), Pal(PaletteId::White), kBold, Align(kCentred), kSize16, With(Op::Ellipsis, 1)),
};

constexpr std::array kInfoPopupRows{
    Frame(kFrameTopNoTitle, IntProperty("clientAreaHeight", 60)),
    Make(Kind::Widget, "layoutWidget", In("cvnPopup"), Geometry(21, 120, 199, 81)),
    Make(Kind::HBoxLayout, "horizontalLayout", In("layoutWidget"), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::Icon, "icon", BoxItemOf("layoutWidget")),
    Make(Kind::TextBox, "txtMessage", BoxItemOf("layoutWidget"), kBold, Align(kCentred), WordWrap(), kSize16),
};

// The menu sizes the frame's client area to its entries; nothing reads "m_bHaveFooter".
constexpr std::array kContextMenuRows{
    Frame(kFrameTop, IntProperty("clientAreaHeight", 96), IntProperty("verticalMargins", 6),
        IntProperty("m_nFooterShift", 24), BoolProperty("m_bHaveFooter", false)),
    Make(Kind::TextBox, "txtTitle", In("cvnPopup"), Geometry(20, 92, 200, 22), Pal(PaletteId::White), kBold,
        Align(kCentred), kSize16),
    Make(Kind::List, "listMenu", In("cvnPopup"), Geometry(19, 126, 201, 96)),
    CloseButton(175, 88, 43, 29),
};
// The close button overlaps the title's right end and takes the taps there.
constexpr const char* kContextMenuRaised[] = {"listMenu", "txtTitle", "btnClose"};

// The list button covers the whole entry and passes its presses on to the list, which scrolls.
constexpr std::array kContextMenuItemRows{
    Make(Kind::ListButton, "cvnListButton", InProxy(), Geometry(0, 0, 193, 51), NormalImage(kEntry),
        PressedImage(kEntryPressed), With(Op::EventPropagation, 1)),
    Make(Kind::TextBox, "txtMenu", In("cvnListButton"), Geometry(33, 2, 160, 48), kBold, Align(kLeftCentred),
        WordWrap(), kSize16, Content("")),
    Make(Kind::Icon, "iconMenu", In("cvnListButton"), Geometry(0, 9, 32, 32)),
};

}  // namespace

const RowTable kTescaMainFrameLayout{{}, kMainFrameProperties};
const RowTable kTescaMessageBoxLayout{kMessageBoxRows};
const RowTable kTescaInfoPopupLayout{kInfoPopupRows};
const RowTable kTescaContextMenuLayout{kContextMenuRows, {}, kContextMenuRaised};
const RowTable kContextMenuItemLayout{kContextMenuItemRows};

}  // namespace cvnLayoutKestra
