#include "GeocacheLocationScreen.h"

#include "CPositionInfo.h"
#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "HeaderItems.h"
#include "ICommonSettings.h"
#include "IUnitFormatter.h"
#include "ProductConfig.h"
#include "cvnCoordDataProvider.h"
#include "cvnCoordEntryWidget.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr const char* kRingNames[] = {"subTitle", "btnPrimary", "btnElevation"};

void SetBoxText(QWidget* screen, const char* name, const QString& text)
{
    if (auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name)))
        box->setContent(text);
}

}  // namespace

GeocacheLocationScreen::GeocacheLocationScreen(Geocaches::IGeocacheInfoPtr geocache, ICommonSettings* settings,
                                               QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_geocache(std::move(geocache)), m_settings(settings)
{
    SetEdgeButtons(true);
}

GeocacheLocationScreen::~GeocacheLocationScreen() = default;

void GeocacheLocationScreen::OnLayoutLoaded()
{
    CreateGeocacheHeaders(this, m_geocache.data());
    QObject* flow = Owner();
    auto connectChild = [this, flow](const char* child, const char* member) {
        if (auto* button = findChild<QAbstractButton*>(QLatin1String(child)); button != nullptr && flow != nullptr)
            connect(button, SIGNAL(clicked()), flow, member);
    };
    connectChild("btnBack", SIGNAL(BackFromSubScreen()));
    connectChild("btnMap", SLOT(OnShowOneCacheOnMap()));
    connectChild("btnGo", SLOT(OnGoClicked()));
    connectChild("btnContextMenu", SLOT(OnDetailsContextMenu()));
    connectChild("subTitle", SIGNAL(BackFromSubScreen()));
    ShowCoordinates(m_settings);

    m_ring = {};
    m_editBound = false;
    if (!CorvanaControls::IsKeypadNavigation())
        return;
    for (int i = 0; i < 3; ++i)
        m_ring[i] = findChild<QWidget*>(QLatin1String(kRingNames[i]));
    if (ProductConfig::GetModelKind() == 3 && flow != nullptr) {
        ConnectClicked(this, QStringLiteral("btnPrimary"), this, SLOT(OnCoordClicked()));
        m_editBound = connect(this, SIGNAL(editCoords(bool)), flow, SLOT(OnCoordEntryClicked(bool)),
                              Qt::UniqueConnection);
    }
}

void GeocacheLocationScreen::OnLayoutUnloading()
{
    if (QObject* flow = Owner(); flow != nullptr && m_editBound)
        disconnect(this, SIGNAL(editCoords(bool)), flow, SLOT(OnCoordEntryClicked(bool)));
    m_editBound = false;
    m_ring = {};
}

void GeocacheLocationScreen::OnCoordClicked()
{
    if (ProductConfig::GetModelKind() == 3)
        emit editCoords(true);
}

void GeocacheLocationScreen::ShowSystem(UserDataObjects::CPositionInfo& position, ICommonSettings* settings,
                                        bool primary)
{
    QString line, grid, datum, first, second, zone;
    int zoneIndex = -1;
    position.FormatForEntry(line, grid, datum, first, second, zone, zoneIndex, primary);
    SetBoxText(this, primary ? "PrimaryDatum" : "SecondaryDatum", datum);
    SetBoxText(this, primary ? "PrimaryCoord" : "SecondaryCoord", grid);
    auto* entry = findChild<cvnCoordEntryWidget*>(QLatin1String(primary ? "PrimaryCoordEW" : "SecondaryCoordEW"));
    if (entry == nullptr || settings == nullptr)
        return;
    const int system = primary ? settings->GetPrimaryCoordinateSystem() : settings->GetSecondaryCoordinateSystem();
    const QString zoneSetting = primary ? settings->GetPrimaryZone() : settings->GetSecondaryZone();
    const int accuracy = primary ? settings->GetPrimaryAccuracy() : settings->GetSecondaryAccuracy();
    cvnCoordDataProvider provider;
    // Without the formatter the provider builds no fields.
    provider.SetUnitFormatter(GetUnitFormatter());
    const int format = provider.GetShownFormatIndex(system, zoneSetting);
    provider.SetDatumIndex(primary ? settings->GetPrimaryMapDatum() : settings->GetSecondaryMapDatum());
    entry->setCoordType(static_cast<cvnCoordEntryWidget::CoordType>(format));
    entry->setCoords(provider.GetEntryFields(first, second, zone, format, system, accuracy));
}

void GeocacheLocationScreen::ShowCoordinates(ICommonSettings* settings)
{
    if (!m_geocache)
        return;
    const QSharedPointer<UserDataObjects::CPositionInfo> position = m_geocache->GetPositionInfo();
    if (!position)
        return;
    SetBoxText(this, "labelLocation", position->GetCoordinatesText(true));
    ShowSystem(*position, settings, true);
    ShowSystem(*position, settings, false);
    SetBoxText(this, "labelElevation", position->GetAltitudeText());
}

void GeocacheLocationScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    QWidget* focus = FocusedWidget();
    if (!CorvanaControls::IsKeypadNavigation() || (key != Qt::Key_Up && key != Qt::Key_Down) || focus == nullptr) {
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    if (ProductConfig::GetModelKind() == 2)
        return;
    int at = -1;
    for (int i = 0; i < 3; ++i) {
        if (m_ring[i] == focus)
            at = i;
    }
    // Down: title, primary, elevation, title; Up the other way.
    const int next = at < 0 ? 0 : (at + (key == Qt::Key_Down ? 1 : 2)) % 3;
    QWidget* target = m_ring[next];
    if (target == nullptr)
        return;
    focus->clearFocus();
    if (next != 0) {
        if (auto* area = findChild<QScrollArea*>(QStringLiteral("scrollArea"))) {
            QScrollBar* bar = area->verticalScrollBar();
            bar->setValue(next == 1 ? 0 : bar->maximum());
        }
    }
    SetFocusedWidget(target);
}
