#include "GcImportExportLinks.h"

#include "ScreenLinks.h"
#include "UIFlowMngr.h"
#include "UgdsManager.h"
#include "UiHelpers.h"

namespace {

class ImportExportEntries final : public IImportExportEntries {
public:
    UIFlowMngr* StartImportFlow(UIFlowMngr* previous, const char* completionSlot, UGDS_Object_e kind) override
    {
        UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("ImportFlow"), QStringLiteral("Import"), false);
        if (flow == nullptr)
            return nullptr;
        InvokeBySignature(flow, "1SetObjectType(uint)", Q_ARG(uint, static_cast<uint>(kind)));
        if (previous != nullptr) {
            InvokeBySignature(flow, "1SetPreviousFlow(UIFlowMngr*)", Q_ARG(UIFlowMngr*, previous));
            if (completionSlot != nullptr) {
                // One connection however often the list imports.
                QObject::disconnect(flow, SIGNAL(sigImportCompleted()), previous, completionSlot);
                QObject::connect(flow, SIGNAL(sigImportCompleted()), previous, completionSlot);
            }
        }
        flow->Start();
        // Refused in its start (no room in the store): it is closed, and showing it again would
        // hide the caller behind a flow that is about to go.
        if (!flow->IsAlive())
            return nullptr;
        flow->show();
        return flow;
    }

    UIFlowMngr* StartExportFlow(UIFlowMngr* previous, UGDS_Object_e kind, const QVector<uint>& ids) override
    {
        UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("ExportFlow"), QStringLiteral("Export"), false);
        if (flow == nullptr)
            return nullptr;
        if (previous != nullptr)
            InvokeBySignature(flow, "1SetPreviousFlow(UIFlowMngr*)", Q_ARG(UIFlowMngr*, previous));
        InvokeBySignature(flow, "1SetData(UGDS_Object_e,QVector<uint>)", Q_ARG(UGDS_Object_e, kind),
                          Q_ARG(QVector<uint>, ids));
        flow->Start();
        flow->show();
        return flow;
    }
};

}  // namespace

void InstallImportExportLinks()
{
    static ImportExportEntries entries;
    RegisterSignatureArgumentTypes();
    SetImportExportEntries(&entries);
}
