#include "POIPicturesScreen.h"

#include "CMediaAppsManager.h"
#include "CvnIcon.h"
#include "CvnTextBox.h"
#include "FileUtils.h"
#include "MediaFileNames.h"
#include "MediaFolders.h"
#include "MediaKinds.h"
#include "MediaProgramClients.h"
#include "PlaceSearchAttachment.h"
#include "PopupStateTracker.h"
#include "cvnHost.h"
#include "cvnHostFile.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QTimer>

namespace {

// The photo pad's window (right and bottom are edges).
constexpr MediaAppRect kNormalRect {0, 108, 240, 356};
constexpr MediaAppRect kFullScreenRect {0, 0, 240, 400};
// Photo pad display modes.
constexpr int kPadNormal = 3;
constexpr int kPadFullScreen = 4;
constexpr int kIconSize = 38;
constexpr int32_t kFailed = static_cast<int32_t>(0x80004005);  // E_FAIL

// The screen's folder: the first of these names below the media folder that does not exist yet.
constexpr int kFolderTries = 100;
const QString kFolderStem = QStringLiteral("POIPictures_");

// The picture types a file may be written as; anything else is written as kOtherExtension.
const QStringList kPictureExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("gif"), QStringLiteral("bmp")};
const QString kOtherExtension = QStringLiteral("dat");

}  // namespace

POIPicturesScreen::POIPicturesScreen(const ns_PlaceSearch::ISearchableMapObject_Ptr& object, QObject* flow,
                                     QWidget* parent)
    : TescaBaseScreen(flow, parent, true), m_object(object)
{
    LoadLayout();
    if (flow != nullptr) {
        for (const auto& [child, slot] : {std::pair{"btnBack", SLOT(OnBackClicked())},
                                          std::pair{"btnGo", SLOT(OnGoClicked())},
                                          std::pair{"btnContextMenu", SLOT(OnContextMenuClicked())},
                                          std::pair{"btnMap", SLOT(OnPreviewOnMapClicked())}}) {
            if (findChild<QWidget*>(QLatin1String(child)) != nullptr)
                ConnectClicked(this, QLatin1String(child), flow, slot);
        }
    }
    if (m_object) {
        if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconPOI"))) {
            QPixmap picture;
            icon->setImage(m_object->GetIcon(picture, kIconSize, kIconSize));
        }
        if (auto* name = findChild<CvnTextBox*>(QStringLiteral("txtPOIName"))) {
            QString text;
            name->setContent(m_object->GetName(text));
        }
        if (auto* count = findChild<CvnTextBox*>(QStringLiteral("txtPictNum")))
            count->setContent(
                QStringLiteral("(%1)").arg(m_object->GetAttachmentCount(ns_PlaceSearch::kPictureAttachments)));
        WritePictures();
    }

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &POIPicturesScreen::PhotoPadFullScreenTimeout);
    StartPhotoPad();
    qApp->installEventFilter(this);
    connect(this, &POIPicturesScreen::sigPopupGone, this, &POIPicturesScreen::switchMediaWindows);
    connect(this, &POIPicturesScreen::sigServerEventNotify, this, &POIPicturesScreen::OnServerEventNotify,
            Qt::QueuedConnection);
    m_popups = std::make_unique<CPopupStateTracker>();
}

POIPicturesScreen::~POIPicturesScreen()
{
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
    delete m_timer;
    m_timer = nullptr;
    // The manager first: once it is gone no callback of the pad reaches this screen.
    if (m_apps != nullptr) {
        m_apps->ReleasePhotoPad();
        delete m_apps;
        m_apps = nullptr;
    }
    m_photoPad = nullptr;
    m_padReady = false;
    DeleteFiles();
    m_popups.reset();
    m_object.reset();
}

// ---- Files ----------------------------------------------------------------------------------

QString POIPicturesScreen::FileExtensionFor(const QString& typeText)
{
    const QString lower = typeText.trimmed().toLower();
    return kPictureExtensions.contains(lower) ? lower : kOtherExtension;
}

