// The receiver settings, hidden menu, automatic test, file row, coordinate editor and video test.
#include "SettingsLayouts.h"

#include "CvnTextBox.h"
#include "Qt4Values.h"

#include <QFont>
#include <QSize>
#include <QSizePolicy>
#include <QString>
#include <QWidget>

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kLight = Pal(PaletteId::White);
constexpr Setting kLightFull = Pal(PaletteId::WhiteAllText);
constexpr Setting kLightFullTips = Pal(PaletteId::WhiteAllTextTips);
constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kNormal = Font(kQt4Normal);
constexpr Setting kCentred = Align(Qt::AlignCenter);
constexpr Setting kRight = Align(Qt::AlignRight | Qt::AlignVCenter);
constexpr Setting kPropagate = With(Op::EventPropagation, 1);

// The header's font names a family that the pixel size after it replaces.
void HeaderFont(QWidget* widget)
{
    QFont font;
    font.setFamily(QStringLiteral("MS Shell Dlg 2"));
    font.setBold(true);
    font.setWeight(Qt4::FontWeightFromQt4(kQt4Bold));
    font.setStyleStrategy(QFont::PreferAntialias);
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
}

// The edit field's own font: 28 points and nothing else, through QWidget::setFont.
void EditFieldFont(QWidget* widget)
{
    QFont font;
    font.setPointSize(28);
    widget->setFont(font);
}

