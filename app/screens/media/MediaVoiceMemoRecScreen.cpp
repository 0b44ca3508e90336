#include "MediaVoiceMemoRecScreen.h"

#include "CMediaAppsManager.h"
#include "CvnPushButton.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "MediaFileNames.h"
#include "MediaFolders.h"
#include "MediaKinds.h"
#include "MediaPointQuery.h"
#include "MediaProgramClients.h"
#include "MediaScreenHelpers.h"
#include "MediaSettingsImp.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "UgdsManager.h"
#include "UgdsMediaPoints.h"
#include "UgdsTrackFormat.h"
#include "UiHelpers.h"
#include "cvnHost.h"
#include "cvnHostFile.h"

#include <QMetaObject>
#include <QPixmap>
#include <QTimer>

#include <chrono>
#include <algorithm>
#include <climits>
#include <thread>

namespace {

constexpr int kMessageTimeoutMs = 600000;
constexpr unsigned kWarningCancel = MessageBoxFlags::kCancel | MessageBoxFlags::kWarningIcon;
constexpr unsigned kCancelOnly = MessageBoxFlags::kCancel;
constexpr unsigned kYesNo = MessageBoxFlags::kYes | MessageBoxFlags::kNo;
constexpr unsigned short kWarningNoButtons = MessageBoxFlags::kWarningIcon;

// The player's uses and modes: the recorder, and the audio player it goes back to.
constexpr int kRecorderUse = 2;
constexpr int kRecorderMode = 2;
constexpr int kAudioMode = 1;

constexpr int kHalfSecondMs = 500;
// A length the player reports beyond a day is not believed (the program's answer is outside
// input); the counted time stands in as for a missing one.
constexpr int kMaxBelievedSeconds = 24 * 60 * 60;
// "MEMO" and the number from the fifth character on.
constexpr qsizetype kNumberStart = 4;

int g_tickMs = kHalfSecondMs;
int g_stopWaitMs = 800;
MediaVoiceMemoRecScreen::MediaPointRemover g_remover;

QPixmap Picture(const char* path) { return QPixmap(QString::fromLatin1(path)); }

void RemoveMediaPoint(const QString& path)
{
    RemoveMediaPointOf(path, g_remover);
}

using mediaScreens::FlowHas;
using mediaScreens::TimeText;

// Every missing level of the folder; false when it is not a folder afterwards.
bool MakeFolders(const QString& folder)
{
    return !StripTrailingSeparators(ToDeviceSeparators(folder)).isEmpty() && MakeDeviceFolders(folder);
}

// The number a memo file name carries after "MEMO": its leading digits; -1 without any, or
// when the next number would not fit.
int MemoNumberOf(const QString& name)
{
    qsizetype end = kNumberStart;
    while (end < name.size() && name.at(end) >= QLatin1Char('0') && name.at(end) <= QLatin1Char('9'))
        ++end;
    if (end == kNumberStart)
        return -1;
    bool ok = false;
    const int number = name.mid(kNumberStart, end - kNumberStart).toInt(&ok);
    return ok && number < INT_MAX ? number : -1;
}

}  // namespace

MediaVoiceMemoRecScreen::MediaVoiceMemoRecScreen(QObject* ownerFlow, QWidget* parent, CMediaAppsManager* apps,
                                                 bool oneShot)
    : TescaBaseScreen(ownerFlow, parent, true),
      m_pAppsManager(apps),
      m_pPlayer(apps != nullptr ? CMediaAppsManager::Player() : nullptr),
      m_pTimer(new QTimer(this)),
      m_bOneShot(oneShot)
{
    setObjectName(QStringLiteral("MediaVoiceMemoRecScreen"));
    if (ownerFlow != nullptr) {
        if (FlowHas(ownerFlow, "OnAttachtoProc(int,QString&)", false))
            connect(this, SIGNAL(OnAttachto(int, QString&)), ownerFlow, SLOT(OnAttachtoProc(int, QString&)));
        if (FlowHas(ownerFlow, "NewMediaCreated(QString,int)", true))
            connect(this, SIGNAL(NewMediaCreated(QString, int)), ownerFlow, SIGNAL(NewMediaCreated(QString, int)));
        if (FlowHas(ownerFlow, "OnSuspend()", true))
            connect(ownerFlow, SIGNAL(OnSuspend()), this, SLOT(OnStopnSave()));
    }
    m_pTimer->setObjectName(QStringLiteral("recTimer"));
    connect(m_pTimer, &QTimer::timeout, this, &MediaVoiceMemoRecScreen::updateRecInfo);
    if (m_pAppsManager != nullptr)
        m_acquired = m_pAppsManager->AcquirePlayer(kRecorderUse, 0, MediaAppRect {});
}

