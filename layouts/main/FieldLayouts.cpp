// A data field of the data-field bar, the options pop-up and the coordinate entry.
#include "MainLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kCvnDashboardDataFieldLayout{};
const RowTable kBrightnessPopupScreenLayout{};
const RowTable kCoordEntryScreenLayout{};

}  // namespace cvnLayoutKestra
