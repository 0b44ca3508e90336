// The icon selector, HTML viewer, fishing-and-hunting, route simulation and start-up screens.
#include "ScreenLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kIconSelectorScreenLayout{};
const RowTable kHTMLViewerScreenLayout{};
const RowTable kFishHuntScreenLayout{};
const RowTable kRouteSimulationMenuScreenLayout{};
const RowTable kStartupScreenLayout{};

}  // namespace cvnLayoutKestra
