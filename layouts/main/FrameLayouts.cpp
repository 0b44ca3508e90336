// The main frame and its message box, information pop-up and context menu with its entry.
#include "MainLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kTescaMainFrameLayout{};
const RowTable kTescaMessageBoxLayout{};
const RowTable kTescaInfoPopupLayout{};
const RowTable kTescaContextMenuLayout{};
const RowTable kContextMenuItemLayout{};

}  // namespace cvnLayoutKestra
