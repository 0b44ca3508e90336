#include "DashboardBarometerPages.h"

#include "ISatelliteDataProvider.h"
#include "UiHelpers.h"
#include "cvnSimpleGraphView.h"

#include <QBrush>
#include <QColor>
#include <QPoint>
#include <QString>
#include <QVector>

namespace {

const QString kCurrentText = QStringLiteral("textBoxCurrent");
const QString kChangeText = QStringLiteral("textBoxChange");

}  // namespace

// ---- The barometer page

DashboardBarometerScr::DashboardBarometerScr(QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, false), m_provider(kGraphWidth, kGraphHeight)
{
    m_provider.ConnectDataUpdated(this, SLOT(OnBarometerDataChanged(int)));
}

DashboardBarometerScr::~DashboardBarometerScr()
{
    m_provider.DisconnectDataUpdated(this, SLOT(OnBarometerDataChanged(int)));
}

void DashboardBarometerScr::OnLayoutLoaded()
{
    m_graph = findChild<cvnSimpleGraphView*>(QStringLiteral("graphView"));

    QObject* flow = Owner();
    ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(onBack()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), flow, SLOT(OnDashboardBarometerMenu()));
    ConnectClicked(this, QStringLiteral("btnToolBar"), flow, SLOT(OnDashboardMenu()));
    ConnectWidget(this, QStringLiteral("graphView"), SIGNAL(cursorPosChanged(int)), this, SLOT(OnCursorChanged(int)));

    if (m_graph) {
        if (!m_providerStarted) {
            m_provider.SubscribeAll();
            m_providerStarted = true;
        }
        m_graph->SetDispValuesProvider(m_provider);
        m_graph->setBackground(QBrush(QColor(192, 192, 192)));
        m_graph->setForeground(QBrush(QColor(0, 128, 128)));
        QColor text(0, 0, 0);
        m_graph->setTextColor(text);
        m_graph->setDrawingArea(m_graph->rect());
        m_graph->AlignCursorPos(cvnSimpleGraphView::eAlignMiddle);
        connect(m_graph, SIGNAL(Panning(int)), this, SLOT(OnPanning(int)));
    }

    ShowCurrentPressure();
    OnCursorChanged(m_graph ? m_graph->cursorPos() : 0);

    ConnectClicked(this, QStringLiteral("btnZoomIn"), this, SLOT(OnZoomIn()));
    ConnectClicked(this, QStringLiteral("btnZoomOut"), this, SLOT(OnZoomOut()));
}

void DashboardBarometerScr::OnBarometerDataChanged(int what)
{
    if (!m_graph)
        return;
    if (what < 0)
        ReloadGraph();
    else if (what > 0)
        ApplyPanAndCursor();
    ShowCurrentPressure();
    // The change is taken against the current pressure and the history: either may have moved.
    OnCursorChanged(m_graph->cursorPos());
}

void DashboardBarometerScr::OnZoomIn()
{
    if (!m_graph)
        return;
    if (m_provider.ZoomIn(m_graph->cursorPos()) >= 0)
        ReloadGraph();
    ApplyPanAndCursor();
    m_graph->update();
}

void DashboardBarometerScr::OnZoomOut()
{
    if (!m_graph)
        return;
    if (m_provider.ZoomOut(m_graph->cursorPos()) >= 0)
        ReloadGraph();
    ApplyPanAndCursor();
    m_graph->update();
}

void DashboardBarometerScr::OnCursorChanged(int index)
{
    // The provider learns the pressure under the cursor when the graph paints its value box,
    // after this signal: ask for it here, or the change would be the previous cursor's.
    QPoint point;
    if (m_graph && m_graph->IndexToControlCoord(index, point)) {
        QString time;
        QString value;
        m_provider.GetCursorTexts(index, point.y(), time, value);
    }
    SetWidgetText(this, kChangeText, m_provider.GetPressureChangeText());
}

void DashboardBarometerScr::OnPanning(int panStart)
{
    if (m_graph)
        m_provider.SetPanning(panStart, m_graph->cursorPos());
}

void DashboardBarometerScr::ReloadGraph()
{
    QVector<QPoint> points;
    m_provider.BuildGraph(points);
    m_graph->setData({points});
}

void DashboardBarometerScr::ApplyPanAndCursor()
{
    m_graph->setPanningStart(m_provider.PanStart());
    m_graph->setCursorPos(m_provider.CursorPosition());
}

void DashboardBarometerScr::ShowCurrentPressure()
{
    SetWidgetText(this, kCurrentText, m_provider.GetCurrentPressureText());
}

// ---- The satellite page

DashboardSatelliteScreen::DashboardSatelliteScreen(QObject* owner, QWidget* parent)
    : DashboardPublicScreen(owner, parent, kFieldRow)
{
}

void DashboardSatelliteScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(onBack()));
    ConnectClicked(this, QStringLiteral("btnMenu"), flow, SLOT(OnDashboardSatelliteScreenMenu()));
    ConnectClicked(this, QStringLiteral("btnToolBar"), flow, SLOT(OnDashboardMenu()));
    if (flow != nullptr)
        connect(flow, SIGNAL(editNavFields()), this, SLOT(onEditNavFields()), Qt::UniqueConnection);

    SetUpFieldsBar(kFieldRow, findChild<QWidget*>(QStringLiteral("dashboardBar")),
                   findChild<QWidget*>(QStringLiteral("navFieldsSpinBox")));

    ISatelliteDataProvider* satellites = nullptr;
    InvokeBySignature(flow, "1QueryInterface(ISatelliteDataProvider**)",
                      Q_ARG(ISatelliteDataProvider**, &satellites));
    if (satellites != nullptr)
        satellites->Connect(this, SLOT(onSatelliteData(cvnSatellites)));
}

void DashboardSatelliteScreen::onSatelliteData(cvnSatellites satellites)
{
    if (auto* view = findChild<cvnSatelliteView*>(QStringLiteral("satelliteView")))
        view->setData(&satellites);
}