MediaVoiceMemoRecScreen::~MediaVoiceMemoRecScreen()
{
    delete m_pTimer;
    // Only the use this screen took: a failed start took none.
    if (m_pAppsManager != nullptr && m_acquired)
        m_pAppsManager->ReleasePlayer();
}

void MediaVoiceMemoRecScreen::SetWaits(int tickMs, int stopWaitMs)
{
    g_tickMs = tickMs;
    g_stopWaitMs = stopWaitMs;
}

void MediaVoiceMemoRecScreen::SetMediaPointRemover(MediaPointRemover remover) { g_remover = std::move(remover); }

bool MediaVoiceMemoRecScreen::TimerRunning() const { return m_pTimer->isActive(); }

bool MediaVoiceMemoRecScreen::PlayerRunning() const { return m_pPlayer != nullptr && m_pPlayer->IsRunning(); }

QString MediaVoiceMemoRecScreen::CacheFilePath()
{
    const QString folder = DeviceMediaFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("memocache.amr");
}

QString MediaVoiceMemoRecScreen::AudioFolder(bool card)
{
    const QString media = card ? CardMediaFolder() : DeviceMediaFolder();
    return media.isEmpty() ? QString() : media + QStringLiteral("Audio");
}

QString MediaVoiceMemoRecScreen::NextMemoPath(bool card, const QString& positionTag)
{
    const QString folder = AudioFolder(card);
    if (!MakeFolders(folder))
        return {};
    int largest = 0;
    cvnHost::FindEntry entry;
    const std::u16string pattern = (folder + QStringLiteral("\\MEMO*")).toStdU16String();
    cvnHost::Ref<cvnHost::Search> search = cvnHost::FindFirst(pattern, entry);
    for (bool more = static_cast<bool>(search); more; more = search->Next(entry)) {
        if (entry.link || entry.stat.directory)
            continue;
        largest = std::max(largest, MemoNumberOf(QString::fromStdU16String(entry.name)));
    }
    return QStringLiteral("%1\\MEMO%2%3.amr").arg(ToDeviceSeparators(folder)).arg(largest + 1).arg(positionTag);
}

void MediaVoiceMemoRecScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnBack"), this, SLOT(OnBackClicked()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenuClicked()));
    if (QObject* flow = Owner(); flow != nullptr && FlowHas(flow, "OnMediaVoiceMemoBrowse()", false))
        ConnectClicked(this, QStringLiteral("btnMemoFiles"), flow, SLOT(OnMediaVoiceMemoBrowse()));
    ConnectClicked(this, QStringLiteral("btnRecOPause"), this, SLOT(OnRecnPause()));
    ConnectClicked(this, QStringLiteral("btnStop"), this, SLOT(OnStopnSave()));
}

void MediaVoiceMemoRecScreen::OnRecnPause()
{
    if (m_nState == kRecording) {
        if (m_pPlayer != nullptr)
            m_pPlayer->Pause();
        m_nState = kPaused;
    } else if (m_nState == kPaused) {
        if (m_pPlayer != nullptr)
            m_pPlayer->Play(QString());
        m_pTimer->start(g_tickMs);
        m_nState = kRecording;
    } else {
        {
            MediaSettingsImp settings;
            const int time = settings.GetMemoTime();
            m_nMaxSeconds = time == 0 ? 30 : time == 1 ? 60 : 0;
        }
        if (m_pPlayer != nullptr)
            m_pPlayer->SetMode(kRecorderMode);
        const QString cache = CacheFilePath();
        if (m_pPlayer == nullptr || cache.isEmpty() || !m_pPlayer->Play(cache)) {
            ShowMessageBox(this, tr("Sorry, cannot record audio now! Please try again later!"), tr("Warning"),
                           kWarningCancel, kMessageTimeoutMs);
            return;
        }
        m_pTimer->start(g_tickMs);
        m_nState = kRecording;
        m_strSavedPath.clear();
        m_strPositionTag = CurrentMediaPointName();
    }
    UpdateButtons();
}

