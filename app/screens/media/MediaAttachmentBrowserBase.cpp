#include "MediaAttachmentBrowserBase.h"

#include "CMediaAppsManager.h"
#include "CvnIcon.h"
#include "CvnProgressBar.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "MediaFileNames.h"
#include "MediaKinds.h"
#include "MediaProgramClients.h"
#include "MediaSettingsImp.h"
#include "PopupStateTracker.h"
#include "ProductConfig.h"
#include "Screenshots.h"
#include "ShellManager.h"
#include "TescaMainFrame.h"
#include "cvnHostFile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// The media area the program windows cover, and the whole screen (programs' rectangles:
// right and bottom are edges).
constexpr MediaAppRect kMediaArea {0, 114, 240, 326};
constexpr MediaAppRect kWholeScreen {0, 0, 240, 400};
// The picture's place in the pictures-only configuration (x, y, width, height).
constexpr QRect kPictureArea {5, 114, 230, 206};
constexpr QRect kPictureFullScreen {0, 0, 240, 320};
// What OnMenuPopup grabs: (0, 109)-(240, 350).
constexpr QRect kGrabArea {0, 109, 240, 241};

// Photo pad modes.
constexpr int kPadNormal = 3;
constexpr int kPadFullScreen = 4;
// Player modes and answers.
constexpr int kPlayerVideo = 0;
constexpr int kPlayerAudio = 1;
constexpr int kPlayerPlaying = 1;
constexpr int kPlayerPaused = 2;

// The programs' events.
constexpr int kPlayerEvent = 1564;
constexpr int kPlayerNext = 1868;
constexpr int kPlayerPrevious = 1869;
constexpr int kPlayerStateChanged = 0x1000000;
constexpr int kPlayerPosition = 0x1000002;
constexpr int kPadToggleFullScreen = 2330;
constexpr int kPadLeaveFullScreen = 2331;
constexpr int kPadStep = 2332;

constexpr int32_t kFailed = static_cast<int32_t>(0x80004005);  // E_FAIL
// Cancel button and warning icon.
constexpr unsigned kFailureBoxFlags = 4098;

