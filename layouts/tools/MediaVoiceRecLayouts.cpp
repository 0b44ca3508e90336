// The voice memo recording screen. Its buttons sit in a bar below the picture area, (0, 22)-
// (240, 356), on the device's 400-line screen; the recorder shows no window of its own, so only
// the status text lies in that area, and no control does: the record or pause button between
// the memo list and stop, back at the left and the options menu at the right.
#include "ToolLayouts.h"

#include "Qt4Values.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Row BarButton(const char* name, int x, const char* normal, const char* pressed)
{
    return Make(Kind::PushButton, name, In("statusBar"), Geometry(x, 1, 48, 43), NormalImage(normal),
        PressedImage(pressed));
}

constexpr std::array kMediaVoiceMemoRecScreenRows{
    Make(Kind::TextBox, "txtRecStatus", InProxy(), Geometry(0, 174, 240, 30), Font(kQt4Bold), Pal(PaletteId::White),
        PixelSize(18), Align(Qt::AlignCenter)),
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 356, 240, 44), Image(":/Bkgd/bkgd_BottomBar.mif")),
    BarButton("btnBack", 0, ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif"),
    BarButton("btnMemoFiles", 48, ":/Buttons/b_media_memofiles.mif", ":/Buttons/b_media_memofiles_h.mif"),
    BarButton("btnRecOPause", 96, ":/Buttons/b_media_record.mif", ":/Buttons/b_media_record_h.mif"),
    BarButton("btnStop", 144, ":/Buttons/b_media_Stop.mif", ":/Buttons/b_media_Stop_h.mif"),
    BarButton("btnContextMenu", 192, ":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif"),
};

}  // namespace

const RowTable kMediaVoiceMemoRecScreenLayout{kMediaVoiceMemoRecScreenRows};

}  // namespace cvnLayoutKestra
