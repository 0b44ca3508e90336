#include "WptDataScreen.h"

#include "CPositionInfo.h"
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "DirectionSector.h"
#include "ICommonSettings.h"
#include "ProductConfig.h"
#include "UiHelpers.h"
#include "WptPageChildren.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMap>

namespace {

using WptPage::Child;
using WptPage::ShowChild;

void SetText(const QWidget* page, const char* name, const QString& text)
{
    if (auto* box = Child<CvnTextBox>(page, name))
        box->setContent(text);
}

// Status of an indicator: the sector (0..7) plus one.
void ShowSector(const QWidget* page, const char* name, int sector)
{
    if (auto* indicator = Child<CvnStatusIndicator>(page, name)) {
        indicator->setStatus(sector + 1);
        indicator->show();
        indicator->raise();
    }
}

void SetIcon(const QWidget* page, const char* name, const Waypoints::IWaypointPtr& waypoint)
{
    if (auto* icon = Child<CvnIcon>(page, name)) {
        icon->setImage(waypoint->GetIcon(icon->width(), icon->height()));
        icon->update();
    }
}

}  // namespace

// ---- shared helpers ------------------------------------------------------------------------------

namespace WptPages {

TEditionInformation MakeEdition(const QString& label, QWidget* widget, int kind, QWidget* screen)
{
    TEditionInformation info(new TEditionRecord);
    info->label = label;
    info->widget = widget;
    info->kind = kind;
    info->screen = screen;
    return info;
}

void FillHeader(QWidget* page, const Waypoints::IWaypointPtr& waypoint)
{
    if (page == nullptr || !waypoint)
        return;
    SetIcon(page, "waypointIcon", waypoint);
    SetIcon(page, "waypointIconCover", waypoint);
    const bool favorite = waypoint->IsFavorite();
    ShowChild(page, "iconFavorite", favorite);
    ShowChild(page, "iconFavoriteCover", favorite);
    const bool media = waypoint->HasMedia();
    ShowChild(page, "mediaIcon", media);
    ShowChild(page, "mediaIconCover", media);
    const QString name = waypoint->GetName();
    SetText(page, "labelName", name);
    SetText(page, "labelNameCover", name);
    const QString time = waypoint->GetTimeText();
    SetText(page, "labelDateTime", time);
    SetText(page, "labelDateTimeCover", time);
    SetText(page, "labelChildWptID", waypoint->IsChildWaypoint() ? waypoint->GetChildCode() : QString());
}

QString CompassPoint(int sector)
{
    return TranslatedText(sector);
}

void ApplyStatusBar(TescaBaseScreen* page, bool creation, bool detailPage)
{
    if (page == nullptr)
        return;
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    page->SetEdgeButtons(keypad && !creation);
    if (!creation) {
        ShowChild(page, "statusBarButtonsView", true);
        ShowChild(page, "statusBarButtonsWptCreation", false);
        return;
    }
    ShowChild(page, "statusBarButtonsView", false);
    if (detailPage || !keypad) {
        ShowChild(page, "statusBarButtonsWptCreation", true);
        if (detailPage) {
            ShowChild(page, "previewIcon", false);
            ShowChild(page, "goIcon", false);
        }
        return;
    }
    // With keys, saving is reached through the menu.
    ShowChild(page, "statusBarButtonsWptCreation", false);
    ShowChild(page, "previewIcon", false);
    ShowChild(page, "goIcon", false);
}

}  // namespace WptPages

// ---- base ----------------------------------------------------------------------------------------

WptDataScreen::WptDataScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointPtr waypoint)
    : TescaBaseScreen(owner, parent, true), m_waypoint(std::move(waypoint))
{
}

WptDataScreen::~WptDataScreen() = default;

bool WptDataScreen::IsChild() const
{
    return m_waypoint && m_waypoint->IsChildWaypoint();
}

void WptDataScreen::FillPage(const Waypoints::IWaypointPtr& waypoint)
{
    if (waypoint)
        m_waypoint = waypoint;
    FillHeader();
}

void WptDataScreen::SetWaypoint(const Waypoints::IWaypointPtr& waypoint)
{
    if (waypoint)
        m_waypoint = waypoint;
    FillHeader();
    FillPage(waypoint);
}

void WptDataScreen::FillHeader()
{
    WptPages::FillHeader(this, m_waypoint);
}

