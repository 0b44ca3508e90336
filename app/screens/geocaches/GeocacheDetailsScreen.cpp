#include "GeocacheDetailsScreen.h"

#include "BaseMapPopUp.h"
#include "CGeocacheImpl.h"
#include "CPositionInfo.h"
#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnScrollArea.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "DirectionSector.h"
#include "DisplayRules.h"
#include "GeocacheDisplayHelpers.h"
#include "HeaderItems.h"
#include "ICommonSettings.h"
#include "ProductConfig.h"
#include "SettingsAccessors.h"
#include "SettingsServices.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QMap>
#include <QPixmap>
#include <QScrollBar>
#include <QShowEvent>

UserDataObjects::UdoID_t GeocacheDetailsScreen::savedScrollId = 0;
int GeocacheDetailsScreen::savedScrollValue = 0;

namespace {

constexpr char kPositionSlot[] = "1OnPositionInfoChanged()";
constexpr int kMaxLogs = 20;

constexpr const char* kFocusButtons[] = {"buttonDDE",        "buttonDescription", "buttonLogs",
                                         "buttonHint",       "buttonStatus",      "buttonLocation",
                                         "buttonAttributes", "buttonPictures",    "buttonStats"};

// The screen's signals and the flow's slots they lead to, in the order they are connected.
struct FlowLink {
    const char* signal;
    const char* slot;
};
const FlowLink kFlowLinks[] = {
    {SIGNAL(MenuClicked(Geocaches::IGeocacheInfoPtr&)), SLOT(OnDetailsContextMenu(Geocaches::IGeocacheInfoPtr&))},
    {SIGNAL(DDEClicked(Geocaches::IGeocacheInfoPtr&)), SLOT(OnDDEClicked(Geocaches::IGeocacheInfoPtr&))},
    {SIGNAL(DescriptionClicked(Geocaches::IGeocacheInfoPtr&)), SLOT(OnDescriptionClicked(Geocaches::IGeocacheInfoPtr&))},
    {SIGNAL(LocationClicked(Geocaches::IGeocacheInfoPtr&)), SLOT(OnLocationClicked(Geocaches::IGeocacheInfoPtr&))},
    {SIGNAL(HintClicked(Geocaches::IGeocacheInfoPtr&)), SLOT(OnHintClicked(Geocaches::IGeocacheInfoPtr&))},
    {SIGNAL(StatusClicked(Geocaches::IGeocacheInfoPtr&)), SLOT(OnStatusClicked(Geocaches::IGeocacheInfoPtr&))},
    {SIGNAL(OptionsClicked(Geocaches::IGeocacheInfoPtr&)), SLOT(OnOptionsClicked(Geocaches::IGeocacheInfoPtr&))},
    {SIGNAL(LogClicked(Geocaches::IGeocacheInfoPtr&)), SLOT(OnLogClicked(Geocaches::IGeocacheInfoPtr&))},
    {SIGNAL(HistoryClicked(Geocaches::IGeocacheInfoPtr&)), SLOT(OnHistoryClicked(Geocaches::IGeocacheInfoPtr&))},
    {SIGNAL(AttributesClicked(Geocaches::IGeocacheInfoPtr&)), SLOT(OnAttributesClicked(Geocaches::IGeocacheInfoPtr&))},
};

// The owner has the member (a SLOT() or SIGNAL() string); a flow without it is skipped quietly.
bool OwnerHas(const QObject* owner, const char* member)
{
    if (owner == nullptr)
        return false;
    const QByteArray signature = QMetaObject::normalizedSignature(member + 1);
    return member[0] == '2' ? owner->metaObject()->indexOfSignal(signature) >= 0
                            : owner->metaObject()->indexOfSlot(signature) >= 0;
}

template <class T>
T* Child(QObject* root, const char* name)
{
    return root->findChild<T*>(QLatin1String(name));
}

void SetContent(QObject* root, const char* name, const QString& text)
{
    if (auto* box = Child<CvnTextBox>(root, name))
        box->setContent(text);
}

void SetShown(QWidget* widget, bool shown)
{
    if (widget != nullptr)
        widget->setVisible(shown);
}

}  // namespace

GeocacheDetailsScreen::GeocacheDetailsScreen(Geocaches::IGeocachesDataManagerPtr dataManager,
                                             Geocaches::IGeocacheInfoPtr geocache, QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_dataManager(std::move(dataManager)), m_geocache(std::move(geocache))
{
    if (m_dataManager && m_geocache) {
        SetEdgeButtons(true);
        if (CorvanaControls::IsKeypadNavigation()) {
            m_horizontalFocusOnly = true;
            SetHorizontalOnly(true);
            SetUpDownInScrollAreaOnly(true);
        }
    }
}

GeocacheDetailsScreen::~GeocacheDetailsScreen()
{
    // A closed screen is deleted with its layout still loaded: the notices end here.
    if (m_dataManager && IsLayoutLoaded())
        m_dataManager->DisconnectPointInfoChanged(this, kPositionSlot);
}

const char* GeocacheDetailsScreen::FocusButtonName(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(kFocusButtons)) ? kFocusButtons[index] : nullptr;
}

