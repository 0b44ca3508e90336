// The title bar and the position averaging pop-up.
#include "MainLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kTescaTitleBarLayout{};
const RowTable kCalcPosScreenLayout{};

}  // namespace cvnLayoutKestra
