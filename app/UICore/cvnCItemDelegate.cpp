#include "cvnCItemDelegate.h"

#include "CorvanaControls.h"
#include "CvnVirtualList.h"
#include "cvnCItemClickableButtons.h"

#include <QMouseEvent>
#include <QPainter>

cvnCItemDelegate::cvnCItemDelegate(cvnCItemCtrlProvider* provider, CvnVirtualList* list)
    : QAbstractItemDelegate(list),
      m_templateWidget(provider != nullptr ? provider->TemplateWidget() : nullptr),
      m_provider(provider),
      m_list(list)
{
    if (m_templateWidget != nullptr)
        m_rowPicture = QPixmap(m_templateWidget->size());
}

cvnCItemDelegate::~cvnCItemDelegate() = default;

void cvnCItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_provider == nullptr || m_templateWidget == nullptr)
        return;
    m_provider->FillWidget(index, m_templateWidget, option, cvnCItemCtrlProvider::kFillForPaint);
    bool pressed = false;
    if (m_state != Idle && m_buttons != nullptr) {
        if (CorvanaControls::IsKeypadNavigation())
            pressed = m_list != nullptr && m_list->hasFocus() && m_list->currentIndex().row() == index.row() &&
                      m_pressedRow == index.row();
        else
            pressed = m_pressedRow == index.row();
        if (pressed)
            m_buttons->ShowPressed();
    }
    if (m_rowPicture.size() != m_templateWidget->size())
        m_rowPicture = QPixmap(m_templateWidget->size());
    painter->save();
    m_rowPicture.fill(Qt::transparent);
    // A mask the template may carry is for the hidden widget, not for the picture of its row.
    m_templateWidget->render(&m_rowPicture, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
    painter->drawPixmap(option.rect.topLeft(), m_rowPicture);
    painter->restore();
    if (m_state != Idle && m_pressedRow == index.row() && m_buttons != nullptr)
        m_buttons->ShowReleased();
}

QSize cvnCItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return m_templateWidget != nullptr ? m_templateWidget->size() : QSize();
}

void cvnCItemDelegate::AttachButtons(cvnCItemClickableButtonsI* buttons)
{
    if (m_buttons != nullptr || !m_connections.isEmpty()) {
        // Detached: the list's presses must not reach a delegate without buttons.
        m_state = Idle;
        m_pressedRow = -1;
        m_buttons = nullptr;
        for (const QMetaObject::Connection& connection : m_connections)
            disconnect(connection);
        m_connections.clear();
        return;
    }
    if (buttons == nullptr || m_list == nullptr)
        return;
    m_buttons = buttons;
    m_connections << connect(m_list, &CvnVirtualList::ListMouseButtonPress, this, &cvnCItemDelegate::ListMouseButtonPress)
                  << connect(m_list, &CvnVirtualList::ListMouseButtonRelease, this,
                             &cvnCItemDelegate::ListMouseButtonRelease)
                  << connect(m_list, &CvnVirtualList::ListStartKineticScroll, this,
                             &cvnCItemDelegate::ListStartKineticScroll)
                  << connect(m_list, &CvnVirtualList::ListStopKineticScroll, this,
                             &cvnCItemDelegate::ListStopKineticScroll);
}

void cvnCItemDelegate::SetPressedRow(int row)
{
    if (row == -1) {
        m_state = Idle;
        m_pressedRow = -1;
        return;
    }
    m_state = ButtonPressed;
    m_pressedRow = row;
}

void cvnCItemDelegate::RepaintRow(int row)
{
    if (m_list == nullptr || m_list->model() == nullptr || row < 0)
        return;
    m_list->viewport()->update(m_list->visualRect(m_list->model()->index(row, 0)));
}

void cvnCItemDelegate::ListMouseButtonPress(QMouseEvent* event, bool& handled)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = m_list->indexAt(at);
    if (!index.isValid())
        return;
    const QPoint pos = at - m_list->visualRect(index).topLeft();
    m_provider->FillWidget(index, m_templateWidget, QStyleOptionViewItem(), cvnCItemCtrlProvider::kFillForHitTest);
    if (!m_buttons->HitTest(m_templateWidget, index.row(), pos.x(), pos.y()))
        return;
    m_state = ButtonPressed;
    m_pressedRow = index.row();
    handled = true;
    if (m_list->currentIndex() == index)
        RepaintRow(index.row());
    else
        m_list->setCurrentIndex(index);
}

void cvnCItemDelegate::ListMouseButtonRelease(QMouseEvent*, bool& handled)
{
    if (m_state != ButtonPressed && m_state != Scrolling)
        return;
    handled = m_state == ButtonPressed;
    const int row = m_pressedRow;
    if (m_state == ButtonPressed)
        m_buttons->Release(m_templateWidget, row, true);
    m_state = Idle;
    m_pressedRow = -1;
    RepaintRow(row);
}

void cvnCItemDelegate::ListStartKineticScroll()
{
    if (m_state == ButtonPressed)
        m_state = Scrolling;
}

void cvnCItemDelegate::ListStopKineticScroll()
{
    if (m_state == Scrolling) {
        m_state = Idle;
        m_pressedRow = -1;
    }
}