// Seconds as "m:ss".
QString MinutesSeconds(int seconds)
{
    seconds = std::max(seconds, 0);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

int MediaAttachmentBrowserBase::s_shownKind = 0;

MediaAttachmentBrowserBase::MediaAttachmentBrowserBase(QObject* owner, QWidget* parent, bool showTitleBar)
    : TescaBaseScreen(owner, parent, showTitleBar)
{
    {
        MediaSettingsImp settings;
        m_progressMode = settings.GetMemoDisplay();
    }
    m_fullScreenTimer = new QTimer(this);
    m_fullScreenTimer->setInterval(kFullScreenDelayMs);
    m_fullScreenTimer->setSingleShot(true);
    qApp->installEventFilter(this);
    ShellManager* shell = ShellManager::singleton_t::Instance();
    disconnect(shell, &ShellManager::SigPrepareForSuspend, this, &MediaAttachmentBrowserBase::OnSuspend);
    connect(shell, &ShellManager::SigPrepareForSuspend, this, &MediaAttachmentBrowserBase::OnSuspend);
    m_popupTracker = new CPopupStateTracker;
}

MediaAttachmentBrowserBase::~MediaAttachmentBrowserBase()
{
    // The manager first: once it is gone no callback of the programs reaches this screen.
    if (m_apps != nullptr) {
        if (PlayerRunning())
            m_player->Stop();
        m_apps->ReleasePlayer();
        m_apps->ReleasePhotoPad();
        delete m_apps;
        m_apps = nullptr;
    }
    m_clientsReady = false;
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
    delete m_fullScreenTimer;
    m_fullScreenTimer = nullptr;
    delete m_popupTracker;
}

// ---- Layout -------------------------------------------------------------------------------

void MediaAttachmentBrowserBase::SetupControls()
{
    m_progressLabel = Child<CvnTextBox>("labelProgress");
    m_progressBar = Child<CvnProgressBar>("progressBar");
    if (auto* details = Child<QWidget>("showDetails"))
        details->hide();
    if (auto* grab = Child<CvnIcon>("icoGrabScr")) {
        grab->setImage(QPixmap());
        grab->hide();
    }
    const struct {
        const char* name;
        const char* slot;
    } buttons[] = {
        {"btnPrev", SLOT(prevMedia())},
        {"btnNext", SLOT(nextMedia())},
        {"btnPlayPause", SLOT(onPlayPauseClicked())},
        {"btnREW", SLOT(onREWClicked())},
        {"btnFF", SLOT(onFFClicked())},
    };
    for (const auto& button : buttons) {
        if (auto* widget = Child<QAbstractButton>(button.name))
            connect(widget, SIGNAL(clicked()), this, button.slot, Qt::UniqueConnection);
    }
    if (auto* memo = Child<QWidget>("playMemo"))
        memo->hide();

    // Unique: a reloaded layout connects again, and only the program events are disconnected
    // when it unloads.
    connect(m_fullScreenTimer, &QTimer::timeout, this, &MediaAttachmentBrowserBase::PhotoPadFullScreenTimeout,
            Qt::UniqueConnection);
    connect(this, &MediaAttachmentBrowserBase::sigServerEventNotify, this,
            &MediaAttachmentBrowserBase::OnServerEventNotify,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    connect(this, &MediaAttachmentBrowserBase::sigPositionChanged, this,
            &MediaAttachmentBrowserBase::updateProgressLabel, Qt::UniqueConnection);
    connect(this, &MediaAttachmentBrowserBase::sigPopupShown, this, &MediaAttachmentBrowserBase::OnPopupShown,
            Qt::UniqueConnection);

    if (ProductConfig::GetModelKind() != 0) {
        for (const char* name : {"iconVideo", "labelVideoCounter", "iconMemo", "labelMemoCounter", "icoGrabScr",
                                 "playMemo", "showDetails", "backingPlaceholder", "btnPrev", "btnNext"})
            SetWidgetVisible(this, QString::fromLatin1(name), false);
    }
}

void MediaAttachmentBrowserBase::OnLayoutUnloading()
{
    disconnect(this, &MediaAttachmentBrowserBase::sigServerEventNotify, this,
               &MediaAttachmentBrowserBase::OnServerEventNotify);
    m_progressLabel = nullptr;
    m_progressBar = nullptr;
}

// ---- Attachments --------------------------------------------------------------------------

void MediaAttachmentBrowserBase::SetAttachments(const Source& source)
{
    m_attachments.clear();
    if (!m_clientsReady)
        StartMediaClients();
    if (m_clientsReady)
        LoadAttachments(source);
}

void MediaAttachmentBrowserBase::StartMediaClients()
{
    if (ProductConfig::HasMedia()) {
        m_clientsReady = false;
        m_firstOutputPending = true;
        if (m_apps == nullptr)
            m_apps = new CMediaAppsManager;
        m_photoPad = CMediaAppsManager::PhotoPad();
        m_player = CMediaAppsManager::Player();
        m_apps->AcquirePhotoPad(0, 0, kMediaArea);
        m_apps->AcquirePlayer(1, 0, kMediaArea);
        ShowMediaOutput(0, false);
        m_apps->SetListener(&MediaAttachmentBrowserBase::OnProgramEvent, &MediaAttachmentBrowserBase::OnProgramData,
                            this);
    }
    m_clientsReady = true;
}

int32_t MediaAttachmentBrowserBase::OnProgramEvent(uint32_t message, cvnHost::WParam wParam, cvnHost::LParam lParam,
                                                   void* user)
{
    if (user == nullptr)
        return kFailed;
    // The client thread: only the queued signal crosses to the screen.
    emit static_cast<MediaAttachmentBrowserBase*>(user)->sigServerEventNotify(
        static_cast<int>(message), static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

int32_t MediaAttachmentBrowserBase::OnProgramData(uint32_t, uint32_t, const void*, void* user)
{
    return user != nullptr ? 0 : kFailed;
}

void MediaAttachmentBrowserBase::LoadAttachments(const Source& source)
{
    QMap<int, int> counts;
    UserDataObjects::IMediaItemListPtr list;
    if (source) {
        counts = source->GetMediaTypeCounts();
        list = source->GetMediaList(0);
    }
    m_pictureCount = counts.value(kMediaPicture, 0);
    m_videoCount = counts.value(kMediaVideo, 0);
    m_memoCount = counts.value(kMediaSound, 0);
    SetCounter("labelPicturesCounter", m_pictureCount);
    SetCounter("labelVideoCounter", m_videoCount);
    SetCounter("labelMemoCounter", m_memoCount);

    m_attachments = list ? list->GetPaths() : QStringList();
    if (m_attachments.size() > 1)
        SortByCreationTime();

    if (ProductConfig::HasMedia()) {
        m_currentIndex = 0;
        ShowMediaAt(0);
        return;
    }
    m_currentIndex = -1;
    const int first = FindNextPicture(-1);
    if (first >= 0) {
        m_currentIndex = first;
        ShowMediaAt(first);
    } else {
        ShowNoPicture();
    }
}

// Oldest first. Each file is looked at once; files that exist come before the missing ones,
// and the path settles equal times and orders the missing files, so that the order is total
// (comparing "both exist and earlier" alone is no strict weak order once a file is missing).
void MediaAttachmentBrowserBase::SortByCreationTime()
{
    struct Entry {
        bool missing;
        int64_t created;
        QString path;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(m_attachments.size()));
    for (const QString& path : std::as_const(m_attachments)) {
        const std::optional<cvnHost::FileStat> stat =
            cvnHost::StatPath(ToDeviceSeparators(path).toStdU16String());
        const bool exists = stat.has_value() && !stat->directory;
        entries.push_back({!exists, exists ? stat->creationTime : 0, path});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.missing, a.created, a.path) < std::tie(b.missing, b.created, b.path);
    });
    m_attachments.clear();
    for (Entry& entry : entries)
        m_attachments.append(std::move(entry.path));
}

void MediaAttachmentBrowserBase::SetCounter(const char* name, int count)
{
    if (auto* label = Child<CvnTextBox>(name))
        label->setContent(QStringLiteral("(%1)").arg(count));
}

QString MediaAttachmentBrowserBase::GetCurrentFile() const
{
    return InList(m_currentIndex) ? m_attachments.at(m_currentIndex) : QString();
}

int MediaAttachmentBrowserBase::GetCurrentMediaType() const
{
    return InList(m_currentIndex) ? GetMediaTypeOfFile(m_attachments.at(m_currentIndex)) : 0;
}

QString MediaAttachmentBrowserBase::GetCurrentTypeName() const
{
    switch (GetCurrentMediaType()) {
    case kMediaPicture: return tr("Picture");
    case kMediaSound: return tr("Voice Memo");
    case kMediaVideo: return tr("Video");
    default: return tr("Unknown Type");
    }
}

void MediaAttachmentBrowserBase::RemoveCurrent()
{
    switch (GetCurrentMediaType()) {
    case kMediaPicture:
        m_pictureCount = std::max(m_pictureCount - 1, 0);
        SetCounter("labelPicturesCounter", m_pictureCount);
        break;
    case kMediaVideo:
        m_videoCount = std::max(m_videoCount - 1, 0);
        SetCounter("labelVideoCounter", m_videoCount);
        break;
    case kMediaSound:
        m_memoCount = std::max(m_memoCount - 1, 0);
        SetCounter("labelMemoCounter", m_memoCount);
        break;
    default: break;
    }
    const int removed = m_currentIndex;
    if (InList(removed))
        m_attachments.removeAt(removed);
    if (m_currentIndex >= m_attachments.size())
        m_currentIndex = static_cast<int>(m_attachments.size()) - 1;

    if (ProductConfig::HasMedia()) {
        ShowMediaAt(m_currentIndex);
        return;
    }
    // Pictures only: showing the index as it is would leave the detached picture on screen
    // when the entry there is no picture (or there is none). The next picture, else the
    // previous one, else the empty-list message.
    int next = removed >= 0 ? FindNextPicture(removed - 1) : -1;
    if (next < 0 && removed >= 0)
        next = FindPrevPicture(removed);
    if (next >= 0) {
        m_currentIndex = next;
        ShowMediaAt(next);
        return;
    }
    m_currentIndex = -1;
    ShowNoPicture();
}

// Also after a reload or a removal: no earlier picture stays on screen.
void MediaAttachmentBrowserBase::ShowNoPicture()
{
    m_picture = QPixmap();
    if (auto* icon = Child<CvnIcon>("iconPicture")) {
        icon->setImage(QPixmap());
        icon->hide();
    }
    ShowPlaceholder(tr("No picture attached."));
}

int MediaAttachmentBrowserBase::FindNextPicture(int from) const
{
    for (int i = std::max(from + 1, 0); i < m_attachments.size(); ++i) {
        if (GetMediaTypeOfFile(m_attachments.at(i)) == kMediaPicture)
            return i;
    }
    return -1;
}

int MediaAttachmentBrowserBase::FindPrevPicture(int from) const
{
    for (int i = std::min(from, static_cast<int>(m_attachments.size())) - 1; i >= 0; --i) {
        if (GetMediaTypeOfFile(m_attachments.at(i)) == kMediaPicture)
            return i;
    }
    return -1;
}

// ---- Showing an item ----------------------------------------------------------------------

void MediaAttachmentBrowserBase::ShowPlaceholder(const QString& text)
{
    if (auto* label = Child<CvnTextBox>("labelPlaceholder"))
        label->setContent(text);
    if (auto* backing = Child<QWidget>("backingPlaceholder"))
        backing->show();
}

void MediaAttachmentBrowserBase::ShowMediaAt(int index)
{
    if (ProductConfig::HasMedia())
        ShowMediaAtWithPrograms(index);
    else
        ShowPictureAt(index);
}

void MediaAttachmentBrowserBase::ShowMediaAtWithPrograms(int index)
{
    for (int wait = 0; wait < kClientWaits && !m_clientsReady; ++wait)
        QThread::msleep(kClientWaitMs);
    UpdateNavButtons(true);
    if (auto* details = Child<QWidget>("showDetails")) {
        details->hide();
        if (auto* grab = Child<CvnIcon>("icoGrabScr")) {
            grab->setImage(QPixmap());
            grab->hide();
        }
    }
    if (m_attachments.isEmpty()) {
        ShowPlaceholder(tr("No media attached. Use Option menu to attach media files."));
        if (PlayerRunning())
            m_player->Stop();
        ShowMediaOutput(0, false);
        return;
    }
    if (!InList(index))
        return;

    const QString path = m_attachments.at(index);
    const int kind = GetMediaTypeOfFile(path);
    if (!FileExists(path)) {
        m_playState = kNotAvailable;
        ShowPlaceholder(tr("Current %1 is not available!").arg(GetCurrentTypeName()));
        if (PlayerRunning())
            m_player->Stop();
        ShowMediaOutput(0, false);
        return;
    }
    if (auto* backing = Child<QWidget>("backingPlaceholder"))
        backing->hide();
    const bool wasPlaying = m_playState == kVideoPlaying || m_playState == kMemoPlaying;
    bool played = true;
    switch (kind) {
    case kMediaPicture:
        if (wasPlaying && m_player != nullptr)
            m_player->Stop();
        m_playState = kPictureShown;
        if (m_photoPad != nullptr)
            m_photoPad->OpenFile(path);
        ShowMediaOutput(kMediaPicture, true);
        break;
    case kMediaVideo: {
        if (wasPlaying && m_player != nullptr)
            m_player->Stop();
        if (m_player != nullptr)
            m_player->SetMode(kPlayerVideo);
        m_playState = kVideoPlaying;
        MediaSettingsImp settings;
        if (m_player != nullptr)
            m_player->SetProgressDisplay(settings.GetVideoDisplay());
        m_apps->SetPlayerRotation(path);
        played = m_player != nullptr && m_player->Play(path);
        ShowMediaOutput(kMediaVideo, true);
        break;
    }
    case kMediaSound: {
        if (wasPlaying && m_player != nullptr)
            m_player->Stop();
        if (m_player != nullptr)
            m_player->SetMode(kPlayerAudio);
        m_playState = kMemoPlaying;
        ShowMediaOutput(kMediaSound, true);
        const QStringList details = MediaFileDetails(path);
        if (auto* info = Child<CvnTextBox>("labelInfo"))
            info->setContent(details.value(kDetailTime) + QLatin1Char(' ') + details.value(kDetailDate));
        m_duration = m_player != nullptr ? m_player->GetDuration(path) : 0;
        if (m_progressBar != nullptr) {
            m_progressBar->reset();
            m_progressBar->setRange(0, std::max(m_duration, 0) * 1000);
        }
        played = m_player != nullptr && m_player->Play(path);
        break;
    }
    default: break;
    }
    if (!played)
        ReportPlayFailure(path);
}

void MediaAttachmentBrowserBase::ReportPlayFailure(const QString& path)
{
    QString name = MediaNameOfPath(path);
    if (name.isEmpty())
        name = tr("this media file!");
    ShowMessageBox(qobject_cast<QWidget*>(Owner()), tr("Sorry, cannot load or play ") + name, tr("Failed"),
                   kFailureBoxFlags, kMessageTimeoutMs);
}

void MediaAttachmentBrowserBase::ShowPictureAt(int index)
{
    if (!InList(index))
        return;
    const QString path = CanonicalPath(m_attachments.at(index));
    const int kind = GetMediaTypeOfFile(path);
    auto* icon = Child<CvnIcon>("iconPicture");
    if (path.isNull() || !FileExists(path)) {
        m_playState = kNotAvailable;
        ShowPlaceholder(tr("Current %1 is not available!").arg(GetCurrentTypeName()));
        if (icon != nullptr)
            icon->hide();
        return;
    }
    m_playState = kPictureShown;
    if (auto* backing = Child<QWidget>("backingPlaceholder"))
        backing->hide();
    if (icon == nullptr)
        return;
    icon->show();
    if (kind != kMediaPicture)
        return;
    m_picture = QPixmap(HostPathOf(path));
    if (!m_picture.isNull() && (m_picture.width() > icon->width() || m_picture.height() > icon->height()))
        m_picture = m_picture.scaled(icon->width(), icon->height(), Qt::KeepAspectRatio, Qt::FastTransformation);
    icon->setImage(m_picture);
    icon->update();
}

// ---- Program windows ----------------------------------------------------------------------

bool MediaAttachmentBrowserBase::PlayerRunning() const
{
    return m_player != nullptr && m_player->IsRunning();
}

bool MediaAttachmentBrowserBase::PhotoPadRunning() const
{
    return m_photoPad != nullptr && m_photoPad->IsRunning();
}

bool MediaAttachmentBrowserBase::CurrentIsPlayback() const
{
    const int kind = GetCurrentMediaType();
    return kind == kMediaVideo || kind == kMediaSound;
}

void MediaAttachmentBrowserBase::ShowMediaOutput(int kind, bool keep)
{
    if (!ProductConfig::HasMedia() || m_apps == nullptr)
        return;
    if (m_firstOutputPending) {
        s_shownKind = 0;
        m_firstOutputPending = false;
        m_playState = kPictureShown;
        if (kind == 0)
            return;
    }
    if (m_playState == kNotAvailable && keep)
        return;
    int target = kind;
    if (kind == kMediaPicture) {
        m_fullScreenTimer->start();
    } else if (kind == 0 && keep) {
        target = s_shownKind;
        SetFullScreen(false);
    } else if (kind == 0) {
        m_fullScreenTimer->stop();
        target = 0;
    }
    const bool any = !m_attachments.isEmpty();
    auto visible = [&](int k) { return any && target == k; };
    if (m_clientsReady && m_player != nullptr) {
        if ((kind == kMediaPicture || s_shownKind == kMediaPicture) && m_photoPad != nullptr)
            m_photoPad->SetVisible(visible(kMediaPicture));
        if (kind == kMediaVideo || s_shownKind == kMediaVideo)
            m_player->SetVisible(visible(kMediaVideo));
    }
    if (kind == kMediaSound || s_shownKind == kMediaSound) {
        if (auto* memo = Child<QWidget>("playMemo"))
            memo->setVisible(visible(kMediaSound));
    }
    if (kind != 0)
        s_shownKind = kind;
}

void MediaAttachmentBrowserBase::SetFullScreen(bool on)
{
    if (!ProductConfig::HasMedia()) {
        m_iconFullScreen = on;
        auto* icon = Child<CvnIcon>("iconPicture");
        if (icon == nullptr)
            return;
        SetWidgetVisible(this, QStringLiteral("GeocacheHeaderWidget"), !on);
        SetWidgetVisible(this, QStringLiteral("btnMediaAttachment"), !on);
        icon->setGeometry(on ? kPictureFullScreen : kPictureArea);
        if (TescaMainFrame* frame = TescaMainFrame::Existing()) {
            if (on)
                frame->HideTitleBar();
            else
                frame->ShowTitleBar();
        }
        ShowMediaAt(m_currentIndex);
        return;
    }
    if (on && m_playState != kPictureShown)
        return;
    if (on)
        m_fullScreenTimer->stop();
    else
        m_fullScreenTimer->start();
    if (m_mediaFullScreen == on || !isVisible() || m_attachments.isEmpty())
        return;
    m_mediaFullScreen = on;
    const MediaAppRect rect = on ? kWholeScreen : kMediaArea;
    if (GetCurrentMediaType() == kMediaPicture && m_photoPad != nullptr) {
        m_photoPad->SetMode(on ? kPadFullScreen : kPadNormal, 0);
        m_photoPad->SetFullView(on);
        m_photoPad->SetRect(rect);
        m_photoPad->OpenFile(GetCurrentFile());
    }
}

void MediaAttachmentBrowserBase::PhotoPadFullScreenTimeout() { SetFullScreen(true); }

void MediaAttachmentBrowserBase::UpdateNavButtons(bool enable)
{
    if (!ProductConfig::HasMedia())
        return;
    const bool any = enable && !m_attachments.isEmpty();
    if (auto* prev = Child<QWidget>("btnPrev"))
        prev->setVisible(any && m_currentIndex != 0);
    if (auto* next = Child<QWidget>("btnNext"))
        next->setVisible(any && m_currentIndex != m_attachments.size() - 1);
}

// ---- Navigation and transport -------------------------------------------------------------

void MediaAttachmentBrowserBase::nextMedia()
{
    if (ProductConfig::HasMedia()) {
        const int next = m_currentIndex + 1;
        if (next >= m_attachments.size()) {
            m_currentIndex = static_cast<int>(m_attachments.size()) - 1;
            return;
        }
        m_currentIndex = next;
        ShowMediaAt(next);
        return;
    }
    const int next = FindNextPicture(m_currentIndex);
    if (next >= 0) {
        m_currentIndex = next;
        ShowMediaAt(next);
    }
}

void MediaAttachmentBrowserBase::prevMedia()
{
    if (ProductConfig::HasMedia()) {
        const int previous = m_currentIndex - 1;
        if (previous < 0) {
            m_currentIndex = m_attachments.isEmpty() ? -1 : 0;
            return;
        }
        m_currentIndex = previous;
        ShowMediaAt(previous);
        return;
    }
    const int previous = FindPrevPicture(m_currentIndex);
    if (previous >= 0) {
        m_currentIndex = previous;
        ShowMediaAt(previous);
    }
}

void MediaAttachmentBrowserBase::onPlayPauseClicked()
{
    if (!ProductConfig::HasMedia() || !PlayerRunning() || !InList(m_currentIndex) || m_playState != kMemoPlaying)
        return;
    switch (m_player->GetState()) {
    case kPlayerPaused: m_player->Play(QString()); break;
    case kPlayerPlaying: m_player->Pause(); break;
    default:
        if (!m_player->Play(GetCurrentFile()))
            ReportPlayFailure(GetCurrentFile());
        break;
    }
}

void MediaAttachmentBrowserBase::onREWClicked()
{
    if (ProductConfig::HasMedia() && PlayerRunning() && m_playState == kMemoPlaying &&
        m_player->GetState() == kPlayerPlaying)
        m_player->Rewind();
}

void MediaAttachmentBrowserBase::onFFClicked()
{
    if (ProductConfig::HasMedia() && PlayerRunning() && m_playState == kMemoPlaying &&
        m_player->GetState() == kPlayerPlaying)
        m_player->Forward();
}

void MediaAttachmentBrowserBase::updateProgressLabel(int position)
{
    if (position == 0 || m_duration <= 0)
        return;
    if (m_progressLabel != nullptr) {
        QString text;
        switch (m_progressMode) {
        case kRemaining: text = QStringLiteral("- ") + MinutesSeconds(m_duration - position / 1000); break;
        case kPercentage: text = QStringLiteral("%1%").arg(position / (m_duration * 10)); break;
        default: text = MinutesSeconds(position / 1000); break;
        }
        m_progressLabel->setContent(text);
    }
    if (m_progressBar != nullptr) {
        m_progressBar->setValue(position);
        m_progressBar->update();
    }
}

void MediaAttachmentBrowserBase::OnServerEventNotify(int code, int sub, int value)
{
    switch (code) {
    case kPlayerEvent:
        if (sub == kPlayerNext) {
            nextMedia();
        } else if (sub == kPlayerPrevious) {
            prevMedia();
        } else if (sub == kPlayerStateChanged && m_playState == kMemoPlaying) {
            if (auto* button = Child<CvnPushButton>("btnPlayPause")) {
                const bool playing = value == 1;
                button->setNormal(QPixmap(playing ? QStringLiteral(":/Buttons/b_media_recordpause.mif")
                                                  : QStringLiteral(":/Buttons/b_media_play.mif")));
                button->setPressed(QPixmap(playing ? QStringLiteral(":/Buttons/b_media_recordpause_h.mif")
                                                   : QStringLiteral(":/Buttons/b_media_play_h.mif")));
                button->update();
            }
        } else if (sub == kPlayerPosition && m_playState == kMemoPlaying) {
            emit sigPositionChanged(value);
        }
        break;
    case kPadToggleFullScreen: SetFullScreen(!m_mediaFullScreen); break;
    case kPadLeaveFullScreen: SetFullScreen(false); break;
    case kPadStep:
        if (sub == 0)
            nextMedia();
        else if (sub == 1)
            prevMedia();
        SetFullScreen(false);
        break;
    default: break;
    }
}

// ---- Details, menus, pop-ups --------------------------------------------------------------

void MediaAttachmentBrowserBase::ShowCurrentMediaDetails()
{
    const QString path = GetCurrentFile();
    if (path.isNull() || !FileExists(path))
        return;
    m_detailsShown = true;
    const QStringList texts = MediaFileDetails(path);
    static const char* const kFields[kMediaDetailCount] = {
        "txtFile", "txtDate", "txtTime", "txtFormat", "txtDuration", "txtSize", "txtPrimary",
        "txtDatum", "txtLat", "txtLong", "txtSecondary", "txtDatum_2", "txtLat_2", "txtLong_2",
    };
    for (int i = 0; i < kMediaDetailCount; ++i) {
        if (auto* box = Child<CvnTextBox>(kFields[i]))
            box->setContent(texts.value(i));
    }
    const bool timed = GetMediaTypeOfFile(path) != kMediaPicture;
    for (const char* name : {"fixtxtDuration", "txtDuration", "fixtxtSize", "txtSize"})
        SetWidgetVisible(this, QString::fromLatin1(name), timed);
    auto* details = Child<QWidget>("showDetails");
    if (details != nullptr)
        details->show();
    if (!m_screenGrab.isNull()) {
        if (auto* grab = Child<CvnIcon>("icoGrabScr")) {
            grab->setImage(m_screenGrab);
            // Behind the panel, whatever order the layout stacks them in.
            if (details != nullptr)
                grab->stackUnder(details);
            grab->show();
            grab->update();
        }
    }
    ShowMediaOutput(0, false);
}

void MediaAttachmentBrowserBase::OnMenuPopup()
{
    if (!ProductConfig::HasMedia())
        return;
    if (auto* grab = Child<CvnIcon>("icoGrabScr")) {
        grab->setImage(QPixmap());
        grab->hide();
    }
    if (auto* details = Child<QWidget>("showDetails"))
        details->hide();
    m_screenGrab = GrabWindow(this, kGrabArea.x(), kGrabArea.y(), kGrabArea.width(), kGrabArea.height());
    ShowMediaOutput(0, false);
}

void MediaAttachmentBrowserBase::TakeDownDetails()
{
    if (!m_detailsShown)
        return;
    if (auto* details = Child<QWidget>("showDetails"))
        details->hide();
    if (auto* grab = Child<CvnIcon>("icoGrabScr")) {
        grab->setImage(QPixmap());
        grab->hide();
    }
    m_detailsShown = false;
}

void MediaAttachmentBrowserBase::OnPopupShown(bool shown)
{
    if (!ProductConfig::HasMedia())
        return;
    if (!shown && !isVisible())
        return;
    ShowMediaOutput(0, !shown);
    TakeDownDetails();
}

void MediaAttachmentBrowserBase::OnSuspend()
{
    if (ProductConfig::HasMedia() && m_apps != nullptr && m_clientsReady && m_player != nullptr &&
        CurrentIsPlayback())
        m_player->Pause();
}

bool MediaAttachmentBrowserBase::eventFilter(QObject* watched, QEvent* event)
{
    const int code = CPopupStateTracker::EventCode(watched, event);
    if (code != 0 && m_popupTracker != nullptr && m_popupTracker->Update(watched, code))
        emit sigPopupShown(event->type() == QEvent::Show);
    return false;
}

// ---- Widget events ------------------------------------------------------------------------

void MediaAttachmentBrowserBase::mousePressEvent(QMouseEvent*) {}
void MediaAttachmentBrowserBase::mouseReleaseEvent(QMouseEvent*) {}

void MediaAttachmentBrowserBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return && !event->isAutoRepeat())
        m_returnArmed = true;
    TescaBaseScreen::keyPressEvent(event);
}

