#include "ExportFlowMngr.h"

#include "ExportTargetScreen.h"
#include "ExecMessageBoxFlow.h"
#include "ProductConfig.h"
#include "ProgressScreen.h"

#include <QMetaType>

namespace ns_Export {

namespace {

ExportTargetScreenMaker& Maker()
{
    static ExportTargetScreenMaker maker;
    return maker;
}

}  // namespace

void SetExportTargetScreenMaker(ExportTargetScreenMaker maker) { Maker() = std::move(maker); }

const ExportTargetScreenMaker& ExportTargetScreenMakerOf() { return Maker(); }

}  // namespace ns_Export

ExportFlowMngr::ExportFlowMngr(QWidget* parent) : UIFlowMngr(parent)
{
    qRegisterMetaType<cvnStatus_t>("cvnStatus_t");
    qRegisterMetaType<UGDS_Object_e>("UGDS_Object_e");
}

// The manager goes with the flow; the target and progress screens are its children.
ExportFlowMngr::~ExportFlowMngr() = default;

UIFlowMngr* CreateExportFlow() { return new ExportFlowMngr; }

void ExportFlowMngr::Start()
{
    if (ProductConfig::GetModelKind() != 0) {
        m_toSdCard = false;
        RunAttempt();
        return;
    }
    if (m_targetScreen == nullptr) {
        if (const ns_Export::ExportTargetScreenMaker& maker = ns_Export::ExportTargetScreenMakerOf())
            m_targetScreen = maker(this);
    }
    if (m_targetScreen == nullptr) {
        // Nothing to choose with: the device, as the models without a card do.
        m_toSdCard = false;
        RunAttempt();
        return;
    }
    m_targetScreen->show();
}

void ExportFlowMngr::OnImportFromSDClicked()
{
    m_toSdCard = true;
    RunAttempt();
}

void ExportFlowMngr::OnImportFromDeviceClicked()
{
    m_toSdCard = false;
    RunAttempt();
}

void ExportFlowMngr::HideTargetScreen()
{
    if (m_targetScreen != nullptr)
        m_targetScreen->hide();
}

QString ExportFlowMngr::KindText() const
{
    switch (m_kind) {
    case UGDS_Object_e::Waypoint: return tr("waypoint(s)");
    case UGDS_Object_e::Geocache: return tr("geocache(s)");
    case UGDS_Object_e::Track: return tr("track(s)");
    case UGDS_Object_e::Route: return tr("route(s)");
    default: return QString();
    }
}

void ExportFlowMngr::RunAttempt()
{
    m_manager = ns_Export::CreateExportManager(m_toSdCard);
    if (m_toSdCard && !m_manager->IsSdCardPresent()) {
        HideTargetScreen();
        ExecMessageBoxFlow(tr("SD Card is not available."), tr("Warning"), kInfoOk, this,
                           SLOT(OnMbSdNotAvailable(int)), QVariant(), 0);
        return;
    }
    if (!m_manager->HasEnoughSpace()) {
        // The choice stays open for the other target.
        ExecMessageBoxFlow(tr("Export cannot be started. Memory on your Ventrix/SD Card extremely low. Please create "
                              "space."),
                           tr("Warning"), kWarningOk, QString(), 0);
        return;
    }
    HideTargetScreen();
    if (m_ids.isEmpty()) {
        ExecMessageBoxFlow(tr("Cannot export empty list."), tr("Warning"), kWarningOk, this, SLOT(OnMbExport(int)),
                           QVariant(), 0);
        return;
    }
    ExecMessageBoxFlow(tr("%1 %2 will be exported.").arg(QString::number(m_ids.size()), KindText()), tr("Info"),
                       kWarningOkCancel, this, SLOT(OnMbExport(int)), QVariant(), 0);
}

void ExportFlowMngr::OnMbExport(int answer)
{
    if ((answer != 1 && answer != 16) || m_ids.isEmpty() || !m_manager) {
        OnCloseImportFrom();
        return;
    }
    // The manager may be replaced from inside the export's slots; this one lives to its end.
    const ns_Export::IExportManagerPtr manager = m_manager;
    manager->ConnectExportCompleted(this, SLOT(OnExportCompleted(QString, cvnStatus_t)));
    manager->ConnectExportProgress(this, SLOT(OnExportProgress(int)));
    manager->Export(m_kind, m_ids);
}

void ExportFlowMngr::OnExportProgress(int value)
{
    if (m_progressScreen != nullptr) {
        m_progressScreen->OnProgressChange(value);
        repaint();
        return;
    }
    m_progressScreen = new ProgressScreen(nullptr, this);
    m_progressScreen->SetText(tr("Exporting..."));
    m_progressScreen->show();
}

void ExportFlowMngr::OnExportCompleted(QString path, cvnStatus_t status)
{
    if (m_progressScreen != nullptr)
        m_progressScreen->hide();
    if (status == ns_Export::kExportOk) {
        ExecMessageBoxFlow(tr("The list has been successfully exported into \"%1\".").arg(path), tr("Info"), kInfoOk,
                           QString(), 0);
    } else if (status == ns_Export::kExportPartial) {
        ExecMessageBoxFlow(
            tr("The list has been partially exported into \"%1\". Not enough memory to complete the operation.")
                .arg(path),
            tr("Failed"), kWarningOk, QString(), 0);
    } else {
        ExecMessageBoxFlow(tr("Export failed."), tr("Failed"), kWarningOk, QString(), 0);
    }
    OnCloseImportFrom();
}

void ExportFlowMngr::OnCloseImportFrom()
{
    if (m_previousFlow != nullptr)
        m_previousFlow->show();
    close();
}

void ExportFlowMngr::OnMbSdNotAvailable(int)
{
    if (m_targetScreen != nullptr)
        m_targetScreen->show();
}

void ExportFlowMngr::SetPreviousFlow(UIFlowMngr* flow) { m_previousFlow = flow; }

void ExportFlowMngr::SetData(UGDS_Object_e kind, QVector<uint> ids)
{
    m_kind = kind;
    m_ids = std::move(ids);
}
