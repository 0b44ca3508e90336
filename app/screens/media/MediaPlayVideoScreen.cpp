#include "MediaPlayVideoScreen.h"

#include "CMediaAppsManager.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "MediaFileNames.h"
#include "MediaPointQuery.h"
#include "MediaProgramClients.h"
#include "MediaScreenHelpers.h"
#include "MediaSettingsImp.h"
#include "Screenshots.h"
#include "ShellManager.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "UgdsManager.h"
#include "UiHelpers.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QMetaObject>
#include <QShowEvent>

#include <chrono>
#include <thread>

namespace {

constexpr int kMessageTimeoutMs = 600000;
constexpr unsigned kWarningCancel = MessageBoxFlags::kCancel | MessageBoxFlags::kWarningIcon;
constexpr unsigned kYesNoQuestion = MessageBoxFlags::kYes | MessageBoxFlags::kNo | MessageBoxFlags::kQuestionIcon;

// The video area the player's window covers (right and bottom are edges).
constexpr MediaAppRect kVideoArea {0, 22, 240, 356};
// The player's use of the video screen.
constexpr int kVideoUse = 0;
// The program window is hidden this long before the screen goes, and the picture browser gets
// these moments around deleting its current file.
constexpr int kHideSettleMs = 100;
constexpr int kBeforeDeleteMs = 50;
constexpr int kAfterDeleteMs = 100;

constexpr int kMenuRows = 8;
constexpr int kOneShotMenuRows = 5;

MediaPlayVideoScreen::MediaPointRemover g_remover;

QPixmap Icon(const char* path) { return QPixmap(QString::fromLatin1(path)); }

void RemoveMediaPoint(const QString& path)
{
    RemoveMediaPointOf(path, g_remover);
}

using mediaScreens::ConnectFlowSignal;

}  // namespace

MediaPlayVideoScreen::MediaPlayVideoScreen(QObject* ownerFlow, QWidget* parent, CMediaAppsManager* apps,
                                           bool oneShot)
    : TescaBaseScreen(ownerFlow, parent, true),
      m_pAppsManager(apps),
      m_pPlayer(apps != nullptr ? CMediaAppsManager::Player() : nullptr),
      m_pPhotos(apps != nullptr ? CMediaAppsManager::Photos() : nullptr),
      m_bOneShot(oneShot)
{
    setObjectName(QStringLiteral("MediaPlayVideoScreen"));
    if (ownerFlow != nullptr) {
        if (ownerFlow->metaObject()->indexOfSlot("OnAttachtoProc(int,QString&)") >= 0)
            connect(this, SIGNAL(OnAttachto(int, QString&)), ownerFlow, SLOT(OnAttachtoProc(int, QString&)));
        ConnectFlowSignal(ownerFlow, SIGNAL(OnPopupShown(bool)), this, SLOT(OnPopupShown(bool)));
        ConnectFlowSignal(ownerFlow, SIGNAL(onPlaynStop(int)), this, SLOT(onPlaynStop(int)));
        // A suspend leaves the player screen.
        ConnectFlowSignal(ownerFlow, SIGNAL(OnSuspend()), this, SLOT(OnBackClicked()));
    }
    // The video is paused before the device suspends, whoever relays the shell's word.
    if (ShellManager* shell = ShellManager::singleton_t::Instance())
        connect(shell, &ShellManager::SigPrepareForSuspend, this, &MediaPlayVideoScreen::OnSuspend,
                Qt::UniqueConnection);
}

MediaPlayVideoScreen::~MediaPlayVideoScreen() { LetGoOfPlayer(); }

void MediaPlayVideoScreen::SetMediaPointRemover(MediaPointRemover remover) { g_remover = std::move(remover); }

QPixmap MediaPlayVideoScreen::GetGrabImage() const
{
    const auto* icon = findChild<CvnIcon*>(QStringLiteral("iconGrabScr"));
    return icon != nullptr ? icon->image() : QPixmap();
}

bool MediaPlayVideoScreen::PlayerRunning() const { return m_pPlayer != nullptr && m_pPlayer->IsRunning(); }

bool MediaPlayVideoScreen::PhotosRunning() const { return m_pPhotos != nullptr && m_pPhotos->IsRunning(); }

void MediaPlayVideoScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnBack"), this, SLOT(OnBackClicked()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenuClicked()));
    ConnectClicked(this, QStringLiteral("btnCenter"), this, SLOT(OnCenterBtnClicked()));
    if (m_pAppsManager != nullptr && !m_acquired)
        m_acquired = m_pAppsManager->AcquirePlayer(kVideoUse, 1, kVideoArea);
    m_strCurrentFile.clear();
    if (m_pPlayer != nullptr)
        m_pPlayer->SetVideoRect(kVideoArea.left, kVideoArea.top, kVideoArea.right, kVideoArea.bottom);
    ShowPlayState();
}

