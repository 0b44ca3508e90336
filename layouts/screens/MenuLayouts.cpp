// The main menu, progress, lock and agreement screens.
#include "ScreenLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kMainMenuScreenLayout{};
const RowTable kProgressScreenLayout{};
const RowTable kLockScreenLayout{};
const RowTable kEULAScreenLayout{};

}  // namespace cvnLayoutKestra
