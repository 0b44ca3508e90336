// The geocache bubble over the map.
#include "MapLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kGeocachePopUpLayout{};

}  // namespace cvnLayoutKestra