void GeocacheDetailsScreen::SetFocusButton(int index)
{
    if (!IsLayoutLoaded()) {
        m_pendingFocusButton = index;
        return;
    }
    if (const char* name = FocusButtonName(index))
        if (QWidget* button = Child<QWidget>(this, name))
            SetFocusedWidget(button);
}

QString GeocacheDetailsScreen::DatePart(const QString& timeText)
{
    // The formatter writes "<date>  <time>"; the date itself may hold single blanks.
    const int separator = timeText.indexOf(QLatin1String("  "));
    return separator >= 0 ? timeText.left(separator) : timeText;
}

void GeocacheDetailsScreen::OnLayoutLoaded()
{
    if (m_pendingFocusButton != -1)
        SetFocusButton(m_pendingFocusButton);
    CreateGeocacheHeaders(this, m_geocache.data());
    if (m_dataManager)
        m_dataManager->ConnectPointInfoChanged(this, kPositionSlot);

    ConnectClicked(this, QStringLiteral("buttonDDE"), this, SLOT(OnDDEClicked()));
    ConnectClicked(this, QStringLiteral("buttonDescription"), this, SLOT(OnDescriptionClicked()));
    ConnectClicked(this, QStringLiteral("buttonLocation"), this, SLOT(OnLocationClicked()));
    ConnectClicked(this, QStringLiteral("buttonHint"), this, SLOT(OnHintClicked()));
    ConnectClicked(this, QStringLiteral("buttonStatus"), this, SLOT(OnStatusClicked()));
    ConnectClicked(this, QStringLiteral("buttonLogs"), this, SLOT(OnLogClicked()));
    ConnectClicked(this, QStringLiteral("buttonStats"), this, SLOT(OnHistoryClicked()));
    ConnectClicked(this, QStringLiteral("buttonAttributes"), this, SLOT(OnAttributesClicked()));
    // Model kind 2 has no options sub-screen.
    if (ProductConfig::GetModelKind() != 2)
        ConnectClicked(this, QStringLiteral("buttonOption"), this, SLOT(OnOptionsClicked()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnMenuClicked()));
    ConnectClicked(this, QStringLiteral("btnBack"), this, SIGNAL(Back()));

    ConnectToFlow(true);
    QObject* owner = Owner();
    const std::pair<const char*, const char*> flowButtons[] = {{"btnMap", SLOT(OnShowOneCacheOnMap())},
                                                               {"btnGo", SLOT(OnGoClicked())},
                                                               {"buttonPictures", SLOT(OnPictureClicked())}};
    for (const auto& [name, slot] : flowButtons)
        if (QWidget* button = Child<QWidget>(this, name); button != nullptr && OwnerHas(owner, slot))
            connect(button, SIGNAL(clicked()), owner, slot);

    Update();

    if (CorvanaControls::IsKeypadNavigation())
        for (const char* name : {"iconVideo", "labelVideoCounter", "iconMemo", "labelMemoCounter", "buttonOption"})
            SetWidgetVisible(this, QLatin1String(name), false);
}

void GeocacheDetailsScreen::OnLayoutUnloading()
{
    if (m_dataManager)
        m_dataManager->DisconnectPointInfoChanged(this, kPositionSlot);
    ConnectToFlow(false);
}

void GeocacheDetailsScreen::ConnectToFlow(bool on)
{
    QObject* owner = Owner();
    for (const FlowLink& link : kFlowLinks) {
        if (!OwnerHas(owner, link.slot))
            continue;
        if (on)
            connect(this, link.signal, owner, link.slot, Qt::UniqueConnection);
        else
            disconnect(this, link.signal, owner, link.slot);
    }
}

void GeocacheDetailsScreen::Update()
{
    SetShown(Child<QWidget>(this, "statGeocacheLogStatus"), false);
    if (auto* header = findChild<GeocacheHeaderWidget*>())
        FillGeocacheHeader(header, m_geocache.data());
    if (!m_geocache)
        return;
    UpdateRatings();
    UpdateDetails();
    SetContent(this, "txtDate", DatePart(m_geocache->GetTimeText()));
    SetContent(this, "txtID", m_geocache->GetGcId());
    const int points = m_geocache->GetFavoritePoints();
    SetShown(Child<CvnIcon>(this, "iFavoriteRibbon"), points != 0);
    SetShown(Child<QWidget>(this, "txtFavorite"), points != 0);
    if (points != 0)
        SetContent(this, "txtFavorite", QString::number(points));
}

