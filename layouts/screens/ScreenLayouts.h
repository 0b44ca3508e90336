// The layouts of the projection, text input, sun and moon, main menu, progress, lock, agreement,
// icon selector, HTML viewer, fishing-and-hunting, route simulation and start-up screens, each a
// row table read by the one builder: the tables of their records.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra {

extern const RowTable kWptCreateFromProjectionScreenLayout;
extern const RowTable kTextInputScreenLayout;
extern const RowTable kSunMoonScreenLayout;

extern const RowTable kMainMenuScreenLayout;
extern const RowTable kProgressScreenLayout;
extern const RowTable kLockScreenLayout;
extern const RowTable kEULAScreenLayout;

extern const RowTable kIconSelectorScreenLayout;
extern const RowTable kHTMLViewerScreenLayout;
extern const RowTable kFishHuntScreenLayout;
extern const RowTable kRouteSimulationMenuScreenLayout;
extern const RowTable kStartupScreenLayout;

extern const RowTable kImageFlickingScreenLayout;

}  // namespace cvnLayoutKestra
