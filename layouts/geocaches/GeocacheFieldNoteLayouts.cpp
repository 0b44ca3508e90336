// The field-note input screen (a rich edit field over the text keyboard, with the symbol list
// in the keyboard's place) and the row of its symbol list. The screen finds these widgets by
// name: names are their interface.
#include "GeocacheFrameRows.h"
#include "GeocacheLayouts.h"

#include <array>

namespace cvnLayoutKestra {

namespace {

using namespace geocacheRows;

constexpr int kControlKey = 1;  // cvnKeyButton::Control
constexpr Setting kEllipsis = With(Op::Ellipsis, 1);

constexpr std::array kFieldNoteScreenRows{
    Make(Kind::Icon, "titleIcon", InProxy(), Geometry(0, 0, 240, 33), Image(":/Bkgd/bkgd_TitleAreaIndicator.mif")),
    // Several lines: a field note may hold line breaks and inline faces.
    Make(Kind::TextBrowser, "editField", InProxy(), Geometry(5, 36, 184, 62), BoolProperty("readOnly", false)),
    Make(Kind::KeyButton, "btnBackspace", InProxy(), Geometry(192, 38, 45, 28), IntProperty("buttonType", kControlKey),
        PixmapProperty("normalBmp", ":/Buttons/b_KB_Clear.mif"),
        PixmapProperty("focusedBmp", ":/Buttons/b_KB_Clear_f.mif"),
        PixmapProperty("pressedBmp", ":/Buttons/b_KB_Clear_h.mif"), IntProperty("keyCode", Qt::Key_Backspace),
        IntProperty("secondKeyCode", Qt::Key_Delete)),
    // Empty until the screen loads a keyboard into it.
    Make(Kind::KBContainer, "KeyboardContainer", InProxy(), Geometry(0, 100, 240, 170)),
    // Over the keyboard's letter keys; shown in their place.
    Make(Kind::VirtualList, "emotionSymbolsList", InProxy(), Geometry(0, 100, 240, 130)),
    // Moved onto the keyboard's bottom edge by the screen.
    Make(Kind::KeyButton, "emotionSymbols", InProxy(), Geometry(150, 230, 45, 40),
        IntProperty("buttonType", kControlKey), PixmapProperty("normalBmp", ":/Icons/i_face_smile.mif"),
        PixmapProperty("focusedBmp", ":/Icons/i_face_smile.mif"),
        PixmapProperty("pressedBmp", ":/Icons/i_face_smile.mif"), IntProperty("keyCode", Qt::Key_Context1)),
    Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")),
    Make(Kind::KeyButton, "btnOK", In("statusBar"), Geometry(170, 10, 60, 43), IntProperty("buttonType", kControlKey),
        PixmapProperty("normalBmp", ":/Buttons/b_KB_OK.mif"), PixmapProperty("focusedBmp", ":/Buttons/b_KB_OK_f.mif"),
        PixmapProperty("pressedBmp", ":/Buttons/b_KB_OK_h.mif"), IntProperty("keyCode", Qt::Key_Enter)),
    Make(Kind::KeyButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 44), IntProperty("buttonType", kControlKey),
        PixmapProperty("normalBmp", ":/Buttons/b_Back.mif"), PixmapProperty("focusedBmp", ":/Buttons/b_Back_h.mif"),
        PixmapProperty("pressedBmp", ":/Buttons/b_Back_h.mif"), IntProperty("keyCode", Qt::Key_Escape)),
    // The text input's keypad toggle, which the screen keeps hidden.
    Make(Kind::PushButton, "kbBtn", In("statusBar"), Geometry(60, 10, 100, 41)),
};

// A face row shows the icon and the name; a text row the abbreviation and the name.
constexpr std::array kSymbolRowRows{
    Make(Kind::ListButton, "emotionSymbolLB", InProxy(), Geometry(0, 0, 226, 36), MinimumSize(226, 36), kPropagate),
    Make(Kind::Icon, "icon", In("emotionSymbolLB"), Geometry(6, 4, 28, 28)),
    Make(Kind::TextBox, "abbr", In("emotionSymbolLB"), Geometry(6, 4, 60, 28), kBold, PixelSize(14), kEllipsis),
    Make(Kind::TextBox, "text", In("emotionSymbolLB"), Geometry(70, 4, 150, 28), kRegular, PixelSize(14), kEllipsis),
};

}  // namespace

const RowTable kGeocacheFieldNoteInputScreenLayout{kFieldNoteScreenRows};
const RowTable kEmotionSymbolsListItemLayout{kSymbolRowRows};

}  // namespace cvnLayoutKestra
