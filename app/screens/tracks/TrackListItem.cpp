#include "TrackListItem.h"

#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"

#include <QMouseEvent>

TrackListItem::TrackListItem(QWidget* parent) : AppScreen(parent)
{
    SetLayoutName(QStringLiteral("TrackListItem"));
    LoadLayout();
    m_ctrl = findChild<CvnPushButton*>(QStringLiteral("TrackListItemCtrl"));
    m_name = findChild<CvnTextBox*>(QStringLiteral("textName"));
    m_distance = findChild<CvnTextBox*>(QStringLiteral("textDistance"));
    m_startTime = findChild<CvnTextBox*>(QStringLiteral("textStartTime"));
    m_elevation = findChild<CvnTextBox*>(QStringLiteral("textElvChange"));
    m_favorite = findChild<CvnIcon*>(QStringLiteral("iconFavorite"));
    m_icon = findChild<CvnIcon*>(QStringLiteral("icon"));
    m_media = findChild<CvnIcon*>(QStringLiteral("mediaIcon"));
    if (CorvanaControls::IsKeypadNavigation()) {
        if (QWidget* go = findChild<QWidget*>(QStringLiteral("btnGo")))
            go->hide();
    }
}

TrackListItem::~TrackListItem() = default;

void TrackListItem::SetData(const TrackListItemData& data)
{
    if (m_name != nullptr)
        m_name->setContent(data.name);
    if (m_distance != nullptr)
        m_distance->setContent(data.distance);
    if (m_startTime != nullptr)
        m_startTime->setContent(data.startTime);
    if (m_icon != nullptr) {
        m_icon->setImage(data.icon);
        m_icon->update();
    }
    if (m_elevation != nullptr)
        m_elevation->setContent(data.elevationChange);
    if (m_favorite != nullptr)
        m_favorite->setVisible(data.favorite);
    if (m_media != nullptr)
        m_media->setVisible(data.media);
}

void TrackListItem::SetState(QStyle::State state)
{
    if (m_ctrl != nullptr)
        m_ctrl->SetState(state);
}

void TrackListItem::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}
