#include "MediaVoiceMemoDetailsScreen.h"

#include "CMediaAppsManager.h"
#include "CvnPushButton.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "MediaFileNames.h"
#include "MediaProgramClients.h"
#include "MediaScreenHelpers.h"
#include "MediaSettingsImp.h"
#include "MediaVoiceMemoListScreen.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "cvnHost.h"

#include <QMetaObject>
#include <QPixmap>
#include <QProgressBar>

#include <algorithm>
#include <climits>

namespace {

constexpr int kMessageTimeoutMs = 600000;
constexpr unsigned kWarningCancel = MessageBoxFlags::kCancel | MessageBoxFlags::kWarningIcon;
constexpr unsigned kYesNoQuestion = MessageBoxFlags::kYes | MessageBoxFlags::kNo | MessageBoxFlags::kQuestionIcon;
constexpr unsigned short kWarningNoButtons = MessageBoxFlags::kWarningIcon;
constexpr int kAudioUse = 1;
constexpr int kAudioMode = 1;
constexpr int kPlaying = 1;
constexpr int kPaused = 2;
constexpr int kStopped = 3;

QPixmap Picture(const char* path) { return QPixmap(QString::fromLatin1(path)); }

using mediaScreens::FlowHas;
using mediaScreens::TimeText;

}  // namespace

MediaVoiceMemoDetailsScreen::MediaVoiceMemoDetailsScreen(QObject* ownerFlow, QWidget* parent,
                                                         CMediaAppsManager* apps, const QString& path, bool oneShot)
    : TescaBaseScreen(ownerFlow, parent, true),
      m_pAppsManager(apps),
      m_pPlayer(apps != nullptr ? CMediaAppsManager::Player() : nullptr),
      m_strPath(EnsureLeadingBackslash(path))
{
    setObjectName(QStringLiteral("MediaVoiceMemoDetailsScreen"));
    if (FlowHas(ownerFlow, "OnMediaVoiceMemoDetailsBackClicked()", false))
        connect(this, SIGNAL(closeAndBack()), ownerFlow, SLOT(OnMediaVoiceMemoDetailsBackClicked()));
    if (FlowHas(ownerFlow, "OnAttachtoProc(int,QString&)", false))
        connect(this, SIGNAL(OnAttachto(int, QString&)), ownerFlow, SLOT(OnAttachtoProc(int, QString&)));
    if (FlowHas(ownerFlow, "OnSuspend()", true))
        connect(ownerFlow, SIGNAL(OnSuspend()), this, SLOT(OnSuspend()));
    if (FileExists(m_strPath)) {
        m_bOneShot = oneShot;
        return;
    }
    // The screen is not shown yet: the box goes over the screen it was opened from.
    ShowMessageBox(parent, tr("This VoiceMemo is not available!"), tr("Warning"), kWarningCancel, kMessageTimeoutMs);
    close();
}

MediaVoiceMemoDetailsScreen::~MediaVoiceMemoDetailsScreen() { Release(); }

bool MediaVoiceMemoDetailsScreen::PlayerRunning() const { return m_pPlayer != nullptr && m_pPlayer->IsRunning(); }

void MediaVoiceMemoDetailsScreen::Release()
{
    if (PlayerRunning())
        m_pPlayer->Stop();
    // Only the use this screen holds: a failed start took none, and the use goes once.
    if (m_pAppsManager != nullptr && m_acquired)
        m_pAppsManager->ReleasePlayer();
    m_acquired = false;
}

QString MediaVoiceMemoDetailsScreen::PositionText(int positionMs, int maximumMs, int display)
{
    if (display == 1)
        return QStringLiteral("-") + TimeText((static_cast<int64_t>(maximumMs) - positionMs) / 1000);
    if (display == 2) {
        // No length known: nothing of it has played.
        const int64_t percent = maximumMs > 0 ? static_cast<int64_t>(positionMs) * 100 / maximumMs : 0;
        return QStringLiteral("%1%").arg(std::clamp<int64_t>(percent, 0, 100));
    }
    return TimeText(positionMs / 1000);
}

void MediaVoiceMemoDetailsScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    if (FlowHas(flow, "OnMediaVoiceMemoDetailsBackClicked()", false))
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(OnMediaVoiceMemoDetailsBackClicked()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenuClicked()));
    ConnectClicked(this, QStringLiteral("btnCenter"), this, SLOT(OnPlayPauseBtnClicked()));
    ConnectClicked(this, QStringLiteral("btnREW"), this, SLOT(OnREWBtnClicked()));
    ConnectClicked(this, QStringLiteral("btnFF"), this, SLOT(OnFFBtnClicked()));

    const QStringList details = MediaFileDetails(m_strPath);
    const struct {
        const char* name;
        int detail;
    } texts[] = {
        {"txtFile", kDetailTitle},           {"txtDate", kDetailDate},
        {"txtMemo", kDetailTime},            {"txtFormat", kDetailExtension},
        {"txtSize", kDetailSize},            {"txtPrimary", kDetailPrimarySystem},
        {"txtDatum", kDetailPrimaryDatum},   {"txtLat", kDetailPrimaryFirst},
        {"txtLong", kDetailPrimarySecond},   {"txtSecondary", kDetailSecondarySystem},
        {"txtDatum_2", kDetailSecondaryDatum}, {"txtLat_2", kDetailSecondaryFirst},
        {"txtLong_2", kDetailSecondarySecond},
    };
    for (const auto& t : texts)
        SetWidgetText(this, QLatin1String(t.name), details.value(t.detail));

    if (m_pAppsManager != nullptr && !m_acquired)
        m_acquired = m_pAppsManager->AcquirePlayer(kAudioUse, 0, MediaAppRect {});
    if (m_pPlayer != nullptr)
        m_pPlayer->SetMode(kAudioMode);
    int duration = m_pPlayer != nullptr ? m_pPlayer->GetDuration(ToDeviceSeparators(m_strPath)) : 0;
    // The player's answer is outside input: a length it cannot give counts as none.
    duration = std::clamp(duration, 0, INT_MAX / 1000);
    if (duration != 0)
        SetWidgetText(this, QStringLiteral("txtDuration"), TimeText(duration));
    if (auto* bar = findChild<QProgressBar*>(QStringLiteral("progressBar"))) {
        bar->setRange(0, duration * 1000);
        bar->setValue(0);
    }
    if (FlowHas(flow, "updatePlayingPosition(int)", true))
        connect(flow, SIGNAL(updatePlayingPosition(int)), this, SLOT(updatePosition(int)), Qt::UniqueConnection);
}

void MediaVoiceMemoDetailsScreen::OnLayoutUnloading() { Release(); }

void MediaVoiceMemoDetailsScreen::OnPlayPauseBtnClicked()
{
    if (!PlayerRunning())
        return;
    if (m_nPlayState == kPaused) {
        m_pPlayer->Play(QString());
        return;
    }
    if (m_nPlayState == kPlaying) {
        m_pPlayer->Pause();
        return;
    }
    {
        MediaSettingsImp settings;
        m_nDisplay = settings.GetMemoDisplay();
    }
    if (!m_pPlayer->Play(ToDeviceSeparators(m_strPath))) {
        const QString name = MediaNameOfPath(m_strPath);
        ShowMessageBox(this, tr("Sorry, cannot load or play ") + (name.isEmpty() ? tr("this memo!") : name),
                       tr("Failed"), kWarningCancel, kMessageTimeoutMs);
    }
}

void MediaVoiceMemoDetailsScreen::OnREWBtnClicked()
{
    if (m_nPlayState == kPlaying && PlayerRunning())
        m_pPlayer->Rewind();
}

void MediaVoiceMemoDetailsScreen::OnFFBtnClicked()
{
    if (m_nPlayState == kPlaying && PlayerRunning())
        m_pPlayer->Forward();
}

