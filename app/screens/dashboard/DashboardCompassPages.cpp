#include "DashboardCompassPages.h"

#include "ActiveRouteServices.h"
#include "AwardsFlowMngr.h"
#include "CorvanaControls.h"
#include "CvnDashboardDataFieldsBar.h"
#include "CvnIcon.h"
#include "CvnTextBox.h"
#include "CvnVerticalSpinBox.h"
#include "IDashboardRootScreenProvider.h"
#include "ISunMoonProvider.h"
#include "NavFieldsLinks.h"
#include "ResourceManager.h"
#include "RoadCompassProvider.h"
#include "SystemManager.h"
#include "UiHelpers.h"
#include "cvnCompass.h"
#include "cvnStripCompass.h"

#include <QHideEvent>
#include <QRegularExpression>
#include <QShowEvent>
#include <QVariant>

namespace {

// The navigation-field kinds the compass follows.
constexpr int kHeadingField = 0;
constexpr int kBearingField = 7;

const char kSunMoonSlot[] = "1onSunMoonPos(cvnSunMoonAzEl_t)";
const char kCompassYPos[] = "CompassYPos";

ResourceManager* Resources()
{
    // Never made here: a page without the program's managers keeps its layout's pictures.
    return SystemManager::Exists() ? SystemManager::Instance()->GetResourceManager() : nullptr;
}

ICompassDataProvider* QueryCompassData(QObject* owner)
{
    ICompassDataProvider* compass = nullptr;
    InvokeBySignature(owner, "1QueryInterface(ICompassDataProvider**)", Q_ARG(ICompassDataProvider**, &compass));
    return compass;
}

// The compass drawn opaque, on the owner's compass data unless it has some already; false when
// it has none and the owner gives none.
bool BindCompass(cvnCompass* compass, QObject* owner)
{
    compass->SetTransparent(false);
    if (compass->GetCompassInterface() != nullptr)
        return true;
    ICompassDataProvider* data = QueryCompassData(owner);
    if (data == nullptr)
        return false;
    compass->SetCompassInterface(data);
    return true;
}

void SetRaisedText(QWidget* screen, const char* name, const QString& text)
{
    if (auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name))) {
        box->setContent(text);
        box->raise();
    }
}

}  // namespace

// ---- DashboardCompassPublicScr

DashboardCompassPublicScr::DashboardCompassPublicScr(QObject* owner, QWidget* parent, int fieldRow, bool hasFieldBar)
    : DashboardPublicScreen(owner, parent, fieldRow), m_hasFieldBar(hasFieldBar), m_navFields(NavFieldsLinks::AcquireProvider())
{
    RegisterSignatureArgumentTypes();
    if (m_navFields != nullptr) {
        m_navFields->ConnectFieldValue(kBearingField, this, SLOT(onBearingData(double)));
        m_navFields->ConnectFieldValue(kHeadingField, this, SLOT(onHeadingData(double)));
    }
}

DashboardCompassPublicScr::~DashboardCompassPublicScr()
{
    if (m_navFields != nullptr)
        m_navFields->Release();
}

void DashboardCompassPublicScr::onBearingData(double bearing)
{
    m_bearing = bearing;
}

void DashboardCompassPublicScr::onHeadingData(double heading)
{
    m_heading = static_cast<float>(heading);
    // A hidden page keeps the heading for its next show.
    if (isVisible())
        updateCompass();
}

void DashboardCompassPublicScr::onSunMoonPos(cvnSunMoonAzEl_t position)
{
    m_sunMoon = position;
    if (auto* compass = findChild<cvnCompass*>())
        compass->onSunMoonPos(position);
}

void DashboardCompassPublicScr::updateCompass()
{
    CommonUpdateStep();
}

void DashboardCompassPublicScr::CommonUpdateStep()
{
    m_sunAz = m_sunMoon.sunAz;
    m_moonAz = m_sunMoon.moonAz;
    m_routeActive = GetActiveRouteServices().HasActiveRoute();
}

