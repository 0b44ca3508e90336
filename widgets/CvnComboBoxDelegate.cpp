#include "CvnComboBoxDelegate.h"

#include <QPainter>

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnTextBox.h"
#include "fitFontToWidth.h"

CvnComboBoxDelegate::CvnComboBoxDelegate(CvnComboBox* box) : QItemDelegate(box), m_box(box) {}

void CvnComboBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CvnComboBoxListView* list = m_box->popupList();
    const bool current = list && list->currentIndex() == index;
    const QPixmap& background =
        current ? (m_pressed ? m_box->itemPressed() : m_box->itemFocused()) : m_box->itemNormal();
    painter->drawPixmap(option.rect.topLeft(), background);

    const QRect textRect = option.rect.adjusted(m_box->popupTextMargin(), 0, 0, 0);
    const QString text = m_box->itemText(index.row());
    QString elided;
    const CvnTextBox* label = m_box->label();
    const QFont fitted =
        fitFontToWidth(m_box->font(), text, textRect.width(), label->minFontPixelSize(), label->maxFontStretch(), elided);
    painter->save();
    painter->setFont(fitted);
    painter->drawText(textRect, Qt::AlignVCenter, elided.isEmpty() ? text : elided);
    painter->restore();
}

QSize CvnComboBoxDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return m_box->itemNormal().size();
}
