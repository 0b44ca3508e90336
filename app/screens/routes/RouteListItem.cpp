#include "RouteListItem.h"

#include "CorvanaControls.h"
#include "CvnPushButton.h"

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

void RouteListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}