void DashboardCompassPublicScr::CommonLayoutStep()
{
    if (m_hasFieldBar)
        SetUpFieldsBar(FieldRow(), findChild<QWidget*>(QStringLiteral("dashboardBar")),
                       findChild<CvnVerticalSpinBox*>(QStringLiteral("navFieldsSpinBox")));
    ISunMoonProvider* sunMoon = nullptr;
    InvokeBySignature(Owner(), "1QueryInterface(ISunMoonProvider**)", Q_ARG(ISunMoonProvider**, &sunMoon));
    m_sunMoonProvider = sunMoon;
    // The instrument draws the sun and moon itself once it has their positions.
    if (m_sunMoonProvider != nullptr) {
        SetWidgetVisible(this, QStringLiteral("iconMoon"), false);
        SetWidgetVisible(this, QStringLiteral("iconSun"), false);
    }
}

void DashboardCompassPublicScr::ConnectButtons(const char* menuSlot)
{
    QObject* owner = Owner();
    if (owner == nullptr)
        return;
    ConnectClicked(this, QStringLiteral("btnBack"), owner, SLOT(onBack()));
    ConnectClicked(this, QStringLiteral("btnMenu"), owner, menuSlot);
    ConnectClicked(this, QStringLiteral("btnToolBar"), owner, SLOT(OnDashboardMenu()));
}

void DashboardCompassPublicScr::ConnectEditNavFields()
{
    QObject* owner = Owner();
    if (owner == nullptr || owner->metaObject()->indexOfSignal("editNavFields()") < 0)
        return;
    // Once, however often the layout is built.
    disconnect(owner, SIGNAL(editNavFields()), this, SLOT(onEditNavFields()));
    connect(owner, SIGNAL(editNavFields()), this, SLOT(onEditNavFields()));
}

void DashboardCompassPublicScr::showEvent(QShowEvent* event)
{
    DashboardPublicScreen::showEvent(event);
    if (m_sunMoonProvider != nullptr)
        m_sunMoonProvider->ConnectSunMoonPos(this, kSunMoonSlot);
}

void DashboardCompassPublicScr::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_sunMoonProvider != nullptr)
        m_sunMoonProvider->DisconnectSunMoonPos(this, kSunMoonSlot);
}

// ---- DashboardScr

DashboardScr::DashboardScr(QObject* owner, QWidget* parent) : DashboardCompassPublicScr(owner, parent, 0, false)
{
    ConnectEditNavFields();
}

void DashboardScr::OnLayoutLoaded()
{
    CommonLayoutStep();
    IDashboardRootScreenProvider* root = nullptr;
    InvokeBySignature(Owner(), "1QueryInterface(IDashboardRootScreenProvider**)",
                      Q_ARG(IDashboardRootScreenProvider**, &root));
    if (root == nullptr)
        return;

    if (const std::shared_ptr<Geocaches::IGeocacheHeaderInfo> geocache = root->GetDestinationGeocache()) {
        SetWidgetVisible(this, QStringLiteral("bkgdWithoutGeocaches"), false);
        SetWidgetVisible(this, QStringLiteral("bkgdForGeocaches"), true);
        if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconGeocache"))) {
            icon->setImage(geocache->GetIcon(icon->width(), icon->height()));
            icon->update();
        }
        SetWidgetVisible(this, QStringLiteral("iconGeocacheTrackables"), geocache->HasTrackables());
        SetWidgetVisible(this, QStringLiteral("iconGeocacheFound"), (geocache->GetStatus() & Geocaches::Found) != 0);
        SetWidgetVisible(this, QStringLiteral("iconGeocachePictureAttached"), geocache->HasMedia());
        SetWidgetText(this, QStringLiteral("geocacheName"), geocache->GetName());
    } else {
        SetWidgetVisible(this, QStringLiteral("bkgdForGeocaches"), false);
        SetWidgetVisible(this, QStringLiteral("bkgdWithoutGeocaches"), true);
    }
    // The provider's stored count of found caches, as text.
    SetRaisedText(this, "cachesFound", root->GetActiveRouteType());
    root->ConnectDistance(this, "1onDistance(QString, QString)");

    SetWidgetVisible(this, QStringLiteral("statusBar"), true);
    ConnectButtons(SLOT(OnDashboardCtxMenu()));
    for (const char* name : {"compass", "iconDestination"}) {
        if (QWidget* widget = findChild<QWidget*>(QLatin1String(name)))
            widget->raise();
    }

    QWidget* container = findChild<QWidget*>(QStringLiteral("dashboardContainer"));
    QWidget* spinBox = findChild<CvnVerticalSpinBox*>(QStringLiteral("navFieldsSpinBox"));
    SetUpFieldsBar(0, container, spinBox);
    if (container != nullptr && spinBox != nullptr) {
        spinBox->hide();
        spinBox->move(container->x() + container->width() / 2 - spinBox->width() / 2,
                      container->y() + container->height() / 2 - spinBox->height() / 2);
    }

    auto* compass = findChild<cvnCompass*>();
    if (compass == nullptr) {
        updateCompass();
        return;
    }
    if (!BindCompass(compass, Owner()))
        return;
    updateCompass();
}

