// Pan, multi-point, controls and area map screens.
#include "MapLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kMapPanScreenLayout{};
const RowTable kMapMultiPointsScreenLayout{};
const RowTable kMapControlsScreenLayout{};
const RowTable kMapAreaScreenLayout{};

}  // namespace cvnLayoutKestra
