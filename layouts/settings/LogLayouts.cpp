// The log record and log play screens.
#include "SettingsLayouts.h"

#include <QFrame>
#include <QSize>
#include <QSizePolicy>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kLight = Pal(PaletteId::White);
constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kNormal = Font(kQt4Normal);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kPropagate = With(Op::EventPropagation, 1);
constexpr Setting kFixed = Policy(QSizePolicy::Fixed, QSizePolicy::Fixed);

constexpr const char* kTitleArea = ":/Bkgd/bkgd_TitleAreaIndicator.mif";
constexpr const char* kSectionBar = ":/Bkgd/bkgd_TitleBar.mif";

constexpr Row TitleArea()
{
    return Make(Kind::Icon, "icon", InProxy(), Geometry(0, 0, 240, 33), Image(kTitleArea));
}
constexpr Row Title()
{
    return Make(Kind::TextBox, "labelName", In("icon"), Geometry(0, 5, 241, 23), kLight, kNormal, kCentred,
        PixelSize(16));
}
constexpr Row BottomBar()
{
    return Make(Kind::Icon, "bottomBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}
constexpr Row BackButton()
{
    return Make(Kind::PushButton, "btnBack", In("bottomBar"), Geometry(0, 7, 60, 43),
        NormalImage(":/Buttons/b_Back.mif"), PressedImage(":/Buttons/b_Back_h.mif"));
}
// A label above a section bar, or any other bold 14 caption.
constexpr Row Bold14(const char* name, const char* parent, int x, int y, int w, int h)
{
    return Make(Kind::TextBox, name, In(parent), Geometry(x, y, w, h), kBold, PixelSize(14));
}
constexpr Row Bold14Centred(const char* name, const char* parent, int x, int y, int w, int h)
{
    return Make(Kind::TextBox, name, In(parent), Geometry(x, y, w, h), kBold, kCentred, PixelSize(14));
}
constexpr Row SectionBar(const char* name, int y)
{
    return Make(Kind::Icon, name, InProxy(), Geometry(0, y, 240, 28), Image(kSectionBar));
}
constexpr Row SectionText(const char* name, const char* bar)
{
    return Make(Kind::TextBox, name, In(bar), Geometry(0, 0, 241, 21), kLight, kNormal, kCentred, PixelSize(16));
}
// A face button: its picture pressed, and the same picture when focused.
constexpr Row Face(const char* name, int x, int y, int w, int h, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, InProxy(), Geometry(x, y, w, h), NormalImage(normal), PressedImage(pressed),
        FocusedImage(normal), kPropagate);
}
constexpr Row KeyFace(const char* name, int x)
{
    return Face(name, x, 230, 55, 70, ":/Buttons/b_KB_01.mif", ":/Buttons/b_KB_01_h.mif");
}
constexpr Row WideFace(const char* name, int x)
{
    return Face(name, x, 224, 109, 28, ":/Buttons/b_KB_03.mif", ":/Buttons/b_KB_03_h.mif");
}
constexpr Row RoundFace(const char* name, int x)
{
    return Face(name, x, 247, 74, 74, ":/Buttons/b_RoundButton.mif", ":/Buttons/b_RoundButton_h.mif");
}
constexpr Row ButtonIcon(const char* name, const char* button, int x, int y, int w, int h, const char* image)
{
    return Make(Kind::Icon, name, In(button), Geometry(x, y, w, h), Image(image));
}
constexpr Row Arrow(const char* name, const char* button, int x, int y, const char* image)
{
    return Make(Kind::Icon, name, In(button), Geometry(x, y, 17, 27), kFixed, Image(image));
}
constexpr Row CheckBox(const char* name, int x, int y)
{
    return Make(Kind::CheckBox, name, InProxy(), Geometry(x, y, 28, 29), Declared(SizeProperty("iconSize", 16, 16)),
        Declared(PixmapProperty("checkedImg", ":/Icons/i_Checkbox_sel.mif")),
        Declared(PixmapProperty("uncheckedImg", ":/Icons/i_Checkbox.mif")),
        Declared(PointProperty("markPosition", 0, 0)));
}

constexpr std::array kRecordLogMenueScreenRows{
    TitleArea(),
    Title(),
    BottomBar(),
    BackButton(),
    Bold14("lblCurrentFile", nullptr, 4, 36, 191, 16),
    SectionBar("icon_CurrentFile", 56),
    SectionText("labelCurrentFile", "icon_CurrentFile"),
    // Made in the order record, stop, pause; they stand record, pause, stop.
    KeyFace("btnRecord", 10),
    Bold14Centred("lblName_2", "btnRecord", -3, 12, 61, 20),
    ButtonIcon("ItemIcon", "btnRecord", 11, 31, 31, 31, ":/Buttons/b_media_play.mif"),
    KeyFace("btnStop", 174),
    Bold14Centred("lblName", "btnStop", -2, 12, 61, 20),
    ButtonIcon("ItemIcon_2", "btnStop", 14, 35, 27, 27, ":/Buttons/b_ContextualMenu_Close.mif"),
    CheckBox("chkAutoRecord", 70, 96),
    Bold14Centred("lblAuto", nullptr, 100, 98, 101, 20),
    SectionBar("icon_CurrentStatus", 154),
    SectionText("labelCurrentStatus", "icon_CurrentStatus"),
    Bold14("lblCurrentStatus", nullptr, 4, 134, 191, 16),
    KeyFace("btnPause", 94),
    Bold14Centred("lblName_3", "btnPause", -3, 12, 61, 20),
    ButtonIcon("ItemIcon_3", "btnPause", 11, 31, 31, 35, ":/Buttons/b_media_recordpause.mif"),
};

constexpr const char* kEast = ":/Icons/i_StripCompassEast.mif";
constexpr const char* kWest = ":/Icons/i_StripcompassWest.mif";

constexpr std::array kPlayLogMenuScreenRows{
    // First, so that everything made later lies above it.
    Make(Kind::List, "listFiles", InProxy(), Geometry(2, 107, 237, 111), Declared(IntProperty("frameShape",
        QFrame::Box)),
        Declared(IntProperty("horizontalScrollBarPolicy", Qt::ScrollBarAlwaysOff))),
    TitleArea(),
    Title(),
    BottomBar(),
    BackButton(),
    Bold14("lblCurrentFile", nullptr, 4, 36, 191, 16),
    SectionBar("icon_CurrentFile", 53),
    SectionText("labelCurrentFile", "icon_CurrentFile"),
    Bold14("lblSelectFile", nullptr, 4, 87, 81, 16),
    WideFace("btnPlay", 7),
    Bold14Centred("lblName_2", "btnPlay", 24, 3, 61, 20),
    WideFace("btnStop", 124),
    Bold14Centred("lblName", "btnStop", 24, 3, 61, 20),
    RoundFace("btnRestart", 85),
    Bold14("lblName_3", "btnRestart", 9, 28, 51, 18),
    RoundFace("btnGoForvard", 162),
    Bold14("lblName_4", "btnGoForvard", 26, 43, 20, 20),
    Arrow("ItemIcon_3", "btnGoForvard", 20, 22, kEast),
    Arrow("ItemIcon_4", "btnGoForvard", 37, 24, kEast),
    RoundFace("btnGoBack", 7),
    Bold14("lblName_5", "btnGoBack", 26, 43, 20, 20),
    Arrow("ItemIcon_1", "btnGoBack", 17, 22, kWest),
    Arrow("ItemIcon_2", "btnGoBack", 34, 22, kWest),
    CheckBox("chkAutoPlay", 166, 78),
    Bold14Centred("lblAuto", nullptr, 196, 74, 41, 20),
    Bold14Centred("lblPlay", nullptr, 196, 88, 41, 20),
    // Over the bottom bar and the back button's right part.
    Bold14Centred("lblNoPlaying", nullptr, 26, 276, 191, 16),
    CheckBox("chkRePlay", 93, 78),
    Bold14Centred("lblRe", nullptr, 121, 74, 41, 20),
    Bold14Centred("lblPlay_2", nullptr, 121, 88, 41, 20),
};

}  // namespace

const RowTable kRecordLogMenueScreenLayout{kRecordLogMenueScreenRows};
const RowTable kPlayLogMenuScreenLayout{kPlayLogMenuScreenRows};

}  // namespace cvnLayoutKestra
