// The choice of the export target (SD card or device) is the import's source screen in its
// export mode, titled "Export To", which another area builds. The flow reaches it through a
// maker installed at start-up; without one the flow runs without the choice (the device).
#pragma once

#include <functional>

class QWidget;
class UIFlowMngr;

namespace ns_Export {

// Makes the screen under the flow and connects its buttons btnFromSD, btnFromDevice and
// btnClose to the flow's slots OnImportFromSDClicked(), OnImportFromDeviceClicked() and
// OnCloseImportFrom(); null when it cannot.
using ExportTargetScreenMaker = std::function<QWidget*(UIFlowMngr* flow)>;
// An empty maker removes it.
void SetExportTargetScreenMaker(ExportTargetScreenMaker maker);
const ExportTargetScreenMaker& ExportTargetScreenMakerOf();

}  // namespace ns_Export