void POIPicturesScreen::WritePictures()
{
    const int count = m_object->GetAttachmentCount(ns_PlaceSearch::kPictureAttachments);
    for (int i = 0; i < count; ++i) {
        ns_PlaceSearch::IAttachment_Ptr attachment;
        m_object->GetAttachment(attachment, ns_PlaceSearch::kPictureAttachments, i);
        if (!attachment)
            continue;
        const void* data = attachment->GetData();
        const int size = attachment->GetSize();
        if (data == nullptr || size <= 0 || size > kMaxPictureBytes)
            continue;
        // The folder only once there is something to write.
        if (m_folder.isEmpty() && !MakeFolder())
            return;
        QString type;
        attachment->GetTypeText(type);
        const QString path =
            m_folder + QStringLiteral("picture_%1.%2").arg(i).arg(FileExtensionFor(type));
        if (WritePicture(path, data, size))
            m_files.append(path);
    }
}

bool POIPicturesScreen::MakeFolder()
{
    const QString media = DeviceMediaFolder();
    if (media.isEmpty() || !MakeDeviceFolders(media))
        return false;
    for (int n = 0; n < kFolderTries; ++n) {
        const QString folder = media + kFolderStem + QString::number(n);
        // Made here or not ours: a folder that exists may hold the user's files.
        if (cvnHost::CreateDirectory(folder.toStdU16String())) {
            m_folder = folder + QLatin1Char('\\');
            return true;
        }
        if (cvnHost::LastError() != cvnHost::kErrorAlreadyExists)
            return false;
    }
    return false;
}

bool POIPicturesScreen::WritePicture(const QString& path, const void* data, int size)
{
    const std::u16string device = EnsureLeadingBackslash(path).toStdU16String();
    // A new file only: nothing that exists is ever overwritten.
    cvnHost::Ref<cvnHost::File> file =
        cvnHost::OpenFile(device, cvnHost::kAccessWrite, cvnHost::Disposition::CreateNew, cvnHost::Sharing::None);
    if (!file)
        return false;
    const std::optional<uint32_t> written = file->Write(data, static_cast<uint32_t>(size));
    file = cvnHost::Ref<cvnHost::File>();  // closed before a delete can take it
    if (written && *written == static_cast<uint32_t>(size))
        return true;
    // A short picture is a broken one; it was made here, so it goes.
    cvnHost::DeleteFile(device);
    return false;
}

void POIPicturesScreen::DeleteFiles()
{
    for (const QString& path : std::as_const(m_files))
        cvnHost::DeleteFile(EnsureLeadingBackslash(path).toStdU16String());
    m_files.clear();
    if (!m_folder.isEmpty()) {
        // Only when empty: whatever else lies there stays.
        const QString host = HostPathOf(StripTrailingSeparators(m_folder));
        if (!host.isEmpty())
            QDir().rmdir(host);
        m_folder.clear();
    }
}

bool POIPicturesScreen::IsPicture(int index) const
{
    return index >= 0 && index < m_files.size() && GetMediaTypeOfFile(m_files.at(index)) == kMediaPicture;
}

// ---- The photo pad --------------------------------------------------------------------------

void POIPicturesScreen::StartPhotoPad()
{
    m_padReady = false;
    if (m_apps == nullptr)
        m_apps = new CMediaAppsManager;
    m_photoPad = CMediaAppsManager::PhotoPad();
    m_apps->AcquirePhotoPad(kPadNormal, kNormalRect);
    m_apps->SetListener(&POIPicturesScreen::OnPadEvent, &POIPicturesScreen::OnPadData, this);
    m_padReady = true;
    m_index = 0;
    ShowPicture(0);
    RestartTimeout(true);
}

