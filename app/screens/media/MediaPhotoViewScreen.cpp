#include "MediaPhotoViewScreen.h"

#include "AppEnvironment.h"
#include "CMediaAppsManager.h"
#include "CvnIcon.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "MediaFolders.h"
#include "MediaKinds.h"
#include "ResourceManager.h"
#include "Screenshots.h"
#include "TescaContextMenu.h"
#include "UIResourceManager.h"
#include "UiHelpers.h"
#include "cvnCSettingValue.h"
#include "cvnHostFile.h"
#include "cvnHostReplace.h"
#include "cvnHostShared.h"
#include "cvnSavedSettingsComponent.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QDebug>
#include <QHideEvent>
#include <QShowEvent>
#include <QStackedWidget>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kMessageTimeoutMs = 600000;
constexpr unsigned kOkOnly = 2;
constexpr unsigned kYesNoQuestion = 8204;

// The picture area the viewer draws into, and the whole device screen.
constexpr int kAreaLeft = 0;
constexpr int kAreaTop = 22;
constexpr int kAreaRight = 240;
constexpr int kAreaBottom = 356;
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 400;

uint32_t g_wallpaperEventWaitMs = 10000;
uint32_t g_wallpaperSettleMs = 500;
int g_wallpaperNumber = 1;

QPixmap Icon(const char* path) { return QPixmap(QString::fromLatin1(path)); }

// The folder the background loader reads: the backgrounds folder's size subfolder.
QString WallpaperFolder()
{
    if (const UIResourceManager* resources = UIResourceManager::Instance(); resources != nullptr &&
                                                                           !resources->BackgroundsFolder().isEmpty())
        return WithTrailingBackslash(ToDeviceSeparators(resources->BackgroundsFolder()));
    return AppDirectory() + QStringLiteral("\\APP\\Bkgnd\\");
}

// Written beside the target first and then renamed over it, so that a failed write leaves the
// old wallpaper as it was.
bool ReplaceWithBytes(const QString& path, const QByteArray& bytes)
{
    const std::u16string target = path.toStdU16String();
    const std::u16string temporary = target + u".tmp";
    bool written = false;
    {
        cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(temporary, cvnHost::kAccessWrite,
                                                             cvnHost::Disposition::CreateAlways, cvnHost::Sharing::None);
        if (file) {
            const std::optional<uint32_t> count = file->Write(bytes.constData(), static_cast<uint32_t>(bytes.size()));
            written = count && *count == static_cast<uint32_t>(bytes.size()) && file->Flush();
        }
    }
    if (written && cvnHost::ReplaceFile(temporary, target))
        return true;
    cvnHost::DeleteFile(temporary);
    return false;
}

}  // namespace

MediaPhotoViewScreen::MediaPhotoViewScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
    setObjectName(QStringLiteral("MediaPhotoViewScreen"));
    if (ownerFlow != nullptr) {
        connect(this, SIGNAL(onBackAndClose()), ownerFlow, SLOT(OnMediaPhotoViewBackClicked()));
        connect(this, SIGNAL(OnAttachto(int, QString&)), ownerFlow, SLOT(OnAttachtoProc(int, QString&)));
        connect(ownerFlow, SIGNAL(OnPopupShown(bool)), this, SLOT(OnPopupShown(bool)));
        connect(ownerFlow, SIGNAL(onSettingChanged(int)), this, SLOT(OnSettingChanged(int)));
        connect(ownerFlow, SIGNAL(setImageFullScr(bool)), this, SLOT(setImageFullScr(bool)));
        connect(ownerFlow, SIGNAL(switchSingleImageUi(bool)), this, SLOT(switchSingleImageUi(bool)));
        connect(ownerFlow, SIGNAL(updateFileNum(int)), this, SLOT(updateFileNum(int)));
    }
    m_wallpaperEvent = cvnHost::NamedEvent::OpenOrCreate(kWallpaperEventName, false, false);
}

MediaPhotoViewScreen::~MediaPhotoViewScreen() = default;

CPhotosClient* MediaPhotoViewScreen::Photos() { return CMediaAppsManager::Photos(); }

QPixmap MediaPhotoViewScreen::GrabbedImage() const
{
    const auto* icon = findChild<CvnIcon*>(QStringLiteral("iconGrabScr"));
    return icon != nullptr ? icon->image() : QPixmap();
}