void MediaVoiceMemoRecScreen::UpdateButtons()
{
    auto* record = findChild<CvnPushButton*>(QStringLiteral("btnRecOPause"));
    const bool recording = m_nState == kRecording;
    if (record != nullptr) {
        record->setNormal(Picture(recording ? ":/Buttons/b_media_pause.mif" : ":/Buttons/b_media_record.mif"));
        record->setPressed(Picture(recording ? ":/Buttons/b_media_pause_h.mif" : ":/Buttons/b_media_record_h.mif"));
        record->setFocused(Picture(recording ? ":/Buttons/b_media_pause_f.mif" : ":/Buttons/b_media_record_f.mif"));
    }
    const uint32_t now = cvnHost::TickCount();
    if (recording) {
        m_startTick = now;
    } else {
        // Unsigned: right across the tick count's wrap.
        m_recordedMs += now - m_startTick;
        m_nHalfSeconds = static_cast<int>(m_recordedMs / kHalfSecondMs);
        if (m_nState != kPaused) {
            m_recordedMs = 0;
            m_startTick = 0;
        }
    }
    SetWidgetVisible(this, QStringLiteral("btnMemoFiles"), m_nState != kRecording && m_nState != kPaused);
    if (record != nullptr)
        record->update();
    if (auto* files = findChild<QWidget*>(QStringLiteral("btnMemoFiles")))
        files->update();
}

void MediaVoiceMemoRecScreen::updateRecInfo()
{
    if (m_nState == kRecording) {
        ++m_nHalfSeconds;
        SetWidgetText(this, QStringLiteral("txtRecStatus"), tr("Recording ") + TimeText(m_nHalfSeconds / 2));
        if (m_nMaxSeconds > 0 && m_nHalfSeconds >= 2 * m_nMaxSeconds)
            OnStopnSave();
    } else if (m_nState == kPaused) {
        SetWidgetText(this, QStringLiteral("txtRecStatus"), tr("Recording Paused ") + TimeText(m_nHalfSeconds / 2));
        m_pTimer->stop();
    } else {
        SetWidgetText(this, QStringLiteral("txtRecStatus"), tr("Ready"));
        m_pTimer->stop();
        m_nHalfSeconds = 0;
    }
}

bool MediaVoiceMemoRecScreen::SaveTo(bool card, int seconds)
{
    const QString path = NextMemoPath(card, m_strPositionTag);
    if (path.isEmpty())
        return false;
    m_strSavedPath = InsertDurationTag(path, seconds);
    // Never over a file that is there already.
    return cvnHost::CopyFile(CacheFilePath().toStdU16String(), m_strSavedPath.toStdU16String(), true);
}

void MediaVoiceMemoRecScreen::OnStopnSave()
{
    if (m_stopping || (m_nState != kRecording && m_nState != kPaused))
        return;
    // The boxes below run their own loops: neither a tick at the limit nor a second stop may
    // save the same recording again meanwhile.
    m_stopping = true;
    m_pTimer->stop();
    if (PlayerRunning()) {
        const ShellWaitScreen::Token wait = ShellWaitScreen::Show();
        std::this_thread::sleep_for(std::chrono::milliseconds(g_stopWaitMs));
        m_pPlayer->Stop();
        ShellWaitScreen::Hide(wait);
        if (m_pPlayer->IsRunning())
            m_pPlayer->SetMode(kAudioMode);
    }
    {
        MediaSettingsImp settings;
        m_bSaveToCard = settings.GetMemoSaveTo() == 1;
    }
    const QString cache = CacheFilePath();
    int seconds = m_pPlayer != nullptr && !cache.isEmpty() ? m_pPlayer->GetDuration(ToDeviceSeparators(cache)) : -1;
    if (m_pPlayer != nullptr)
        m_pPlayer->StopAsync();
    if (seconds < 0 || seconds > kMaxBelievedSeconds) {
        ShowMessage(this, tr("We're sorry this VoiceMemo is not available.  Please try again!"), kCancelOnly,
                    kMessageTimeoutMs);
        seconds = m_nHalfSeconds / 2;
    }

    bool saved = !cache.isEmpty() && SaveTo(m_bSaveToCard, seconds);
    if (!saved && m_bSaveToCard) {
        // No card, or it cannot take the memo: the device memory, without a word.
        m_bSaveToCard = false;
        saved = !cache.isEmpty() && SaveTo(false, seconds);
    }
    if (saved) {
        QString announced = m_strSavedPath;
        if (announced.startsWith(QLatin1Char('\\')) || announced.startsWith(QLatin1Char('/')))
            announced.remove(0, 1);
        emit NewMediaCreated(announced, kMediaSound);
    } else {
        // Nothing was saved: no path to delete or attach.
        m_strSavedPath.clear();
        ExecMessageBoxFlow(tr("Cannot save Voice Memo. Please check the storage."), tr("Failed"), kWarningNoButtons,
                           QString(), 0);
    }
    m_nState = kStopped;
    m_stopping = false;
    UpdateButtons();
    updateRecInfo();
    // The cache goes only once a copy holds the recording; after a failed save it is the only one.
    if (saved)
        cvnHost::DeleteFile(cache.toStdU16String());
}