void DashboardScr::onDistance(QString distance, QString unit)
{
    SetRaisedText(this, "distanceToCache", distance);
    SetRaisedText(this, "distanceToCacheUnits", unit);
}

void DashboardScr::updateCompass()
{
    SetWidgetVisible(this, QStringLiteral("iconDestination"), false);
    if (auto* compass = findChild<cvnCompass*>(QStringLiteral("compass"))) {
        CommonUpdateStep();
        compass->update();
    }
}

// ---- DashboardCompassScr

DashboardCompassScr::DashboardCompassScr(QObject* owner, QWidget* parent)
    : DashboardCompassPublicScr(owner, parent, 1, true)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void DashboardCompassScr::OnLayoutLoaded()
{
    CommonLayoutStep();
    if (CvnDashboardDataFieldsBar* bar = FieldsBar())
        connect(bar, &CvnDashboardDataFieldsBar::changeNumberOfDataFieldsSig, this,
                &DashboardCompassScr::onChangeNumberOfDataFields);
    ConnectButtons(SLOT(OnDashboardCompassMenu()));
    ConnectEditNavFields();

    if (auto* compass = findChild<cvnCompass*>()) {
        // The award icons go with an award's compass background, one per kind of find.
        int regular = 0;
        int ape = 0;
        GetAwardCompassTotals(regular, ape);
        compass->SetAwardsIconsVisibility(regular, ape);
        if (!BindCompass(compass, Owner()))
            return;
    }
    if (CorvanaControls::IsKeypadNavigation())
        SetWidgetVisible(this, QStringLiteral("iconTarget"), false);
    ReadCompassPositions();
    ApplyCompassBackground();
    onChangeNumberOfDataFields(FieldCount());
}

void DashboardCompassScr::OnLayoutUnloading()
{
    // A rebuilt layout brings its own positions.
    setProperty(kCompassYPos, QVariant());
    DashboardCompassPublicScr::OnLayoutUnloading();
}

void DashboardCompassScr::ReadCompassPositions()
{
    auto* compass = findChild<cvnCompass*>();
    if (compass == nullptr)
        return;
    m_compassY.fill(compass->y());
    const QVariant positions = property(kCompassYPos);
    if (!positions.isValid() || positions.isNull())
        return;
    static const QRegularExpression kEntry(QStringLiteral("\\s*y([0-9])\\s*=\\s*([0-9,-]*)\\s*;*\\s*"));
    QRegularExpressionMatchIterator entries = kEntry.globalMatch(positions.toString());
    while (entries.hasNext()) {
        const QRegularExpressionMatch entry = entries.next();
        if (entry.lastCapturedIndex() != 2)
            continue;
        bool digitOk = false;
        bool valueOk = false;
        const int which = entry.captured(1).toInt(&digitOk, 10);
        const int value = entry.captured(2).toInt(&valueOk, 10);
        if (digitOk && valueOk && which >= 0 && which < static_cast<int>(m_compassY.size()))
            m_compassY[static_cast<std::size_t>(which)] = value;
    }
}

int DashboardCompassScr::CompassY(int fieldCount) const
{
    return m_compassY[fieldCount == 0 ? 0 : fieldCount == 1 ? 1 : 2];
}

void DashboardCompassScr::ApplyCompassBackground()
{
    auto* compass = findChild<cvnCompass*>(QStringLiteral("compass"));
    ResourceManager* resources = Resources();
    if (compass == nullptr || resources == nullptr)
        return;
    if (const QPixmap* ring = resources->CompassPicture(); ring != nullptr && !ring->isNull())
        compass->setCompassRing(*ring);
    compass->SetStripCompassIndicator(resources->IsStripCompass());
}

