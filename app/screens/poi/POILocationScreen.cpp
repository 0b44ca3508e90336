#include "POILocationScreen.h"

#include "CPositionInfo.h"
#include "CorvanaControls.h"
#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "HeaderItems.h"
#include "ICommonSettings.h"
#include "IUnitFormatter.h"
#include "POIDetailScreen.h"
#include "cvnCoordEntryWidget.h"

#include <QKeyEvent>
#include <QScrollBar>

using namespace PoiDetailPages;

namespace {

constexpr const char* kStopNames[POILocationScreen::kStopCount] = {"btnSubtitle", "btnPrimary", "btnElevation"};

}  // namespace

POILocationScreen::POILocationScreen(ICommonSettings* settings, QObject* flow, QWidget* parent)
    : TescaBaseScreen(flow, parent, true), m_settings(settings), m_object(AskMapObject(flow))
{
    m_coordinates.SetUnitFormatter(GetUnitFormatter());
    if (CorvanaControls::IsKeypadNavigation())
        SetEdgeButtons(true);
}

POILocationScreen::~POILocationScreen() = default;

void POILocationScreen::OnLayoutLoaded()
{
    m_header = CreateHeader(this);
    if (m_object != nullptr) {
        Mutable(m_object)->ConnectPositionChanged(this, SLOT(OnItemUpdated()), Qt::AutoConnection);
        OnItemUpdated();
    }
    ConnectButtons(this, Owner(), {{"btnSubtitle", SLOT(OnBackClicked())}});
    // These four only when they are the bar's buttons.
    const std::pair<const char*, const char*> barButtons[] = {{"btnBack", SLOT(OnBackClicked())},
                                                              {"btnGo", SLOT(OnGoClicked())},
                                                              {"btnContextMenu", SLOT(OnContextMenuClicked())},
                                                              {"btnMap", SLOT(OnPreviewOnMapClicked())}};
    if (QObject* flow = Owner()) {
        for (const auto& [child, slot] : barButtons) {
            if (findChild<CvnPushButton*>(QLatin1String(child)) != nullptr)
                ConnectClicked(this, QLatin1String(child), flow, slot);
        }
    }
    m_stops = {};
    if (CorvanaControls::IsKeypadNavigation()) {
        for (int i = 0; i < kStopCount; ++i)
            m_stops[i] = findChild<QWidget*>(QLatin1String(kStopNames[i]));
    }
}

void POILocationScreen::DrawSystem(UserDataObjects::CPositionInfo& info, bool primary)
{
    QString line;
    QString coordinate;
    QString datum;
    QString first;
    QString second;
    QString zone;
    int zoneIndex = -1;
    info.FormatForEntry(line, coordinate, datum, first, second, zone, zoneIndex, primary);
    if (primary)
        SetText(this, "Location", line);
    SetText(this, primary ? "PrimaryCoord" : "SecondaryCoord", coordinate);
    SetText(this, primary ? "PrimaryDatum" : "SecondaryDatum", datum);

    auto* entry = findChild<cvnCoordEntryWidget*>(QLatin1String(primary ? "PrimaryCoordEW" : "SecondaryCoordEW"));
    if (entry == nullptr || m_settings == nullptr)
        return;
    const int accuracy = primary ? m_settings->GetPrimaryAccuracy() : m_settings->GetSecondaryAccuracy();
    const int system = primary ? m_settings->GetPrimaryCoordinateSystem() : m_settings->GetSecondaryCoordinateSystem();
    const QString zoneSetting = primary ? m_settings->GetPrimaryZone() : m_settings->GetSecondaryZone();
    // The form the formatter wrote the field texts in: Lat/Lon without a zone is degrees,
    // minutes and seconds, not whole degrees.
    const int format = m_coordinates.GetShownFormatIndex(system, zoneSetting);
    m_coordinates.SetDatumIndex(primary ? m_settings->GetPrimaryMapDatum() : m_settings->GetSecondaryMapDatum());
    entry->setCoordType(static_cast<cvnCoordEntryWidget::CoordType>(format));
    entry->setCoords(m_coordinates.GetEntryFields(first, second, zone, format, system, accuracy));
}

void POILocationScreen::OnItemUpdated()
{
    if (m_object == nullptr)
        return;
    if (const ns_PlaceSearch::CPositionInfo_Ptr info = Mutable(m_object)->GetPositionInfo()) {
        DrawSystem(*info, true);
        DrawSystem(*info, false);
        SetText(this, "Elevation", info->GetAltitudeText());
    }
    FillHeader(m_header, m_object);
}

void POILocationScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    QWidget* focus = FocusedWidget();
    if (!CorvanaControls::IsKeypadNavigation() || (key != Qt::Key_Up && key != Qt::Key_Down) || focus == nullptr) {
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    int at = -1;
    for (int i = 0; i < kStopCount; ++i) {
        if (m_stops[i] == focus)
            at = i;
    }
    const int next = at < 0 ? 0 : (at + (key == Qt::Key_Down ? 1 : kStopCount - 1)) % kStopCount;
    QWidget* target = m_stops[next];
    if (target == nullptr)
        return;
    focus->clearFocus();
    if (next != 0) {
        if (auto* area = findChild<CvnScrollArea*>(QStringLiteral("scrollArea"))) {
            if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                area->ensureWidgetVisible(target);
            else if (next == 1)
                area->scrollToTop();
            else
                area->scrollToBottom();
        }
    }
    target->setFocus();
    SetFocusedWidget(target);
}