int MediaPhotoViewScreen::NextWallpaperNumber() { return g_wallpaperNumber; }

void MediaPhotoViewScreen::SetWallpaperWaits(uint32_t eventMs, uint32_t settleMs)
{
    g_wallpaperEventWaitMs = eventMs;
    g_wallpaperSettleMs = settleMs;
}

void MediaPhotoViewScreen::ResetWallpaperCounter() { g_wallpaperNumber = 1; }

void MediaPhotoViewScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnBack"), this, SLOT(onBackClicked()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnMediaPhotoViewContextMenuClicked()));
    ConnectClicked(this, QStringLiteral("btnConfirm"), this, SLOT(OnConfirmSelection()));
    ConnectClicked(this, QStringLiteral("btnRotate"), this, SLOT(OnRotate()));
    ConnectClicked(this, QStringLiteral("btnDown"), this, SLOT(OnScrollDown()));
    ConnectClicked(this, QStringLiteral("btnUp"), this, SLOT(OnScrollUp()));
    ShowPages(kGridView);
    updateFileNum(0);
}

void MediaPhotoViewScreen::ShowPages(int viewMode)
{
    auto* centre = findChild<QStackedWidget*>(QStringLiteral("stackedWidgetCenter"));
    if (centre != nullptr) {
        const char* page = viewMode == kSingleView ? "pageRotate" : viewMode == kGridView ? "pageScroll" : nullptr;
        QWidget* shown = page != nullptr ? centre->findChild<QWidget*>(QLatin1String(page)) : nullptr;
        if (shown != nullptr)
            centre->setCurrentWidget(shown);
        centre->setVisible(shown != nullptr);
    }
    auto* bottom = findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    if (bottom == nullptr)
        return;
    const bool confirm = m_selectMode && viewMode == kGridView;
    QWidget* page = bottom->findChild<QWidget*>(confirm ? QStringLiteral("pageConfirm") : QStringLiteral("pageMenu"));
    if (page == nullptr && centre != nullptr)
        page = centre->currentWidget();
    if (page != nullptr && bottom->indexOf(page) >= 0)
        bottom->setCurrentWidget(page);
}

void MediaPhotoViewScreen::switchSingleImageUi(bool single)
{
    if (!single && m_viewMode <= kGridView)
        return;
    m_viewMode = single ? kSingleView : kGridView;
    ShowPages(m_viewMode);
}

void MediaPhotoViewScreen::onBackClicked()
{
    if (m_viewMode <= kGridView) {
        emit onBackAndClose();
        return;
    }
    if (CPhotosClient* photos = Photos())
        photos->Back();
    if (m_viewMode == kSingleView) {
        m_viewMode = kGridView;
        ShowPages(m_viewMode);
    }
}

void MediaPhotoViewScreen::setImageFullScr(bool on)
{
    if (m_popupShown || m_selectMode || !isVisible())
        return;
    CPhotosClient* photos = Photos();
    if (photos == nullptr)
        return;
    if (on)
        photos->SetFullScreen();
    else
        photos->SetRect(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom);
}

void MediaPhotoViewScreen::OnRotate()
{
    if (CPhotosClient* photos = Photos())
        photos->Rotate();
}

void MediaPhotoViewScreen::OnScrollDown()
{
    if (CPhotosClient* photos = Photos())
        photos->Scroll(false);
}

void MediaPhotoViewScreen::OnScrollUp()
{
    if (CPhotosClient* photos = Photos())
        photos->Scroll(true);
}

void MediaPhotoViewScreen::updateFileNum(int count)
{
    const bool shown = count >= kScrollFromFiles;
    SetWidgetVisible(this, QStringLiteral("btnUp"), shown);
    SetWidgetVisible(this, QStringLiteral("btnDown"), shown);
}