void DashboardCompassScr::onChangeNumberOfDataFields(int count)
{
    auto* compass = findChild<cvnCompass*>();
    if (compass == nullptr)
        return;
    compass->move(compass->x(), CompassY(count));
    updateCompass();
    if (CvnDashboardDataFieldsBar* bar = FieldsBar())
        bar->raise();
}

void DashboardCompassScr::updateCompass()
{
    if (auto* compass = findChild<cvnCompass*>()) {
        CommonUpdateStep();
        compass->update();
    }
}

// ---- Strip compass pages

DashboardStripCompassPublicScr::DashboardStripCompassPublicScr(QObject* owner, QWidget* parent, int fieldRow)
    : DashboardCompassPublicScr(owner, parent, fieldRow, true)
{
}

void DashboardStripCompassPublicScr::RaiseBottomBar()
{
    // The strip sizes itself from its pictures and reaches over the bar's place: the bar's
    // buttons stay on top, where a tap finds them.
    if (QWidget* bar = findChild<QWidget*>(QStringLiteral("statusBar")))
        bar->raise();
}

void DashboardStripCompassPublicScr::updateCompass()
{
    auto* strip = findChild<cvnStripCompass*>();
    if (strip == nullptr)
        return;
    CommonUpdateStep();
    const bool route = IsRouteActive();
    if (route)
        strip->setGoalHeading(cvnStripCompass::normalizeDegree(static_cast<float>(Bearing())));
    strip->goalVisible = route;
    strip->setMoonAz(cvnStripCompass::normalizeDegree(static_cast<float>(MoonAzimuth())));
    strip->setSunAz(cvnStripCompass::normalizeDegree(static_cast<float>(SunAzimuth())));
    strip->setHeading(Heading());
    strip->SetSteering(route, static_cast<int>(Heading()), static_cast<int>(Bearing()));
}

DashboardStripCompassScr::DashboardStripCompassScr(QObject* owner, QWidget* parent)
    : DashboardStripCompassPublicScr(owner, parent, 2)
{
    setAttribute(Qt::WA_DeleteOnClose);
    ConnectEditNavFields();
}

void DashboardStripCompassScr::OnLayoutLoaded()
{
    CommonLayoutStep();
    RaiseBottomBar();
    ConnectButtons(SLOT(OnDashboardCtxMenu()));
}

DashboardRoadCompassScr::DashboardRoadCompassScr(QObject* owner, QWidget* parent)
    : DashboardStripCompassPublicScr(owner, parent, 3), m_provider(std::make_unique<RoadCompassProvider>())
{
    setAttribute(Qt::WA_DeleteOnClose);
    ConnectEditNavFields();
}

DashboardRoadCompassScr::~DashboardRoadCompassScr() = default;

void DashboardRoadCompassScr::OnLayoutLoaded()
{
    CommonLayoutStep();
    RaiseBottomBar();
    ConnectButtons(SLOT(OnDashboardCtxMenu()));
    if (findChild<QWidget*>(QStringLiteral("btnZoomIn")) != nullptr)
        ConnectClicked(this, QStringLiteral("btnZoomIn"), this, SLOT(OnZoomIn()));
    if (findChild<QWidget*>(QStringLiteral("btnZoomOut")) != nullptr)
        ConnectClicked(this, QStringLiteral("btnZoomOut"), this, SLOT(OnZoomOut()));
    m_strip = findChild<cvnStripCompass*>();
    if (m_strip == nullptr)
        return;
    if (m_provider->HasActiveRoute() != 0)
        m_strip->setBaseDistance(m_provider->GetDistanceToTarget());
}

void DashboardRoadCompassScr::updateCompass()
{
    if (m_strip != nullptr) {
        m_strip->setXTE(m_provider->GetCrossTrackError());
        m_strip->setDistanceToNext(m_provider->GetDistanceToTarget());
        double angle = 0.0;
        const double distance = m_provider->GetTargetBearing(angle);
        m_strip->setOriginToDestAngle(angle);
        m_strip->setOriginToDestDistance(distance);
    }
    DashboardStripCompassPublicScr::updateCompass();
}

void DashboardRoadCompassScr::OnZoomIn()
{
    if (m_strip != nullptr)
        m_strip->zoomIn();
}

void DashboardRoadCompassScr::OnZoomOut()
{
    if (m_strip != nullptr)
        m_strip->zoomOut();
}
