#include "TrackVPScreen.h"

#include "ProductConfig.h"
#include "ProfileMarkKeys.h"
#include "TrackVPContentMngr.h"
#include "UiHelpers.h"
#include "cvnSimpleGraphView.h"

#include <QKeyEvent>

namespace {

bool HasSignal(const QObject* sender, const char* signal)
{
    return sender != nullptr &&
           sender->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1).constData()) >= 0;
}

bool HasSlot(const QObject* receiver, const char* slot)
{
    return receiver != nullptr &&
           receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot + 1).constData()) >= 0;
}

}  // namespace

int TrackVPScreen::s_markStep = 1;

TrackVPScreen::TrackVPScreen(QObject* owner, QWidget* parent) : CTrackPageBaseScreen(owner, parent)
{
    // The smallest model shows the page in the full screen's layout.
    if (ProductConfig::GetModelKind() == 0)
        SetLayoutName(QStringLiteral("VerticalProfileTrackScreen"));
    m_content = new TrackVPContentMngr(this);
    if (HasSignal(owner, SIGNAL(sigReleaseData())))
        connect(owner, SIGNAL(sigReleaseData()), this, SLOT(OnReleaseData()));
    Init(owner);
}

TrackVPScreen::~TrackVPScreen()
{
    delete m_content;
    m_content = nullptr;
}

void TrackVPScreen::Init(QObject* flow)
{
    Tracks::ITrack_Ptr track = QueryTrack(flow);
    if (!track || track == m_track)
        return;
    DisconnectTrackUpdates(m_track);
    m_track = track;
    ITrackVerticalProfile_Ptr profile;
    if (flow != nullptr)
        InvokeBySignature(flow, "1QueryInterface(ITrackVerticalProfile_Ptr*)",
                          Q_ARG(ITrackVerticalProfile_Ptr*, &profile));
    m_content->SetData(profile, m_track, false);
    ConnectTrackUpdates(m_track);
    if (!IsLayoutLoaded())
        return;
    m_content->ConnectZoomButtons();
    m_content->Refresh();
    m_content->UpdateTexts();
    UpdatePage();
}

void TrackVPScreen::UpdatePage()
{
    Tracks::ITrackInfo* info = TrackPages::InfoOf(m_track);
    RefreshAll(info);
    SetWidgetText(this, QStringLiteral("txtVPElevChange"), TrackPages::ElevationChangeOf(info));
    SetWidgetVisible(this, QStringLiteral("btnGo"), !QueryState(Owner()));
}

bool TrackVPScreen::ConnectBack(QObject* receiver, const char* slot)
{
    const bool connected = TrackPages::ConnectButton(this, "btnVerticalProfile", receiver, slot);
    if (HasSlot(receiver, slot))
        connect(m_content, SIGNAL(sigBackSignal()), receiver, slot, Qt::UniqueConnection);
    return connected;
}

void TrackVPScreen::OnBackButton()
{
    emit backSignal();
}

void TrackVPScreen::OnReleaseData()
{
    DisconnectTrackUpdates(m_track);
    m_track.reset();
}

void TrackVPScreen::OnLayoutLoaded()
{
    m_content->Attach();
    m_graph = findChild<cvnSimpleGraphView*>(QStringLiteral("chartPlot"));
    ConnectAll(Owner());
    SetWidgetVisible(this, QStringLiteral("btnToolBar"), false);
    m_content->ConnectZoomButtons();
    m_content->Refresh();
    // The profile announces no change when the graph is first filled: without this the new
    // widgets kept the layout's stand-in values until the first cursor or range move.
    m_content->UpdateTexts();
    UpdatePage();
}

void TrackVPScreen::OnLayoutUnloading()
{
    DetachHeader();
    m_content->Detach();
    m_graph = nullptr;
}

// ---- Keypad ------------------------------------------------------------------------------

bool TrackVPScreen::GraphHoldsData() const
{
    return m_graph && !m_graph->IsEmpty() && !m_content->IsProfileEmpty();
}

bool TrackVPScreen::GraphActive() const
{
    return m_graph && FocusedWidget() == m_graph.data() && !m_content->IsProfileEmpty();
}

VerticalProfiles::EViewMode TrackVPScreen::Mode() const
{
    return m_content->GetViewMode();
}

void TrackVPScreen::MoveMark(bool start, int direction, bool autoRepeat)
{
    s_markStep = ProfileMarkKeys::MoveMark(m_graph, start, direction, autoRepeat, s_markStep);
}

void TrackVPScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return && !event->isAutoRepeat())
        m_returnPressed = true;
    CTrackPageBaseScreen::keyPressEvent(event);
}

void TrackVPScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool repeat = event->isAutoRepeat();
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (GraphActive() && Mode() == VerticalProfiles::evmZoom) {
            if (key == Qt::Key_Plus)
                m_content->ZoomIn();
            else
                m_content->ZoomOut();
        }
        return;
    case Qt::Key_Return:
        if (repeat || !m_returnPressed)
            return;
        m_returnPressed = false;
        if (!GraphActive()) {
            CTrackPageBaseScreen::keyReleaseEvent(event);
            return;
        }
        ClearPendingKey();
        m_content->SetViewMode(Mode() == VerticalProfiles::evmPanning ? VerticalProfiles::evmZoom
                                                                      : VerticalProfiles::evmPanning);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!GraphActive()) {
            CTrackPageBaseScreen::keyReleaseEvent(event);
            return;
        }
        const bool right = key == Qt::Key_Right;
        if (Mode() == VerticalProfiles::evmZoom) {
            MoveMark(true, right ? 1 : -1, repeat);
            return;
        }
        if (Mode() != VerticalProfiles::evmPanning)
            m_content->SetViewMode(VerticalProfiles::evmPanning);
        if (right)
            m_content->MoveCursorRight();
        else
            m_content->MoveCursorLeft();
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        OnUpDown(event);
        return;
    default: CTrackPageBaseScreen::keyReleaseEvent(event);
    }
}

void TrackVPScreen::OnUpDown(QKeyEvent* event)
{
    QWidget* focused = FocusedWidget();
    QWidget* title = findChild<QWidget*>(QStringLiteral("btnVerticalProfile"));
    if (focused == nullptr || title == nullptr || !m_graph)
        return;
    const bool up = event->key() == Qt::Key_Up;
    if (GraphActive() && !m_graph->IsEmpty() && Mode() == VerticalProfiles::evmZoom) {
        MoveMark(false, up ? -1 : 1, event->isAutoRepeat());
        return;
    }
    // Only a saved track's header has buttons; the active track's has none.
    QWidget* cover = findChild<QWidget*>(QStringLiteral("btnCover"));
    QWidget* icon = findChild<QWidget*>(QStringLiteral("btnClickableIcon"));
    QWidget* text = findChild<QWidget*>(QStringLiteral("btnClickableText"));
    const bool onHeader = focused == cover || focused == icon || focused == text;
    QWidget* to = focused;
    auto intoGraph = [&] {
        m_content->SetViewMode(VerticalProfiles::evmPanning);
        to = m_graph;
    };
    if (onHeader) {
        if (up && GraphHoldsData())
            intoGraph();
        else
            to = title;
    } else if (focused == m_graph.data()) {
        m_content->SetViewMode(VerticalProfiles::evmNormal);
        to = !up && cover != nullptr ? cover : title;
    } else if (focused == title) {
        if (up && cover != nullptr)
            to = cover;
        else if (GraphHoldsData())
            intoGraph();
        else if (cover != nullptr)
            to = cover;
    }
    if (to != focused)
        focused->clearFocus();
    SetFocusedWidget(to);
}