void MediaPhotoViewScreen::OnMediaPhotoViewContextMenuClicked()
{
    if (m_viewMode == kGridView) {
        OnMediaThumbnailViewContextMenuClicked();
        return;
    }
    QObject* flow = Owner();
    auto* menu = new TescaContextMenu(this);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_ViewOnMap.mif"), tr("View on Map"), flow, "1OnMediaViewOnMap()", 0);
    if (!m_selectMode) {
        menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToWaypoint.mif"), tr("Attach to Waypoint"), this,
                      "1OnAttachto(int)", 1);
        menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToGeocache.mif"), tr("Attach to Geocache"), this,
                      "1OnAttachto(int)", 2);
        menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToTrack.mif"), tr("Attach to Track"), this, "1OnAttachto(int)", 3);
        menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToRoute.mif"), tr("Attach to Route"), this, "1OnAttachto(int)", 4);
        menu->AddItem(Icon(":/Icons/i_MenuIcon_PlaySlideShow.mif"), tr("Slide Show"), this, "1OnMediaPhotoSlideShow()",
                      0);
        menu->AddItem(Icon(":/Icons/i_MenuIcon_SaveAsBackground.mif"), tr("Set as Wallpaper"), this,
                      "1OnMediaPhotoSetAsWallpaper()", 0);
    }
    menu->AddItem(Icon(":/Icons/i_MenuIcon_ViewDetails.mif"), tr("View Details..."), flow,
                  "1OnMediaDetailsClicked(int)", 0);
    menu->AddItem(Icon(":Icons/i_MenuIcon_Delete.mif"), tr("Delete"), this, "1OnMediaPhotoDelete()", 0);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_setting.mif"), tr("Settings"), flow, "1OnMediaPhotoSettings()", 0);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_Save.mif"), tr("Save Rotation"), this, "1OnSaveJpegRotation()", 0);
    menu->UpdateGeometry();
    connect(menu, SIGNAL(destroyed()), this, SLOT(OnContextMenuDestroyed()));
    menu->Show();
}

void MediaPhotoViewScreen::OnMediaThumbnailViewContextMenuClicked()
{
    QObject* flow = Owner();
    auto* menu = new TescaContextMenu(this);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_ViewOnMap.mif"), tr("View on Map"), flow, "1OnMediaListViewOnMap()", 0);
    if (!m_selectMode)
        menu->AddItem(Icon(":/Icons/i_MenuIcon_PlaySlideShow.mif"), tr("Slide Show"), this, "1OnMediaPhotoSlideShow()",
                      0);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_DeleteAll.mif"), tr("Delete All"), flow, "1OnMediaDeleteAll(int)", 0);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_setting.mif"), tr("Settings"), flow, "1OnMediaPhotoSettings()", 0);
    menu->UpdateGeometry();
    connect(menu, SIGNAL(destroyed()), this, SLOT(OnContextMenuDestroyed()));
    menu->Show();
}

void MediaPhotoViewScreen::OnAttachto(int kind)
{
    CPhotosClient* photos = Photos();
    if (photos == nullptr)
        return;
    char16_t buffer[CPhotosClient::kPathUnits + 1] = {};
    if (photos->GetCurrentFile(buffer) != 0)
        return;
    buffer[CPhotosClient::kPathUnits] = u'\0';
    QString path = QString::fromUtf16(buffer);
    emit OnAttachto(kind, path);
}

void MediaPhotoViewScreen::OnMediaPhotoSlideShow()
{
    if (CPhotosClient* photos = Photos())
        photos->StartSlideShow();
}

void MediaPhotoViewScreen::OnMediaPhotoSetAsWallpaper() { m_wallpaperPending = true; }

void MediaPhotoViewScreen::Inform(const QString& text) { ShowMessage(this, text, kOkOnly, kMessageTimeoutMs); }

void MediaPhotoViewScreen::OnMediaPhotoDelete()
{
    if (!ShowMessage(this, tr("Are you sure?"), kYesNoQuestion, kMessageTimeoutMs))
        return;
    CPhotosClient* photos = Photos();
    if (photos == nullptr || !photos->DeleteCurrent())
        Inform(tr("Sorry, cannot delete this picture!"));
}

void MediaPhotoViewScreen::OnSaveJpegRotation()
{
    CPhotosClient* photos = Photos();
    const cvnHost::LResult answer = photos != nullptr ? photos->SaveRotation() : -1;
    if (answer == 0)
        m_rotationSaved = true;
    else if (answer == 1)
        Inform(tr("Sorry, only JPEG rotation is supported!"));
    else
        Inform(tr("Sorry, this JPEG do not have EXIF information! Or cannot open by accident!"));
}

