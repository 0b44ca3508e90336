// Where to import from, or export to: the device's storage or the SD card. The import and
// export flows own it and handle its three buttons; it only lays the choice out.
#pragma once

#include "TescaBaseScreen.h"

class UIFlowMngr;

class ImportFromScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // exportMode: titled "Export To" instead of "Import From".
    ImportFromScreen(UIFlowMngr* flow, QWidget* parent, bool exportMode);
    ~ImportFromScreen() override;

    void OnLayoutLoaded() override;

    bool IsExport() const { return m_export; }

private:
    bool m_export;
};
