#include "RouteVPScreen.h"

#include "CVerticalProfileController.h"
#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "HeaderItems.h"
#include "ProfileMarkKeys.h"
#include "RouteDetailPages.h"
#include "RouteScreenParts.h"
#include "UiHelpers.h"
#include "cvnSimpleGraphView.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QStackedWidget>

namespace {

using RouteScreen::Child;
using RouteScreen::SetText;

// Connected once however often it is made again.
void ConnectOnce(QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    if (sender == nullptr || receiver == nullptr)
        return;
    QObject::disconnect(sender, signal, receiver, slot);
    QObject::connect(sender, signal, receiver, slot);
}

bool HasSlot(const QObject* receiver, const char* slot)
{
    return receiver != nullptr &&
           receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot + 1).constData()) >= 0;
}

}  // namespace

int RouteVPScreen::s_markerStep = 1;

RouteVPScreen::RouteVPScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true) {}

RouteVPScreen::~RouteVPScreen()
{
    // A screen deleted with its layout loaded never saw the unloading: its controller holds the
    // profile.
    delete m_controller;
    m_controller = nullptr;
    m_profile.reset();
    m_route.reset();
}

void RouteVPScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    m_controller = new CVerticalProfileController;
    if (HasSlot(flow, SLOT(OnBackFromSubscreen()))) {
        connect(m_controller, SIGNAL(sigBackSignal()), flow, SLOT(OnBackFromSubscreen()), Qt::UniqueConnection);
        connect(this, SIGNAL(BackSignal()), flow, SLOT(OnBackFromSubscreen()), Qt::UniqueConnection);
    }
    m_header = RoutePages::RouteHeaderLink::Attach(this);
    m_graph = Child<cvnSimpleGraphView>(this, "SimpleGraphView");
    m_controller->SetGraph(m_graph);
    m_controller->SetModePages(Child<QStackedWidget>(this, "stackedWidget"));
    struct Bar {
        const char* button;
        const char* slot;
    };
    static const Bar bar[] = {
        {"btnSubTitle", SLOT(OnBackFromSubscreen())},
        {"btnGo", SLOT(OnGo())},
        {"btnContextMenu", SLOT(OnDetailsMenuClicked())},
        {"btnMap", SLOT(OnMap())},
    };
    for (const Bar& entry : bar) {
        if (auto* button = Child<QAbstractButton>(this, entry.button); button != nullptr && HasSlot(flow, entry.slot))
            connect(button, SIGNAL(clicked()), flow, entry.slot, Qt::UniqueConnection);
    }
    Update();
    if (m_graph) {
        if (m_profile) {
            if (IGraphViewData* texts = m_profile->GetGraphTexts())
                m_graph->SetDispValuesProvider(*texts);
            m_profile->AttachGraph(m_graph);
        }
        ConnectOnce(Child<QAbstractButton>(this, "btnZoomMode"), SIGNAL(clicked()), m_controller,
                    SLOT(OnEnterZoomMode()));
        ConnectOnce(Child<QAbstractButton>(this, "btnPanMode"), SIGNAL(clicked()), m_controller,
                    SLOT(OnEnterPanningMode()));
        ConnectOnce(Child<QAbstractButton>(this, "btnBack"), SIGNAL(clicked()), m_controller, SLOT(OnBackButton()));
    }
}

void RouteVPScreen::OnLayoutUnloading()
{
    delete m_controller;
    m_controller = nullptr;
    if (m_profile) {
        m_profile->DisconnectMarkRangeChanged(this, SLOT(UpdateTextValues()));
        m_profile->DisconnectVisibleAreaChanged(this, SLOT(UpdateTextValues()));
        m_profile->DisconnectViewModeChanged(this, SLOT(UpdateTextValues()));
        if (auto* in = Child<QAbstractButton>(this, "btnZoomIn"))
            m_profile->DisconnectZoomIn(in, SIGNAL(clicked()));
        if (auto* out = Child<QAbstractButton>(this, "btnZoomOut"))
            m_profile->DisconnectZoomOut(out, SIGNAL(clicked()));
    }
    m_header = nullptr;
    m_graph = nullptr;
}

void RouteVPScreen::Update()
{
    QObject* flow = Owner();
    if (flow != nullptr)
        InvokeBySignature(flow, "1QueryInterface(IRouteVerticalProfile_Ptr*)",
                          Q_ARG(IRouteVerticalProfile_Ptr*, &m_profile));
    if (m_profile) {
        // Each Connect removes the same connection first.
        m_profile->ConnectMarkRangeChanged(this, SLOT(UpdateTextValues()));
        m_profile->ConnectVisibleAreaChanged(this, SLOT(UpdateTextValues()));
        m_profile->ConnectViewModeChanged(this, SLOT(UpdateTextValues()));
    }
    if (!RoutePages::QueryRoute(flow, &m_route))
        m_route.reset();
    if (m_graph) {
        if (m_profile) {
            if (IGraphViewData* texts = m_profile->GetGraphTexts())
                m_graph->SetDispValuesProvider(*texts);
        }
        m_graph->setDrawingArea(m_graph->rect());
        if (m_profile) {
            if (auto* in = Child<QAbstractButton>(this, "btnZoomIn"))
                m_profile->ConnectZoomIn(in, SIGNAL(clicked()));
            if (auto* out = Child<QAbstractButton>(this, "btnZoomOut"))
                m_profile->ConnectZoomOut(out, SIGNAL(clicked()));
        }
        ConnectOnce(Child<QAbstractButton>(this, "btnRight"), SIGNAL(clicked()), m_graph, SLOT(moveCursorRight()));
        ConnectOnce(Child<QAbstractButton>(this, "btnLeft"), SIGNAL(clicked()), m_graph, SLOT(moveCursorLeft()));
    }
    if (m_controller != nullptr) {
        m_controller->SetProfile(m_profile);
        m_controller->Refresh();
    }
    UpdateTextValues();
    if (m_route) {
        if (m_header != nullptr)
            m_header->Fill(m_route);
        SetText(this, "labelElevationChange", m_route->GetElevationDifferenceText());
    }
}

