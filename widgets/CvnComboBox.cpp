#include "CvnComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cstdlib>

#include "CorvanaControls.h"
#include "CvnComboBoxDelegate.h"
#include "CvnComboBoxListView.h"
#include "CvnDelayTimer.h"
#include "CvnTextBox.h"

namespace {

// One run of the guard: the delay timer calls expire when the time is up; deleting the token
// first cancels the run.
class GuardToken final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void elapsed();

public slots:
    void expire() { emit elapsed(); }
};

}  // namespace

CvnComboBox::CvnComboBox(QWidget* parent)
    : QComboBox(parent), m_delegate(new CvnComboBoxDelegate(this)), m_label(new CvnTextBox(this))
{
    m_label->show();
    connect(this, &QComboBox::currentTextChanged, this, &CvnComboBox::onCurrentIndexChanged);
    if (QObject* manager = CorvanaControls::GetSoundManager())
        connect(this, SIGNAL(clicked(QString)), manager, SLOT(onPlayWidgetSound(QString)));
}

CvnComboBox::~CvnComboBox()
{
    qApp->removeEventFilter(this);
    stopGuard();
    // An open popup window has no parent: it would outlive the box.
    delete m_container.data();
}

int CvnComboBox::fontPixelSize() const
{
    return font().pixelSize();
}

void CvnComboBox::setFontPixelSize(int pixelSize)
{
    QFont sized = font();
    sized.setPixelSize(pixelSize);
    setFont(sized);
    if (QAbstractItemView* own = view())
        own->setFont(sized);
    m_label->setFontPixelSize(pixelSize);
}

void CvnComboBox::setNormal(const QPixmap& image)
{
    m_normal = image;
    setFixedSize(image.size());
}

void CvnComboBox::setPressed(const QPixmap& image)
{
    m_pressed = image;
    if (CorvanaControls::IsKeypadNavigation() && m_focused.isNull())
        m_focused = image;
}

void CvnComboBox::setArrowNormal(const QPixmap& image)
{
    m_arrowNormal = image;
    labelInitializing();
}

void CvnComboBox::setArrowOrigin(const QPoint& origin)
{
    m_arrowOrigin = origin;
    if (CorvanaControls::IsKeypadNavigation())
        labelInitializing();
}

void CvnComboBox::setItemNormal(const QPixmap& image)
{
    m_itemNormal = image;
    if (m_listView)
        m_listView->SetItemHeight(image.height());
}

void CvnComboBox::setTextMargin(int margin)
{
    m_textMargin = margin;
    labelInitializing();
}

void CvnComboBox::labelInitializing()
{
    m_label->move(m_textMargin, 0);
    const int keypadWidth = m_arrowOrigin.x() - m_textMargin + 10;
    if (CorvanaControls::IsKeypadNavigation() && keypadWidth > 0)
        m_label->resize(keypadWidth, height());
    else
        m_label->resize(width() - (m_arrowNormal.width() + m_textMargin), height());
}

void CvnComboBox::onCurrentIndexChanged(const QString& text)
{
    m_label->setContent(text);
}

void CvnComboBox::setNewItem(int index)
{
    setCurrentIndex(index);
    emit activated(index);
    emit textActivated(currentText());
}

void CvnComboBox::emitHighlightedSignals(int index)
{
    emit highlighted(index);
    emit textHighlighted(itemText(index));
}

void CvnComboBox::showPopup()
{
    QWidget* parent = parentWidget();
    if (m_popupShown || !parent)
        return;
    emit clicked(objectName());

    auto* container = new QWidget(nullptr);
    auto* list = new CvnComboBoxListView(this);
    if (QObject* manager = CorvanaControls::GetSoundManager())
        disconnect(list, SIGNAL(clicked(QString)), manager, SLOT(onPlayWidgetSound(QString)));
    container->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    QItemSelectionModel* oldSelection = list->selectionModel();
    list->setModel(model());
    delete oldSelection;
    list->setParent(container);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A plain box is one pixel wide (a sunken one would be two).
    list->setFrameStyle(QFrame::Box | QFrame::Plain);
    list->SetItemHeight(m_itemNormal.height());
    list->hide();
    list->setItemDelegate(m_delegate);

    const int rowHeight = m_itemNormal.height();
    QRect screenRect = screen()->geometry();
    const QPoint downOrigin = parent->mapToGlobal(QPoint(x() + m_popupOffset, y() + m_pressed.height() - rowHeight));
    const QPoint upOrigin = parent->mapToGlobal(QPoint(x() + m_popupOffset, y()));
    // The label is part of the box: only another widget over a corner counts as covering it.
    const auto isBoxAt = [this](QPoint local) {
        QWidget* under = QApplication::widgetAt(mapToGlobal(local));
        return under == this || under == m_label;
    };
    TPopupDirection direction = PopupDown;
    if (!isBoxAt(rect().bottomLeft())) {
        direction = PopupUp;
    } else {
        const int below = screenRect.bottom() - rowHeight - downOrigin.y();
        const int above = upOrigin.y() - rowHeight;
        if (below >= rowHeight * count())
            direction = PopupDown;
        else if (above <= below)
            direction = PopupDown;
        else
            direction = isBoxAt(rect().topLeft()) ? PopupUp : PopupDown;
    }
    QPoint origin = direction == PopupDown ? downOrigin : upOrigin;
    m_listView = list;
    m_container = container;
    QRect containerRect;
    bool clipped = false;
    prepareViewContainer(direction, screenRect, origin, containerRect, clipped);
    container->setGeometry(containerRect);

    // The strip of one row at the top stays see-through: the box shows through it.
    const int frame = list->frameWidth();
    const QRect listRect(QPoint(0, rowHeight),
                         QPoint(clipped ? container->width() : container->width() - frame, container->height() - frame));
    list->setGeometry(listRect);
    container->setMask(QRegion(listRect));
    list->setCurrentIndex(model()->index(currentIndex(), modelColumn(), rootModelIndex()));
    list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtCenter);

    startGuard();
    qApp->installEventFilter(this);
    container->show();
    container->raise();
    list->show();
    list->raise();
    list->setFocus();
    m_popupShown = true;
    update();
}

