// The map preview, the turn list and the nearest objects.
#include "MapLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kMapPreviewScreenLayout{};
const RowTable kTurnListScreenLayout{};
const RowTable kNearestObjectsListScreenLayout{};

}  // namespace cvnLayoutKestra