void MediaPhotoViewScreen::onEnterSelectMode(QStringList& files)
{
    m_selectMode = true;
    ShowPages(kGridView);
    QStringList pictures;
    for (const QString& file : files) {
        if (GetMediaTypeOfFile(file) == kMediaPicture)
            pictures.append(file);
    }
    if (CPhotosClient* photos = Photos())
        photos->SetSelection(pictures.join(QLatin1Char(';')));
}

void MediaPhotoViewScreen::OnConfirmSelection()
{
    PhotosSelection read = ReadPhotosSelection(Photos(), kSelectionBufferBytes, kMaxSelectionBytes);
    if (read.firstAnswer == CMediaAppClient::kFailed || read.firstAnswer < 0) {
        Inform(tr("Sorry, cannot get file list from photos. Please try again!"));
        return;
    }
    if (!read.files)
        return;
    emit onMediaSelected(*read.files, kMediaPicture);
    InvokeBySignature(Owner(), "1CloseMediaMainMenu()");
    emit onBackAndClose();
}

void MediaPhotoViewScreen::OnContextMenuDestroyed()
{
    if (m_rotationSaved) {
        m_rotationSaved = false;
        onBackClicked();
    }
    if (!m_wallpaperPending)
        return;
    m_wallpaperPending = false;
    if (m_wallpaperEvent)
        m_wallpaperEvent->Reset();
    if (CPhotosClient* photos = Photos())
        photos->PrepareWallpaper();
    // A viewer that never answers still leaves the capture to go on.
    if (m_wallpaperEvent)
        m_wallpaperEvent->Wait(g_wallpaperEventWaitMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(g_wallpaperSettleMs));
    SaveWallpaper();
}

void MediaPhotoViewScreen::SaveWallpaper()
{
    const QPixmap grab = GrabWindow(window(), 0, 0, kScreenWidth, kScreenHeight);
    if (grab.isNull())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !grab.save(&buffer, "PNG"))
        return;
    const QString folder = WallpaperFolder();
    const QString name = QStringLiteral("UserBkgnd%1.png").arg(g_wallpaperNumber);
    if (!MakeDeviceFolders(folder) || !ReplaceWithBytes(folder + name, bytes)) {
        qWarning() << "Photo view: cannot save the wallpaper" << folder + name;
        return;
    }
    // The background loader takes the setting as a name below the same folder.
    if (cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance()) {
        const std::u16string wide = name.toStdU16String();
        settings->SetValue(ResourceManager::kBackground, cvnCSettingValue(wide.c_str()));
    }
    g_wallpaperNumber = g_wallpaperNumber >= kWallpaperCount ? 1 : g_wallpaperNumber + 1;
}

void MediaPhotoViewScreen::OnPopupShown(bool shown)
{
    m_popupShown = shown;
    if (!isVisible())
        return;
    CPhotosClient* photos = Photos();
    if (shown) {
        const QPixmap grab = GrabWindow(this, kAreaLeft, kAreaTop, kAreaRight - kAreaLeft, kAreaBottom - kAreaTop);
        if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconGrabScr")); icon != nullptr && !grab.isNull()) {
            icon->setImage(grab);
            icon->update();
        }
        if (photos != nullptr)
            photos->SetVisible(false);
    } else if (photos != nullptr) {
        photos->SetVisible(true);
    }
}

void MediaPhotoViewScreen::OnSettingChanged(int setting)
{
    if (setting != 0)
        return;
    if (CPhotosClient* photos = Photos())
        photos->SettingsChanged();
}

void MediaPhotoViewScreen::showEvent(QShowEvent* event)
{
    m_popupShown = false;
    if (CPhotosClient* photos = Photos())
        photos->SetVisible(true);
    TescaBaseScreen::showEvent(event);
}

void MediaPhotoViewScreen::hideEvent(QHideEvent* event)
{
    if (CPhotosClient* photos = Photos())
        photos->SetVisible(false);
    TescaBaseScreen::hideEvent(event);
}

void MediaPhotoViewScreen::closeEvent(QCloseEvent* event)
{
    if (CPhotosClient* photos = Photos())
        photos->SetVisible(false);
    TescaBaseScreen::closeEvent(event);
}
