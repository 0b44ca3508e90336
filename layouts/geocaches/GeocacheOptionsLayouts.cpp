// The geocache sort, show, status and options screens.
#include "GeocacheLayouts.h"

namespace cvnLayoutKestra {

const RowTable kGeocacheFilterSortByLayout{};
const RowTable kGeocacheFilterShowScreenLayout{};
const RowTable kGeocacheStatusScreenLayout{};
const RowTable kGeocacheOptionsScreenLayout{};

}  // namespace cvnLayoutKestra