void WptDataScreen::onEditName()
{
    emit editField(WptPages::MakeEdition(QCoreApplication::translate("WptDataScreen", "Waypoint name"),
                                         Child<QWidget>(this, "labelName"), WptPages::kEditName, this));
}

void WptDataScreen::OnLayoutLoaded()
{
    if (auto* cover = Child<QWidget>(this, "btnCover")) {
        cover->show();
        cover->raise();
        SetFocusedWidget(cover);
    }
    ShowChild(this, "iconButton", false);
    ShowChild(this, "nameButton", false);
    m_boundChild = IsChild();
    QObject* flow = Owner();
    if (m_boundChild || flow == nullptr)
        return;
    ConnectClicked(this, QStringLiteral("nameButton"), this, SLOT(onEditName()));
    ConnectClicked(this, QStringLiteral("iconButton"), flow, SLOT(OnWptDetailIconClick()));
    // Only the creation flow saves from the page; the details flow saves as it goes.
    if (flow->metaObject()->indexOfSlot("OnCtxMenuSave()") >= 0)
        ConnectClicked(this, QStringLiteral("btnSave"), flow, SLOT(OnCtxMenuSave()));
    connect(this, SIGNAL(editField(TEditionInformation)), flow, SLOT(OnEditField(TEditionInformation)),
            Qt::UniqueConnection);
}

void WptDataScreen::OnLayoutUnloading()
{
    if (QObject* flow = Owner(); flow != nullptr && !m_boundChild)
        disconnect(this, SIGNAL(editField(TEditionInformation)), flow, SLOT(OnEditField(TEditionInformation)));
}

bool WptDataScreen::HandleHeaderKey(QKeyEvent* event)
{
    auto* cover = Child<QWidget>(this, "btnCover");
    auto* icon = Child<QWidget>(this, "iconButton");
    auto* name = Child<QWidget>(this, "nameButton");
    if (event->isAutoRepeat() || cover == nullptr || icon == nullptr || name == nullptr)
        return false;
    QWidget* focus = FocusedWidget();
    const bool onButtons = focus != nullptr && (focus == icon || focus == name);
    const auto backToCover = [&] {
        cover->show();
        cover->raise();
        icon->hide();
        name->hide();
        SetFocusedWidget(cover);
    };
    switch (event->key()) {
    case Qt::Key_Escape:
        if (!onButtons)
            return false;
        backToCover();
        ClearPendingKey();
        return true;
    case Qt::Key_Return:
        if (focus != cover || IsChild())
            return false;
        cover->hide();
        icon->show();
        icon->raise();
        name->show();
        name->raise();
        SetFocusedWidget(name);
        ClearPendingKey();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The base moves the focus on from the cover.
        if (onButtons)
            backToCover();
        return false;
    default:
        return false;
    }
}

void WptDataScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (HandleHeaderKey(event))
        return;
    TescaBaseScreen::keyReleaseEvent(event);
}

// ---- overview page -------------------------------------------------------------------------------

WptDetailScreen::WptDetailScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointPtr waypoint, bool creation)
    : WptDataScreen(owner, parent, std::move(waypoint)), m_creation(creation)
{
    if (owner != nullptr)
        InvokeBySignature(owner, "1QueryInterface(ICommonSettings**)", Q_ARG(ICommonSettings**, &m_settings));
}

WptDetailScreen::~WptDetailScreen() = default;

void WptDetailScreen::OnLayoutLoaded()
{
    WptDataScreen::OnLayoutLoaded();
    if (QObject* flow = Owner()) {
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(OnWptDetailBackClicked()));
        ConnectClicked(this, QStringLiteral("buttonDDE"), flow, SLOT(OnDDEButtonClick()));
        ConnectClicked(this, QStringLiteral("buttonDescription"), flow, SLOT(OnDescriptionBtnClick()));
        ConnectClicked(this, QStringLiteral("buttonLocation"), flow, SLOT(OnLocationClick()));
        if (CorvanaControls::IsKeypadNavigation())
            ShowChild(this, "buttonOption", false);
        else
            ConnectClicked(this, QStringLiteral("buttonOption"), flow, SLOT(OnOptionsClick()));
        if (ProductConfig::HasMedia())
            ConnectClicked(this, QStringLiteral("buttonPictures"), flow, SLOT(OnPicturiesClick()));
        else
            ShowChild(this, "buttonPictures", false);
        ConnectClicked(this, QStringLiteral("btnMenu"), flow, SLOT(OnContextMenuClick()));
        ConnectClicked(this, QStringLiteral("btnMap"), flow, SLOT(OnPreviewOnMap()));
        ConnectClicked(this, QStringLiteral("btnGo"), flow, SLOT(OnWaypointGo()));
    }
    // A waypoint given before the layout existed.
    if (m_pending) {
        m_pending = false;
        WptPages::ApplyStatusBar(this, m_creation, true);
        SetWaypoint(m_waypoint);
    }
}