void MediaPlayVideoScreen::OnLayoutUnloading() { LetGoOfPlayer(); }

void MediaPlayVideoScreen::LetGoOfPlayer()
{
    if (PlayerRunning()) {
        if (!m_bResume)
            m_pPlayer->Stop();
        else if (m_nPlayState == kStatePlaying)
            m_pPlayer->Pause();
    }
    if (m_pAppsManager != nullptr && m_acquired) {
        m_acquired = false;
        m_pAppsManager->ReleasePlayer();
    }
}

void MediaPlayVideoScreen::showEvent(QShowEvent* event)
{
    if (m_pPlayer != nullptr)
        m_pPlayer->SetVisible(true);
    TescaBaseScreen::showEvent(event);
}

void MediaPlayVideoScreen::hideEvent(QHideEvent* event)
{
    if (m_pPlayer != nullptr) {
        if (m_nPlayState == kStatePlaying)
            m_pPlayer->Pause();
        m_pPlayer->SetVisible(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(kHideSettleMs));
    }
    TescaBaseScreen::hideEvent(event);
}

void MediaPlayVideoScreen::closeEvent(QCloseEvent* event)
{
    if (m_pPlayer != nullptr)
        m_pPlayer->SetVisible(false);
    TescaBaseScreen::closeEvent(event);
}

void MediaPlayVideoScreen::PlayVideoFile(QString path, bool resume)
{
    if (!FileExists(path)) {
        ShowMessageBox(this, tr("This Video file is not available!"), tr("Warning"), kWarningCancel,
                       kMessageTimeoutMs);
        return;
    }
    m_bResume = resume;
    m_strCurrentFile = path;
    if (!PlayerRunning())
        return;
    {
        MediaSettingsImp settings;
        m_pPlayer->SetProgressDisplay(settings.GetVideoDisplay());
    }
    if (resume) {
        m_nPlayState = m_pPlayer->GetState();
        ShowPlayState();
        m_pPlayer->SetVisible(true);
        if (m_nPlayState == kStatePlaying)
            return;
        if (m_nPlayState == kStatePaused) {
            m_pPlayer->Play(QString());
            return;
        }
    }
    if (m_pAppsManager != nullptr)
        m_pAppsManager->SetPlayerRotation(path);
    if (m_pPlayer->Play(path)) {
        m_pPlayer->SetVisible(true);
        return;
    }
    const QString name = MediaNameOfPath(path);
    const QString text = tr("Sorry, cannot load or play ") + (name.isEmpty() ? tr("this video!") : name) +
                         tr("! Delete it now?");
    if (ShowMessage(this, text, kYesNoQuestion, kMessageTimeoutMs))
        QMetaObject::invokeMethod(this, "DeleteCurrentVideo", Qt::QueuedConnection);
    else
        BackToFlow();
}

void MediaPlayVideoScreen::OnCenterBtnClicked()
{
    if (!PlayerRunning())
        return;
    if (m_nPlayState == kStatePaused)
        m_pPlayer->Play(QString());
    else if (m_nPlayState == kStatePlaying)
        m_pPlayer->Pause();
    else if (!m_strCurrentFile.isEmpty())
        m_pPlayer->Play(m_strCurrentFile);
}

void MediaPlayVideoScreen::onPlaynStop(int state)
{
    m_nPlayState = state;
    ShowPlayState();
}

void MediaPlayVideoScreen::ShowPlayState()
{
    auto* button = findChild<CvnPushButton*>(QStringLiteral("btnCenter"));
    if (button == nullptr)
        return;
    const bool playing = m_nPlayState == kStatePlaying;
    button->setNormal(Icon(playing ? ":/Buttons/b_media_voicepause.mif" : ":/Buttons/b_media_voiceplay.mif"));
    button->setPressed(
        Icon(playing ? ":/Buttons/b_media_voicepause_h.mif" : ":/Buttons/b_media_voiceplay_h.mif"));
    button->update();
}

void MediaPlayVideoScreen::OnSuspend()
{
    if (m_nPlayState == kStatePlaying && PlayerRunning())
        m_pPlayer->Pause();
}

void MediaPlayVideoScreen::OnAttachto(int kind)
{
    QString path = m_strCurrentFile;
    emit OnAttachto(kind, path);
}

void MediaPlayVideoScreen::OnDelete()
{
    if (ShowMessage(this, tr("Are you sure?"), kYesNoQuestion, kMessageTimeoutMs))
        QMetaObject::invokeMethod(this, "DeleteCurrentVideo", Qt::QueuedConnection);
}

