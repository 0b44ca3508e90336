// The trip summary, image viewer, geocache summary and area pop-up.
// The screens and list items find these widgets by name, so the names are their interface.
#include "ToolLayouts.h"

#include "CvnTextBox.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QStackedWidget>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Qt::Alignment kCentred = Qt::AlignCenter;
constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kTopCentred = Qt::AlignHCenter | Qt::AlignTop;

// Qt's QWIDGETSIZE_MAX: no limit.
constexpr int kUnbounded = 16777215;

constexpr const char* kBottomBar = ":/Bkgd/bkgd_BottomBar.mif";
constexpr const char* kBack = ":/Buttons/b_Back.mif";
constexpr const char* kBackPressed = ":/Buttons/b_Back_h.mif";
constexpr const char* kTitleBar = ":/Bkgd/bkgd_TitleAreaIndicator_big.mif";
constexpr const char* kRow = ":/Buttons/b_list.mif";
constexpr const char* kRowPressed = ":/Buttons/b_list_h.mif";
constexpr const char* kRowFocused = ":/Buttons/b_list_f.mif";
constexpr const char* kClose = ":/Buttons/b_ContextualMenu_Close.mif";
constexpr const char* kClosePressed = ":/Buttons/b_ContextualMenu_Close_h.mif";
constexpr const char* kMenuButton = ":/Buttons/b_Menu.mif";
constexpr const char* kMenuButtonPressed = ":/Buttons/b_Menu_h.mif";

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kRegular = FontOf(FontId::Antialiased);
constexpr Setting kWhite = Pal(PaletteId::White);

// The trip title lights its Text role too, which no named palette does alone.
void TitleAndTextPalette(QWidget* widget)
{
    QPalette palette;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text}) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setBrush(group, role, QBrush(QColor(255, 255, 255, 255), Qt::SolidPattern));
        palette.setBrush(QPalette::Disabled, role, QBrush(QColor(118, 116, 108, 255), Qt::SolidPattern));
    }
    widget->setPalette(palette);
}

// The coordinates keep kerning set explicitly, so it survives a parent's font without it.
void KerningFont(QWidget* widget)
{
    QFont font;
    font.setKerning(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
}

void NoScaledContents(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setScaledContents(false);
}

// A trip row's pages are made under the proxy and move into the stack once they are filled.
QStackedWidget* StackOf(QWidget* page)
{
    QWidget* proxy = page->parentWidget();
    return proxy ? proxy->findChild<QStackedWidget*>(QStringLiteral("stackedWidget")) : nullptr;
}

void AddPage(QWidget* page)
{
    if (QStackedWidget* stack = StackOf(page))
        stack->addWidget(page);
}

// A fresh trip row shows its coordinate-and-date page until the screen picks one.
void AddPageAndShowIt(QWidget* page)
{
    if (QStackedWidget* stack = StackOf(page)) {
        stack->addWidget(page);
        stack->setCurrentWidget(page);
    }
}

constexpr Row StatusBar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(kBottomBar));
}

constexpr Row BackButton()
{
    return Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(kBack),
        PressedImage(kBackPressed));
}

constexpr Row ListRowButton(int height)
{
    return Make(Kind::ListButton, "cvnListButton", InProxy(), Geometry(0, 0, 226, height), NormalImage(kRow),
        PressedImage(kRowPressed), FocusedImage(kRowFocused), With(Op::EventPropagation, 1));
}

// The picture buttons along the bottom bar: theirs, not the bar's, so that they lie above it.
constexpr Row PictureButton(const char* name, int x, const char* normal, const char* pressed, const char* focused)
{
    return Make(Kind::PushButton, name, InProxy(), Geometry(x, 290, 33, 28), NormalImage(normal),
        PressedImage(pressed), FocusedImage(focused));
}

constexpr Row PopupButton(const char* name, int x)
{
    return Make(Kind::PushButton, name, In("cvnPopup"), Geometry(x, 216, 76, 43), NormalImage(kMenuButton),
        PressedImage(kMenuButtonPressed), MinimumSize(76, 43));
}

constexpr Row PopupButtonLabel(const char* name, const char* button)
{
    return Make(Kind::TextBox, name, In(button), Geometry(3, 3, 73, 40), kBold, PixelSize(16), Align(kCentred),
        WordWrap());
}

