#include "RouteListItem.h"

#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "RouteScreenParts.h"

#include <QMouseEvent>

RouteListItem::RouteListItem(QWidget* parent) : AppScreen(parent)
{
    SetLayoutName(QStringLiteral("RouteListItem"));
    LoadLayout();
    m_rowButton = findChild<CvnPushButton*>(QStringLiteral("RouteListItemCtrl"));
    if (CorvanaControls::IsKeypadNavigation()) {
        if (QWidget* go = findChild<QWidget*>(QStringLiteral("btnGo")))
            go->hide();
    }
}

RouteListItem::~RouteListItem() = default;

void RouteListItem::Fill(Routes::IRouteDataInfo& route, bool full)
{
    using RouteScreen::SetText;
    if (full) {
        QString distance;
        if (const Routes::IRoutePointsPtr points = route.GetPoints(); points && points->Count() > 0) {
            const Routes::IRoutePointPtr first = points->GetPoint(0);
            if (const auto position = first ? first->GetPositionInfo() : nullptr)
                distance = position->GetDistanceText();
        }
        if (auto* icon = findChild<CvnIcon*>(QStringLiteral("icon"))) {
            icon->setImage(route.GetIcon(icon->width(), icon->height()));
            icon->update();
        }
        SetText(this, "textName", route.GetName());
        SetText(this, "textPointsCount", QStringLiteral("( %1 )").arg(route.GetPointCountText()));
        SetText(this, "textDistance", distance);
        SetText(this, "textElvChange", route.GetElevationDifferenceText());
    }
    RouteScreen::SetShown(this, "favoriteIcon", route.IsFavorite());
    RouteScreen::SetShown(this, "ItemIcon_Picture", route.HasMedia());
}

void RouteListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}
