#include "BaseMapBubble.h"

#include "IMapQuickInfo.h"

namespace {

constexpr char kOnUpdate[] = "1OnUpdate()";

}  // namespace

BaseMapBubble::BaseMapBubble(QWidget* parent) : BaseMapPopUp(parent)
{
}

void BaseMapBubble::UpdatePosition()
{
    if (m_quickInfo == nullptr)
        return;
    // A plain move applies at once also before the first show; only the move event waits.
    move(m_quickInfo->GetScreenPoint() - m_offset);
}

void BaseMapBubble::OnUpdate()
{
    UpdatePosition();
}

void BaseMapBubble::OnGoClick()
{
    emit GoClicked();
}

void BaseMapBubble::showEvent(QShowEvent* event)
{
    BaseMapPopUp::showEvent(event);
    if (m_quickInfo != nullptr)
        m_quickInfo->ConnectBitmapUpdated(this, kOnUpdate, true);
    for (const char* name : {"btnGo", "btnDetails", "btnNewWpt"}) {
        if (auto* button = findChild<QWidget*>(QString::fromLatin1(name)))
            button->hide();
    }
}

void BaseMapBubble::hideEvent(QHideEvent* event)
{
    if (m_quickInfo != nullptr)
        m_quickInfo->ConnectBitmapUpdated(this, kOnUpdate, false);
    BaseMapPopUp::hideEvent(event);
}