void GeocacheDetailsScreen::UpdateRatings()
{
    if (auto* size = Child<CvnStatusIndicator>(this, "CacheSize"))
        SetCacheSizeIndicator(size, static_cast<int>(m_geocache->GetContainer()));
    if (auto* terrain = Child<CvnStatusIndicator>(this, "Terrain"))
        SetRatingIndicator(terrain, static_cast<int>(m_geocache->GetTerrain()));
    if (auto* difficulty = Child<CvnStatusIndicator>(this, "Difficulty"))
        SetRatingIndicator(difficulty, static_cast<int>(m_geocache->GetDifficulty()));
}

void GeocacheDetailsScreen::UpdateDetails()
{
    UpdatePositionFields();
    SetContent(this, "labelDescription", m_geocache->GetShortDescription().trimmed());
    UpdateRecentLogs();

    const Geocaches::GeocacheStatus status = m_geocache->GetStatus();
    const bool known = status == Geocaches::Found || status == Geocaches::NotFound ||
                       status == Geocaches::NotAttempted || status == Geocaches::NeedsMaintenance;
    if (auto* indicator = Child<CvnStatusIndicator>(this, "statGeocacheStatus")) {
        // The helper hides the indicator for an odd status and never shows it again.
        if (known)
            indicator->show();
        SetGeocacheStatusIndicator(indicator, status);
    }
    SetContent(this, "txtStatus",
               status == Geocaches::NeedsMaintenance
                   ? QCoreApplication::translate("GeocacheDetailsScreen", "Needs Maint.")
                   : Geocaches::GetStatusText(static_cast<uint32_t>(status), true));
    SetShown(Child<QWidget>(this, "txtLastLogDate"), status != Geocaches::NotAttempted);
    SetContent(this, "txtLastLogDate", LastLogDateText(status));

    const int attributes = m_geocache->GetAttributeCount();
    if (QWidget* button = Child<QWidget>(this, "buttonAttributes")) {
        button->setVisible(attributes != 0);
        if (attributes != 0)
            button->raise();
    }
    if (attributes != 0)
        SetContent(this, "labelAttributesCount", QStringLiteral("(%1)").arg(attributes));

    GetSettingsRef();
    ICommonSettings* settings = GetCommonSettings();
    const int method = settings != nullptr ? settings->GetRoutingMethod() : 0;
    ReleaseSettingsRef();
    if (auto* routing = Child<CvnStatusIndicator>(this, "statRoutingMethod"))
        routing->setStatus(GetSettingsServices().GetMapDisplayState() != 0 ? method + 1 : 1);
}

void GeocacheDetailsScreen::UpdatePositionFields()
{
    const QSharedPointer<UserDataObjects::CPositionInfo> position = m_geocache->GetPositionInfo();
    if (!position)
        return;
    SetContent(this, "labelDistance", position->GetDistanceText());
    SetContent(this, "labelHeight", position->GetAltitudeText());
    SetContent(this, "labelLocation", position->GetCoordinatesText(true));
    auto* arrow = Child<CvnStatusIndicator>(this, "indicatorDirection");
    auto* compass = Child<CvnTextBox>(this, "labelDirection");
    if (arrow == nullptr || compass == nullptr)
        return;
    if (position->IsMoving()) {
        SetStatusIndicatorState(arrow, static_cast<unsigned>(position->GetRelativeSector()));
        arrow->show();
        compass->hide();
    } else {
        compass->setContent(TranslatedText(position->GetBearingSector()));
        compass->show();
        arrow->hide();
    }
}

void GeocacheDetailsScreen::OnPositionInfoChanged()
{
    if (isVisible() && m_geocache)
        UpdatePositionFields();
}

