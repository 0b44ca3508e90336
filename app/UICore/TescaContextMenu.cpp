#include "TescaContextMenu.h"

#include "ContextMenuItem.h"
#include "CorvanaControls.h"
#include "CvnList.h"
#include "CvnPopup.h"
#include "OpenPopups.h"
#include "ScrollButtonsWidget.h"
#include "UiHelpers.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMetaMethod>

namespace {

// The row's value and the row itself, as far as the slot declares parameters. A slot that takes a
// pointer in the value's place (OnTakePicture(QWidget*)) gets null: an int read as a pointer
// would carry stack bytes into its upper half.
void InvokeRow(ContextMenuItem* item)
{
    QObject* receiver = item->Receiver();
    const char* slot = item->Slot();
    const int index = slot[0] != '\0' ? receiver->metaObject()->indexOfMethod(slot + 1) : -1;
    const QMetaMethod method = index >= 0 ? receiver->metaObject()->method(index) : QMetaMethod();
    const QByteArray first = method.parameterCount() > 0 ? method.parameterTypeName(0) : QByteArray();
    if (first.endsWith('*')) {
        void* none = nullptr;
        InvokeBySignature(receiver, slot, QGenericArgument(first.constData(), &none), Q_ARG(ContextMenuItem*, item));
        return;
    }
    InvokeBySignature(receiver, slot, Q_ARG(int, item->Id()), Q_ARG(ContextMenuItem*, item));
}

}  // namespace

TescaContextMenu::TescaContextMenu(QWidget* parent) : CvnPopupHandler(parent)
{
    LoadLayout();
    SetOpenContextMenu(this);
    if (CorvanaControls::IsKeypadNavigation()) {
        if (QWidget* close = findChild<QWidget*>(QStringLiteral("btnClose")))
            close->hide();
        setFocus();
    }
}

TescaContextMenu::~TescaContextMenu()
{
    if (OpenContextMenu() == this)
        SetOpenContextMenu(nullptr);
}

void TescaContextMenu::OnLayoutLoaded()
{
    m_list = findChild<CvnList*>(QStringLiteral("listMenu"));
    if (m_list != nullptr && !CorvanaControls::IsKeypadNavigation())
        SetupScrollButtons(this, m_list);
    // The rows are as wide as the list: when the scroll bar comes it covers their right end.
    if (m_list != nullptr)
        m_list->viewport()->installEventFilter(this);
    if (auto* close = findChild<QAbstractButton*>(QStringLiteral("btnClose")))
        connect(close, &QAbstractButton::clicked, this, &TescaContextMenu::OnCloseClicked);
    Popup();
    UseScreenshotBackground();
}

CvnList* TescaContextMenu::List() const
{
    return m_list;
}

void TescaContextMenu::OnLayoutUnloading()
{
    m_list = nullptr;
}

void TescaContextMenu::AddItem(const QPixmap& icon, const QString& text, QObject* receiver, const char* slot, int id,
                               bool keepOpen)
{
    if (m_list == nullptr)
        return;
    auto* item = new ContextMenuItem(m_list, receiver, slot, id, keepOpen);
    item->SetIconAndText(icon, text);
    connect(item, SIGNAL(itemClicked(ContextMenuItem*)), this, SLOT(OnItemClicked(ContextMenuItem*)));
    m_list->AddWidgetItem(item);
    item->FitTextWithin(m_list->viewport()->width());
    if (m_list->count() == 1) {
        m_list->setCurrentRow(0);
        item->setFocus();
    }
    if (!m_sized && rowCountHint != 0)
        UpdateGeometry();
}

void TescaContextMenu::UpdateGeometry()
{
    if (m_list == nullptr)
        return;
    QWidget* buttons = findChild<QWidget*>(QStringLiteral("ScrollButtonsWidget"));
    int buttonsHeight = buttons != nullptr ? buttons->height() : 0;
    m_sized = true;
    CvnPopup* frame = Popup();
    if (frame == nullptr)
        return;
    const int itemHeight = m_list->itemHeight();
    const int rows = m_list->count();
    const int wanted = (rowCountHint != 0 ? rowCountHint : rows) * itemHeight;
    if (rows * itemHeight <= frame->clientMaxHeight())
        buttonsHeight = 0;  // the rows fit: no room for page buttons
    const int oldHeight = frame->clientAreaHeight();
    frame->setClientAreaHeight(wanted + buttonsHeight);
    int newHeight = frame->clientAreaHeight();
    // Whole rows only; a menu without rows has no row height to cut by.
    if (itemHeight > 0 && (newHeight - buttonsHeight) % itemHeight != 0) {
        newHeight -= (newHeight - buttonsHeight) % itemHeight;
        frame->setClientAreaHeight(newHeight);
    }
    const QRect client = frame->clientRect();
    const QRect old = m_list->geometry();
    m_list->setGeometry(QRect(QPoint(old.left(), client.top()), QPoint(old.right(), client.bottom() - buttonsHeight)));
    const int shift = (newHeight - oldHeight) >> 1;
    for (const char* name : {"txtTitle", "btnClose"}) {
        if (QWidget* widget = findChild<QWidget*>(QLatin1String(name)))
            widget->move(widget->x(), widget->y() - shift);
    }
    if (buttons != nullptr)
        buttons->move(buttons->x(), m_list->geometry().bottom() + 1);
    frame->update();
}

