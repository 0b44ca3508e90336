#include "UiHelpers.h"

#include "CvnVirtualList.h"
#include "IMapView.h"
#include "TescaWindowMessages.h"
#include "cvnHostWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QMetaMethod>
#include <QMetaType>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>

#include "ICompassDataProvider.h"
#include "ContextMenuItem.h"
#include "CvnDataFieldUtility.h"
#include "SMessageBoxData.h"
#include "UIFlowMngr.h"

bool InvokeBySignature(QObject* object, const char* signature, QGenericArgument a0, QGenericArgument a1,
                       QGenericArgument a2, QGenericArgument a3, QGenericArgument a4, QGenericArgument a5,
                       QGenericArgument a6, QGenericArgument a7, QGenericArgument a8, QGenericArgument a9)
{
    if (object == nullptr || signature == nullptr || signature[0] == '\0' || signature[1] == '\0')
        return false;
    // Looked up as written: callers pass Qt's normal form, so a misspelt text is refused
    // rather than guessed at.
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfMethod(signature + 1);
    if (index < 0)
        return false;
    const QMetaMethod method = meta->method(index);
    QGenericArgument arguments[10] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9};
    // Extra arguments are dropped rather than refused, as the callers pass more than some
    // of their targets take.
    for (int i = method.parameterCount(); i < 10; ++i)
        arguments[i] = QGenericArgument();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return method.invoke(object, Qt::DirectConnection, arguments[0], arguments[1], arguments[2], arguments[3],
                         arguments[4], arguments[5], arguments[6], arguments[7], arguments[8], arguments[9]);
    QT_WARNING_POP
}

void RegisterSignatureArgumentTypes()
{
    qRegisterMetaType<QWidget*>("QWidget*");
    qRegisterMetaType<QWidget**>("QWidget**");
    qRegisterMetaType<UIFlowMngr*>("UIFlowMngr*");
    qRegisterMetaType<cvnSunMoonAzEl_t>("cvnSunMoonAzEl_t");
    qRegisterMetaType<SMessageBoxData>("SMessageBoxData");
    qRegisterMetaType<ContextMenuItem*>("ContextMenuItem*");
    qRegisterMetaType<IMapView*>("IMapView*");
    // The field types a flow answers the field type list with ("QVector<...>*" normalises to it).
    qRegisterMetaType<QList<CvnDataFieldUtility::TDataType>*>("QList<CvnDataFieldUtility::TDataType>*");
}

ClickForwarder::ClickForwarder(QObject* owner, const char* releaseSlot, const char* pressSlot, bool consume)
    : QObject(owner), m_releaseSlot(releaseSlot), m_pressSlot(pressSlot), m_consume(consume)
{
}

bool ClickForwarder::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr)
        return false;
    const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (!QRect(0, 0, widget->width(), widget->height()).contains(position))
        return false;
    if (type == QEvent::MouseButtonRelease) {
        if (m_releaseSlot.isEmpty())
            return false;
        InvokeBySignature(parent(), m_releaseSlot.constData());
        return m_consume;
    }
    if (m_pressSlot.isEmpty())
        return false;
    InvokeBySignature(parent(), m_pressSlot.constData());
    return m_consume;
}

bool InstallClickForwarder(QWidget* widget, QObject* owner, const char* releaseSlot, const char* pressSlot,
                           bool consume)
{
    if (widget == nullptr)
        return false;
    widget->installEventFilter(new ClickForwarder(owner, releaseSlot, pressSlot, consume));
    return true;
}

namespace ShellWaitScreen {
namespace {

bool g_shown = false;  // interface thread only

void Post(cvnHost::WParam request)
{
    const cvnHost::WindowHandle window = cvnHost::FindWindow(kWaitScreenWindowClass);
    if (window != 0)
        cvnHost::PostMessage(window, WindowMessages().waitScreen, request, 0);
}

}  // namespace

Token Show()
{
    if (g_shown)
        return Token::Nested;
    Post(1);
    g_shown = true;
    return Token::Outer;
}

void Hide(Token token)
{
    if (token != Token::Outer)
        return;
    Post(2);
    g_shown = false;
}

}  // namespace ShellWaitScreen

QWidget* KeysWidget(const QWidget* inside)
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    const QWidget* window = inside != nullptr ? inside->window() : nullptr;
    return window != nullptr ? window->focusWidget() : nullptr;
}

void FillComboBox(QComboBox* combo, const QStringList& texts, int currentIndex)
{
    if (combo == nullptr)
        return;
    combo->clear();
    if (texts.isEmpty()) {
        combo->setEnabled(false);
        return;
    }
    combo->setEnabled(true);
    combo->addItems(texts);
    combo->setCurrentIndex(currentIndex >= 0 && currentIndex < texts.size() ? currentIndex : 0);
}

void FillComboBoxWithValues(QComboBox* combo, const QStringList& texts, const QList<int>& values, int currentValue)
{
    if (combo == nullptr)
        return;
    combo->clear();
    if (texts.isEmpty() || texts.size() != values.size()) {
        combo->setEnabled(false);
        return;
    }
    combo->setEnabled(true);
    int current = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        combo->addItem(texts[i], values[i]);
        if (values[i] == currentValue)
            current = static_cast<int>(i);
    }
    combo->setCurrentIndex(current);
}

void GetVisibleRows(CvnVirtualList* list, int* first, int* count)
{
    if (list == nullptr || first == nullptr || count == nullptr)
        return;
    const int rows = list->model() != nullptr ? list->model()->rowCount() : 0;
    *first = rows == 0 ? -1 : 0;
    const QScrollBar* bar = list->verticalScrollBar();
    const int h = list->itemHeight();
    // Without a row height there are no rows to count by: every row counts as shown.
    if (bar == nullptr || !bar->isVisibleTo(list) || h <= 0) {
        *count = rows;
        return;
    }
    const int position = bar->value();
    *first = position / h + (position % h >= h / 2 ? 1 : 0);
    const int height = list->height();
    *count = std::min(rows, height / h + (height % h > h / 2 ? 1 : 0));
}

void DateTimeToSystemTime(const QDateTime& dateTime, SystemTime* time)
{
    if (time == nullptr)
        return;
    const QDate date = dateTime.date();
    const QTime clock = dateTime.time();
    time->year = static_cast<uint16_t>(date.year());
    time->month = static_cast<uint16_t>(date.month());
    time->day = static_cast<uint16_t>(date.day());
    time->hour = static_cast<uint16_t>(clock.hour());
    time->minute = static_cast<uint16_t>(clock.minute());
    time->second = static_cast<uint16_t>(clock.second());
    time->milliseconds = 0;
}
