#include "CreateWptFlowMngr.h"

#include "ExecMessageBoxFlow.h"
#include "ObjectCreationWarnings.h"
#include "ProductConfig.h"
#include "ScreenLinks.h"
#include "TescaContextMenu.h"
#include "TescaInfoPopup.h"

#include <QCloseEvent>
#include <QPixmap>

namespace {

constexpr int kAnswerYes = 4;
constexpr int kAnswerNo = 8;
// Yes and No with the question icon; one keyboard-style OK with the information icon.
constexpr unsigned short kYesNoQuestion = 0x200C;
constexpr unsigned short kKeyboardOkInfo = 0x4010;

constexpr int kNoFreeSpace = 0;
constexpr int kInternalError = 2;

QPixmap MenuIcon(const char* path) { return QPixmap(QString::fromLatin1(path)); }

}  // namespace

CreateWptFlowMngr::CreateWptFlowMngr(QWidget* parent, WptDetailsFlowServices services)
    : WptDetailsFlowMngr(parent, std::move(services))
{
    m_creation = true;
}

CreateWptFlowMngr::~CreateWptFlowMngr() = default;

void CreateWptFlowMngr::Start() { WptDetailsFlowMngr::Start(); }

void CreateWptFlowMngr::createNewWaypoint(double dLatitude, double dLongitude, double dElevation)
{
    Waypoints::IWaypointPtr waypoint =
        m_data ? m_data->CreateWaypoint(dLatitude, dLongitude, dElevation, QString()) : Waypoints::IWaypointPtr();
    OnSetWaypointData(waypoint);
}

bool CreateWptFlowMngr::saveWaypointInternal(bool promptForName, QWidget* popupParent)
{
    const QString name = m_waypoint ? m_waypoint->GetName() : QString();
    if (m_waypoint && name.isEmpty()) {
        if (promptForName)
            ExecMessageBoxFlow(tr("Enter Name."), tr("Waypoints"), kKeyboardOkInfo, nullptr, nullptr, QVariant(), 0);
        return false;
    }
    const QString text = QStringLiteral("%1 %2 %3")
                             .arg(tr("Waypoint"), QLatin1Char('"') + name + QLatin1Char('"'), tr("Saved"));
    if (!m_waypoint)
        return false;
    const int result = m_waypoint->Save();
    MainMapFlowUpdateMap();
    if (result != 0) {
        // Said, so that the user knows the waypoint is not stored and may retry or cancel.
        const bool full = m_data && !m_data->HasFreeSpace();
        ShowWaypointCreateError(full ? kNoFreeSpace : kInternalError, nullptr, nullptr, QVariant(), 0);
        return false;
    }
    m_modified = false;
    ForgetStoredByPicture();
    new TescaInfoPopup(popupParent, text, QStringLiteral(":Icons/i_MenuIcon_Save.mif"),
                       popupParent == this ? "1onSaveFinished()" : nullptr, 0, kSavedPopupMs);
    return true;
}

bool CreateWptFlowMngr::saveWaypoint(QWidget* popupParent)
{
    const bool stored = saveWaypointInternal(false, popupParent);
    // Only a stored waypoint is reported saved.
    if (stored)
        emit save();
    else
        emit exit(false);
    SendBackEvent();
    close();
    return stored;
}

void CreateWptFlowMngr::onSaveFinished()
{
    emit save();
    SendBackEvent();
    close();
}

void CreateWptFlowMngr::OnCtxMenuSave() { saveWaypointInternal(true, this); }

void CreateWptFlowMngr::OnCtxMenuCancel()
{
    ExecMessageBoxFlow(tr("Save Waypoint?"), tr("Save"), kYesNoQuestion, this, "1OnSaveMboxConfirm(int)", QVariant(),
                       0);
}

void CreateWptFlowMngr::OnWptDetailBackClicked() { OnCtxMenuCancel(); }

void CreateWptFlowMngr::OnSaveMboxConfirm(int answer)
{
    if (answer == kAnswerYes) {
        OnCtxMenuSave();
    } else if (answer == kAnswerNo) {
        // A picture taken meanwhile stored the waypoint: declined, it goes again.
        if (StoredByPicture() && m_waypoint && m_waypoint->Delete() == 0) {
            ForgetStoredByPicture();
            MainMapFlowUpdateMap();
        }
        emit exit(false);
        SendBackEvent();
        close();
    }
}

void CreateWptFlowMngr::OnPreviewOnMapForCreation()
{
    if (!m_waypoint)
        return;
    MainMapFlowPreviewOnMap(this, m_waypoint->CreateGotoRoute(), "1onRoutePreviewCancelled()");
    m_routePreview = true;
}

void CreateWptFlowMngr::onRoutePreviewCancelled()
{
    m_routePreview = false;
    OnMapCanceled();
}

void CreateWptFlowMngr::closeEvent(QCloseEvent* event)
{
    // Closed from outside while the route preview is open: the user's waypoint is kept.
    if (m_routePreview && m_waypoint) {
        m_routePreview = false;
        m_waypoint->Save();
    }
    WptDetailsFlowMngr::closeEvent(event);
}

void CreateWptFlowMngr::OnContextMenuClick()
{
    const bool media = ProductConfig::HasMedia();
    auto* menu = new TescaContextMenu(this);
    menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Save.mif"), tr("Save"), this, "1OnCtxMenuSave()", 0);
    if (WptCreationAtCurrentPosition)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_SetAccuratePosition.mif"), tr("Average Position"), this,
                      "1onCalculatePosition()", 0);
    if (media) {
        menu->AddItem(MenuIcon(":Icons/i_MenuItem_TakePicture.mif"), tr("Take a Picture"), this, "1OnTakePicture()",
                      0);
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Multi_Media.mif"), tr("Add Other Media"), this,
                      "1OnWaypointAddMedia()", 0);
    }
    const bool favorite = m_waypoint && m_waypoint->IsFavorite();
    menu->AddItem(MenuIcon(favorite ? ":Icons/i_MenuIcon_Favorites_Checked.mif" : ":Icons/i_MenuIcon_Favorites.mif"),
                  tr("Favorite"), this, "1OnWaypointMarkAsFavorite()", 0);
    if (m_description != nullptr && m_current == m_description)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Edit.mif"), tr("Edit..."), m_description,
                      "1OnEditDescriptionClick()", 0);
    menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Delete.mif"), tr("Cancel"), this, "1OnCtxMenuCancel()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

UIFlowMngr* CreateWptCreationFlow() { return new CreateWptFlowMngr(); }
