#include "ImportFlowMngr.h"

#include "CorvanaControls.h"
#include "ExecMessageBoxFlow.h"
#include "ImportScreens.h"
#include "ProductConfig.h"
#include "ProgressScreen.h"
#include "UgdsManager.h"
#include "UiClock.h"

#include <QVariant>

#include <algorithm>

namespace {

ImportScreenMaker& Maker()
{
    static ImportScreenMaker maker;
    return maker;
}

}  // namespace

void SetImportScreenMaker(ImportScreenMaker maker) { Maker() = std::move(maker); }

const ImportScreenMaker& GetImportScreenMaker() { return Maker(); }

ImportFlowMngr::ImportFlowMngr(QWidget* parent) : UIFlowMngr(parent) { RegisterImportTypes(); }

ImportFlowMngr::~ImportFlowMngr() = default;

ProgressScreen* ImportFlowMngr::Progress() const { return m_progress.data(); }

QWidget* ImportFlowMngr::ListWidget() const { return m_listWidget.data(); }

void ImportFlowMngr::Start() { StartImport(); }

bool ImportFlowMngr::StartImport()
{
    // Without the manager there is no store to import into: refused like a full one.
    UserDataObjects::UgdsManager* manager = UserDataObjects::UgdsManager::Instance();
    if (manager == nullptr || !manager->HasFreeSpace(UGDS_Object_e::Track)) {
        ExecMessageBoxFlow(
            tr("Import cannot be started. Memory on your Ventrix/SD Card extremely low. Please create space."),
            tr("Warning"), kWarningOk, QString(), 0);
        close();
        return false;
    }
    if (ProductConfig::GetModelKind() != 0)
        ShowImportList(false);
    else
        ShowSourceScreen();
    return true;
}

void ImportFlowMngr::ShowSourceScreen()
{
    if (m_sourceScreen == nullptr && GetImportScreenMaker().makeSource)
        m_sourceScreen = GetImportScreenMaker().makeSource(this, 0);
    if (m_sourceScreen != nullptr)
        m_sourceScreen->show();
}

void ImportFlowMngr::ShowImportList(bool sdCard)
{
    m_provider.reset();
    m_provider = ns_Import::CreateImportProvider(sdCard, m_objectKinds);
    if (sdCard && !m_provider->IsSdCardPresent()) {
        if (m_sourceScreen != nullptr)
            m_sourceScreen->hide();
        ShowCardWarning(SLOT(OnMbSdNotAvailable(int)));
        return;
    }
    if (m_previousFlow != nullptr)
        m_previousFlow->hide();
    m_provider->ConnectFolderSelected(this, SLOT(OnFolderSelected(const ImportList&, QString, bool)));
    m_provider->ConnectFileSelected(this, SLOT(OnFileSelected(QString)));
    m_provider->ConnectImportCompleted(this, SLOT(OnImportCompleted(QString, bool, UGDS_ImportStats_t)));
    m_provider->ConnectImportProgress(this, SLOT(OnImportProgress(int)));
    if (m_listWidget == nullptr && GetImportScreenMaker().makeList) {
        m_listScreen = GetImportScreenMaker().makeList(this);
        m_listWidget = m_listScreen != nullptr ? m_listScreen->Widget() : nullptr;
        if (m_listWidget == nullptr)
            m_listScreen = nullptr;
    }
    if (m_sourceScreen != nullptr)
        m_sourceScreen->hide();
    if (m_listWidget != nullptr)
        m_listWidget->show();
    m_provider->Refresh();
    SetListHeader(sdCard);
}

void ImportFlowMngr::ShowCardWarning(const char* answerSlot)
{
    ExecMessageBoxFlow(tr("SD Card is not available."), tr("Warning"), kWarningOk, QString(),
                       answerSlot != nullptr ? this : nullptr, answerSlot, QVariant(), 0);
}

void ImportFlowMngr::SetListHeader(bool sdCard)
{
    if (m_listWidget != nullptr)
        m_listScreen->SetSourceHeader(sdCard);
}

void ImportFlowMngr::FocusList()
{
    if (CorvanaControls::IsKeypadNavigation() && m_listWidget != nullptr)
        m_listWidget->setFocus();
}

bool ImportFlowMngr::BrowsingMissingCard() const
{
    return m_provider && m_provider->IsFromSdCard() && !m_provider->IsSdCardPresent();
}

void ImportFlowMngr::FallBackToDevice()
{
    SetListHeader(false);
    m_provider->SetSource(false);
    ShowCardWarning(nullptr);
}

void ImportFlowMngr::StepProgress(int from, int to)
{
    for (int value = from + 1; value <= to && m_progress != nullptr; ++value) {
        m_progress->OnProgressChange(value);
        repaint();
        GetUiClock().Sleep(kStepPauseMs);
    }
}

// --- slots ---

void ImportFlowMngr::OnCloseImportFrom()
{
    if (m_sourceScreen != nullptr)
        m_sourceScreen->close();
    if (m_listWidget != nullptr)
        m_listWidget->close();
    if (m_previousFlow != nullptr)
        m_previousFlow->show();
    close();
}

void ImportFlowMngr::OnImportFromSDClicked() { ShowImportList(true); }

