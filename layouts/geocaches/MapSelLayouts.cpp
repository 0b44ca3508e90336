// The map-selection screens, rows and buttons.
#include "GeocacheLayouts.h"

namespace cvnLayoutKestra {

const RowTable kMapSel_TypeListScreenLayout{};
const RowTable kMapSel_SubTypeListScreenLayout{};
const RowTable kMapSel_SubTypeListItemLayout{};
const RowTable kMapSel_FileListScreenLayout{};
const RowTable kMapSel_DetailsScreenLayout{};
const RowTable kMapSel_ButtonItemLayout{};

}  // namespace cvnLayoutKestra