void MediaVoiceMemoRecScreen::OnBackClicked()
{
    if (m_nState == kRecording || m_nState == kPaused) {
        if (ShowMessage(this, tr("Give up this memo?"), kYesNo, kMessageTimeoutMs)) {
            if (PlayerRunning())
                m_pPlayer->Stop();
            m_nState = kStopped;
            UpdateButtons();
            updateRecInfo();
            if (m_pPlayer != nullptr)
                m_pPlayer->SetMode(kAudioMode);
        } else {
            OnStopnSave();
        }
    }
    InvokeBySignature(Owner(), "1OnMediaVoiceMemoRecBackClicked()");
}

void MediaVoiceMemoRecScreen::OnDelete()
{
    if (PlayerRunning()) {
        m_pPlayer->Stop();
        m_pPlayer->SetMode(kAudioMode);
        m_nState = kStopped;
    }
    UpdateButtons();
    if (m_strSavedPath.isEmpty() || !FileExists(m_strSavedPath))
        return;
    if (DeleteFileAt(m_strSavedPath)) {
        RemoveMediaPoint(m_strSavedPath);
        m_strSavedPath.clear();
        return;
    }
    ExecMessageBoxFlow(tr("Sorry, cannot delete file!"), tr("Failed"), kWarningNoButtons, QString(), 0);
}

void MediaVoiceMemoRecScreen::OnContextMenuClicked()
{
    QObject* flow = Owner();
    auto* parent = qobject_cast<QWidget*>(flow);
    auto* menu = new TescaContextMenu(parent != nullptr ? parent : this);
    if (!m_bOneShot && !m_strSavedPath.isEmpty()) {
        menu->AddItem(Picture(":/Icons/i_MenuIcon_AttachToWaypoint.mif"), tr("Attach to Waypoint"), this,
                      "1OnAttachto(int)", 1);
        menu->AddItem(Picture(":/Icons/i_MenuIcon_AttachToGeocache.mif"), tr("Attach to Geocache"), this,
                      "1OnAttachto(int)", 2);
        menu->AddItem(Picture(":/Icons/i_MenuIcon_AttachToTrack.mif"), tr("Attach to Track"), this,
                      "1OnAttachto(int)", 3);
        menu->AddItem(Picture(":/Icons/i_MenuIcon_AttachToRoute.mif"), tr("Attach to Route"), this,
                      "1OnAttachto(int)", 4);
    }
    if (m_nState == kStopped && !m_strSavedPath.isEmpty())
        menu->AddItem(Picture(":/Icons/i_MenuIcon_Delete.mif"), tr("Delete"), this, "1OnDelete()", 0);
    menu->AddItem(Picture(":/Icons/i_MenuIcon_setting.mif"), tr("Settings"), flow, "1OnMediaVoiceMemoRecSettings()",
                  0);
    if (m_pPlayer != nullptr)
        m_pPlayer->SetVisible(false);
    menu->rowCountHint = 0;
    menu->UpdateGeometry();
    menu->Show();
}

void MediaVoiceMemoRecScreen::OnAttachto(int kind)
{
    OnStopnSave();
    if (m_strSavedPath.isEmpty())
        return;
    QString path = m_strSavedPath;
    emit OnAttachto(kind, path);
}
