#include "WptPicturesScreen.h"

#include "UiHelpers.h"
#include "WptPageChildren.h"

#include <QAbstractButton>
#include <QCoreApplication>

namespace {

using WptPage::ShowChild;

}  // namespace

WptPicturesScreen::WptPicturesScreen(QObject* owner, QWidget* parent)
    : MediaAttachmentBrowserBase(owner, parent, true)
{
}

WptPicturesScreen::~WptPicturesScreen() = default;

void WptPicturesScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    Waypoints::IWaypointPtr waypoint;
    if (flow != nullptr)
        InvokeBySignature(flow, "1QueryInterface(Waypoints::IWaypointPtr*)",
                          Q_ARG(Waypoints::IWaypointPtr*, &waypoint));
    if (waypoint) {
        m_waypoint = waypoint;
        // The waypoint owns its attachments; the browser reads them only while loading.
        if (UserDataObjects::CMediaAttachments* media = waypoint->Media())
            SetAttachments(Source(media, [](UserDataObjects::CMediaAttachments*) {}));
    }
    SetupControls();
    // The header as on the other pages: the cover in front, the name and symbol buttons behind.
    ShowChild(this, "btnCover", true);
    ShowChild(this, "iconButton", false);
    ShowChild(this, "nameButton", false);
    if (flow == nullptr)
        return;
    m_editBound = waypoint && !waypoint->IsChildWaypoint();
    if (m_editBound) {
        ConnectClicked(this, QStringLiteral("nameButton"), this, SLOT(onEditName()));
        ConnectClicked(this, QStringLiteral("iconButton"), flow, SLOT(OnWptDetailIconClick()));
        connect(this, SIGNAL(editField(TEditionInformation)), flow, SLOT(OnEditField(TEditionInformation)),
                Qt::UniqueConnection);
    }
    ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(OnWptPicturesBackClick()));
    ConnectClicked(this, QStringLiteral("btnMediaAttachment"), flow, SLOT(OnWptPicturesBackClick()));
    // The media outputs go before the flow's menu shows over them.
    ConnectClicked(this, QStringLiteral("btnMenu"), this, SLOT(OnMenuPopup()));
    ConnectClicked(this, QStringLiteral("btnMenu"), flow, SLOT(OnContextMenuClick()));
    ConnectClicked(this, QStringLiteral("btnMap"), flow, SLOT(OnPreviewOnMap()));
    ConnectClicked(this, QStringLiteral("btnGo"), flow, SLOT(OnWaypointGo()));
}

void WptPicturesScreen::OnLayoutUnloading()
{
    if (QObject* flow = Owner(); flow != nullptr && m_editBound)
        disconnect(this, SIGNAL(editField(TEditionInformation)), flow, SLOT(OnEditField(TEditionInformation)));
    m_editBound = false;
    MediaAttachmentBrowserBase::OnLayoutUnloading();
}

void WptPicturesScreen::SetWaypointMedia(const Waypoints::IWaypointPtr& waypoint, bool creation)
{
    if (waypoint)
        m_waypoint = waypoint;
    ShowChild(this, "statusBarButtonsView", !creation);
    ShowChild(this, "statusBarButtonsWptCreation", creation);
    WptPages::FillHeader(this, m_waypoint);
    QObject* flow = Owner();
    auto* save = WptPage::Child<QAbstractButton>(this, "btnSave");
    if (creation && flow != nullptr && save != nullptr) {
        // Once, however often the page is set up.
        disconnect(save, SIGNAL(clicked()), flow, SLOT(OnCtxMenuSave()));
        connect(save, SIGNAL(clicked()), flow, SLOT(OnCtxMenuSave()));
    }
}

void WptPicturesScreen::onEditName()
{
    emit editField(WptPages::MakeEdition(QCoreApplication::translate("WptPicturesScreen", "Waypoint name"),
                                         WptPage::Child<QWidget>(this, "labelName"), WptPages::kEditName, this));
}
