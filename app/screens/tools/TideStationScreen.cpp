#include "TideStationScreen.h"

#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "DirectionSector.h"
#include "HeaderItems.h"
#include "IVerticalProfile.h"
#include "StationGraphOverlays.h"
#include "StationObjectAccess.h"
#include "UiHelpers.h"
#include "cvnSimpleGraphView.h"

namespace {

constexpr int kHeaderIconSize = 39;

}  // namespace

TideStationScreen::TideStationScreen(QObject* ownerFlow, QWidget* parent, const char* valueName)
    : TescaBaseScreen(ownerFlow, parent, true), m_valueName(valueName)
{
    const ns_PlaceSearch::ISearchableMapObject* station = nullptr;
    InvokeBySignature(ownerFlow, "1QueryInterface(const ns_PlaceSearch::ISearchableMapObject**)",
                      Q_ARG(const ns_PlaceSearch::ISearchableMapObject**, &station));
    m_station = station;
}

TideStationScreen::~TideStationScreen() = default;

cvnSimpleGraphView* TideStationScreen::Graph() const
{
    return m_graph;
}

CvnStatusIndicator* TideStationScreen::DirectionIndicator() const
{
    return m_direction;
}

void TideStationScreen::UseProfile(IVerticalProfile* model, std::unique_ptr<StationGraphOverlay> overlay)
{
    if (model == nullptr)
        return;
    // Panning past the end of the data re-centres the period there.
    model->SetFillOutside(true);
    m_model = model;
    m_overlay = std::move(overlay);
}

void TideStationScreen::OnLayoutLoaded()
{
    if (QWidget* placeholder = findChild<QWidget*>(QStringLiteral("headerControl"))) {
        auto* header = new POIHeaderItem(placeholder->parentWidget());
        header->setObjectName(placeholder->objectName());
        header->setGeometry(placeholder->geometry());
        header->show();
        // The header carries the name from now on.
        placeholder->setObjectName(QString());
        placeholder->hide();
        placeholder->deleteLater();
        m_header = header;
    }

    QObject* flow = Owner();
    ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(SendBackEvent()));
    ConnectClicked(this, QStringLiteral("btnDDE"), flow, SLOT(OnDDEClicked()));
    ConnectClicked(this, QStringLiteral("btnLocation"), flow, SLOT(OnLocationClicked()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), flow, SLOT(OnContextMenuClicked()));
    ConnectClicked(this, QStringLiteral("btnGo"), flow, SLOT(OnGoClicked()));
    ConnectClicked(this, QStringLiteral("btnMap"), flow, SLOT(OnPreviewOnMapClicked()));

    m_time = findChild<CvnTextBox*>(QStringLiteral("txtTime"));
    m_date = findChild<CvnTextBox*>(QStringLiteral("txtDate"));
    m_value = findChild<CvnTextBox*>(QLatin1String(m_valueName));
    m_direction = findChild<CvnStatusIndicator*>(QStringLiteral("siDirection"));
    m_distance = findChild<CvnTextBox*>(QStringLiteral("txtDistance"));
    m_location = findChild<CvnTextBox*>(QStringLiteral("labelLocation"));
    m_directionText = findChild<CvnTextBox*>(QStringLiteral("txtDirection"));
    m_directionIcon = findChild<CvnStatusIndicator*>(QStringLiteral("iconDirection"));

    m_graph = findChild<cvnSimpleGraphView*>(QStringLiteral("gvCurrents"));
    if (m_graph != nullptr) {
        connect(m_graph, SIGNAL(Panning(int)), this, SLOT(OnPanning(int)));
        connect(m_graph, SIGNAL(cursorPosChanged(int)), this, SLOT(OnCursorPosChanged(int)));
        PrepareGraph(m_graph);
        if (m_overlay != nullptr)
            m_graph->AddStaticUserDrawingObject(m_overlay.get(), QRect(), cvnSimpleGraphView::eUserDOAbove, 0);
        m_graph->setDrawingArea(m_graph->drawingArea());
        if (m_model != nullptr)
            m_model->SetGraphSize(m_graph->drawingArea().size());
        RunDateUpdated();
    }
    RunItemUpdated();
}

void TideStationScreen::OnLayoutUnloading()
{
    // The old graph waits for its deletion a while; its signals must not reach this screen.
    if (m_graph != nullptr)
        m_graph->disconnect(this);
    m_header.clear();
    m_graph.clear();
    m_time.clear();
    m_date.clear();
    m_value.clear();
    m_direction.clear();
    m_distance.clear();
    m_location.clear();
    m_directionText.clear();
    m_directionIcon.clear();
}

void TideStationScreen::UpdateDate()
{
    if (m_graph == nullptr || m_model == nullptr)
        return;
    const qint64 t = ProfileDateTime().toSecsSinceEpoch();
    const int w = m_graph->drawingArea().width();
    // The chosen moment in the middle of the plot.
    m_model->ShowFrom(static_cast<double>(t - static_cast<qint64>(w / 2) * kSecondsPerColumn), kSecondsPerColumn);
    QVector<cvnPointData> points = m_model->GetPolylines();
    m_graph->LockDataRefresh();
    m_graph->setData(std::move(points));
    m_graph->setPanningStart(m_model->GetVisibleStart());
    m_graph->lockCursorAt(cvnSimpleGraphView::eAlignMiddle);
    AfterRebuild();
    m_graph->UnlockDataRefresh();
}

void TideStationScreen::AfterRebuild()
{
    // The graph keeps its cursor index over new data and then tells nothing: the readouts
    // would go on showing the old period's point.
    UpdateCursor(m_graph->cursorPos());
    // Read last, so that the marked moment is the profile's last read point after a rebuild,
    // the day the flow's tables open on.
    m_overlay->SetMarkerIndex(NowIndex());
}

void TideStationScreen::Pan(int delta)
{
    if (m_graph == nullptr || m_model == nullptr)
        return;
    m_model->PanTo(delta);
    m_graph->setData(m_model->GetPolylines());
    m_graph->setPanningStart(m_model->GetVisibleStart());
    AfterRebuild();
}

void TideStationScreen::UpdateCursor(int index)
{
    if (m_model == nullptr)
        return;
    QString date;
    QString time;
    CursorTexts(index, &date, &time);
    if (m_time != nullptr)
        m_time->setContent(time);
    if (m_date != nullptr)
        m_date->setContent(date);
    if (m_value != nullptr)
        m_value->setContent(ValueText(index));
    if (m_direction != nullptr)
        m_direction->setStatus(DirectionStatus(index));
}

void TideStationScreen::UpdateItem()
{
    if (m_station == nullptr)
        return;
    const TideStations::StationHeader header = TideStations::ReadStationHeader(m_station, kHeaderIconSize);
    if (m_header != nullptr) {
        m_header->SetIcon(header.icon);
        m_header->SetName(header.name);
    }
    if (!header.hasPosition)
        return;
    if (m_distance != nullptr)
        m_distance->setContent(header.distance);
    if (m_location != nullptr)
        m_location->setContent(header.location);
    if (m_directionIcon != nullptr) {
        if (header.hasArrow)
            m_directionIcon->setStatus(header.arrowSector + 1);
        m_directionIcon->setVisible(header.hasArrow);
    }
    if (m_directionText != nullptr) {
        if (!header.hasArrow)
            m_directionText->setContent(TranslatedText(header.compassSector));
        m_directionText->setVisible(!header.hasArrow);
    }
}
