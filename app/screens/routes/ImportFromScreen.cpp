#include "ImportFromScreen.h"

#include "UIFlowMngr.h"

ImportFromScreen::ImportFromScreen(UIFlowMngr* flow, QWidget* parent, bool exportMode)
    : TescaBaseScreen(flow, parent, true), m_export(exportMode)
{
}

ImportFromScreen::~ImportFromScreen() = default;

void ImportFromScreen::OnLayoutLoaded()
{
    SetWidgetText(this, QStringLiteral("txtTitle"), m_export ? tr("Export To") : tr("Import From"));
    QObject* flow = Owner();
    if (flow == nullptr)
        return;
    // A failed connection is reported on the debug output; the others are still made.
    ConnectClicked(this, QStringLiteral("btnClose"), flow, SLOT(OnCloseImportFrom()));
    ConnectClicked(this, QStringLiteral("btnFromSD"), flow, SLOT(OnImportFromSDClicked()));
    ConnectClicked(this, QStringLiteral("btnFromDevice"), flow, SLOT(OnImportFromDeviceClicked()));
}
