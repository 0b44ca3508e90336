// The map-selection screens, rows and buttons.
#include "GeocacheLayouts.h"

#include "CvnTextBox.h"

#include <QFont>
#include <QWidget>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr QSizePolicy::Policy kFixed = QSizePolicy::Fixed;
constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;

constexpr Setting kBold = Font(kQt4Bold);
constexpr const char* kList = ":/Buttons/b_list.mif";
constexpr const char* kMapsIcon = ":/Icons/i_Maps.mif";

// A row's name: bold and underlined, with no hint of its own (its pixel size adds antialiasing).
void BoldUnderlined(QWidget* widget)
{
    QFont font;
    font.setBold(true);
    font.setWeight(QFont::Bold);
    font.setUnderline(true);
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
}

// The frame the four screens share: the white shade holding the content and the title area,
// and the bottom bar.
constexpr Row Shade()
{
    return Make(Kind::Icon, "Shade", InProxy(), Geometry(0, 0, 240, 320), Image(":/Bkgd/bkgd_Shade_White.mif"));
}
constexpr Row Contents(Kind kind, const char* name)
{
    return Make(kind, name, In("Shade"), Geometry(0, 70, 240, 240), Policy(kFixed, kFixed));
}
constexpr Row TitleArea()
{
    return Make(Kind::Icon, "titleIcon", In("Shade"), Geometry(0, 20, 240, 46),
        Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif"));
}
constexpr Row Title(int x, int y, int w, int h)
{
    return Make(Kind::TextBox, "txtLabel", In("titleIcon"), Geometry(x, y, w, h), Pal(PaletteId::WhiteWindowButtonText),
        kBold, Align(Qt::AlignCenter), WordWrap(), PixelSize(16));
}
constexpr Row TitleIcon(int w)
{
    return Make(Kind::Icon, "icon", In("titleIcon"), Geometry(2, 3, w, 38), Image(kMapsIcon));
}
constexpr Row StatusBar()
{
    return Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif"));
}
constexpr Row MenuButton()
{
    return Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43),
        FontOf(FontId::Antialiased), NormalImage(":/Icons/i_ToolBar_Menu.mif"),
        PressedImage(":/Icons/i_ToolBar_Menu_h.mif"));
}
constexpr Row BackButton()
{
    return Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43),
        NormalImage(":/Buttons/b_Back.mif"), PressedImage(":/Buttons/b_Back_h.mif"));
}
constexpr Row Backing(int h) { return Make(Kind::Backing, "backing", InProxy(), Geometry(0, 66, 240, h)); }

// The backing lowest, then the shade, then the bar, then the empty-list panel.
constexpr const char* kFrameRaised[] = {"backing", "Shade", "statusBar"};
constexpr const char* kEmptyListRaised[] = {"backing", "Shade", "statusBar", "backingNoObjects"};

constexpr std::array kTypeListRows{
    Shade(),
    Contents(Kind::List, "listMapTypes"),
    TitleArea(),
    Title(45, 2, 181, 41),
    TitleIcon(41),
    StatusBar(),
    MenuButton(),
    BackButton(),
    Make(Kind::Backing, "backingNoObjects", InProxy(), Geometry(10, 140, 220, 32)),
    Make(Kind::TextBox, "txtNoMaps", In("backingNoObjects"), Geometry(0, 0, 220, 32), Align(Qt::AlignCenter),
        PixelSize(16)),
    Backing(250),
};

constexpr std::array kSubTypeListRows{
    Shade(),
    Contents(Kind::List, "listMapSubTypes"),
    TitleArea(),
    TitleIcon(38),
    Title(42, 1, 186, 43),
    StatusBar(),
    MenuButton(),
    BackButton(),
    Backing(250),
};

constexpr std::array kSubTypeItemRows{
    Make(Kind::Icon, "Icon", InProxy(), Geometry(0, -1, 38, 38), Image(kMapsIcon)),
    Make(Kind::TextBox, "Name", InProxy(), Geometry(40, 3, 183, 31), Apply(&BoldUnderlined), Align(kLeftCentred),
        PixelSize(14)),
};

constexpr std::array kFileListRows{
    Shade(),
    Contents(Kind::List, "listMapFiles"),
    TitleArea(),
    Title(41, 1, 181, 43),
    TitleIcon(38),
    StatusBar(),
    MenuButton(),
    BackButton(),
    Backing(250),
};
constexpr TargetProperty kFileListProperties[] = {
    {"windowTitle", Value::String, 0, 0, ""},
};

constexpr std::array kDetailsRows{
    Shade(),
    Contents(Kind::TextArea, "textDetails"),
    // No picture and no height: a place the screen may fill.
    Make(Kind::Icon, "iconBrand", In("Shade"), Geometry(10, 300, 1, 0)),
    TitleArea(),
    Title(42, 2, 184, 41),
    TitleIcon(38),
    StatusBar(),
    MenuButton(),
    BackButton(),
    Backing(290),
};

constexpr std::array kButtonItemRows{
    Make(Kind::ListButton, "MapSel_ButtonItemClass", InProxy(), Geometry(0, 0, 226, 53), NormalImage(kList),
        PressedImage(":/Buttons/b_list_h.mif"), FocusedImage(":/Buttons/b_list_f.mif"),
        Declared(PixmapProperty("disabled", kList)), With(Op::EventPropagation, 1)),
    Make(Kind::CheckBox, "chkIsSelected", In("MapSel_ButtonItemClass"), Geometry(0, 9, 64, 34),
        Declared(SizeProperty("iconSize", 16, 16)), Declared(PixmapProperty("checkedImg", ":/Icons/i_Checkbox_sel.mif")),
        Declared(PixmapProperty("uncheckedImg", ":/Icons/i_Checkbox.mif")),
        Declared(PointProperty("markPosition", 16, 4))),
    Make(Kind::TextBox, "Name", In("MapSel_ButtonItemClass"), Geometry(78, 10, 127, 31), Policy(kFixed, kFixed), kBold,
        Align(kLeftCentred), PixelSize(14)),
    Make(Kind::Icon, "ItemIcon", In("MapSel_ButtonItemClass"), Geometry(40, 6, 38, 38), Image(kMapsIcon)),
    // The card and error marks share one corner of the map icon; the error, made later, lies on top.
    Make(Kind::Icon, "ic_SDCard", In("ItemIcon"), Geometry(17, 17, 20, 20), Image(":/Icons/i_SD Card_small.mif")),
    Make(Kind::Icon, "ic_Error", In("ItemIcon"), Geometry(17, 17, 20, 20), Image(":/Icons/i_media_delete.mif")),
    Make(Kind::Icon, "icon", In("MapSel_ButtonItemClass"), Geometry(202, 13, 17, 27),
        Image(":/Icons/i_StripCompassEast.mif")),
};

}  // namespace

const RowTable kMapSel_TypeListScreenLayout{kTypeListRows, {}, kEmptyListRaised};
const RowTable kMapSel_SubTypeListScreenLayout{kSubTypeListRows, {}, kFrameRaised};
const RowTable kMapSel_SubTypeListItemLayout{kSubTypeItemRows};
const RowTable kMapSel_FileListScreenLayout{kFileListRows, kFileListProperties, kFrameRaised};
const RowTable kMapSel_DetailsScreenLayout{kDetailsRows, {}, kFrameRaised};
const RowTable kMapSel_ButtonItemLayout{kButtonItemRows};

}  // namespace cvnLayoutKestra
