#include "MediaVideoThumbScreen.h"

#include "CMediaAppsManager.h"
#include "CvnIcon.h"
#include "ExecMessageBoxFlow.h"
#include "MediaKinds.h"
#include "MediaProgramClients.h"
#include "MediaScreenHelpers.h"
#include "Screenshots.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "UiHelpers.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QStackedWidget>

#include <vector>

namespace {

constexpr int kMessageTimeoutMs = 600000;
constexpr int kMenuRows = 3;
// The settings kind of the videos.
constexpr int kVideoSettings = 1;
// The area the browser's window covers (right and bottom are edges).
constexpr MediaAppRect kVideoArea {0, 22, 240, 356};

QPixmap Icon(const char* path) { return QPixmap(QString::fromLatin1(path)); }

using mediaScreens::ConnectFlowSignal;

}  // namespace

MediaVideoThumbScreen::MediaVideoThumbScreen(QObject* ownerFlow, QWidget* parent, CMediaAppsManager* apps)
    : TescaBaseScreen(ownerFlow, parent, true), m_pPhotos(apps != nullptr ? CMediaAppsManager::Photos() : nullptr)
{
    setObjectName(QStringLiteral("MediaVideoThumbScreen"));
    if (ownerFlow != nullptr) {
        ConnectFlowSignal(ownerFlow, SIGNAL(OnPopupShown(bool)), this, SLOT(OnPopupShown(bool)));
        ConnectFlowSignal(ownerFlow, SIGNAL(onSettingChanged(int)), this, SLOT(OnSettingChanged(int)));
        ConnectFlowSignal(ownerFlow, SIGNAL(updateFileNum(int)), this, SLOT(updateFileNum(int)));
    }
}

MediaVideoThumbScreen::~MediaVideoThumbScreen() = default;

QPixmap MediaVideoThumbScreen::GrabbedImage() const
{
    const auto* icon = findChild<CvnIcon*>(QStringLiteral("iconGrabScr"));
    return icon != nullptr ? icon->image() : QPixmap();
}

void MediaVideoThumbScreen::OnLayoutLoaded()
{
    if (Owner() != nullptr)
        ConnectClicked(this, QStringLiteral("btnBack"), Owner(), SLOT(OnMediaVideoThumbBackClicked()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenuClicked()));
    ConnectClicked(this, QStringLiteral("btnConfirm"), this, SLOT(OnConfirmSelection()));
    ConnectClicked(this, QStringLiteral("btnDown"), this, SLOT(OnScrollDown()));
    ConnectClicked(this, QStringLiteral("btnUp"), this, SLOT(OnScrollUp()));
    ShowPage();
    updateFileNum(0);
}

void MediaVideoThumbScreen::ShowPage()
{
    auto* stack = findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    if (stack == nullptr)
        return;
    QWidget* page =
        stack->findChild<QWidget*>(m_bSelectMode ? QStringLiteral("pageConfirm") : QStringLiteral("pageMenu"));
    if (page != nullptr && stack->indexOf(page) >= 0)
        stack->setCurrentWidget(page);
}

void MediaVideoThumbScreen::showEvent(QShowEvent* event)
{
    if (m_pPhotos != nullptr)
        m_pPhotos->SetVisible(true);
    TescaBaseScreen::showEvent(event);
}

void MediaVideoThumbScreen::hideEvent(QHideEvent* event)
{
    if (m_pPhotos != nullptr)
        m_pPhotos->SetVisible(false);
    TescaBaseScreen::hideEvent(event);
}

void MediaVideoThumbScreen::closeEvent(QCloseEvent* event)
{
    if (m_pPhotos != nullptr)
        m_pPhotos->SetVisible(false);
    TescaBaseScreen::closeEvent(event);
}

void MediaVideoThumbScreen::OnScrollDown()
{
    if (m_pPhotos != nullptr)
        m_pPhotos->Scroll(false);
}

void MediaVideoThumbScreen::OnScrollUp()
{
    if (m_pPhotos != nullptr)
        m_pPhotos->Scroll(true);
}

void MediaVideoThumbScreen::OnSettingChanged(int kind)
{
    if (kind == kVideoSettings && m_pPhotos != nullptr)
        m_pPhotos->SettingsChanged();
}

void MediaVideoThumbScreen::updateFileNum(int count)
{
    const bool shown = count > kVideosWithoutScrolling;
    SetWidgetVisible(this, QStringLiteral("btnDown"), shown);
    SetWidgetVisible(this, QStringLiteral("btnUp"), shown);
}

void MediaVideoThumbScreen::onEnterSelectMode(QStringList& files)
{
    m_bSelectMode = true;
    ShowPage();
    QStringList videos;
    for (const QString& file : files) {
        if (GetMediaTypeOfFile(file) == kMediaVideo)
            videos.append(file);
    }
    if (m_pPhotos != nullptr)
        m_pPhotos->SetSelection(videos.join(QLatin1Char(';')));
}

void MediaVideoThumbScreen::OnConfirmSelection()
{
    if (!m_bSelectMode)
        return;
    PhotosSelection read = ReadPhotosSelection(m_pPhotos, kSelectionBufferBytes, kMaxSelectionBytes);
    // No browser to ask (a bad-argument answer) is as much a failure as no answer: handing on
    // an empty selection would close the picking as if the user had chosen nothing.
    const int32_t answer = read.firstAnswer;
    if (answer == CMediaAppClient::kFailed || answer < 0 || answer == CMediaAppClient::kBadArgument) {
        ShowMessage(this, tr("Sorry, cannot get file list. Please try again!"), MessageBoxFlags::kCancel,
                    kMessageTimeoutMs);
        return;
    }
    if (!read.files)
        return;
    emit onMediaSelected(*read.files, kMediaVideo);
    InvokeBySignature(Owner(), "1CloseMediaMainMenu()");
    InvokeBySignature(Owner(), "1OnMediaVideoThumbBackClicked()");
}

void MediaVideoThumbScreen::OnPopupShown(bool shown)
{
    if (shown && isVisible()) {
        const QPixmap grab = GrabWindow(this, kVideoArea.left, kVideoArea.top, kVideoArea.right - kVideoArea.left,
                                        kVideoArea.bottom - kVideoArea.top);
        if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconGrabScr")); icon != nullptr && !grab.isNull()) {
            icon->setImage(grab);
            icon->update();
        }
    } else if (!shown && !isVisible()) {
        return;
    }
    if (m_pPhotos != nullptr)
        m_pPhotos->SetVisible(!shown);
}

void MediaVideoThumbScreen::OnContextMenuClicked()
{
    QObject* flow = Owner();
    auto* parent = qobject_cast<QWidget*>(flow);
    auto* menu = new TescaContextMenu(parent != nullptr ? parent : this);
    menu->rowCountHint = kMenuRows;
    menu->AddItem(Icon(":/Icons/i_MenuIcon_ViewOnMap.mif"), tr("View on Map"), flow, "1OnMediaListViewOnMap()", 0);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_DeleteAll.mif"), tr("Delete All"), flow, "1OnMediaDeleteAll(int)", 1);
    menu->AddItem(Icon(":/Icons/i_MenuIcon_setting.mif"), tr("Settings"), flow, "1OnMediaVideoThumbSettings()", 0);
    menu->UpdateGeometry();
    menu->Show();
}
