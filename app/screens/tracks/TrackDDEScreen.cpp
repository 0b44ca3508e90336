#include "TrackDDEScreen.h"

#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "CvnTextBox.h"
#include "HeaderItems.h"
#include "UiHelpers.h"
#include "cvnCoordEntryWidget.h"

#include <QKeyEvent>
#include <QScrollBar>

using namespace TrackPages;

namespace {

void SetText(QWidget* root, const char* name, const QString& text)
{
    if (auto* box = root->findChild<CvnTextBox*>(QLatin1String(name)))
        box->setContent(text);
}

void SetPosition(QWidget* root, const char* coordName, const char* dateName,
                 const Tracks::StatisticsPosition& position)
{
    if (auto* entry = root->findChild<cvnCoordEntryWidget*>(QLatin1String(coordName))) {
        // The format comes from the statistics' settings; one the widget lacks leaves its own.
        if (position.formatIndex >= 0 && position.formatIndex < cvnCoordEntryWidget::NUM_COORD_TYPES)
            entry->setCoordType(static_cast<cvnCoordEntryWidget::CoordType>(position.formatIndex));
        entry->setCoords(position.fields);
    }
    SetText(root, dateName, position.dateTimeText);
}

}  // namespace

// ---- Statistics panel --------------------------------------------------------------------

TrackDDEInfoContainer::TrackDDEInfoContainer(const Tracks::ITrack_Ptr& track, Tracks::ITrackStatistics* statistics,
                                             QWidget* parent)
    : AppScreen(parent)
{
    LoadLayout();
    Fill(track, statistics);
}

void TrackDDEInfoContainer::Fill(const Tracks::ITrack_Ptr& track, Tracks::ITrackStatistics* statistics)
{
    Tracks::ITrackInfo* info = InfoOf(track);
    if (info == nullptr || statistics == nullptr)
        return;
    QString pointCount;
    info->GetPointCountText(pointCount);
    QString timeToFind;
    track->GetTimeToFindText(timeToFind);
    const struct {
        const char* name;
        QString text;
    } rows[] = {
        {"txtDistanceInfo", LengthOf(info)},
        {"txtStraightDistance", statistics->GetStraightLineDistance()},
        {"txtElevationChange", statistics->GetElevationChange()},
        {"txtTotalDescent", statistics->GetTotalDescent()},
        {"txtTotalAscent", statistics->GetTotalAscent()},
        {"txtTotalAscentAndDescent", statistics->GetTotalDescentAndAscent()},
        {"txtDurationInfo", statistics->GetDuration()},
        {"txtMovingTime", statistics->GetMovingTime()},
        {"txtStoppedTime", statistics->GetStoppedTime()},
        {"txtAvgSpeed", statistics->GetAvgSpeed()},
        {"txtAvgMovingSpeed", statistics->GetAvgMovingSpeed()},
        {"txtAvgAscentSpeed", statistics->GetAvgAscentSpeed()},
        {"txtAvgDescentSpeed", statistics->GetAvgDescentSpeed()},
        {"txtPoints", pointCount},
        {"txtMaxMovingSpeed", statistics->GetMaxSpeed()},
        {"txtSegments", statistics->GetSegmentCount()},
        {"txtAvgTimeToFind", timeToFind},
    };
    for (const auto& row : rows)
        SetText(this, row.name, row.text);
    SetPosition(this, "startCoord", "txtDateStart", statistics->GetStartPosition());
    SetPosition(this, "endCoord", "txtDateEnd", statistics->GetEndPosition());
}

// ---- Page --------------------------------------------------------------------------------

TrackDDEScreen::TrackDDEScreen(QObject* owner, QWidget* parent) : CTrackPageBaseScreen(owner, parent)
{
    RegisterMetaTypes();
    SetEdgeButtons(true);
    Init(owner);
}

TrackDDEScreen::~TrackDDEScreen() = default;

void TrackDDEScreen::Init(QObject* flow)
{
    const Tracks::ITrack_Ptr track = QueryTrack(flow);
    if (!track)
        return;
    ConnectTrackUpdates(track);
    if (IsLayoutLoaded())
        Fill();
}

void TrackDDEScreen::OnLayoutLoaded()
{
    // The page scrolls the panel itself on the key's release; the area's own step on the press
    // would come on top of it.
    if (auto* area = findChild<CvnScrollArea*>(QStringLiteral("scrollArea")))
        area->installEventFilter(this);
    Fill();
    ConnectAll(Owner());
}

