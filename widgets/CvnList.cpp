#include "CvnList.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMetaObject>
#include <QScrollBar>
#include <algorithm>

#include "CorvanaControls.h"
#include "CvnListButton.h"

CvnList::CvnList(QWidget* parent) : QListWidget(parent)
{
    // The rows draw everything; the list is see-through.
    QPalette transparent = palette();
    transparent.setBrush(QPalette::Base, Qt::NoBrush);
    setPalette(transparent);
    setFrameShape(QFrame::NoFrame);
    if (QScrollBar* bar = verticalScrollBar())
        bar->setStyleSheet(CorvanaControls::GetVerticalScrollBarStyleSheet());
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EnableKinetic(true);
    connect(this, &QListWidget::itemClicked, this, &CvnList::onItemClicked);
    // A row button keeps the focused look of the row touched last; once the current row moves
    // on (a press on another row, the keys, the focus given back to a row), the look goes with
    // it: one row looks selected.
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        const QWidget* kept = current != nullptr ? itemWidget(current) : nullptr;
        for (int i = 0; i < count(); ++i) {
            QWidget* row = itemWidget(item(i));
            if (row == nullptr || row == kept)
                continue;
            QList<CvnListButton*> buttons = row->findChildren<CvnListButton*>();
            if (auto* face = qobject_cast<CvnListButton*>(row))
                buttons.append(face);
            for (CvnListButton* button : buttons) {
                QStyle::State state = button->ForcedState();
                if (!state.testFlag(QStyle::State_HasFocus))
                    continue;
                button->SetState(state.setFlag(QStyle::State_HasFocus, false));
                button->update();
            }
        }
    });
}

CvnList::~CvnList() = default;

QModelIndex CvnList::AddWidgetItem(QWidget* row)
{
    const QSize size = row->geometry().size();
    auto* item = new QListWidgetItem(nullptr, QListWidgetItem::UserType);
    item->setSizeHint(size);
    addItem(item);
    setItemWidget(item, row);
    if (m_rowHeight == 0)
        m_rowHeight = size.height();
    if (CorvanaControls::IsKeypadNavigation()) {
        row->setFocusPolicy(Qt::StrongFocus);
        if (count() == 1) {
            setCurrentRow(0);
            row->setFocus();
        }
    }
    return indexFromItem(item);
}

QModelIndex CvnList::itemIndex(QListWidgetItem* item) const
{
    return indexFromItem(item);
}

bool CvnList::IsLeftSidePressed() const
{
    return m_pressX < geometry().width() / 5;
}

void CvnList::GetListPageInfo(int& page, int& pages) const
{
    page = 1;
    pages = 1;
    const QScrollBar* bar = verticalScrollBar();
    const int h = geometry().height();
    // Nothing is divided by a list of no height.
    if (!bar || h <= 0)
        return;
    int range = bar->maximum() - bar->minimum();
    // Rows added since the view last laid itself out are not in the bar's range yet (a screen
    // asks right after filling its list): their range is what the layout will give, so that
    // the count is the same before and after the first scroll.
    if (range <= 0) {
        int rowsHeight = 0;
        for (int i = 0; i < count(); ++i)
            rowsHeight += item(i)->sizeHint().height();
        range = std::max(0, rowsHeight - h);
    }
    if (range > 0) {
        pages = (h + range) / h + ((h + range) % h ? 1 : 0);
        // The number changes half a page early.
        page = bar->value() == bar->minimum() + range ? pages : (bar->value() + h / 2 + h) / h;
        return;
    }
    if (m_rowHeight <= 0)
        return;
    const double rowsPerPage = static_cast<double>(h) / m_rowHeight;
    if (static_cast<int>(rowsPerPage) == 0)
        return;
    const int rows = count();
    pages = static_cast<int>(rows / rowsPerPage);
    if (static_cast<int>(pages * rowsPerPage - rows) != 0)
        ++pages;
}

void CvnList::onKeyAction()
{
    const QModelIndex current = currentIndex();
    if (current.row() != -1)
        emit clicked(current);
}

