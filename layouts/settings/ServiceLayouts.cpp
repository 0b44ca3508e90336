// The receiver settings, hidden menu, automatic test, file row, coordinate editor and video test.
#include "SettingsLayouts.h"

namespace cvnLayoutKestra {

const RowTable kHiddenSirfSettingScreenLayout{};
const RowTable kHiddenMenuScreenLayout{};
const RowTable kHiddenAutoTestScreenLayout{};
const RowTable kFileListItemLayout{};
const RowTable kCoordEditorLayout{};
const RowTable kVideoTestScreenLayout{};

}  // namespace cvnLayoutKestra
