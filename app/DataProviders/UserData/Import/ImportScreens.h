// Where the import flow's two screens come from: the source choice (device or SD card) and the
// folder browser. The screens' library installs a maker at start-up; without one the flow
// runs with no screens (its messages, the progress and the import itself still come).
#pragma once

#include "IImportProvider.h"

#include <QString>

#include <functional>

class QWidget;
class UIFlowMngr;

// The folder browser as the flow drives it.
class IImportListScreen {
public:
    virtual ~IImportListScreen() = default;
    // The screen itself: shown, hidden, focused and closed by the flow.
    virtual QWidget* Widget() = 0;
    // The folder shown above the list.
    virtual void SetPath(const QString& path) = 0;
    // One row per entry, in the listing's order.
    virtual void FillList(const ImportList& entries) = 0;
    // "Import from SD Card" or "Import from Device".
    virtual void SetSourceHeader(bool sdCard) = 0;
};

struct ImportScreenMaker {
    // The source choice with the flow as owner and parent; mode 0 import, 1 export. Null: none.
    std::function<QWidget*(UIFlowMngr* owner, int mode)> makeSource;
    // The browser with the flow as owner and parent; the flow keeps it until it closes it.
    std::function<IImportListScreen*(UIFlowMngr* owner)> makeList;
};

// Replaces the maker; an empty one leaves the flow without screens.
void SetImportScreenMaker(ImportScreenMaker maker);
const ImportScreenMaker& GetImportScreenMaker();