void CvnList::onScrollPage(int nPageCount)
{
    if (QScrollBar* bar = verticalScrollBar())
        bar->setValue(std::clamp(bar->value() + nPageCount * bar->pageStep(), bar->minimum(), bar->maximum()));
}

void CvnList::onItemClicked(QListWidgetItem* item)
{
    QWidget* row = item ? itemWidget(item) : nullptr;
    if (!row)
        return;
    if (row->metaObject()->indexOfSlot("onListItemClicked()") >= 0) {
        QMetaObject::invokeMethod(row, "onListItemClicked", Qt::DirectConnection);
        return;
    }
    if (auto* button = row->findChild<CvnListButton*>())
        QMetaObject::invokeMethod(button, "onListItemClicked", Qt::DirectConnection);
}

void CvnList::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_pressX = at.x();
    m_pressY = at.y();
    m_kineticY = at.y();
    OnMousePressed(event);
    QListWidget::mousePressEvent(event);
}

void CvnList::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_releaseX = at.x();
    m_releaseY = at.y();
    // Clicks reach the list only through KineticClick.
    OnMouseReleased(event);
}

void CvnList::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMoved(event);
}

void CvnList::keyPressEvent(QKeyEvent* event)
{
    qDebug("CvnList::keyPressEvent(QKeyEvent * event)");
    QListWidget::keyPressEvent(event);
}

void CvnList::keyReleaseEvent(QKeyEvent* event)
{
    qDebug("CvnList::keyReleaseEvent(QKeyEvent * event)");
    const int key = event->key();
    QScrollBar* bar = verticalScrollBar();
    if ((key == Qt::Key_Plus || key == Qt::Key_Minus) && !event->isAutoRepeat() && model()->rowCount() > 1 && bar) {
        if (key == Qt::Key_Plus) {
            bar->setValue(0);
            setCurrentRow(0);
        } else {
            bar->setValue(bar->maximum());
            setCurrentRow(count() - 1);
        }
    }
    QListWidget::keyReleaseEvent(event);
}

void CvnList::paintEvent(QPaintEvent*)
{
    // Everything visible is the rows' own painting.
}

bool CvnList::focusNextPrevChild(bool)
{
    return false;
}

QPoint CvnList::KineticCurrentPosition() const
{
    return QPoint(0, m_kineticY);
}

void CvnList::KineticClick(const QPoint& position)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(position), viewport()->mapToGlobal(QPointF(position)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QListWidget::mouseReleaseEvent(&release);
}

void CvnList::KineticStart(const QPoint& position)
{
    m_kineticY = position.y();
    const QScrollBar* bar = verticalScrollBar();
    m_valueAtStart = bar ? bar->value() : 0;
}

bool CvnList::KineticScroll(const QPoint& position)
{
    if (m_rowHeight == 0)
        return false;
    const int d = position.y() - m_kineticY;
    m_kineticY = position.y();
    if (QScrollBar* bar = verticalScrollBar())
        bar->setValue(std::clamp(bar->value() + d, bar->minimum(), bar->maximum()));
    // Also at either end, so that a fling there runs until it has slowed down.
    return true;
}

void CvnList::KineticStop(const QPoint& position)
{
    m_kineticY = position.y();
    const QScrollBar* bar = verticalScrollBar();
    m_valueAtStop = bar ? bar->value() : 0;
    // A drag that moved nothing, begun and ended on one row, is a tap on it. A finger that stops
    // a fling (the stop comes while the list is still gliding) is no tap: the rows it would
    // compare belong to the earlier drag.
    if (m_valueAtStop != m_valueAtStart || IsAutoscrolling())
        return;
    QListWidgetItem* pressed = itemAt(m_pressX, m_pressY);
    QListWidgetItem* released = itemAt(m_releaseX, m_releaseY);
    QWidget* pressedRow = pressed ? itemWidget(pressed) : nullptr;
    QWidget* releasedRow = released ? itemWidget(released) : nullptr;
    if (pressedRow == releasedRow)
        KineticClick(QPoint(m_releaseX, m_releaseY));
}