void MediaAttachmentBrowserBase::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (event->isAutoRepeat())
            return;
        if (m_iconFullScreen && !ProductConfig::HasMedia()) {
            ClearPendingKey();
            SetFullScreen(false);
            return;
        }
        break;
    case Qt::Key_Return: {
        if (event->isAutoRepeat())
            break;
        const bool armed = m_returnArmed;
        m_returnArmed = false;
        if (armed && m_currentIndex != -1) {
            ClearPendingKey();
            SetFullScreen(!m_iconFullScreen);
            return;
        }
        break;
    }
    case Qt::Key_Left: prevMedia(); return;
    case Qt::Key_Right: nextMedia(); return;
    default: break;
    }
    TescaBaseScreen::keyReleaseEvent(event);
}

void MediaAttachmentBrowserBase::showEvent(QShowEvent* event)
{
    ShowMediaOutput(0, true);
    TescaBaseScreen::showEvent(event);
}

void MediaAttachmentBrowserBase::hideEvent(QHideEvent* event)
{
    if (ProductConfig::HasMedia() && m_apps != nullptr) {
        if (m_clientsReady && m_player != nullptr && CurrentIsPlayback())
            m_player->Pause();
        TakeDownDetails();
        ShowMediaOutput(0, false);
    }
    QWidget::hideEvent(event);
}

void MediaAttachmentBrowserBase::closeEvent(QCloseEvent* event)
{
    ShowMediaOutput(0, false);
    TescaBaseScreen::closeEvent(event);
}
