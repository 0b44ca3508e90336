#include "CvnFlowLayout.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

CvnFlowLayout::CvnFlowLayout(int margin, int hSpacing, int vSpacing) : m_hSpacing(hSpacing), m_vSpacing(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

CvnFlowLayout::~CvnFlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void CvnFlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* CvnFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* CvnFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int CvnFlowLayout::count() const
{
    return static_cast<int>(m_items.size());
}

Qt::Orientations CvnFlowLayout::expandingDirections() const
{
    return {};
}

bool CvnFlowLayout::hasHeightForWidth() const
{
    return true;
}

int CvnFlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), false);
}

void CvnFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

QSize CvnFlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize CvnFlowLayout::minimumSize() const
{
    QSize size(-1, -1);
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

int CvnFlowLayout::spacingFor(int stored, QStyle::PixelMetric metric, Qt::Orientation orientation,
                              const QLayoutItem& item) const
{
    if (stored >= 0)
        return stored;
    int spacing = -1;
    if (QObject* owner = parent()) {
        if (owner->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(owner);
            spacing = widget->style()->pixelMetric(metric, nullptr, widget);
        } else {
            spacing = static_cast<QLayout*>(owner)->spacing();
        }
    }
    if (spacing == -1) {
        const QWidget* widget = item.widget();
        const QStyle* style = widget ? widget->style() : QApplication::style();
        spacing = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, orientation);
    }
    return spacing;
}

int CvnFlowLayout::doLayout(const QRect& rect, bool move) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        const QSize hint = item->sizeHint();
        const int sx = spacingFor(m_hSpacing, QStyle::PM_LayoutHorizontalSpacing, Qt::Horizontal, *item);
        const int sy = spacingFor(m_vSpacing, QStyle::PM_LayoutVerticalSpacing, Qt::Vertical, *item);
        int nextX = x + hint.width() + sx;
        if (nextX - sx > area.right() && lineHeight > 0) {
            x = area.x();
            y = y + lineHeight + sy;
            nextX = x + hint.width() + sx;
            lineHeight = 0;
        }
        if (move)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y() + margins.bottom();
}