void ImportFlowMngr::OnImportFromDeviceClicked() { ShowImportList(false); }

void ImportFlowMngr::OnImportListItemSelected(const QModelIndex& index)
{
    if (m_provider)
        m_provider->SelectItem(index.row());
}

void ImportFlowMngr::OnMbImportFile(int answer)
{
    if (!m_provider) {
        m_importing = false;
        return;
    }
    if (BrowsingMissingCard()) {
        FallBackToDevice();
        m_importing = false;
        return;
    }
    if (answer != kAnswerYes) {
        m_importing = false;
        FocusList();
        return;
    }
    if (m_progress == nullptr) {
        m_progress = new ProgressScreen(this, this);
        // The import runs on under it: Escape must not take its progress away.
        m_progress->m_bCloseOnEscape = false;
    }
    m_progress->SetText(tr("Importing..."));
    m_progress->OnProgressChange(0);
    m_progress->show();
    m_lastProgress = 0;
    // OnImportProgress and OnImportCompleted arrive inside this call.
    m_provider->ImportSelected();
}

void ImportFlowMngr::OnMbSdNotAvailable(int)
{
    if (m_sourceScreen != nullptr)
        m_sourceScreen->show();
}

void ImportFlowMngr::OnMbImportCompleted(int)
{
    if (BrowsingMissingCard())
        FallBackToDevice();
    else
        FocusList();
    m_importing = false;
}

void ImportFlowMngr::OnImportListBackClicked()
{
    if (!m_provider)
        return;
    if (m_provider->IsAtRoot()) {
        if (m_listWidget != nullptr)
            m_listWidget->close();
        if (m_previousFlow != nullptr)
            m_previousFlow->show();
        close();
        return;
    }
    // Entry 0 below the root is "..".
    m_provider->SelectItem(0);
}

void ImportFlowMngr::OnImportListHeaderClicked()
{
    if (!m_provider)
        return;
    const bool toCard = !m_provider->IsFromSdCard();
    if (toCard && !m_provider->IsSdCardPresent()) {
        ShowCardWarning(nullptr);
        return;
    }
    SetListHeader(toCard);
    m_provider->SetSource(toCard);
}

void ImportFlowMngr::OnSdCardRemoved(const QString&)
{
    // While importing the answer slots look at the card.
    if (m_provider && m_provider->IsFromSdCard() && !m_importing)
        FallBackToDevice();
}

void ImportFlowMngr::OnFolderSelected(const ImportList& entries, QString folder, bool)
{
    if (m_listWidget == nullptr)
        return;
    m_listScreen->SetPath(folder);
    m_listScreen->FillList(entries);
}

void ImportFlowMngr::OnFileSelected(QString name)
{
    m_importing = true;
    ExecMessageBoxFlow(tr("Import \"%1\"?").arg(name), tr("Import"), kQuestionYesNo, QString(), this,
                       SLOT(OnMbImportFile(int)), QVariant(), 0);
}

void ImportFlowMngr::OnImportCompleted(QString name, bool success, UGDS_ImportStats_t statistics)
{
    if (m_progress != nullptr) {
        StepProgress(m_lastProgress, 100);
        m_lastProgress = 100;
        GetUiClock().Sleep(kEndPauseMs);
        if (m_progress != nullptr)
            m_progress->hide();
    }
    const char* answer = SLOT(OnMbImportCompleted(int));
    if (!success) {
        ExecMessageBoxFlow(tr("Error importing \"%1\".").arg(name), tr("Failed"), kWarningOk, QString(), this, answer,
                           QVariant(), 0);
        return;
    }
    const uint32_t counts[] = {statistics.waypoints, statistics.geocaches, statistics.tracks, statistics.routes};
    if (std::all_of(std::begin(counts), std::end(counts), [](uint32_t count) { return count == 0; })) {
        ExecMessageBoxFlow(tr("No new objects imported from \"%1\".").arg(name), tr("Warning"), kWarningOk, QString(),
                           this, answer, QVariant(), 0);
        return;
    }
    emit sigImportCompleted();
    QString text = tr("<b>\"%1\": Import completed successfully.</b>").arg(name);
    const QString lines[] = {tr("<br>Waypoints: %1"), tr("<br>Geocaches: %1"), tr("<br>Tracks: %1"),
                             tr("<br>Routes: %1")};
    for (int i = 0; i < 4; ++i)
        if (counts[i] != 0)
            text += lines[i].arg(counts[i]);
    ExecMessageBoxFlow(text, tr("Completed"), kInformationOk, QString(), this, answer, QVariant(), 0);
}

void ImportFlowMngr::OnImportProgress(int value)
{
    // The store's percentages, kept to the bar's range.
    value = std::clamp(value, 0, 100);
    if (m_progress == nullptr || value == m_lastProgress)
        return;
    StepProgress(m_lastProgress, value);
    m_lastProgress = value;
}

void ImportFlowMngr::SetPreviousFlow(UIFlowMngr* flow) { m_previousFlow = flow; }

void ImportFlowMngr::SetObjectType(uint kinds) { m_objectKinds = kinds; }

UIFlowMngr* CreateImportFlow() { return new ImportFlowMngr(); }
