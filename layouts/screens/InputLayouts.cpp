// The projection, text input and sun-and-moon screens.
#include "ScreenLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kWptCreateFromProjectionScreenLayout{};
const RowTable kTextInputScreenLayout{};
const RowTable kSunMoonScreenLayout{};

}  // namespace cvnLayoutKestra
