// The track, route and point header items and the pin.
#include "ToolLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kTrackHeaderItemLayout{};
const RowTable kRouteHeaderItemLayout{};
const RowTable kPOIHeaderItemLayout{};
const RowTable kPinLayout{};
const RowTable kActiveTrackHeaderItemLayout{};

}  // namespace cvnLayoutKestra