// The list lies above the bottom bar's upper part and the back button's.
constexpr std::array kTripSummaryScreenRows{
    StatusBar(),
    BackButton(),
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    Make(Kind::Icon, "icon_2", InProxy(), Geometry(0, 20, 240, 46), Image(kTitleBar)),
    Make(Kind::TextBox, "txtName", In("icon_2"), Geometry(45, 0, 154, 45), Apply(TitleAndTextPalette), kBold,
        Align(kCentred), WordWrap(), PixelSize(16), With(Op::Ellipsis, 0)),
    Make(Kind::TextBox, "txtCurPage", In("icon_2"), Geometry(201, 3, 35, 20), kWhite, kRegular, Align(kRightCentred),
        PixelSize(13), With(Op::Ellipsis, 0), With(Op::EditBox, 0), With(Op::Clickable, 0), Content("0/0")),
    Make(Kind::TextBox, "txtNumOfCaches", In("icon_2"), Geometry(201, 23, 35, 20), kWhite, kRegular,
        Align(kRightCentred), PixelSize(13), With(Op::Ellipsis, 1), With(Op::EditBox, 0), With(Op::Clickable, 0),
        Content("0")),
    Make(Kind::Icon, "icon", In("icon_2"), Geometry(5, 6, 38, 38), Image(":/Icons/i_TripSummary.mif")),
    Make(Kind::List, "lstSummary", InProxy(), Geometry(0, 80, 240, 225)),
};

// The contents are samples the screen replaces; the row's pictures come from the screen.
constexpr std::array kTripSummaryItemRows{
    ListRowButton(55),
    Make(Kind::StackedWidget, "stackedWidget", In("cvnListButton"), Geometry(11, 4, 205, 43)),
    Make(Kind::Widget, "page", InProxy()),
    Make(Kind::TextBox, "txtTitle", In("page"), Geometry(41, 0, 164, 20), MinimumSize(79, 0), kBold, PixelSize(12),
        With(Op::Ellipsis, 1), Content("Name")),
    Make(Kind::TextBox, "txtValue", In("page"), Geometry(41, 22, 164, 20), MinimumSize(0, 0), kBold, PixelSize(11),
        With(Op::Ellipsis, 1), Content("Distance")),
    Make(Kind::Icon, "icon1", In("page"), Geometry(-1, 2, 38, 38)),
    Make(Kind::Step, nullptr, On("page"), Apply(AddPage)),
    Make(Kind::Widget, "page_2", InProxy()),
    Make(Kind::TextBox, "txtTitleCoord", In("page_2"), Geometry(34, 6, 36, 15), MaximumSize(50, kUnbounded), kBold,
        PixelSize(12)),
    Make(Kind::TextBox, "txtCoords", In("page_2"), Geometry(68, 6, 131, 16), Apply(KerningFont), PixelSize(10),
        Content("34.52345 N")),
    Make(Kind::TextBox, "txtDate", In("page_2"), Geometry(50, 21, 161, 20), kBold, PixelSize(11),
        Content("Feb, 10, 2009")),
    Make(Kind::Icon, "icon2", In("page_2"), Geometry(-1, 1, 38, 40)),
    Make(Kind::Step, nullptr, On("page_2"), Apply(AddPageAndShowIt)),
};

constexpr std::array kImagesScreenRows{
    StatusBar(),
    BackButton(),
    PictureButton("btnNext", 200, ":/Buttons/b_KB_MoveRight.mif", ":/Buttons/b_KB_MoveRight_h.mif",
        ":/Buttons/b_KB_MoveRight_f.mif"),
    PictureButton("btnPrev", 10, ":/Buttons/b_KB_MoveLeft.mif", ":/Buttons/b_KB_MoveLeft_h.mif",
        ":/Buttons/b_KB_MoveLeft_f.mif"),
    Make(Kind::PushButton, "btnDelete", InProxy(), Geometry(105, 290, 30, 28), NormalImage(kClose),
        PressedImage(kClosePressed), FocusedImage(kClosePressed), MinimumSize(30, 28)),
    Make(Kind::Backing, "backing", InProxy(), Geometry(3, 100, 234, 62)),
    Make(Kind::TextBox, "lblPress", In("backing"), Geometry(7, 5, 221, 51), kBold, PixelSize(18), Align(kCentred),
        WordWrap()),
};

