// The tools menu and its row, help, owner information and screen capture.
#include "ToolLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kToolsScreenLayout{};
const RowTable kToolsListItemLayout{};
const RowTable kToolsHelpScreenLayout{};
const RowTable kToolsOwnerInfoScreenLayout{};
const RowTable kScreenCaptureLayout{};

}  // namespace cvnLayoutKestra
