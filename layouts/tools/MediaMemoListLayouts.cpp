// The voice memo list and its row, the voice memo details and the media settings screens. The
// audio player shows no window of its own, so these are ordinary 240 x 320 screens with their
// buttons in the bottom bar: the list's confirm button takes the menu button's place in select
// mode; a row holds the check box or memo icon, the time and date (the progress bar in the
// date's place while the memo plays), the duration and its play button; the settings form
// scrolls its four boxes below the mode box.
#include "ToolLayouts.h"

#include "../settings/SettingsDropDown.h"
#include "Qt4Values.h"

#include <QFrame>
#include <QSizePolicy>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;
using settings::DropDown;

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kLeft = Align(Qt::AlignLeft | Qt::AlignVCenter);
constexpr Setting kRight = Align(Qt::AlignRight | Qt::AlignVCenter);

constexpr Row BottomBar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}

// In the bar 7 below its top; on a page of the bar's stacked widget at the page's top.
constexpr Row BarButton(const char* name, const char* parent, int x, int width, const char* normal,
                        const char* pressed, int y = 7)
{
    return Make(Kind::PushButton, name, In(parent), Geometry(x, y, width, 43), NormalImage(normal),
        PressedImage(pressed));
}

constexpr Row TitleArea() { return Make(Kind::Icon, "icon", InProxy(), Geometry(0, 20, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")); }

constexpr Row TitleIcon()
{
    return Make(Kind::Icon, "iconTitle", In("icon"), Geometry(4, 4, 38, 38), Image(":/Icons/i_function_VoiceRecorder.mif"));
}

// ---- The list.

constexpr std::array kMediaVoiceMemoListScreenRows{
    BottomBar(),
    BarButton("btnBack", "statusBar", 0, 60, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"),
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    Make(Kind::StackedWidget, "stackedWidget", In("statusBar"), Geometry(180, 7, 60, 43)),
    Make(Kind::Widget, "pageMenu", InProxy()),
    BarButton("btnContextMenu", "pageMenu", 0, 60, ":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif", 0),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageMenu")),
    Make(Kind::Widget, "pageConfirm", InProxy()),
    BarButton("btnConfirm", "pageConfirm", 0, 60, ":/Buttons/b_KB_OK.mif", ":/Buttons/b_KB_OK_h.mif", 0),
    Make(Kind::Step, nullptr, On("stackedWidget"), AddPage("pageConfirm"), CurrentIndex(0)),
    // Made after the bar, so its lowest rows lie over the bar's top.
    Make(Kind::List, "listMemo", InProxy(), Geometry(0, 70, 240, 205)),
    TitleArea(),
    TitleIcon(),
    Make(Kind::TextBox, "txtNumOfMemo", In("icon"), Geometry(47, 13, 120, 20), Pal(PaletteId::White), kBold, kLeft,
        PixelSize(16)),
    Make(Kind::TextBox, "txtCurPage", In("icon"), Geometry(171, 13, 65, 20), Pal(PaletteId::White), kBold, kRight,
        PixelSize(12)),
};

constexpr std::array kMediaVoiceMemoListItemRows{
    Make(Kind::Icon, "background", InProxy(), Geometry(0, 0, 226, 53), Image(":/Buttons/b_list.mif")),
    Make(Kind::Icon, "iconMemo", InProxy(), Geometry(6, 10, 32, 32), Image(":/Icons/i_MenuIcon_VoiceMemo.mif")),
    Make(Kind::CheckBox, "chkIsSelected", InProxy(), Geometry(4, 9, 36, 34), Declared(SizeProperty("iconSize", 16, 16)),
        Declared(PixmapProperty("checkedImg", ":/Icons/i_Checkbox_sel.mif")),
        Declared(PixmapProperty("uncheckedImg", ":/Icons/i_Checkbox.mif")), Declared(PointProperty("markPosition", 8, 8))),
    Make(Kind::TextBox, "txtMemoName", InProxy(), Geometry(44, 4, 80, 24), kBold, kLeft, PixelSize(15)),
    Make(Kind::TextBox, "txtDuration", InProxy(), Geometry(124, 4, 48, 24), kBold, kRight, PixelSize(15)),
    Make(Kind::TextBox, "txtDate", InProxy(), Geometry(44, 28, 128, 20), kLeft, PixelSize(13)),
    Make(Kind::ProgressBar, "progressBar", InProxy(), Geometry(44, 32, 128, 12),
        Declared(BoolProperty("textVisible", false))),
    Make(Kind::PushButton, "btnPlayPause", InProxy(), Geometry(176, 4, 45, 45), NormalImage(":/Buttons/b_media_play.mif"),
        PressedImage(":/Buttons/b_media_play_h.mif")),
};

// ---- The details: the texts in rows over the title, the position under its bar, the player's
// buttons in the bottom bar.

constexpr Row Detail(const char* name, int x, int y, int width)
{
    return Make(Kind::TextBox, name, InProxy(), Geometry(x, y, width, 18), kBold, kLeft, PixelSize(13));
}

constexpr std::array kMediaVoiceMemoDetailsScreenRows{
    BottomBar(),
    BarButton("btnBack", "statusBar", 0, 48, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"),
    BarButton("btnREW", "statusBar", 48, 48, ":/Buttons/b_media_rewind.mif", ":/Buttons/b_media_rewind_h.mif"),
    BarButton("btnCenter", "statusBar", 96, 48, ":/Buttons/b_media_voiceplay.mif", ":/Buttons/b_media_voiceplay_h.mif"),
    BarButton("btnFF", "statusBar", 144, 48, ":/Buttons/b_media_fastforward.mif",
        ":/Buttons/b_media_fastforward_h.mif"),
    BarButton("btnContextMenu", "statusBar", 192, 48, ":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif"),
    TitleArea(),
    TitleIcon(),
    Make(Kind::TextBox, "txtFile", In("icon"), Geometry(47, 6, 188, 34), Pal(PaletteId::White), kBold, kLeft, WordWrap(),
        PixelSize(16)),
    Detail("txtDate", 8, 72, 110),
    Detail("txtMemo", 122, 72, 110),
    Detail("txtFormat", 8, 92, 60),
    Detail("txtSize", 72, 92, 80),
    Detail("txtDuration", 156, 92, 76),
    Detail("txtPrimary", 8, 114, 224),
    Detail("txtDatum", 8, 132, 224),
    Detail("txtLat", 8, 150, 112),
    Detail("txtLong", 120, 150, 112),
    Detail("txtSecondary", 8, 172, 224),
    Detail("txtDatum_2", 8, 190, 224),
    Detail("txtLat_2", 8, 208, 112),
    Detail("txtLong_2", 120, 208, 112),
    Make(Kind::ProgressBar, "progressBar", InProxy(), Geometry(8, 232, 224, 12),
        Declared(BoolProperty("textVisible", false))),
    Make(Kind::TextBox, "txtPosition", InProxy(), Geometry(8, 246, 224, 20), kBold, Align(Qt::AlignCenter),
        PixelSize(14)),
};

// ---- The settings: a 350 high form in a 200 high viewport.

constexpr char kForm[] = "scrollAreaWidgetContents";

constexpr Row Caption(const char* name, int y)
{
    return Make(Kind::TextBox, name, In(kForm), Geometry(4, y, 219, 20), kBold, kLeft, PixelSize(14));
}

constexpr std::array kMediaSettingsScreenRows{
    BottomBar(),
    BarButton("btnBack", "statusBar", 0, 60, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"),
    Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
    TitleArea(),
    Make(Kind::Icon, "iconTitle", In("icon"), Geometry(4, 4, 38, 38), Image(":/Icons/i_MenuIcon_setting.mif")),
    Make(Kind::CvnScroll, "scrollArea", InProxy(), Geometry(0, 68, 240, 200),
        Policy(QSizePolicy::Expanding, QSizePolicy::Fixed), With(Op::FrameShape, QFrame::NoFrame),
        With(Op::FrameShadow, QFrame::Plain), With(Op::LineWidth, 0),
        With(Op::ScrollBarPolicies, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff), With(Op::WidgetResizable, 1)),
    Make(Kind::Widget, kForm, InProxy(), Geometry(0, 0, 230, 350), Policy(QSizePolicy::Fixed, QSizePolicy::Fixed),
        MinimumSize(230, 350)),
    Caption("lblMode", 0),
    DropDown("comboMode", In(kForm), Geometry(0, 20, 230, 44)),
    Caption("lblSizeTime", 70),
    DropDown("comboSizeTime", In(kForm), Geometry(0, 90, 230, 44)),
    Caption("lblQualityDisplay", 140),
    DropDown("comboQualityDisplay", In(kForm), Geometry(0, 160, 230, 44)),
    Caption("lblSortBy", 210),
    DropDown("comboSortBy", In(kForm), Geometry(0, 230, 230, 44)),
    Caption("lblSaveTo", 280),
    DropDown("comboSaveTo", In(kForm), Geometry(0, 300, 230, 44)),
    Make(Kind::Step, nullptr, On("scrollArea"), ScrollWidget(kForm)),
};

}  // namespace

const RowTable kMediaVoiceMemoListScreenLayout{kMediaVoiceMemoListScreenRows};
const RowTable kMediaVoiceMemoListItemLayout{kMediaVoiceMemoListItemRows};
const RowTable kMediaVoiceMemoDetailsScreenLayout{kMediaVoiceMemoDetailsScreenRows};
const RowTable kMediaSettingsScreenLayout{kMediaSettingsScreenRows};

}  // namespace cvnLayoutKestra
