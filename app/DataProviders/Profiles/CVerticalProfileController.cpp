#include "CVerticalProfileController.h"

#include "IGraphViewData.h"
#include "cvnSimpleGraphView.h"

#include <QStackedWidget>

void CVerticalProfileController::SetGraph(cvnSimpleGraphView* graph)
{
    if (m_graph)
        disconnect(m_graph, nullptr, this, nullptr);
    m_graph = graph;
    if (graph)
        connect(graph, SIGNAL(activated()), this, SLOT(OnActivated()));
}

void CVerticalProfileController::DetachGraph()
{
    m_graph = nullptr;
    m_pages = nullptr;
}

bool CVerticalProfileController::Refresh()
{
    if (!m_graph || !m_profile)
        return false;
    if (IGraphViewData* texts = m_profile->GetGraphTexts())
        m_graph->SetDispValuesProvider(*texts);
    m_profile->SetGraphSize(m_graph->drawingArea().size());
    m_profile->AttachGraph(m_graph);
    m_profile->ShowAll();
    m_graph->setData(m_profile->GetPolylines());
    ApplyMode(m_profile->GetViewMode());
    return true;
}

void CVerticalProfileController::SetMode(VerticalProfiles::EViewMode mode)
{
    if (m_profile)
        m_profile->SetViewMode(mode);
    ApplyMode(mode);
}

VerticalProfiles::EViewMode CVerticalProfileController::GetMode() const
{
    return m_profile ? m_profile->GetViewMode() : VerticalProfiles::evmNormal;
}

void CVerticalProfileController::ApplyMode(VerticalProfiles::EViewMode mode)
{
    if (m_graph) {
        m_graph->LockDataRefresh();
        switch (mode) {
        case VerticalProfiles::evmNormal:
            m_graph->HideMarkers();
            m_graph->ShowCursor(true);
            m_graph->SetWaitingForClickMode(true);
            m_graph->EnablePanning(true);
            m_graph->AlignCursorPos(cvnSimpleGraphView::eAlignMiddle);
            break;
        case VerticalProfiles::evmPanning:
            m_graph->HideMarkers();
            m_graph->ShowCursor(true);
            m_graph->SetWaitingForClickMode(false);
            m_graph->EnablePanning(true);
            break;
        case VerticalProfiles::evmZoom:
            m_graph->ShowMarkers(false);
            m_graph->ShowCursor(false);
            m_graph->SetWaitingForClickMode(false);
            m_graph->EnablePanning(false);
            break;
        default: break;
        }
        m_graph->UnlockDataRefresh();
    }
    if (m_pages)
        m_pages->setCurrentIndex(static_cast<int>(mode));
}

void CVerticalProfileController::OnEnterZoomMode()
{
    if (m_profile)
        SetMode(VerticalProfiles::evmZoom);
}

void CVerticalProfileController::OnEnterPanningMode()
{
    if (m_profile)
        SetMode(VerticalProfiles::evmPanning);
}

void CVerticalProfileController::OnActivated()
{
    if (m_profile)
        SetMode(VerticalProfiles::evmPanning);
}

void CVerticalProfileController::OnBackButton()
{
    if (!m_profile)
        return;
    if (m_profile->GetViewMode() == VerticalProfiles::evmNormal)
        emit sigBackSignal();
    else
        SetMode(VerticalProfiles::evmNormal);
}

void CVerticalProfileController::OnDrawingAreaChanged(QRect) {}
