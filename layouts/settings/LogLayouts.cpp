// The log record and log play screens.
#include "SettingsLayouts.h"

namespace cvnLayoutKestra {

const RowTable kRecordLogMenueScreenLayout{};
const RowTable kPlayLogMenuScreenLayout{};

}  // namespace cvnLayoutKestra