void WptDetailScreen::ShowWaypoint(const Waypoints::IWaypointPtr& waypoint, bool creation)
{
    m_creation = creation;
    if (waypoint)
        m_waypoint = waypoint;
    if (!IsLayoutLoaded()) {
        m_pending = true;
        return;
    }
    WptPages::ApplyStatusBar(this, creation, true);
    SetWaypoint(waypoint);
}

void WptDetailScreen::FillPage(const Waypoints::IWaypointPtr& waypoint)
{
    WptDataScreen::FillPage(waypoint);
    if (!m_waypoint)
        return;
    SetText(this, "labelDescription", m_waypoint->GetComment());
    if (const QSharedPointer<UserDataObjects::CPositionInfo> position = m_waypoint->GetPositionInfo()) {
        SetText(this, "labelHeight", position->GetAltitudeText());
        SetText(this, "labelLocation", position->GetCoordinatesText(true));
    }
    UpdateDirection();
}

void WptDetailScreen::UpdateDirection()
{
    if (!m_waypoint)
        return;
    const QSharedPointer<UserDataObjects::CPositionInfo> position = m_waypoint->GetPositionInfo();
    if (!position)
        return;
    SetText(this, "labelDistance", position->GetDistanceText());
    // A heading is known only while moving: then the arrow turns with it.
    if (position->IsMoving()) {
        ShowSector(this, "indicatorDirection", position->GetRelativeSector());
        ShowChild(this, "labelDirection", false);
    } else {
        SetText(this, "labelDirection", WptPages::CompassPoint(position->GetBearingSector()));
        ShowChild(this, "labelDirection", true);
        ShowChild(this, "indicatorDirection", false);
    }
}

void WptDetailScreen::UpdateMediaCounters()
{
    Waypoints::IWaypointsDataManagerPtr manager;
    if (Owner() == nullptr
        || !InvokeBySignature(Owner(), "1QueryInterface(Waypoints::IWaypointsDataManagerPtr*)",
                              Q_ARG(Waypoints::IWaypointsDataManagerPtr*, &manager))
        || !manager || !m_waypoint)
        return;
    // The stored state, not the one edited here.
    Waypoints::IWaypointPtr opened = m_waypoint->GetId() != 0 ? manager->EditObject(m_waypoint) : m_waypoint;
    if (!opened)
        opened = m_waypoint;
    UserDataObjects::CMediaAttachments* media = opened->Media();
    const QMap<int, int> counts = media != nullptr ? media->GetMediaTypeCounts() : QMap<int, int>();
    const auto counter = [&counts](int kind) { return QStringLiteral("(%1)").arg(counts.value(kind, 0)); };
    SetText(this, "labelPicturesCounter", counter(1));
    if (ProductConfig::HasMedia()) {
        SetText(this, "labelVideoCounter", counter(4));
        SetText(this, "labelMemoCounter", counter(2));
    }
}

void WptDetailScreen::showEvent(QShowEvent* event)
{
    WptDataScreen::showEvent(event);
    UpdateMediaCounters();
    if (auto* options = Child<CvnStatusIndicator>(this, "iconOptions"); options != nullptr && m_settings != nullptr)
        options->setStatus(m_settings->GetRoutingMethod() + 1);
}

// ---- data-field page -----------------------------------------------------------------------------

WptDDEScreen::WptDDEScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointPtr waypoint)
    : WptDataScreen(owner, parent, std::move(waypoint))
{
}

WptDDEScreen::~WptDDEScreen() = default;

void WptDDEScreen::OnLayoutLoaded()
{
    WptDataScreen::OnLayoutLoaded();
    if (QObject* flow = Owner()) {
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(OnWptDDEBackBtnClick()));
        ConnectClicked(this, QStringLiteral("btnTitle"), flow, SLOT(OnWptDDEBackBtnClick()));
        ConnectClicked(this, QStringLiteral("btnMenu"), flow, SLOT(OnContextMenuClick()));
        ConnectClicked(this, QStringLiteral("btnMap"), flow, SLOT(OnPreviewOnMap()));
        ConnectClicked(this, QStringLiteral("btnGo"), flow, SLOT(OnWaypointGo()));
    }
}

