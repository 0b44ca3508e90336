#include "VerticalProfileTrackScreen.h"

#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "ProfileMarkKeys.h"
#include "TrackPageBase.h"
#include "TrackVPContentMngr.h"
#include "cvnSimpleGraphView.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

bool HasSlot(const QObject* receiver, const char* slot)
{
    return receiver != nullptr &&
           receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot + 1).constData()) >= 0;
}

}  // namespace

int VerticalProfileTrackScreen::s_markStep = 1;

VerticalProfileTrackScreen::VerticalProfileTrackScreen(QObject* owner, QWidget* parent,
                                                       ITrackVerticalProfile_Ptr profile, Tracks::ITrack_Ptr track)
    : TescaBaseScreen(owner, parent, true), m_profile(std::move(profile)), m_track(std::move(track))
{
    if (HasSlot(owner, SLOT(OnNameClicked())))
        m_header.ConnectNameChangeClicked(owner, SLOT(OnNameClicked()));
}

VerticalProfileTrackScreen::~VerticalProfileTrackScreen()
{
    delete m_content;
    m_content = nullptr;
}

void VerticalProfileTrackScreen::OnLayoutLoaded()
{
    QObject* owner = Owner();
    Tracks::ITrackInfo* info = TrackPages::InfoOf(m_track);
    m_header.SetHeader(findChild<QWidget*>(QStringLiteral("headerControl")), info != nullptr && info->IsActiveTrack(),
                       this);
    SetWidgetText(this, QStringLiteral("txtVPElevChange"), TrackPages::ElevationChangeOf(info));

    delete m_content;
    m_content = new TrackVPContentMngr(this);
    m_content->SetData(m_profile, m_track, true);
    m_content->Attach();
    m_content->ConnectZoomButtons();
    m_content->Refresh();
    // The profile announces no change when the graph is first filled: without this the
    // statistics kept the layout's stand-in values until the first cursor or range move.
    m_content->UpdateTexts();

    if (info != nullptr) {
        m_header.SetName(TrackPages::NameOf(info));
        m_header.SetTrackIcon(TrackPages::IconOf(info));
        m_header.SetSaveTime(TrackPages::SaveTimeOf(info));
        m_header.SetFavorite(info->IsFavorite());
    }

    TrackPages::ConnectButton(this, "btnToolBar", owner, SLOT(OnToolBarClicked()));
    TrackPages::ConnectButton(this, "btnContextMenu", owner, SLOT(OnCtxMenuClicked()));
    // The header's text and icon both lead to the rename.
    if (HasSlot(owner, SLOT(OnNameClicked())))
        connect(&m_header, SIGNAL(ColorChangeClicked()), owner, SLOT(OnNameClicked()), Qt::UniqueConnection);
    if (HasSlot(owner, SLOT(OnBackClicked())))
        connect(m_content, SIGNAL(sigBackSignal()), owner, SLOT(OnBackClicked()));

    SetWidgetVisible(this, QStringLiteral("btnGo"), false);
    SetWidgetVisible(this, QStringLiteral("btnMap"), false);
    SetFocusedWidget(findChild<QWidget*>(QStringLiteral("chartPlot")));

    if (CorvanaControls::IsKeypadNavigation()) {
        SetWidgetVisible(this, QStringLiteral("headerControl"), false);
        SetWidgetVisible(this, QStringLiteral("btnVerticalProfile"), false);
        HideBottomBars(this);
    }
}

void VerticalProfileTrackScreen::OnLayoutUnloading()
{
    m_header.ReleaseHeader();
    delete m_content;
    m_content = nullptr;
}

// ---- Keypad ------------------------------------------------------------------------------

bool VerticalProfileTrackScreen::GraphActive() const
{
    cvnSimpleGraphView* graph = m_content != nullptr ? m_content->Graph() : nullptr;
    return graph != nullptr && !graph->IsEmpty() && FocusedWidget() == graph;
}

void VerticalProfileTrackScreen::ClickChild(const char* name)
{
    if (auto* button = findChild<QAbstractButton*>(QLatin1String(name)))
        button->click();
}

void VerticalProfileTrackScreen::MoveMark(bool start, int direction, bool autoRepeat)
{
    s_markStep = ProfileMarkKeys::MoveMark(m_content->Graph(), start, direction, autoRepeat, s_markStep);
}

void VerticalProfileTrackScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return && !event->isAutoRepeat())
        m_returnPressed = true;
    TescaBaseScreen::keyPressEvent(event);
}

void VerticalProfileTrackScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool repeat = event->isAutoRepeat();
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (GraphActive() && m_content->GetViewMode() == VerticalProfiles::evmZoom)
            ClickChild(key == Qt::Key_Plus ? "btnZoomIn" : "btnZoomOut");
        return;
    case Qt::Key_Return: {
        if (repeat)
            return;
        const bool seen = m_returnPressed;
        m_returnPressed = false;
        ClearPendingKey();
        if (!seen || !GraphActive())
            return;
        m_content->SetViewMode(m_content->GetViewMode() == VerticalProfiles::evmPanning ? VerticalProfiles::evmZoom
                                                                                         : VerticalProfiles::evmPanning);
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!GraphActive())
            return;
        const bool right = key == Qt::Key_Right;
        if (m_content->GetViewMode() == VerticalProfiles::evmZoom) {
            MoveMark(true, right ? 1 : -1, repeat);
            return;
        }
        if (m_content->GetViewMode() != VerticalProfiles::evmPanning)
            m_content->SetViewMode(VerticalProfiles::evmPanning);
        ClickChild(right ? "btnRight" : "btnLeft");
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (GraphActive() && m_content->GetViewMode() == VerticalProfiles::evmZoom)
            MoveMark(false, key == Qt::Key_Up ? -1 : 1, repeat);
        return;
    default: TescaBaseScreen::keyReleaseEvent(event);
    }
}