void MediaVoiceMemoDetailsScreen::OnSuspend()
{
    if (m_nPlayState == kPlaying && PlayerRunning())
        m_pPlayer->Pause();
}

void MediaVoiceMemoDetailsScreen::onPlaynStop(int state)
{
    auto* button = findChild<CvnPushButton*>(QStringLiteral("btnCenter"));
    const bool playing = state == kPlaying;
    if (button != nullptr) {
        button->setNormal(Picture(playing ? ":/Buttons/b_media_voicepause.mif" : ":/Buttons/b_media_voiceplay.mif"));
        button->setPressed(
            Picture(playing ? ":/Buttons/b_media_voicepause_h.mif" : ":/Buttons/b_media_voiceplay_h.mif"));
    }
    if (state == kStopped) {
        auto* bar = findChild<QProgressBar*>(QStringLiteral("progressBar"));
        updatePosition(bar != nullptr ? bar->maximum() : 0);
    }
    m_nPlayState = state;
    if (button != nullptr)
        button->update();
}

void MediaVoiceMemoDetailsScreen::updatePosition(int positionMs)
{
    auto* bar = findChild<QProgressBar*>(QStringLiteral("progressBar"));
    const int maximum = bar != nullptr ? bar->maximum() : 0;
    if (bar != nullptr)
        bar->setValue(positionMs);
    SetWidgetText(this, QStringLiteral("txtPosition"), PositionText(positionMs, maximum, m_nDisplay));
    if (bar != nullptr)
        bar->update();
}

void MediaVoiceMemoDetailsScreen::OnContextMenuClicked()
{
    QObject* flow = Owner();
    auto* parent = qobject_cast<QWidget*>(flow);
    auto* menu = new TescaContextMenu(parent != nullptr ? parent : this);
    if (!m_bOneShot) {
        menu->AddItem(Picture(":/Icons/i_MenuIcon_AttachToWaypoint.mif"), tr("Attach to Waypoint"), this,
                      "1OnAttachto(int)", 1);
        menu->AddItem(Picture(":/Icons/i_MenuIcon_AttachToGeocache.mif"), tr("Attach to Geocache"), this,
                      "1OnAttachto(int)", 2);
        menu->AddItem(Picture(":/Icons/i_MenuIcon_AttachToTrack.mif"), tr("Attach to Track"), this,
                      "1OnAttachto(int)", 3);
        menu->AddItem(Picture(":/Icons/i_MenuIcon_AttachToRoute.mif"), tr("Attach to Route"), this,
                      "1OnAttachto(int)", 4);
    }
    menu->AddItem(Picture(":/Icons/i_MenuIcon_Delete.mif"), tr("Delete"), this, "1OnDelete()", 0);
    menu->AddItem(Picture(":/Icons/i_MenuIcon_setting.mif"), tr("Settings"), flow, "1OnMediaVoiceMemoRecSettings()",
                  0);
    if (m_pPlayer != nullptr)
        m_pPlayer->SetVisible(false);
    menu->rowCountHint = m_bOneShot ? 3 : 7;
    menu->UpdateGeometry();
    menu->Show();
}

void MediaVoiceMemoDetailsScreen::OnAttachto(int kind)
{
    QString path = m_strPath;
    emit OnAttachto(kind, path);
}

void MediaVoiceMemoDetailsScreen::OnDelete()
{
    if (!ShowMessage(this, tr("Are you sure?"), kYesNoQuestion, kMessageTimeoutMs))
        return;
    if (PlayerRunning())
        m_pPlayer->Stop();
    if (m_strPath.isEmpty())
        return;
    if (DeleteFileAt(m_strPath)) {
        MediaVoiceMemoListScreen::RemoveMediaPoint(m_strPath);
        m_strPath.clear();
        emit closeAndBack();
        return;
    }
    ExecMessageBoxFlow(tr("Sorry, cannot delete file. Error:\"%1\".").arg(cvnHost::LastError()), tr("Failed"),
                       kWarningNoButtons, QString(), 0);
}
