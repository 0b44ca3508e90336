#include "WptLocationScreen.h"

#include "CPositionInfo.h"
#include "CorvanaControls.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "ICommonSettings.h"
#include "IUnitFormatter.h"
#include "WptPageChildren.h"
#include "cvnCoordDataProvider.h"
#include "cvnCoordEntryWidget.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The keypad ring, in its order.
constexpr const char* kRing[WptLocationScreen::kRingSize] = {"btnCover",     "btnTitle", "btnPrimary", "btnSecondary",
                                                              "btnElevation", "btnSave",  "btnNext"};
constexpr int kPrimaryAt = 2;
constexpr int kSecondaryAt = 3;
constexpr int kElevationAt = 4;
constexpr int kSaveAt = 5;
constexpr int kNextAt = 6;

using WptPage::Child;
using WptPage::ShowChild;

void ConnectOnce(QWidget* page, const char* child, QObject* flow, const char* slot)
{
    if (auto* button = Child<QAbstractButton>(page, child))
        QObject::connect(button, SIGNAL(clicked()), flow, slot, Qt::UniqueConnection);
}

}  // namespace

WptLocationScreen::WptLocationScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointPtr waypoint)
    : WptDataScreen(owner, parent, std::move(waypoint))
{
}

WptLocationScreen::~WptLocationScreen() = default;