void CvnComboBox::prepareViewContainer(TPopupDirection direction, QRect& screen, QPoint& origin, QRect& out,
                                       bool& clipped)
{
    const int frame = m_listView ? m_listView->frameWidth() : 0;
    const int height = m_itemNormal.height() * (count() + 1) + 2 * frame;
    int top = origin.y();
    int rows = height;
    if (direction == PopupDown) {
        clipped = height >= screen.bottom() - origin.y();
        if (clipped)
            rows = screen.bottom() - origin.y() + 1;
    } else {
        clipped = height >= origin.y();
        top = clipped ? 0 : origin.y() - height;
        rows = clipped ? origin.y() : height;
    }
    out = QRect(origin.x(), top, m_itemNormal.width(), rows);
}

void CvnComboBox::hidePopup(bool takeFocus)
{
    if (!m_popupShown)
        return;
    // Closing the window takes the focus from the list, which asks to close again.
    m_popupShown = false;
    emit clicked(objectName());
    qApp->removeEventFilter(this);
    if (m_container) {
        m_container->setAttribute(Qt::WA_DeleteOnClose);
        m_container->close();
    }
    m_container = nullptr;
    m_listView = nullptr;
    if (takeFocus)
        setFocus();
    stopGuard();
    QComboBox::hidePopup();
    repaint();
}

void CvnComboBox::startGuard()
{
    stopGuard();
    auto* token = new GuardToken(this);
    m_guardToken = token;
    connect(token, &GuardToken::elapsed, this, [this, token] {
        m_guardToken = nullptr;
        token->deleteLater();
        guard();
    });
    CorvanaControls::GetDelayTimer().Start(kGuardMilliseconds, token, SLOT(expire()));
}

void CvnComboBox::stopGuard()
{
    delete m_guardToken.data();
    m_guardToken = nullptr;
}

void CvnComboBox::guard()
{
    if (m_popupShown && !(m_container && m_container->isVisible()))
        hidePopup(true);
}

bool CvnComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // Widgets only: the window sees the release before the widget it goes to, and closing the
    // popup there would keep it from the row it chooses.
    if (event->type() != QEvent::MouseButtonRelease || !watched->isWidgetType())
        return QComboBox::eventFilter(watched, event);
    const bool moved = m_listView && m_listView->moved();
    if (m_popupShown && !isGuardRunning() && !moved) {
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        hidePopup(true);
        // The release that closes the popup must not open it again.
        QWidget* under = QApplication::widgetAt(global);
        return under == this || under == m_label;
    }
    if (m_listView && !m_listView->hasFocus())
        m_listView->setMoved(false);
    return false;
}

void CvnComboBox::propagate(QEvent* event) const
{
    if (m_eventPropagation)
        event->ignore();
}

void CvnComboBox::mousePressEvent(QMouseEvent* event)
{
    // A press alone never opens the popup: the release decides.
    m_pressPosition = event->position().toPoint();
    propagate(event);
}

void CvnComboBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint d = event->position().toPoint() - m_pressPosition;
    if (std::abs(d.x()) <= kTapSlop && std::abs(d.y()) <= kTapSlop)
        showPopup();
    propagate(event);
}

void CvnComboBox::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    propagate(event);
}

void CvnComboBox::keyPressEvent(QKeyEvent* event)
{
    qDebug("CvnComboBox::keyPressEvent");
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Swallowed: the arrows never change the item, and never reach the parent.
        return;
    default:
        QComboBox::keyPressEvent(event);
        propagate(event);
    }
}

void CvnComboBox::keyReleaseEvent(QKeyEvent* event)
{
    qDebug("CvnComboBox::keyReleaseEvent");
    if (event->key() == Qt::Key_Return)
        showPopup();
    QComboBox::keyReleaseEvent(event);
    propagate(event);
}

void CvnComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    propagate(event);
}

void CvnComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    propagate(event);
}

void CvnComboBox::paintEvent(QPaintEvent*)
{
    const QPixmap* background = &m_normal;
    const QPixmap* arrow = &m_arrowNormal;
    if (!isEnabled()) {
        if (!m_disabled.isNull())
            background = &m_disabled;
    } else if (m_popupShown) {
        if (!m_pressed.isNull())
            background = &m_pressed;
        if (!m_arrowPressed.isNull())
            arrow = &m_arrowPressed;
    } else if (hasFocus() && !m_focused.isNull()) {
        background = &m_focused;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, *background);
    painter.drawPixmap(m_arrowOrigin, *arrow);
}

#include "CvnComboBox.moc"
