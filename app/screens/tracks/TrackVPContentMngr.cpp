#include "TrackVPContentMngr.h"

#include "CvnTextBox.h"
#include "TrackPageBase.h"
#include "cvnSimpleGraphView.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QWidget>

namespace {

template <class Widget>
Widget* Find(const QWidget* host, const char* name)
{
    return host != nullptr ? host->findChild<Widget*>(QLatin1String(name)) : nullptr;
}

void ConnectClicked(const QWidget* host, const char* button, const QObject* receiver, const char* slot)
{
    if (auto* child = Find<QAbstractButton>(host, button); child != nullptr && receiver != nullptr)
        QObject::connect(child, SIGNAL(clicked()), receiver, slot, Qt::UniqueConnection);
}

}  // namespace

TrackVPContentMngr::TrackVPContentMngr(QWidget* host) : m_host(host)
{
    connect(&m_controller, SIGNAL(sigBackSignal()), this, SIGNAL(sigBackSignal()));
}

TrackVPContentMngr::~TrackVPContentMngr() = default;

void TrackVPContentMngr::Attach()
{
    m_graph = Find<cvnSimpleGraphView>(m_host, "chartPlot");
    if (m_graph) {
        m_drawingArea = QRect(0, 0, m_graph->width(), m_graph->height());
        m_graph->setDrawingArea(m_drawingArea);
        m_controller.SetGraph(m_graph);
    }
    m_controller.SetModePages(Find<QStackedWidget>(m_host, "stackedWidget"));
    ConnectClicked(m_host, "btnZoomMode", &m_controller, SLOT(OnEnterZoomMode()));
    ConnectClicked(m_host, "btnPanMode", &m_controller, SLOT(OnEnterPanningMode()));
    ConnectClicked(m_host, "btnBack", &m_controller, SLOT(OnBackButton()));
    if (m_graph) {
        ConnectClicked(m_host, "btnRight", m_graph, SLOT(moveCursorRight()));
        ConnectClicked(m_host, "btnLeft", m_graph, SLOT(moveCursorLeft()));
    }
}

void TrackVPContentMngr::SetData(ITrackVerticalProfile_Ptr profile, Tracks::ITrack_Ptr track, bool bind)
{
    if (Tracks::ITrackInfo* info = TrackPages::InfoOf(track); bind && info != nullptr) {
        info->ConnectTrackUpdated(this, SLOT(OnTrackUpdated(const Tracks::ITrackInfo*,uint)));
        OnTrackUpdated(info, 0xFF);
        SetText("txtSaveTime", TrackPages::SaveTimeOf(info));
    }
    m_profile = std::move(profile);
    m_controller.SetProfile(m_profile);
    if (!m_profile)
        return;
    // Each Connect removes the same connection first.
    m_profile->ConnectVisibleAreaChanged(this, SLOT(OnBoundsChanged(int,int)));
    m_profile->ConnectMarkRangeChanged(this, SLOT(OnMarkRangeChanged(int,int)));
    m_profile->ConnectViewModeChanged(this, SLOT(OnViewMode(VerticalProfiles::EViewMode)));
    m_profile->ConnectCursorPosChanged(this, SLOT(OnCursorPosChanged(int)));
}

void TrackVPContentMngr::ConnectZoomButtons()
{
    if (!m_profile)
        return;
    if (auto* in = Find<QAbstractButton>(m_host, "btnZoomIn"))
        m_profile->ConnectZoomIn(in, SIGNAL(clicked()));
    if (auto* out = Find<QAbstractButton>(m_host, "btnZoomOut"))
        m_profile->ConnectZoomOut(out, SIGNAL(clicked()));
}

void TrackVPContentMngr::Refresh()
{
    m_controller.Refresh();
}

void TrackVPContentMngr::Detach()
{
    m_controller.DetachGraph();
    m_graph = nullptr;
}

VerticalProfiles::EViewMode TrackVPContentMngr::GetViewMode() const
{
    return m_controller.GetMode();
}

void TrackVPContentMngr::SetViewMode(VerticalProfiles::EViewMode mode)
{
    m_controller.SetMode(mode);
}

void TrackVPContentMngr::MoveCursorLeft()
{
    if (m_graph)
        m_graph->moveCursorLeft();
}

void TrackVPContentMngr::MoveCursorRight()
{
    if (m_graph)
        m_graph->moveCursorRight();
}

bool TrackVPContentMngr::IsProfileEmpty() const
{
    return !m_profile || m_profile->IsEmpty();
}

void TrackVPContentMngr::ZoomIn()
{
    if (m_profile)
        m_profile->ZoomIn();
}

void TrackVPContentMngr::ZoomOut()
{
    if (m_profile)
        m_profile->ZoomOut();
}

void TrackVPContentMngr::UpdateRangeTexts()
{
    if (!m_profile)
        return;
    QString text;
    m_profile->GetTimeText(&text);
    SetText("lbl_TimeVal", text);
    m_profile->GetTotalAscentText(&text);
    SetText("txtTotalAscent", text);
    if (HasChild("txtTotalDescent")) {
        m_profile->GetTotalDescentText(&text);
        SetText("txtTotalDescent", text);
        m_profile->GetNetChangeText(&text);
        SetText("lbl_NetChangeVal", text);
    } else {
        // One row for whichever of net change and total ascent the profile offers.
        m_profile->GetElevationText(&text);
        SetText("lbl_NetChangeVal", text);
        m_profile->GetElevationLabel(&text);
        SetText("lbl_NetChange", text);
    }
    m_profile->GetDistanceText(&text);
    SetText("lbl_LengthVal", text);
}

void TrackVPContentMngr::UpdateSpeedText()
{
    if (!m_profile)
        return;
    QString text;
    m_profile->GetCurrentSpeedText(&text);
    SetText("lbl_SpeedVal", text);
}

void TrackVPContentMngr::UpdateTexts()
{
    UpdateSpeedText();
    UpdateRangeTexts();
}

void TrackVPContentMngr::OnBoundsChanged(int, int)
{
    UpdateRangeTexts();
    UpdateSpeedText();
}

void TrackVPContentMngr::OnTrackUpdated(const Tracks::ITrackInfo* info, uint flags)
{
    if (info == nullptr || (flags & TrackPages::kNameFlag) == 0)
        return;
    const QString name = TrackPages::NameOf(TrackPages::Mutable(info));
    SetText("txtTrackName", name);
    // A saved track's header shows its name on the cover button.
    SetText("txtTrackNameCover", name);
}

void TrackVPContentMngr::OnCursorPosChanged(int)
{
    UpdateSpeedText();
}

void TrackVPContentMngr::OnMarkRangeChanged(int, int)
{
    UpdateRangeTexts();
    UpdateSpeedText();
}

void TrackVPContentMngr::OnViewMode(VerticalProfiles::EViewMode)
{
    UpdateRangeTexts();
    UpdateSpeedText();
}

void TrackVPContentMngr::SetText(const char* name, const QString& text)
{
    if (auto* box = Find<CvnTextBox>(m_host, name))
        box->setContent(text);
}

bool TrackVPContentMngr::HasChild(const char* name) const
{
    return Find<QWidget>(m_host, name) != nullptr;
}