// The list, made after the bottom bar, lies above the bar's upper part.
constexpr std::array kGcSummaryScreenRows{
    StatusBar(),
    BackButton(),
    Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43),
        NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif"), kRegular),
    Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 46), Image(kTitleBar)),
    Make(Kind::TextBox, "labelName", In("icon"), Geometry(32, 2, 174, 41), kBold, PixelSize(16), kWhite,
        Align(kCentred), WordWrap()),
    Make(Kind::TextBox, "labelPage", In("icon"), Geometry(206, 2, 30, 20), kBold, PixelSize(12), kWhite,
        Align(kRightCentred)),
    Make(Kind::TextBox, "labelNumber", In("icon"), Geometry(206, 24, 30, 20), kBold, PixelSize(12), kWhite,
        Align(kRightCentred)),
    Make(Kind::Icon, "icon_2", In("icon"), Geometry(6, 12, 27, 22), Image(":/Icons/i_GeocacheIcons.mif")),
    Make(Kind::List, "listSummaryItems", InProxy(), Geometry(1, 70, 234, 241)),
};

constexpr std::array kGcSummaryItemRows{
    ListRowButton(53),
    Make(Kind::TextBox, "textTitle", In("cvnListButton"), Geometry(36, 6, 138, 41), MinimumSize(0, 0), kBold,
        PixelSize(16), Apply(NoScaledContents), WordWrap(), With(Op::Ellipsis, 0)),
    Make(Kind::Icon, "iconPicture", In("cvnListButton"), Geometry(10, 17, 26, 22)),
    Make(Kind::TextBox, "textValue", In("cvnListButton"), Geometry(174, 12, 44, 30), MinimumSize(0, 0), kBold,
        PixelSize(16), Align(kRightCentred), WordWrap(), With(Op::Ellipsis, 0)),
};

// The frame's pictures in the order it takes them; the client area after them.
constexpr std::array kAreaCalcScreenRows{
    Make(Kind::Popup, "cvnPopup", InProxy(), Geometry(0, 0, 240, 320),
        PixmapProperty("imageTop", ":/Bkgd/bkgd_ContextualMenu_Top.mif"),
        PixmapProperty("imageFill", ":/Bkgd/bkgd_ContextualMenu_Middle.mif"),
        PixmapProperty("imageBottom", ":/Bkgd/bkgd_ContextualMenu_Bottom.mif"),
        PixmapProperty("imageBkgndBrush", ":/Bkgd/shadow_brush.mif"), IntProperty("clientAreaHeight", 160)),
    Make(Kind::PushButton, "btnClose", In("cvnPopup"), Geometry(190, 46, 27, 30), NormalImage(kClose),
        PressedImage(kClosePressed)),
    Make(Kind::Icon, "iconTitle", In("cvnPopup"), Geometry(13, 45, 38, 38), Image(":/Icons/i_AreaCalculation.mif")),
    Make(Kind::TextBox, "txtTitle", In("cvnPopup"), Geometry(52, 46, 137, 25), kBold, PixelSize(14), kWhite,
        Align(kCentred), WordWrap()),
    Make(Kind::TextBox, "txtInfo", In("cvnPopup"), Geometry(23, 99, 196, 92), Align(kTopCentred), WordWrap()),
    PopupButton("btnCancel", 125),
    PopupButtonLabel("textCancel", "btnCancel"),
    PopupButton("btnStartTracking", 31),
    PopupButtonLabel("textButton", "btnStartTracking"),
};

}  // namespace

const RowTable kTripSummaryScreenLayout{kTripSummaryScreenRows};
const RowTable kTripSummaryItemLayout{kTripSummaryItemRows};
const RowTable kImagesScreenLayout{kImagesScreenRows};
const RowTable kGcSummaryScreenLayout{kGcSummaryScreenRows};
const RowTable kGcSummaryItemLayout{kGcSummaryItemRows};
const RowTable kAreaCalcScreenLayout{kAreaCalcScreenRows};

}  // namespace cvnLayoutKestra
