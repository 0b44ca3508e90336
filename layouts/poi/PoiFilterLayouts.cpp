// The category and visibility screens, the diagnostics tests and the nearby search.
#include "PoiLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kPOICategoryListScreenLayout{};
const RowTable kPOICategoryListItemLayout{};
const RowTable kPOISelectionLayout{};
const RowTable kPOISelectionItemLayout{};
const RowTable kAudioTestScreenLayout{};
const RowTable kKeypadTestScreenLayout{};
const RowTable kCompassBkgndScreenLayout{};
const RowTable kNearByTypeScreenLayout{};
const RowTable kSearchNearbyListScreenLayout{};

}  // namespace cvnLayoutKestra
