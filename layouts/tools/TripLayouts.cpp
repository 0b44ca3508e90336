// The trip summary, image viewer, geocache summary and area pop-up.
#include "ToolLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kTripSummaryScreenLayout{};
const RowTable kTripSummaryItemLayout{};
const RowTable kImagesScreenLayout{};
const RowTable kGcSummaryScreenLayout{};
const RowTable kGcSummaryItemLayout{};
const RowTable kAreaCalcScreenLayout{};

}  // namespace cvnLayoutKestra
