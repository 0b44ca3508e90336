// The geocache list and its row.
#include "GeocacheLayouts.h"

namespace cvnLayoutKestra {

const RowTable kGeoCacheListScreenLayout{};
const RowTable kGeoCacheListItemLayout{};

}  // namespace cvnLayoutKestra
