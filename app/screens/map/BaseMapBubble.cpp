#include "BaseMapBubble.h"

#include <QVariant>

BaseMapBubble::BaseMapBubble(QWidget* parent) : AppScreen(parent)
{
}

void BaseMapBubble::OnLayoutLoaded()
{
    // The layout sets the property on the screen, or on its root widget.
    QVariant offset = property("Offset");
    if (!offset.isValid()) {
        if (QWidget* root = findChild<QWidget*>(ProxyName()))
            offset = root->property("Offset");
    }
    if (offset.canConvert<QPoint>())
        m_anchor = offset.toPoint();
}

void BaseMapBubble::SetDataSource(IMapQuickInfo* source)
{
    m_dataSource = source;
    UpdatePosition();
}