void WptLocationScreen::OnLayoutLoaded()
{
    WptDataScreen::OnLayoutLoaded();
    m_ring.clear();
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    if (keypad) {
        for (const char* name : kRing)
            m_ring.append(Child<CvnPushButton>(this, name));
    }
    QObject* flow = Owner();
    if (flow == nullptr)
        return;
    // The page serves the details flows and the waypoint flow's entry step, which have each
    // only some of these slots: Next is the entry step's, the others the details flows'.
    const auto bind = [this, flow](const char* button, const char* slot) {
        if (flow->metaObject()->indexOfSlot(slot + 1) >= 0)
            ConnectClicked(this, QLatin1String(button), flow, slot);
    };
    bind("btnNext", SLOT(OnWptLocationNextClick()));
    bind("btnMenu", SLOT(OnContextMenuClick()));
    bind("btnMap", SLOT(OnPreviewOnMap()));
    bind("btnGo", SLOT(OnWaypointGo()));
    m_editBound = !IsChild();
    if (!m_editBound)
        return;
    if (keypad) {
        ConnectClicked(this, QStringLiteral("btnPrimary"), this, SLOT(OnCoordClicked()));
        ConnectClicked(this, QStringLiteral("btnSecondary"), this, SLOT(OnCoordClicked()));
        ConnectClicked(this, QStringLiteral("btnElevation"), flow, SLOT(onEditElevation()));
        // The coordinates' figures lie on their buttons and would take a tap themselves: the
        // finger presses the button under them, as the keys do.
        for (const char* figures : {"PrimaryCoordEW", "SecondaryCoordEW"}) {
            if (auto* entry = findChild<QWidget*>(QLatin1String(figures)))
                entry->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    } else {
        ConnectClicked(this, QStringLiteral("PrimaryCoordEW"), this, SLOT(OnCoordClicked()));
        ConnectClicked(this, QStringLiteral("SecondaryCoordEW"), this, SLOT(OnCoordClicked()));
        ConnectClicked(this, QStringLiteral("labelElevation"), flow, SLOT(onEditElevation()));
    }
    connect(this, SIGNAL(editCoords(bool)), flow, SLOT(OnCoordEntryClicked(bool)), Qt::UniqueConnection);
}

void WptLocationScreen::OnLayoutUnloading()
{
    if (QObject* flow = Owner(); flow != nullptr && m_editBound)
        disconnect(this, SIGNAL(editCoords(bool)), flow, SLOT(OnCoordEntryClicked(bool)));
    m_editBound = false;
    m_ring.clear();
    WptDataScreen::OnLayoutUnloading();
}

void WptLocationScreen::onEditName()
{
    emit editField(WptPages::MakeEdition(QCoreApplication::translate("WptLocationScreen", "Waypoint name"),
                                         Child<QWidget>(this, "labelName"), WptPages::kEditName, this));
}

void WptLocationScreen::OnCoordClicked()
{
    QObject* from = sender();
    if (from == nullptr)
        return;
    const char* primary = CorvanaControls::IsKeypadNavigation() ? "btnPrimary" : "PrimaryCoordEW";
    emit editCoords(from->objectName() == QLatin1String(primary));
}

void WptLocationScreen::OnEditCoord()
{
    emit editCoords(true);
}

void WptLocationScreen::SetWaypointLocation(const Waypoints::IWaypointPtr& waypoint, ICommonSettings* settings,
                                            bool entryStep, bool creation)
{
    m_settings = settings;
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    if (QObject* flow = Owner()) {
        ConnectOnce(this, "btnBack", flow, SLOT(OnWptLocationBackClick()));
        if (auto* title = Child<QAbstractButton>(this, "btnTitle")) {
            if (entryStep)
                disconnect(title, SIGNAL(clicked()), flow, SLOT(OnWptLocationBackClick()));
            else
                ConnectOnce(this, "btnTitle", flow, SLOT(OnWptLocationBackClick()));
        }
    }
    if (entryStep) {
        ShowChild(this, "btnNext", true);
        ShowChild(this, "btnMenu", false);
        ShowChild(this, "statusBarButtonsView", false);
        ShowChild(this, "statusBarButtonsWptCreation", false);
        if (keypad) {
            ShowChild(this, "previewIcon", false);
            ShowChild(this, "goIcon", false);
        }
    } else {
        ShowChild(this, "btnNext", false);
        ShowChild(this, "btnMenu", true);
        WptPages::ApplyStatusBar(this, creation, false);
    }
    SetWaypoint(waypoint);
    FillLocation(m_waypoint);
}

void WptLocationScreen::FillSystem(const QSharedPointer<UserDataObjects::CPositionInfo>& position, bool primary)
{
    QString line, systemName, datumName, first, second, zone;
    int zoneIndex = -1;
    position->FormatForEntry(line, systemName, datumName, first, second, zone, zoneIndex, primary);
    SetWidgetText(this, QLatin1String(primary ? "PrimaryDatum" : "SecondaryDatum"), datumName);
    // The narrow box beside "Primary:" names the system; the entry widget below shows the position.
    SetWidgetText(this, QLatin1String(primary ? "PrimaryCoord" : "SecondaryCoord"), systemName);
    auto* entry = Child<cvnCoordEntryWidget>(this, primary ? "PrimaryCoordEW" : "SecondaryCoordEW");
    if (entry == nullptr || m_settings == nullptr)
        return;
    const int system = primary ? m_settings->GetPrimaryCoordinateSystem() : m_settings->GetSecondaryCoordinateSystem();
    const QString zoneSetting = primary ? m_settings->GetPrimaryZone() : m_settings->GetSecondaryZone();
    const int accuracy = primary ? m_settings->GetPrimaryAccuracy() : m_settings->GetSecondaryAccuracy();
    cvnCoordDataProvider provider;
    provider.SetUnitFormatter(GetUnitFormatter());
    const int format = provider.GetShownFormatIndex(system, zoneSetting);
    entry->setCoordType(static_cast<cvnCoordEntryWidget::CoordType>(format));
    entry->setCoords(provider.GetEntryFields(first, second, zone, format, system, accuracy));
}

void WptLocationScreen::FillLocation(const Waypoints::IWaypointPtr& waypoint)
{
    if (waypoint)
        m_waypoint = waypoint;
    if (!m_waypoint)
        return;
    const QSharedPointer<UserDataObjects::CPositionInfo> position = m_waypoint->GetPositionInfo();
    if (!position)
        return;
    FillSystem(position, true);
    FillSystem(position, false);
    SetWidgetText(this, QStringLiteral("labelElevation"), position->GetAltitudeText());
    SetWidgetText(this, QStringLiteral("labelLocation"), position->GetCoordinatesText(true));
}

void WptLocationScreen::FocusButton(QWidget* button)
{
    auto* area = Child<QScrollArea>(this, "scrollArea");
    QScrollBar* bar = area != nullptr ? area->verticalScrollBar() : nullptr;
    const bool hasBar = bar != nullptr && bar->maximum() > 0;
    if (area != nullptr && bar != nullptr) {
        if (button == m_ring.value(kPrimaryAt))
            bar->setValue(0);
        else if (button == m_ring.value(kElevationAt))
            bar->setValue(bar->maximum());
        if (button == m_ring.value(kSecondaryAt) || !hasBar) {
            if (area->widget() != nullptr && area->widget()->isAncestorOf(button))
                area->ensureWidgetVisible(button);
        }
    }
    SetFocusedWidget(button);
}

bool WptLocationScreen::MoveOnRing(QKeyEvent* event)
{
    QWidget* focus = FocusedWidget();
    if (focus == nullptr)
        return false;
    const bool down = event->key() == Qt::Key_Down;
    const int at = m_ring.indexOf(qobject_cast<CvnPushButton*>(focus));
    int target = at < 0 ? 0 : (down ? (at + 1) % kRingSize : (at + kRingSize - 1) % kRingSize);
    // A hidden Save or Next, or a missing secondary button, is stepped over.
    for (int steps = 0; steps < kRingSize; ++steps) {
        QWidget* button = m_ring.value(target);
        const bool skippable = target == kSaveAt || target == kNextAt;
        const bool skip = (skippable && button != nullptr && !button->isVisibleTo(this))
                          || (target == kSecondaryAt && button == nullptr);
        if (!skip)
            break;
        target = down ? (target + 1) % kRingSize : (target + kRingSize - 1) % kRingSize;
    }
    QWidget* button = m_ring.value(target);
    if (button == nullptr)
        return true;
    if (focus != button)
        focus->clearFocus();
    FocusButton(button);
    return true;
}

void WptLocationScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (!CorvanaControls::IsKeypadNavigation()) {
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    if (HandleHeaderKey(event))
        return;
    const int key = event->key();
    QWidget* focus = FocusedWidget();
    const bool onValue = focus != nullptr
                         && (focus == m_ring.value(kPrimaryAt) || focus == m_ring.value(kSecondaryAt)
                             || focus == m_ring.value(kElevationAt));
    if ((key == Qt::Key_Plus || key == Qt::Key_Minus) && !event->isAutoRepeat() && !onValue) {
        if (key == Qt::Key_Plus) {
            if (QWidget* cover = m_ring.value(0))
                FocusButton(cover);
            return;
        }
        QWidget* next = m_ring.value(kNextAt);
        if (next != nullptr && next->isVisibleTo(this)) {
            FocusButton(next);
            return;
        }
        if (auto* area = Child<QScrollArea>(this, "scrollArea"))
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        if (QWidget* elevation = m_ring.value(kElevationAt))
            SetFocusedWidget(elevation);
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && MoveOnRing(event))
        return;
    TescaBaseScreen::keyReleaseEvent(event);
}
