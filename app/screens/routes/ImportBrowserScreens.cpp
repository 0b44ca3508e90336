#include "ImportBrowserScreens.h"

#include "ExportTargetScreen.h"
#include "ImportFromScreen.h"
#include "ImportListScreen.h"
#include "ImportScreens.h"
#include "UIFlowMngr.h"

void InstallImportBrowserScreens()
{
    ImportScreenMaker maker;
    maker.makeSource = [](UIFlowMngr* owner, int mode) -> QWidget* {
        return new ImportFromScreen(owner, owner, mode == 1);
    };
    maker.makeList = [](UIFlowMngr* owner) -> IImportListScreen* { return new ImportListScreen(owner, owner); };
    SetImportScreenMaker(std::move(maker));
    // Its buttons reach the export flow's slots once the layout loads, when the flow shows it.
    ns_Export::SetExportTargetScreenMaker(
        [](UIFlowMngr* flow) -> QWidget* { return new ImportFromScreen(flow, flow, true); });
}
