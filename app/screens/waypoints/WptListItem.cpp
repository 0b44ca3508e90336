#include "WptListItem.h"

#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "DirectionSector.h"
#include "DisplayRules.h"

#include <QMouseEvent>

namespace {

template <typename T>
T* Child(QWidget* row, const char* name)
{
    return row->findChild<T*>(QLatin1String(name));
}

void SetText(QWidget* row, const char* name, const QString& text)
{
    if (auto* box = Child<CvnTextBox>(row, name))
        box->setContent(text);
}

void ShowMark(QWidget* row, const char* name, bool on)
{
    QWidget* mark = Child<QWidget>(row, name);
    if (mark == nullptr)
        return;
    mark->setVisible(on);
    if (on)
        mark->raise();
}

}  // namespace

WptListItem::WptListItem(QWidget* parent) : AppScreen(parent)
{
    SetLayoutName(QStringLiteral("WptListItem"));
    LoadLayout();
    // A press on the row's background reaches the list, which owns the click.
    if (auto* background = Child<CvnPushButton>(this, "WptListItemPB"))
        background->setEventPropagation(true);
}

WptListItem::~WptListItem() = default;

void WptListItem::Fill(const Waypoints::IWaypointPtr& waypoint, bool scrolling)
{
    if (!waypoint)
        return;
    if (QWidget* go = Child<QWidget>(this, "btnGo"))
        go->setVisible(!CorvanaControls::IsKeypadNavigation() && m_go);
    SetText(this, "txtWptName", waypoint->GetName());
    auto* arrow = Child<CvnStatusIndicator>(this, "statDirection");
    auto* compass = Child<CvnTextBox>(this, "txtDirection");
    const QSharedPointer<UserDataObjects::CPositionInfo> position =
        scrolling ? QSharedPointer<UserDataObjects::CPositionInfo>() : waypoint->GetPositionInfo();
    if (!position) {
        SetText(this, "txtDistance", QString());
        SetText(this, "txtHeight", QString());
        if (compass != nullptr)
            compass->hide();
        if (arrow != nullptr)
            arrow->hide();
    } else {
        SetText(this, "txtDistance", position->GetDistanceText());
        SetText(this, "txtHeight", position->GetAltitudeText());
        // A heading is known only while moving: then the arrow turns with it.
        if (position->IsMoving()) {
            SetStatusIndicatorState(arrow, static_cast<unsigned>(position->GetRelativeSector()));
            if (compass != nullptr)
                compass->hide();
        } else {
            if (compass != nullptr) {
                compass->setContent(TranslatedText(position->GetBearingSector()));
                compass->show();
            }
            if (arrow != nullptr)
                arrow->hide();
        }
    }
    if (auto* icon = Child<CvnIcon>(this, "iconWptType")) {
        icon->setImage(waypoint->GetIcon(icon->width(), icon->height()));
        icon->update();
    }
    ShowMark(this, "favoriteIcon", waypoint->IsFavorite());
    ShowMark(this, "mediaIcon", waypoint->HasMedia());
}

void WptListItem::SetButtonState(QStyle::State state)
{
    if (auto* background = Child<CvnPushButton>(this, "WptListItemPB"))
        background->SetState(state);
}

void WptListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}