int32_t POIPicturesScreen::OnPadEvent(uint32_t message, std::uintptr_t wParam, std::intptr_t lParam, void* user)
{
    if (user == nullptr)
        return kFailed;
    // The client thread: only the queued signal crosses to the screen.
    emit static_cast<POIPicturesScreen*>(user)->sigServerEventNotify(
        static_cast<int>(message), static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

int32_t POIPicturesScreen::OnPadData(uint32_t, uint32_t, const void*, void* user)
{
    return user != nullptr ? 0 : kFailed;
}

void POIPicturesScreen::ShowPicture(int index)
{
    for (int wait = 0; !m_padReady && wait < kReadyWaits; ++wait)
        QThread::msleep(kReadyWaitMs);
    if (index < 0 || index >= m_files.size())
        return;
    if (IsPicture(index) && m_photoPad != nullptr)
        m_photoPad->OpenFile(m_files.at(index));
}

void POIPicturesScreen::RestartTimeout(bool on)
{
    if (m_timer == nullptr)
        return;
    if (on && isVisible())
        m_timer->start(kFullScreenTimeoutMs);
    else
        m_timer->stop();
}

void POIPicturesScreen::SetFullScreen(bool full)
{
    RestartTimeout(!full);
    if (full == m_fullScreen || !isVisible() || m_files.isEmpty())
        return;
    m_fullScreen = full;
    const MediaAppRect& rect = full ? kFullScreenRect : kNormalRect;
    if (IsPicture(m_index) && m_photoPad != nullptr) {
        m_photoPad->SetMode(full ? kPadFullScreen : kPadNormal, 0);
        m_photoPad->SetFullView(full);
        m_photoPad->SetRect(rect);
        m_photoPad->OpenFile(m_files.at(m_index));
    }
}

void POIPicturesScreen::PhotoPadFullScreenTimeout() { SetFullScreen(true); }

void POIPicturesScreen::nextMedia()
{
    if (m_index + 1 < m_files.size()) {
        ++m_index;
        ShowPicture(m_index);
    }
}

void POIPicturesScreen::prevMedia()
{
    if (m_index - 1 >= 0) {
        --m_index;
        ShowPicture(m_index);
    } else {
        m_index = 0;
    }
}

void POIPicturesScreen::OnServerEventNotify(int event, int arg1, int)
{
    switch (event) {
    case kPadToggleFullScreen: SetFullScreen(!m_fullScreen); break;
    case kPadLeaveFullScreen: SetFullScreen(false); break;
    case kPadStep:
        if (arg1 == 0)
            nextMedia();
        else if (arg1 == 1)
            prevMedia();
        SetFullScreen(false);
        break;
    default: break;
    }
}

void POIPicturesScreen::switchMediaWindows(bool show)
{
    if (show && !isVisible())
        return;
    if (m_fullScreen)
        SetFullScreen(false);
    RestartTimeout(show);
    if (m_padReady && m_photoPad != nullptr)
        m_photoPad->SetVisible(show);
}

// ---- Events ---------------------------------------------------------------------------------

bool POIPicturesScreen::eventFilter(QObject* watched, QEvent* event)
{
    const int code = CPopupStateTracker::EventCode(watched, event);
    if (code != 0 && m_popups != nullptr && m_popups->Update(watched, code))
        emit sigPopupGone(event->type() != QEvent::Show);
    return TescaBaseScreen::eventFilter(watched, event);
}

void POIPicturesScreen::mousePressEvent(QMouseEvent* event)
{
    RestartTimeout(true);
    TescaBaseScreen::mousePressEvent(event);
}

void POIPicturesScreen::closeEvent(QCloseEvent* event)
{
    switchMediaWindows(false);
    TescaBaseScreen::closeEvent(event);
}

void POIPicturesScreen::hideEvent(QHideEvent* event)
{
    switchMediaWindows(false);
    TescaBaseScreen::hideEvent(event);
}

void POIPicturesScreen::showEvent(QShowEvent* event)
{
    TescaBaseScreen::showEvent(event);
    switchMediaWindows(true);
}
