#include "MediaPhotoPadScreen.h"

#include "CMediaAppsManager.h"
#include "CvnIcon.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "Screenshots.h"
#include "TescaContextMenu.h"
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
constexpr unsigned kWarningOk = 4098;
constexpr unsigned kYesNoQuestion = 4108;
constexpr int kPhotoPadScreenMode = 5;
// The photo pad needs a moment to let go of the file it showed.
constexpr int kReleaseFileMs = 1000;

constexpr MediaAppRect kPictureArea {0, 22, 240, 356};
constexpr MediaAppRect kWholeScreen {0, 0, 240, 400};

QPixmap Icon(const char* path) { return QPixmap(QString::fromLatin1(path)); }

}  // namespace

MediaPhotoPadScreen::MediaPhotoPadScreen(QObject* ownerFlow, QWidget* parent, CMediaAppsManager* apps,
                                         const QString& path)
    : TescaBaseScreen(ownerFlow, parent, true), m_apps(apps), m_path(path)
{
    setObjectName(QStringLiteral("MediaPhotoPadScreen"));
    if (ownerFlow != nullptr)
        connect(ownerFlow, SIGNAL(OnPopupShown(bool)), this, SLOT(OnPopupShown(bool)));
    if (!FileExists(path)) {
        ShowMessageBox(parent, tr("This Picture is not available!"), tr("Warning"), kWarningOk, kMessageTimeoutMs);
        // After the flow that makes the screen is done with it.
        QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
    }
}

MediaPhotoPadScreen::~MediaPhotoPadScreen() { LetGoOfPhotoPad(); }

CPhotoPadClient* MediaPhotoPadScreen::PhotoPad() { return CMediaAppsManager::PhotoPad(); }

QPixmap MediaPhotoPadScreen::GrabbedImage() const
{
    const auto* icon = findChild<CvnIcon*>(QStringLiteral("iconGrabScr"));
    return icon != nullptr ? icon->image() : QPixmap();
}

void MediaPhotoPadScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnBack"), this, SLOT(onBackClicked()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenuClicked()));
    ConnectClicked(this, QStringLiteral("btnCenter"), this, SLOT(OnCenterBtnClicked()));
    if (m_apps != nullptr && !m_acquired)
        m_acquired = m_apps->AcquirePhotoPad(0, 0, kPictureArea);
    if (CPhotoPadClient* pad = PhotoPad()) {
        pad->SetMode(kPhotoPadScreenMode, 0);
        pad->SetFullView(true);
        pad->OpenFile(m_path);
    }
}

void MediaPhotoPadScreen::OnLayoutUnloading() { LetGoOfPhotoPad(); }

// One release for each use this screen took, however often its layout goes.
void MediaPhotoPadScreen::LetGoOfPhotoPad()
{
    CPhotoPadClient* pad = PhotoPad();
    if (pad == nullptr || !pad->IsRunning())
        return;
    pad->SetFullView(false);
    if (m_apps != nullptr && m_acquired) {
        m_acquired = false;
        m_apps->ReleasePhotoPad();
    }
}

void MediaPhotoPadScreen::setImageFullScr(bool on)
{
    CPhotoPadClient* pad = PhotoPad();
    if (m_path.isEmpty() || pad == nullptr)
        return;
    pad->SetRect(on ? kWholeScreen : kPictureArea);
    pad->OpenFile(m_path);
}

void MediaPhotoPadScreen::onBackClicked() { InvokeBySignature(Owner(), "1close()"); }

void MediaPhotoPadScreen::OnCenterBtnClicked()
{
    if (CPhotoPadClient* pad = PhotoPad())
        pad->CenterButton();
}

void MediaPhotoPadScreen::OnContextMenuClicked()
{
    QObject* flow = Owner();
    auto* menu = new TescaContextMenu(this);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToWaypoint.mif"), tr("Attach to Waypoint"), this, "1OnAttachto(int)",
                  1);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToGeocache.mif"), tr("Attach to Geocache"), this, "1OnAttachto(int)",
                  2);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToTrack.mif"), tr("Attach to Track"), this, "1OnAttachto(int)", 3);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_AttachToRoute.mif"), tr("Attach to Route"), this, "1OnAttachto(int)", 4);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_ViewDetails.mif"), tr("View Details..."), flow,
                  "1OnMediaDetailsClicked(int)", 3);
    menu->AddItem(Icon(":Icons/i_MenuIcon_Delete.mif"), tr("Delete"), this, "1OnDelete()", 0);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_setting.mif"), tr("Settings"), flow, "1OnPhotoPadSettings()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void MediaPhotoPadScreen::OnAttachto(int kind)
{
    if (m_path.isEmpty())
        return;
    QString path = m_path;
    InvokeBySignature(Owner(), "1OnAttachtoProc(int,QString&)", Q_ARG(int, kind), Q_ARG(QString&, path));
}

void MediaPhotoPadScreen::OnDelete()
{
    if (!ShowMessage(this, tr("Are you sure?"), kYesNoQuestion, kMessageTimeoutMs))
        return;
    CPhotoPadClient* pad = PhotoPad();
    if (pad != nullptr) {
        pad->OpenFile(m_apps != nullptr ? m_apps->GetBackgroundPath() : QString());
        pad->SetVisible(false);
    }
    const ShellWaitScreen::Token wait = ShellWaitScreen::Show();
    std::this_thread::sleep_for(std::chrono::milliseconds(kReleaseFileMs));
    ShellWaitScreen::Hide(wait);
    if (DeleteFileAt(m_path)) {
        if (m_apps != nullptr) {
            if (UserDataObjects::UgdsManager* store = UserDataObjects::UgdsManager::Instance())
                store->DeleteMediaPointByPath(m_path);
        }
        m_path.clear();
        close();
        return;
    }
    ShowMessageBox(this, tr("Sorry, cannot delete this file!"), tr("Failed"), kWarningOk, kMessageTimeoutMs);
    if (pad != nullptr) {
        pad->OpenFile(m_path);
        pad->SetVisible(true);
    }
}

void MediaPhotoPadScreen::OnPopupShown(bool shown)
{
    if (!isVisible())
        return;
    CPhotoPadClient* pad = PhotoPad();
    if (shown) {
        const QPixmap grab = GrabWindow(this, kPictureArea.left, kPictureArea.top,
                                        kPictureArea.right - kPictureArea.left, kPictureArea.bottom - kPictureArea.top);
        if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconGrabScr")); icon != nullptr && !grab.isNull()) {
            icon->setImage(grab);
            icon->update();
        }
        if (pad != nullptr)
            pad->SetVisible(false);
    } else if (pad != nullptr) {
        pad->SetVisible(true);
    }
}

void MediaPhotoPadScreen::showEvent(QShowEvent* event)
{
    if (CPhotoPadClient* pad = PhotoPad())
        pad->SetVisible(true);
    TescaBaseScreen::showEvent(event);
}

void MediaPhotoPadScreen::hideEvent(QHideEvent* event)
{
    if (CPhotoPadClient* pad = PhotoPad())
        pad->SetVisible(false);
    TescaBaseScreen::hideEvent(event);
}

void MediaPhotoPadScreen::closeEvent(QCloseEvent* event)
{
    if (CPhotoPadClient* pad = PhotoPad())
        pad->SetVisible(false);
    TescaBaseScreen::closeEvent(event);
}
