#include "CvnComboBoxListView.h"

#include <QKeyEvent>

#include "CvnComboBox.h"
#include "CvnComboBoxDelegate.h"

CvnComboBoxListView::CvnComboBoxListView(CvnComboBox* box) : CvnVirtualList(nullptr), m_box(box) {}

CvnComboBoxListView::~CvnComboBoxListView() = default;

void CvnComboBoxListView::repaintCurrentRow()
{
    viewport()->repaint(visualRect(currentIndex()).adjusted(0, -1, 0, 1));
}

static CvnComboBoxDelegate* DelegateOf(const QAbstractItemView& view)
{
    return qobject_cast<CvnComboBoxDelegate*>(view.itemDelegate());
}

void CvnComboBoxListView::mousePressEvent(QMouseEvent* event)
{
    m_moved = false;
    if (CvnComboBoxDelegate* delegate = DelegateOf(*this))
        delegate->setPressed(true);
    repaintCurrentRow();
    CvnVirtualList::mousePressEvent(event);
}

void CvnComboBoxListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_moved) {
        const int row = currentIndex().row();
        m_box->hidePopup(true);
        m_box->setNewItem(row);
    }
    if (CvnComboBoxDelegate* delegate = DelegateOf(*this))
        delegate->setPressed(false);
    repaintCurrentRow();
    CvnVirtualList::mouseReleaseEvent(event);
}

void CvnComboBoxListView::keyPressEvent(QKeyEvent* event)
{
    qDebug("CvnComboBoxListView::keyPressEvent");
    if (event->key() == Qt::Key_Escape)
        return;
    QListView::keyPressEvent(event);
}

void CvnComboBoxListView::keyReleaseEvent(QKeyEvent* event)
{
    qDebug("CvnComboBoxListView::keyReleaseEvent");
    const int key = event->key();
    if (!event->isAutoRepeat()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int row = currentIndex().row();
            m_box->hidePopup(true);
            m_box->setNewItem(row);
            event->accept();
            return;
        }
        if (key == Qt::Key_Escape || key == Qt::Key_F4 || (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
            m_box->hidePopup(true);
            event->accept();
            return;
        }
    }
    CvnVirtualList::keyReleaseEvent(event);
}

void CvnComboBoxListView::focusOutEvent(QFocusEvent*)
{
    m_box->hidePopup(false);
}

bool CvnComboBoxListView::KineticScroll(const QPoint& position)
{
    m_moved = true;
    return CvnVirtualList::KineticScroll(position);
}

void CvnComboBoxListView::KineticStop(const QPoint& position)
{
    m_moved = false;
    CvnVirtualList::KineticStop(position);
}

void CvnComboBoxListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    m_box->emitHighlightedSignals(current.row());
    CvnVirtualList::currentChanged(current, previous);
}