void MediaPlayVideoScreen::DeleteCurrentVideo()
{
    // Nothing shown: the picture browser's current file is not this screen's to delete.
    if (m_strCurrentFile.isEmpty())
        return;
    const ShellWaitScreen::Token wait = ShellWaitScreen::Show();
    const bool playerRunning = PlayerRunning();
    if (playerRunning)
        m_pPlayer->Stop();
    // The picture browser deletes its own current file: only when that is this video, or a
    // video opened from elsewhere (the map) would cost another one.
    const bool byPhotos = PhotosRunning() && PhotosShowsCurrentFile();
    if (byPhotos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kBeforeDeleteMs));
        m_pPhotos->DeleteCurrent();
        std::this_thread::sleep_for(std::chrono::milliseconds(kAfterDeleteMs));
    } else {
        DeleteFileAt(m_strCurrentFile);
    }
    if (playerRunning)
        m_pPlayer->SetVisible(false);
    if (FileExists(m_strCurrentFile)) {
        ShellWaitScreen::Hide(wait);
        ShowMessageBox(this, tr("Sorry, cannot delete this media file!"), tr("Failed"), kWarningCancel,
                       kMessageTimeoutMs);
        return;
    }
    // The picture browser removes the point of a file it deleted itself.
    if (!byPhotos)
        RemoveMediaPoint(m_strCurrentFile);
    m_strCurrentFile.clear();
    if (!byPhotos || m_pPhotos->Step(0))
        BackToFlow();
    ShellWaitScreen::Hide(wait);
}

bool MediaPlayVideoScreen::PhotosShowsCurrentFile() const
{
    char16_t buffer[CPhotosClient::kPathUnits + 1] = {};
    if (m_pPhotos->GetCurrentFile(buffer) != 0)
        return false;
    buffer[CPhotosClient::kPathUnits] = u'\0';
    // The programs may leave out the leading separator.
    auto normalised = [](QString path) {
        path.replace(QLatin1Char('/'), QLatin1Char('\\'));
        if (!path.startsWith(QLatin1Char('\\')))
            path.prepend(QLatin1Char('\\'));
        return path;
    };
    return normalised(QString::fromUtf16(buffer)).compare(normalised(m_strCurrentFile), Qt::CaseInsensitive) == 0;
}

void MediaPlayVideoScreen::OnBackClicked()
{
    if (PlayerRunning()) {
        if (!m_bResume)
            m_pPlayer->Stop();
        else if (m_nPlayState == kStatePlaying)
            m_pPlayer->Pause();
        m_pPlayer->SetVisible(false);
    }
    BackToFlow();
}

void MediaPlayVideoScreen::BackToFlow() { InvokeBySignature(Owner(), "1OnMediaPlayVideoBackClicked()"); }

void MediaPlayVideoScreen::OnPopupShown(bool shown)
{
    auto* icon = findChild<CvnIcon*>(QStringLiteral("iconGrabScr"));
    if (shown && isVisible()) {
        const QPixmap grab = GrabWindow(this, kVideoArea.left, kVideoArea.top, kVideoArea.right - kVideoArea.left,
                                        kVideoArea.bottom - kVideoArea.top);
        if (!grab.isNull()) {
            m_grabImage = grab;
            if (icon != nullptr) {
                icon->setImage(m_grabImage);
                icon->update();
            }
        }
    } else if (!shown && !isVisible()) {
        return;
    }
    if (m_pPlayer != nullptr)
        m_pPlayer->SetVisible(!shown);
    // The program window draws over the area again: black under it, not the old frame.
    if (!shown && !m_grabImage.isNull()) {
        m_grabImage.fill(Qt::black);
        if (icon != nullptr) {
            icon->setImage(m_grabImage);
            icon->update();
        }
    }
}

void MediaPlayVideoScreen::OnContextMenuClicked()
{
    QObject* flow = Owner();
    auto* parent = qobject_cast<QWidget*>(flow);
    auto* menu = new TescaContextMenu(parent != nullptr ? parent : this);
    menu->rowCountHint = m_bOneShot ? kOneShotMenuRows : kMenuRows;
    menu->AddItem(Icon(":/Icons/i_MenuIcon_ViewOnMap.mif"), tr("View on Map"), flow, "1OnMediaViewOnMap()", 0);
    if (!m_bOneShot) {
        menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToWaypoint.mif"), tr("Attach to Waypoint"), this,
                      "1OnAttachto(int)", 1);
        menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToGeocache.mif"), tr("Attach to Geocache"), this,
                      "1OnAttachto(int)", 2);
        menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToTrack.mif"), tr("Attach to Track"), this, "1OnAttachto(int)", 3);
        menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToRoute.mif"), tr("Attach to Route"), this, "1OnAttachto(int)", 4);
    }
    menu->AddItem(Icon(":/Icons/i_MenuIcon_ViewDetails.mif"), tr("View Details..."), flow,
                  "1OnMediaDetailsClicked(int)", 1);
    menu->AddItem(Icon(":Icons/i_MenuIcon_Delete.mif"), tr("Delete"), this, "1OnDelete()", 0);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_setting.mif"), tr("Settings"), flow, "1OnMediaVideoSettings()", 0);
    menu->UpdateGeometry();
    menu->Show();
}
