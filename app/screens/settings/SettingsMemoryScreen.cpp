#include "SettingsMemoryScreen.h"

#include "CorvanaControls.h"
#include "CvnPushCheckBox.h"
#include "CvnScrollArea.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "ISystemSettings.h"
#include "ScrollButtonsWidget.h"
#include "SettingsAccessors.h"
#include "SettingsMemoryWorker.h"
#include "SettingsWidgets.h"
#include "ShellManager.h"
#include "StorageUsage.h"
#include "TescaInfoPopup.h"
#include "UiHelpers.h"
#include "cvnHostDevice.h"
#include "cvnHostStorage.h"

namespace {

// Question icon with Yes and No.
constexpr unsigned kQuestionYesNo = 8204;
// Warning icon with OK.
constexpr unsigned kWarningOk = 0x1001;
constexpr int kQuestionTimeoutMs = 600000;
constexpr int kRestartingNoticeMs = 2000;

constexpr const char* kSizeBoxes[SettingsMemoryWorker::kFolderCount] = {"textApplicationSize", "textMapSize",
                                                                        "textUserSize"};

ShellManager& Shell() { return *ShellManager::singleton_t::Instance(); }

}  // namespace

SettingsMemoryScreen::SettingsMemoryScreen(QObject* ownerFlow, QWidget* parent) : TescaBaseScreen(ownerFlow, parent, true)
{
}

SettingsMemoryScreen::~SettingsMemoryScreen() { StopWalk(); }

void SettingsMemoryScreen::Init(ISystemSettings* systemSettings)
{
    settings = systemSettings;
    if (settings == nullptr)
        return;
    if (auto* useCard = findChild<CvnPushCheckBox*>(QStringLiteral("cbUseSDCard")))
        useCard->setChecked(settings->GetUseSdCard() != 0);
}

void SettingsMemoryScreen::OnLayoutLoaded()
{
    GetSettingsRef();
    Init(GetSystemSettings());
    ReleaseSettingsRef();
    if (auto* scrollArea = findChild<CvnScrollArea*>(QStringLiteral("scrollArea")))
        SetupScrollButtons(this, scrollArea);
    ConnectWidget(this, QStringLiteral("cbUseSDCard"), SIGNAL(clicked()), this, SLOT(OnUseSDCardClicked()));
    ConnectWidget(this, QStringLiteral("btnRestoreFactory"), SIGNAL(clicked()), this, SLOT(OnRestoreSettingsClicked()));
    ConnectWidget(this, QStringLiteral("btnClearMemoryDevice"), SIGNAL(clicked()), this,
                  SLOT(OnClearMemoryDeviceClicked()));
    ConnectWidget(this, QStringLiteral("btnClearMemorySD"), SIGNAL(clicked()), this, SLOT(OnClearMemorySDCardClicked()));
    if (!CorvanaControls::IsKeypadNavigation() && findChild<QWidget*>(QStringLiteral("btnFormatSDCard")) != nullptr)
        ConnectWidget(this, QStringLiteral("btnFormatSDCard"), SIGNAL(clicked()), this, SLOT(OnFormatSDCardClicked()));
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SLOT(OnMemoryBackClicked()));
    StartWalk();
}

void SettingsMemoryScreen::OnLayoutUnloading() { StopWalk(); }

bool SettingsMemoryScreen::IsWalking() const { return m_worker != nullptr && m_worker->isRunning(); }

void SettingsMemoryScreen::StartWalk()
{
    StopWalk();
    m_worker = std::make_unique<SettingsMemoryWorker>(SettingsMemoryWorker::FoldersFromIni());
    connect(m_worker.get(), &SettingsMemoryWorker::SigFolderSize, this, &SettingsMemoryScreen::OnFolderSize,
            Qt::QueuedConnection);
    connect(m_worker.get(), &SettingsMemoryWorker::SigVolume, this, &SettingsMemoryScreen::OnVolume,
            Qt::QueuedConnection);
    m_worker->start();
}

void SettingsMemoryScreen::StopWalk()
{
    if (m_worker == nullptr)
        return;
    // Nothing more of this walk reaches the screen, whether it ends in time or not.
    disconnect(m_worker.get(), nullptr, this, nullptr);
    if (m_worker->Stop(kStopWaitMs))
        m_worker.reset();
    else
        m_worker.release();  // deletes itself when its walk ends
}

void SettingsMemoryScreen::OnFolderSize(int folder, quint64 bytes)
{
    if (folder >= 0 && folder < SettingsMemoryWorker::kFolderCount)
        SetScreenText(this, kSizeBoxes[folder], FormatSize(bytes));
}

void SettingsMemoryScreen::OnVolume(quint64 totalBytes, quint64 freeBytes)
{
    SetScreenText(this, "textTotalSize", FormatSize(totalBytes));
    SetScreenText(this, "textAvailableSize", FormatSize(freeBytes));
}

void SettingsMemoryScreen::OnMemoryBackClicked()
{
    StopWalk();
    if (QObject* flow = Owner())
        InvokeBySignature(flow, "1OnMemoryBackClicked()");
}

void SettingsMemoryScreen::OnUseSDCardClicked()
{
    if (settings != nullptr)
        settings->SetUseSdCard(settings->GetUseSdCard() != 0 ? 0 : 1);
}

void SettingsMemoryScreen::AskRestart(const QString& title, const QString& question, int reason, bool refocus)
{
    if (!ShowMessageBox(this, question, title, kQuestionYesNo, kQuestionTimeoutMs)) {
        if (refocus && CorvanaControls::IsKeypadNavigation())
            setFocus();
        return;
    }
    Shell().RestartApplication(reason);
    new TescaInfoPopup(this, tr("Restarting..."), QString(), nullptr, 0, kRestartingNoticeMs);
}

void SettingsMemoryScreen::OnRestoreSettingsClicked()
{
    AskRestart(tr("Restore"), tr("Restore factory defaults?"), kRestoreFactoryReason, true);
}

void SettingsMemoryScreen::OnClearMemoryDeviceClicked()
{
    AskRestart(tr("Clear"), tr("Clear memory from device?"), kClearDeviceReason, true);
}

void SettingsMemoryScreen::OnClearMemorySDCardClicked()
{
    AskRestart(tr("Clear"), tr("Clear memory from SD Card?"), kClearSdCardReason, false);
}

void SettingsMemoryScreen::OnFormatSDCardClicked()
{
    // No card: nothing to ask about.
    if (!cvnHost::SdCardPresent())
        return;
    const bool yes = ShowMessageBox(this, tr("Format SD Card?"), tr("Format"), kQuestionYesNo, kQuestionTimeoutMs);
    if (yes) {
        Shell().NotifySdCardRemoved();
        // Each step only after the one before succeeded: a card that failed to dismount is not
        // formatted, one that failed to format is not mounted over a half-emptied folder.
        QString failure;
        if (!cvnHost::DismountSdCard())
            failure = tr("The SD Card could not be dismounted.");
        else if (!cvnHost::FormatSdCard())
            failure = tr("The SD Card could not be formatted.");
        else if (!cvnHost::MountSdCard())
            failure = tr("The SD Card could not be mounted.");
        if (!failure.isEmpty())
            ShowMessageBox(this, failure, tr("Format"), kWarningOk, kQuestionTimeoutMs);
        if (cvnHost::SdCardMounted())
            Shell().NotifySdCardInserted();
    }
    if (CorvanaControls::IsKeypadNavigation())
        setFocus();
}
