#include "CvnVirtualList.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "CorvanaControls.h"

namespace {

// Up and Down presses since the last one that was not an auto-repeat; one hold at a time is
// possible, so all lists share it.
int g_repeatCount = 0;

}  // namespace

CvnVirtualList::CvnVirtualList(QWidget* parent) : QListView(parent)
{
    QPalette transparent = palette();
    transparent.setBrush(QPalette::Base, Qt::NoBrush);
    setPalette(transparent);
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(true);
    if (QScrollBar* bar = verticalScrollBar())
        bar->setStyleSheet(CorvanaControls::GetVerticalScrollBarStyleSheet());
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    EnableKinetic(true);
    if (QObject* sounds = CorvanaControls::GetSoundManager())
        connect(this, SIGNAL(clicked(QString)), sounds, SLOT(onPlayWidgetSound(QString)));
    m_repeatTimer = new QTimer(this);
    connect(m_repeatTimer, &QTimer::timeout, this, &CvnVirtualList::OnRepeatKeyTimer);
}

CvnVirtualList::~CvnVirtualList()
{
    delete m_repeatTimer;
}

void CvnVirtualList::onKeyAction()
{
    const QModelIndex current = currentIndex();
    if (current.row() != -1)
        emit QAbstractItemView::clicked(current);
}

void CvnVirtualList::GetListPageInfo(int& page, int& pages) const
{
    page = 1;
    pages = 1;
    if (model() && model()->rowCount() == 0) {
        page = 0;
        return;
    }
    const QScrollBar* bar = verticalScrollBar();
    const int h = geometry().height();
    // Nothing is divided by a list of no height.
    if (!bar || h <= 0)
        return;
    const int range = bar->maximum() - bar->minimum();
    if (range > 0 && bar->isVisible()) {
        pages = (h + range) / h + ((h + range) % h ? 1 : 0);
        page = bar->value() == bar->maximum() ? pages : (bar->value() + h / 2 + h) / h;
        return;
    }
    if (m_rowHeight > 0 && model()) {
        const int rowsPerPage = std::max(1, h / m_rowHeight);
        const int rows = model()->rowCount();
        pages = rows / rowsPerPage + (rows % rowsPerPage ? 1 : 0);
    }
}

void CvnVirtualList::onScrollPage(int nPageCount)
{
    if (QScrollBar* bar = verticalScrollBar())
        bar->setValue(std::clamp(bar->value() + nPageCount * bar->pageStep(), bar->minimum(), bar->maximum()));
}

bool CvnVirtualList::CanMove() const
{
    const int row = currentIndex().row();
    if (row < 0 || !model())
        return false;
    if (m_lastKey == Qt::Key_Up)
        return row > 0;
    if (m_lastKey == Qt::Key_Down)
        return row < model()->rowCount() - 1;
    return false;
}

void CvnVirtualList::StopRepeat()
{
    m_repeatTimer->stop();
    m_lastKey = -1;
}

void CvnVirtualList::OnRepeatKeyTimer()
{
    if (m_lastKey == -1)
        return;
    if (!CanMove()) {
        StopRepeat();
        return;
    }
    const int step = m_lastKey == Qt::Key_Down ? kJumpRows : -kJumpRows;
    const int row = std::clamp(currentIndex().row() + step, 0, model()->rowCount() - 1);
    const QModelIndex target = model()->index(row, modelColumn(), rootIndex());
    setCurrentIndex(target);
    scrollTo(target, QAbstractItemView::EnsureVisible);
}

void CvnVirtualList::mousePressEvent(QMouseEvent* event)
{
    bool processed = false;
    if (!IsAutoscrolling())
        emit ListMouseButtonPress(event, processed);
    m_kineticY = event->position().toPoint().y();
    OnMousePressed(event);
    if (!processed) {
        const QModelIndex under = indexAt(event->position().toPoint());
        if (under.isValid())
            setCurrentIndex(under);
        QListView::mousePressEvent(event);
    }
}

void CvnVirtualList::mouseReleaseEvent(QMouseEvent* event)
{
    OnMouseReleased(event);
}

void CvnVirtualList::mouseDoubleClickEvent(QMouseEvent*)
{
    // Two taps are two taps, never a double click.
}

void CvnVirtualList::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMoved(event);
}

void CvnVirtualList::keyPressEvent(QKeyEvent* event)
{
    qDebug("CvnVirtualList::keyPressEvent(QKeyEvent * event)");
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        // The screen closes on the release; the press must not reach it as well.
        event->accept();
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (!event->isAutoRepeat()) {
            g_repeatCount = 0;
            m_lastKey = key;
        }
        if (g_repeatCount >= kSingleSteps) {
            if (!m_repeatTimer->isActive() && CanMove())
                m_repeatTimer->start(kRepeatMs);
            event->accept();
            return;
        }
        ++g_repeatCount;
    }
    QListView::keyPressEvent(event);
}

void CvnVirtualList::keyReleaseEvent(QKeyEvent* event)
{
    qDebug("CvnVirtualList::keyReleaseEvent(QKeyEvent * event)");
    if (!event->isAutoRepeat())
        StopRepeat();
    const int key = event->key();
    const int rows = model() ? model()->rowCount() : 0;
    QScrollBar* bar = verticalScrollBar();
    if ((key == Qt::Key_Plus || key == Qt::Key_Minus) && !event->isAutoRepeat() && rows > 1 && bar) {
        const int row = key == Qt::Key_Plus ? 0 : rows - 1;
        bar->setValue(key == Qt::Key_Plus ? 0 : bar->maximum());
        setCurrentIndex(model()->index(row, modelColumn(), rootIndex()));
    } else if (key == Qt::Key_Return && !event->isAutoRepeat() && m_actionKeyEnabled && hasFocus()) {
        onKeyAction();
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && m_repeatTimer->isActive()) {
        event->accept();
        return;
    }
    QListView::keyReleaseEvent(event);
}

QPoint CvnVirtualList::KineticCurrentPosition() const
{
    return QPoint(0, m_kineticY);
}

void CvnVirtualList::KineticClick(const QPoint& position)
{
    emit clicked(objectName());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(position), viewport()->mapToGlobal(QPointF(position)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    bool processed = false;
    emit ListMouseButtonRelease(&release, processed);
    if (processed)
        return;
    QListView::mouseReleaseEvent(&release);
    const QModelIndex under = indexAt(position);
    if (under.isValid())
        setCurrentIndex(under);
}

void CvnVirtualList::KineticStart(const QPoint& position)
{
    m_kineticY = position.y();
    emit ListStartKineticScroll();
}

bool CvnVirtualList::KineticScroll(const QPoint& position)
{
    const int d = position.y() - m_kineticY;
    m_kineticY = position.y();
    QScrollBar* bar = verticalScrollBar();
    if (bar && m_rowHeight != 0)
        bar->setValue(std::clamp(bar->value() + d, bar->minimum(), bar->maximum()));
    return true;
}

void CvnVirtualList::KineticStop(const QPoint& position)
{
    m_kineticY = position.y();
    emit ListStopKineticScroll();
}