void RouteVPScreen::UpdateTextValues()
{
    if (!m_profile)
        return;
    QString value;
    m_profile->GetElevationText(&value);
    SetText(this, "lbl_NetChangeVal", value);
    QString label;
    m_profile->GetElevationLabel(&label);
    SetText(this, "lbl_NetChange", label);
    QString length;
    m_profile->GetDistanceText(&length);
    SetText(this, "lbl_LengthVal", length);
}

void RouteVPScreen::OnBackButton()
{
    // A marked range is still being worked on: Back does not leave it.
    if (m_graph && m_graph->hasMarkedArea())
        return;
    emit BackSignal();
}

// ---- Keypad ------------------------------------------------------------------------------

bool RouteVPScreen::GraphActive() const
{
    return m_graph && !m_graph->IsEmpty() && FocusedWidget() == m_graph.data();
}

int RouteVPScreen::Mode() const
{
    return m_controller != nullptr ? static_cast<int>(m_controller->GetMode()) : 0;
}

void RouteVPScreen::SetMode(int mode)
{
    if (m_controller != nullptr)
        m_controller->SetMode(static_cast<VerticalProfiles::EViewMode>(mode));
}

void RouteVPScreen::ClickChild(const char* name)
{
    if (auto* button = Child<QAbstractButton>(this, name))
        button->click();
}

void RouteVPScreen::FocusTo(QWidget* widget)
{
    SetFocusedWidget(widget);
}

QWidget* RouteVPScreen::CoverOrIcon() const
{
    auto* cover = Child<QWidget>(this, "btnCover");
    if (cover != nullptr && cover->isVisible())
        return cover;
    return Child<QWidget>(this, "btnRouteIcon");
}

void RouteVPScreen::MoveMarker(bool start, int direction, bool autoRepeat)
{
    s_markerStep = ProfileMarkKeys::MoveMark(m_graph, start, direction, autoRepeat, s_markerStep);
}

void RouteVPScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return && !event->isAutoRepeat())
        m_returnPressed = true;
    TescaBaseScreen::keyPressEvent(event);
}

void RouteVPScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (GraphActive() && Mode() == VerticalProfiles::evmZoom)
            ClickChild(key == Qt::Key_Plus ? "btnZoomIn" : "btnZoomOut");
        return;
    case Qt::Key_Return:
        if (event->isAutoRepeat() || !m_returnPressed)
            return;
        m_returnPressed = false;
        if (GraphActive()) {
            ClearPendingKey();
            SetMode(Mode() == VerticalProfiles::evmPanning ? VerticalProfiles::evmZoom : VerticalProfiles::evmPanning);
            return;
        }
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!GraphActive()) {
            TescaBaseScreen::keyReleaseEvent(event);
            return;
        }
        const bool right = key == Qt::Key_Right;
        if (Mode() == VerticalProfiles::evmZoom) {
            MoveMarker(true, right ? 1 : -1, event->isAutoRepeat());
            return;
        }
        if (Mode() != VerticalProfiles::evmPanning)
            SetMode(VerticalProfiles::evmPanning);
        ClickChild(right ? "btnRight" : "btnLeft");
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        OnUpDown(event);
        return;
    default: TescaBaseScreen::keyReleaseEvent(event);
    }
}

void RouteVPScreen::OnUpDown(QKeyEvent* event)
{
    QWidget* focused = FocusedWidget();
    QWidget* name = Child<QWidget>(this, "btnRouteName");
    QWidget* icon = Child<QWidget>(this, "btnRouteIcon");
    QWidget* subTitle = Child<QWidget>(this, "btnSubTitle");
    if (focused == nullptr || name == nullptr || icon == nullptr || subTitle == nullptr || !m_graph)
        return;
    const bool up = event->key() == Qt::Key_Up;
    if (GraphActive() && Mode() == VerticalProfiles::evmZoom) {
        MoveMarker(false, up ? -1 : 1, event->isAutoRepeat());
        return;
    }
    focused->clearFocus();
    const bool graphHasData = !m_graph->IsEmpty();
    QWidget* cover = Child<QWidget>(this, "btnCover");
    if (focused == name || focused == icon || (cover != nullptr && focused == cover)) {
        if (up && graphHasData) {
            SetMode(VerticalProfiles::evmPanning);
            FocusTo(m_graph);
        } else {
            FocusTo(subTitle);
        }
    } else if (focused == subTitle) {
        if (!up && graphHasData) {
            SetMode(VerticalProfiles::evmPanning);
            FocusTo(m_graph);
        } else {
            FocusTo(CoverOrIcon());
        }
    } else if (focused == m_graph.data()) {
        SetMode(VerticalProfiles::evmNormal);
        FocusTo(up ? subTitle : CoverOrIcon());
    } else {
        FocusTo(focused);
    }
}