void TrackDDEScreen::OnLayoutUnloading()
{
    m_container = nullptr;
    DetachHeader();
}

bool TrackDDEScreen::ConnectBack(QObject* receiver, const char* slot)
{
    const bool title = ConnectButton(this, "btnDDE", receiver, slot);
    const bool back = ConnectButton(this, "btnBack", receiver, slot);
    return title || back;
}

void TrackDDEScreen::OnUpdate(const Tracks::ITrackInfo* info, uint flags)
{
    CTrackPageBaseScreen::OnUpdate(info, flags);
    // The recording's recomputation moves the figures, not the header; a saved track's panel
    // keeps its fill, and a hidden page fills at its next Init.
    if ((flags & kLengthFlag) == 0 || !isVisible() || !IsLayoutLoaded())
        return;
    QObject* flow = Owner();
    Tracks::ITrackInfo* shown = InfoOf(QueryTrack(flow));
    if (shown != nullptr && shown == info && (shown->IsActiveTrack() || QueryState(flow)))
        FillFigures(false);
}

void TrackDDEScreen::Fill()
{
    if (!FillFigures(true))
        return;
    QObject* flow = Owner();
    RefreshAll(InfoOf(QueryTrack(flow)));
    SetWidgetVisible(this, QStringLiteral("btnGo"), !QueryState(flow));
}

bool TrackDDEScreen::FillFigures(bool toTop)
{
    QObject* flow = Owner();
    const Tracks::ITrack_Ptr track = QueryTrack(flow);
    Tracks::ITrackInfo* info = InfoOf(track);
    if (info == nullptr)
        return false;
    Tracks::ITrackStatistics* statistics = nullptr;
    if (!InvokeBySignature(flow, kQueryStatistics, Q_ARG(Tracks::ITrackStatistics**, &statistics)) ||
        statistics == nullptr)
        return false;
    if (auto* area = findChild<CvnScrollArea*>(QStringLiteral("scrollArea"))) {
        if (m_container) {
            m_container->Fill(track, statistics);
        } else {
            m_container = new TrackDDEInfoContainer(track, statistics, area);
            area->setWidget(m_container);
        }
        if (toTop)
            area->scrollToTop();
    }
    SetText(this, "txtDistance", LengthOf(info));
    SetText(this, "txtElevation", ElevationChangeOf(info));
    SetText(this, "txtDuration", statistics->GetDuration());
    return true;
}

void TrackDDEScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && ScrollOrCycle(key)) {
        event->accept();
        return;
    }
    CTrackPageBaseScreen::keyReleaseEvent(event);
}

bool TrackDDEScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<CvnScrollArea*>(watched) != nullptr) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            return true;
    }
    return CTrackPageBaseScreen::eventFilter(watched, event);
}

bool TrackDDEScreen::ScrollOrCycle(int key)
{
    QWidget* focus = FocusedWidget();
    auto* area = findChild<CvnScrollArea*>(QStringLiteral("scrollArea"));
    QScrollBar* bar = area != nullptr ? area->verticalScrollBar() : nullptr;
    if (focus == nullptr || bar == nullptr || bar->maximum() <= 0)
        return false;
    // The active track's header takes no focus.
    QWidget* cover = nullptr;
    QList<QWidget*> headerButtons;
    if (TrackHeaderItemBase* header = Header(); header != nullptr && !header->IsActiveTrack()) {
        for (const char* name : {"btnCover", "btnClickableIcon", "btnClickableText"}) {
            if (auto* button = header->findChild<CvnPushButton*>(QLatin1String(name)))
                headerButtons.append(button);
        }
        cover = header->findChild<CvnPushButton*>(QStringLiteral("btnCover"));
    }
    auto* dde = findChild<QWidget*>(QStringLiteral("btnDDE"));
    const bool up = key == Qt::Key_Up;
    QWidget* next = nullptr;
    if (focus == dde && dde != nullptr) {
        next = up && cover != nullptr ? cover : area;
    } else if (headerButtons.contains(focus)) {
        next = up ? static_cast<QWidget*>(area) : dde;
    } else if (up) {
        if (bar->value() > bar->minimum())
            bar->setValue(bar->value() - kScrollStep);
        else
            next = dde;
    } else {
        if (bar->value() < bar->maximum())
            bar->setValue(bar->value() + kScrollStep);
        else
            next = cover != nullptr ? cover : dde;
    }
    if (next != nullptr)
        SetFocusedWidget(next);
    return true;
}
