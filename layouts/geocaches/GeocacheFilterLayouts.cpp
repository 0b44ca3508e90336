// The geocache filters: the filter list, a filter row and a type's screen.
#include "GeocacheLayouts.h"

namespace cvnLayoutKestra {

const RowTable kGeocacheFiltersScreenLayout{};
const RowTable kGeocacheFilterTypeItemLayout{};
const RowTable kGeocacheFilterTypeLayout{};

}  // namespace cvnLayoutKestra
