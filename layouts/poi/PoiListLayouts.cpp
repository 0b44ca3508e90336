// The point-of-interest list, detail, location, description and region screens.
#include "PoiLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kPOIListScreenLayout{};
const RowTable kPOIListItemLayout{};
const RowTable kPOIDetailScreenLayout{};
const RowTable kPOIDDEScreenLayout{};
const RowTable kPOILocationScreenLayout{};
const RowTable kPOIDescriptionScreenLayout{};
const RowTable kPOIRegionInfoScreenLayout{};

}  // namespace cvnLayoutKestra