void GeocacheDetailsScreen::UpdateRecentLogs()
{
    QMap<int, int> counts;
    if (const Geocaches::CGeocacheLogListPtr logs = m_geocache->GetLogs(kMaxLogs)) {
        const int count = std::min(logs->GetCount(), kMaxLogs);
        for (int i = 0; i < count; ++i)
            if (const Geocaches::CGeocacheLogPtr log = logs->GetLog(i))
                ++counts[log->GetType()];
    }
    const int distinct = static_cast<int>(counts.size());
    auto* store = Child<CvnStatusIndicator>(this, "statGeocacheLogStatus");
    const auto showLogCount = [&](const char* text, const char* icon, int type) {
        const int n = counts.value(type, 0);
        if (auto* box = Child<CvnTextBox>(this, text)) {
            box->setContent(QString::number(n));
            box->setVisible(n > 0);
        }
        if (auto* picture = Child<CvnIcon>(this, icon)) {
            const QString file = GetLogTypeImage(store, type);
            picture->setImage(file.isEmpty() ? QPixmap() : QPixmap(file));
            picture->setVisible(n > 0);
            picture->update();
        }
    };
    showLogCount("txtLog1", "iconLog1", 32);
    showLogCount("txtLog2", "iconLog2", 2);
    showLogCount("txtLog3", "iconLog3", 4);
    showLogCount("txtLog4", "iconLog4", 512);
    showLogCount("txtLog5", "iconLog5", 256);
    if (counts.value(1, 0) != 0 && distinct <= 5)
        showLogCount("txtLog5", "iconLog5", 1);
    if (counts.value(1024, 0) != 0 && distinct <= 5)
        showLogCount("txtLog5", "iconLog5", 1024);
    SetShown(Child<QWidget>(this, "labelRecentLogs"), distinct <= 2);
}

QString GeocacheDetailsScreen::LastLogDateText(Geocaches::GeocacheStatus status)
{
    const Geocaches::CGeocacheLogListPtr logs = m_geocache->GetLogs(kMaxLogs);
    if (!logs || logs->GetCount() <= 0)
        return QString();
    const Geocaches::CGeocacheLogPtr first = logs->GetLog(0);
    if (!first)
        return QString();
    const int type = first->GetType();
    const bool matches = (type == Geocaches::kLogFound && status == Geocaches::Found) ||
                         (type == Geocaches::kLogNotFound && status == Geocaches::NotFound) ||
                         (type == Geocaches::kLogNeedsMaintenance && status == Geocaches::NeedsMaintenance);
    return matches ? FormatGeocacheLogDate(first) : QString();
}

void GeocacheDetailsScreen::UpdateMediaCounters()
{
    if (!m_dataManager || !m_geocache)
        return;
    const Geocaches::IGeocachePtr editable = m_dataManager->EditObject(m_geocache);
    if (!editable)
        return;
    UserDataObjects::CMediaAttachments* media = editable->Media();
    if (media == nullptr)
        return;
    const QMap<int, int> counts = media->GetMediaTypeCounts();
    const int pictures = counts.value(1, 0);
    const int videos = counts.value(4, 0);
    const int sounds = counts.value(2, 0);
    QWidget* button = Child<QWidget>(this, "buttonPictures");
    if (pictures == 0 && videos == 0 && sounds == 0) {
        SetShown(button, false);
        return;
    }
    SetContent(this, "labelPicturesCounter", QStringLiteral("(%1)").arg(pictures));
    SetContent(this, "labelVideoCounter", QStringLiteral("(%1)").arg(videos));
    SetContent(this, "labelMemoCounter", QStringLiteral("(%1)").arg(sounds));
    if (button != nullptr) {
        button->show();
        button->raise();
    }
}

void GeocacheDetailsScreen::showEvent(QShowEvent* event)
{
    TescaBaseScreen::showEvent(event);
    UpdateMediaCounters();
    auto* area = Child<CvnScrollArea>(this, "scrollArea");
    if (area != nullptr && m_geocache && m_geocache->GetId() == savedScrollId && area->verticalScrollBar() != nullptr)
        area->verticalScrollBar()->setValue(savedScrollValue);
}

void GeocacheDetailsScreen::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    savedScrollId = m_geocache ? m_geocache->GetId() : 0;
    auto* area = Child<CvnScrollArea>(this, "scrollArea");
    savedScrollValue = area != nullptr && area->verticalScrollBar() != nullptr && !m_horizontalFocusOnly
                           ? area->verticalScrollBar()->value()
                           : 0;
}

void GeocacheDetailsScreen::OnDDEClicked() { emit DDEClicked(m_geocache); }
void GeocacheDetailsScreen::OnDescriptionClicked() { emit DescriptionClicked(m_geocache); }
void GeocacheDetailsScreen::OnHintClicked() { emit HintClicked(m_geocache); }
void GeocacheDetailsScreen::OnLocationClicked() { emit LocationClicked(m_geocache); }
void GeocacheDetailsScreen::OnStatusClicked() { emit StatusClicked(m_geocache); }
void GeocacheDetailsScreen::OnOptionsClicked() { emit OptionsClicked(m_geocache); }
void GeocacheDetailsScreen::OnLogClicked() { emit LogClicked(m_geocache); }
void GeocacheDetailsScreen::OnMenuClicked() { emit MenuClicked(m_geocache); }
void GeocacheDetailsScreen::OnHistoryClicked() { emit HistoryClicked(m_geocache); }
void GeocacheDetailsScreen::OnAttributesClicked() { emit AttributesClicked(m_geocache); }