void TescaContextMenu::FitRowTexts()
{
    if (m_list == nullptr)
        return;
    const int shown = m_list->viewport()->width();
    for (int i = 0; i < m_list->count(); ++i) {
        if (auto* row = qobject_cast<ContextMenuItem*>(m_list->itemWidget(m_list->item(i))))
            row->FitTextWithin(shown);
    }
}

bool TescaContextMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (m_list != nullptr && watched == m_list->viewport() && event->type() == QEvent::Resize)
        FitRowTexts();
    return CvnPopupHandler::eventFilter(watched, event);
}

void TescaContextMenu::Show()
{
    show();
}

void TescaContextMenu::CloseMenu()
{
    if (OpenContextMenu() == this)
        SetOpenContextMenu(nullptr);
    close();
}

void TescaContextMenu::OnCloseClicked()
{
    CloseMenu();
}

void TescaContextMenu::OnItemClicked(ContextMenuItem* item)
{
    if (item == nullptr)
        return;
    const bool keepOpen = item->KeepOpen();
    if (!keepOpen)
        hide();
    // The receiver may close the screen under the menu, and with it the menu and its rows.
    QPointer<TescaContextMenu> self(this);
    if (item->Receiver() != nullptr && item->Slot() != nullptr)
        InvokeRow(item);
    if (!keepOpen && self != nullptr)
        CloseMenu();
}

void TescaContextMenu::OnItemClicked(QListWidgetItem* listItem)
{
    if (m_list == nullptr || listItem == nullptr)
        return;
    auto* item = qobject_cast<ContextMenuItem*>(m_list->itemWidget(listItem));
    if (item == nullptr)
        return;
    if (!item->KeepOpen())
        hide();
    QPointer<TescaContextMenu> self(this);
    if (item->Receiver() != nullptr && item->Slot() != nullptr) {
        m_invoking = true;
        InvokeRow(item);
        if (self == nullptr)
            return;
        m_invoking = false;
    } else {
        emit itemClicked(m_list->row(listItem), item->Id());
        if (self == nullptr)
            return;
    }
    CloseMenu();
}

void TescaContextMenu::OnTapOutside()
{
    // The resource manager is the widgets' sound manager.
    InvokeBySignature(CorvanaControls::GetSoundManager(), "1PlayClickSound(int,bool)", Q_ARG(int, kCloseSound),
                      Q_ARG(bool, true));
    CloseMenu();
}

void TescaContextMenu::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CvnPopupHandler::keyPressEvent(event);
}

void TescaContextMenu::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    event->accept();
    if (event->isAutoRepeat())
        return;
    if (key == Qt::Key_Escape) {
        if (auto* close = findChild<QAbstractButton*>(QStringLiteral("btnClose")))
            close->click();
    } else if (key == Qt::Key_Return) {
        for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
            if (button->hasFocus()) {
                button->click();
                break;
            }
        }
    }
    // Other keys stop here: the list moves its own current row.
}

void TescaContextMenu::focusInEvent(QFocusEvent* event)
{
    CvnPopupHandler::focusInEvent(event);
    if (m_list != nullptr && m_list->currentItem() != nullptr) {
        if (QWidget* row = m_list->itemWidget(m_list->currentItem()))
            row->setFocus();
    }
}

void TescaContextMenu::closeEvent(QCloseEvent* event)
{
    // Not while a row's receiver runs: the row and the list are still in use.
    if (m_invoking) {
        event->ignore();
        return;
    }
    CvnPopupHandler::closeEvent(event);
}

void TescaContextMenu::showEvent(QShowEvent* event)
{
    CvnPopupHandler::showEvent(event);
    if (!CorvanaControls::IsKeypadNavigation()) {
        if (QWidget* close = findChild<QWidget*>(QStringLiteral("btnClose")))
            close->setFocus();
    }
}
