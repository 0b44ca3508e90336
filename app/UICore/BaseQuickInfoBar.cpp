#include "BaseQuickInfoBar.h"

BaseQuickInfoBar::BaseQuickInfoBar(QWidget* parent) : BaseMapPopUp(parent)
{
}

void BaseQuickInfoBar::UpdatePosition()
{
    setGeometry(QRect(m_offset, size()));
}