void WptDDEScreen::ShowWaypoint(const Waypoints::IWaypointPtr& waypoint, bool creation)
{
    WptPages::ApplyStatusBar(this, creation, false);
    SetWaypoint(waypoint);
}

void WptDDEScreen::FillPage(const Waypoints::IWaypointPtr& waypoint)
{
    WptDataScreen::FillPage(waypoint);
    if (!m_waypoint)
        return;
    if (const QSharedPointer<UserDataObjects::CPositionInfo> position = m_waypoint->GetPositionInfo())
        SetText(this, "txtTitleElevation", position->GetAltitudeText());
    UpdateDirection();
}

void WptDDEScreen::UpdateDirection()
{
    if (!m_waypoint)
        return;
    const QSharedPointer<UserDataObjects::CPositionInfo> position = m_waypoint->GetPositionInfo();
    if (!position)
        return;
    const QString distance = position->GetDistanceText();
    SetText(this, "txtDistance", distance);
    SetText(this, "txtTitleDistance", distance);
    SetText(this, "txtElevationChange", position->GetAltitudeDifferenceText());
    SetText(this, "txtElevation", position->GetAltitudeText());
    QString ascent;
    QString descent;
    position->GetAscentDescentTexts(ascent, descent);
    SetText(this, "txtTotalAscent", ascent);
    SetText(this, "txtTotalDescent", descent);
    const int sector = position->GetBearingSector();
    if (auto* big = Child<CvnStatusIndicator>(this, "iconDirectionBig"))
        big->setStatus(sector + 1);
    SetText(this, "txtBearing", WptPages::CompassPoint(sector) + QLatin1Char(' ') + position->GetBearingText());
    if (position->IsMoving()) {
        const int relative = position->GetRelativeSector();
        ShowSector(this, "iconDirection", relative);
        ShowSector(this, "iconDirectionBig", relative);
        ShowChild(this, "txtTitleDirection", false);
    } else {
        ShowChild(this, "iconDirection", false);
        ShowChild(this, "iconDirectionBig", false);
        SetText(this, "txtTitleDirection", WptPages::CompassPoint(sector));
        ShowChild(this, "txtTitleDirection", true);
    }
}

// ---- description page ----------------------------------------------------------------------------

WptDescriptionScreen::WptDescriptionScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointPtr waypoint)
    : WptDataScreen(owner, parent, std::move(waypoint))
{
}

WptDescriptionScreen::~WptDescriptionScreen() = default;

void WptDescriptionScreen::OnLayoutLoaded()
{
    WptDataScreen::OnLayoutLoaded();
    m_description = Child<CvnTextArea>(this, "description");
    if (QObject* flow = Owner()) {
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(OnWptDescriptionScreenBackBtnClick()));
        ConnectClicked(this, QStringLiteral("btnTitle"), flow, SLOT(OnWptDescriptionScreenBackBtnClick()));
        ConnectClicked(this, QStringLiteral("btnMenu"), flow, SLOT(OnContextMenuClick()));
        ConnectClicked(this, QStringLiteral("btnMap"), flow, SLOT(OnPreviewOnMap()));
        ConnectClicked(this, QStringLiteral("btnGo"), flow, SLOT(OnWaypointGo()));
    }
    if (m_description != nullptr && !IsChild())
        connect(m_description, SIGNAL(clicked()), this, SLOT(OnEditDescriptionClick()), Qt::UniqueConnection);
}

void WptDescriptionScreen::ShowWaypoint(const Waypoints::IWaypointPtr& waypoint, bool creation)
{
    WptPages::ApplyStatusBar(this, creation, false);
    SetWaypoint(waypoint);
}

void WptDescriptionScreen::FillPage(const Waypoints::IWaypointPtr& waypoint)
{
    WptDataScreen::FillPage(waypoint);
    if (!m_waypoint)
        return;
    const QString text = m_waypoint->GetComment();
    if (m_description != nullptr)
        m_description->setHtml(text);
    SetText(this, "labelDescription", text);
}

void WptDescriptionScreen::OnEditDescriptionClick()
{
    if (m_description == nullptr)
        return;
    emit editField(WptPages::MakeEdition(QCoreApplication::translate("WptDescriptionScreen", "Description"),
                                         m_description, WptPages::kEditDescription, this));
}