constexpr Row BottomBar(const char* name, int y)
{
    return Make(Kind::Icon, name, InProxy(), Geometry(0, y, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}
constexpr Row BackButton(const char* bar)
{
    return Make(Kind::PushButton, "btnBack", In(bar), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
        PressedImage(":/Buttons/b_Back_h.mif"));
}
constexpr Row Bold12(const char* name, int x, int y, int w, int h)
{
    return Make(Kind::TextBox, name, InProxy(), Geometry(x, y, w, h), kBold, PixelSize(12));
}
constexpr Row Value(const char* name, int y)
{
    return Make(Kind::TextBox, name, InProxy(), Geometry(170, y, 61, 21), kLightFullTips, kBold, kRight,
        PixelSize(14), With(Op::Ellipsis, 0), With(Op::EditBox, 0), With(Op::Clickable, 1));
}
constexpr Row CheckBox(const char* name, int y)
{
    return Make(Kind::CheckBox, name, InProxy(), Geometry(170, y, 28, 29), Declared(SizeProperty("iconSize", 16, 16)),
        Declared(PixmapProperty("checkedImg", ":/Icons/i_Checkbox_sel.mif")),
        Declared(PixmapProperty("uncheckedImg", ":/Icons/i_Checkbox.mif")),
        Declared(PointProperty("markPosition", 0, 0)));
}
// Apply and get swap the pressed and focused faces of the other four.
constexpr Row KeyButton(const char* name, int x, int y, bool swapped)
{
    return Make(Kind::PushButton, name, InProxy(), Geometry(x, y, 109, 28), NormalImage(":/Buttons/b_KB_03.mif"),
        PressedImage(swapped ? ":/Buttons/b_KB_03_f.mif" : ":/Buttons/b_KB_03_h.mif"),
        FocusedImage(swapped ? ":/Buttons/b_KB_03_h.mif" : ":/Buttons/b_KB_03.mif"), kPropagate);
}
constexpr Row KeyCaption(const char* name, const char* button, int x, int w, int h)
{
    return Make(Kind::TextBox, name, In(button), Geometry(x, 2, w, h), kBold, kCentred, PixelSize(14));
}

constexpr std::array kHiddenSirfSettingScreenRows{
    BottomBar("statusBar", 350),
    BackButton("statusBar"),
    // A header that keeps still when pressed.
    Make(Kind::PushButton, "btnListHeader", InProxy(), Geometry(0, 20, 240, 46),
        NormalImage(":/Bkgd/bkgd_TitleAreaIndicator_big.mif"), ShiftOnPress(0, 0)),
    Make(Kind::Icon, "iconWpt", In("btnListHeader"), Geometry(2, 3, 60, 43), Image(":/Icons/i_ToolBar_Settings.mif")),
    Make(Kind::TextBox, "txtHeader", In("btnListHeader"), Geometry(80, 2, 151, 41), kLightFull, Apply(&HeaderFont),
        PixelSize(16)),
    Value("txtValSNR", 80),
    Bold12("lblSNR", 20, 80, 131, 21),
    Bold12("lblElev", 20, 100, 131, 21),
    Value("txtValElev", 100),
    CheckBox("chkStaticMode", 150),
    Value("txtValDOP", 120),
    Bold12("lblDOP", 20, 120, 131, 21),
    Bold12("lblStaticMode", 20, 150, 131, 31),
    CheckBox("chkTrackSmoothing", 180),
    Bold12("lblTrackSmoothing", 20, 180, 131, 31),
    Make(Kind::TextBox, "lblStatus", InProxy(), Geometry(20, 215, 211, 31), kBold, kCentred, PixelSize(12)),
    KeyButton("btnAccept", 10, 250, true),
    KeyCaption("lblAccept", "btnAccept", 2, 101, 21),
    KeyButton("btnColdRst", 10, 320, false),
    KeyCaption("lblColdRst", "btnColdRst", 10, 91, 20),
    KeyButton("btnFactoryRst", 130, 320, false),
    KeyCaption("lblFactoryRst", "btnFactoryRst", 2, 101, 20),
    KeyButton("btnVehicleOn", 10, 285, false),
    KeyCaption("lblVehicleOn", "btnVehicleOn", 5, 97, 20),
    KeyButton("btnVehicleOff", 130, 285, false),
    KeyCaption("lblVehicleOff", "btnVehicleOff", 2, 101, 20),
    KeyButton("btnGet", 130, 250, true),
    KeyCaption("lblGet", "btnGet", 2, 101, 21),
};

// The hidden menu and the automatic test: a list under the title area and the bottom bar.
constexpr std::array<Row, 6> EntryListRows(int listHeight, int barY)
{
    return {
        Make(Kind::List, "listSettings", InProxy(), Geometry(0, 33, 240, listHeight)),
        Make(Kind::Icon, "icon", InProxy(), Geometry(0, 0, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")),
        Make(Kind::TextBox, "labelName", In("icon"), Geometry(0, 5, 218, 23), kLight, kNormal, kCentred, PixelSize(16)),
        // Reaches past the title area: it clips.
        Make(Kind::TextBox, "labelPage", In("icon"), Geometry(218, 6, 231, 21), kLight, kBold, PixelSize(12)),
        BottomBar("bottomBar", barY),
        BackButton("bottomBar"),
    };
}

constexpr auto kHiddenMenuScreenRows = EntryListRows(277, 270);
constexpr auto kHiddenAutoTestScreenRows = EntryListRows(317, 350);

constexpr std::array kFileListItemRows{
    Make(Kind::ListButton, "FileListItemCtrl", InProxy(), Geometry(0, 0, 230, 36), MinimumSize(230, 30),
        NormalImage(":/Buttons/b_Geocache_Details_PageOpen.mif"),
        PressedImage(":/Buttons/b_Geocache_Details_PageClosed_h.mif"),
        FocusedImage(":/Buttons/b_Geocache_Details_PageOpen.mif"), kPropagate),
    Make(Kind::TextBox, "textName", In("FileListItemCtrl"), Geometry(40, 7, 181, 21), MinimumSize(90, 0), kBold,
        PixelSize(16), With(Op::Ellipsis, 1)),
    Make(Kind::Icon, "ActiveIcon", In("FileListItemCtrl"), Geometry(8, 2, 32, 32),
        Policy(QSizePolicy::Fixed, QSizePolicy::Fixed), Image(":/Icons/i_MenuIcon_Checkmark.mif")),
};

constexpr std::array kCoordEditorRows{
    Make(Kind::Popup, "CoordEditorCtrl", InProxy(), Geometry(0, 0, 240, 320),
        Declared(PixmapProperty("imageBkgndBrush", ":/Bkgd/shadow_brush.mif"))),
    Make(Kind::VBoxLayout, "verticalLayout", In("CoordEditorCtrl"), Spacing(3), ContentsMargins(0, 30, 0, 0)),
    Make(Kind::InputWidget, "inputWidget", BoxItemOf("CoordEditorCtrl"),
        Policy(QSizePolicy::Preferred, QSizePolicy::Preferred), Apply(&EditFieldFont),
        Declared(BoolProperty("atomicContent", true))),
    // The pop-up loads the keyboard itself.
    Make(Kind::KBContainer, "KeyboardContainer", BoxItemOf("CoordEditorCtrl"), MaximumSize(240, 320)),
    // The field and the keyboard share the height 1 : 4.
    Make(Kind::Step, nullptr, On("verticalLayout"), Stretch(0, 1), Stretch(1, 4)),
};

}  // namespace

const RowTable kHiddenSirfSettingScreenLayout{kHiddenSirfSettingScreenRows};
const RowTable kHiddenMenuScreenLayout{kHiddenMenuScreenRows};
const RowTable kHiddenAutoTestScreenLayout{kHiddenAutoTestScreenRows};
const RowTable kFileListItemLayout{kFileListItemRows};
const RowTable kCoordEditorLayout{kCoordEditorRows};
// The video test screen draws everything itself: an empty proxy.
const RowTable kVideoTestScreenLayout{};

}  // namespace cvnLayoutKestra
