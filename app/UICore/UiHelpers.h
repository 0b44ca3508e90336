// Helpers the screens and flows use everywhere: calling a slot by its signature text (how a
// screen asks its flow for a provider), forwarding a click on any widget to a slot of its
// owner, the shell's wait screen, combo-box fillers, the visible rows of a virtual list and
// the conversion of a date-time to the system's time record.
#pragma once

#include <QByteArray>
#include <QGenericArgument>
#include <QList>
#include <QObject>
#include <QStringList>
#include <cstdint>

#include "cvnHostDevice.h"

class QComboBox;
class QDateTime;
class QWidget;
class CvnVirtualList;

// Calls the method of the object named by the slot text ("1QueryInterface(ICommonSettings**)":
// a code character, then the signature), synchronously. The signature must be in Qt's normal
// form (no blanks, "QString" for "const QString&", "QList" for "QVector"): it is looked up as
// written. Arguments beyond the method's parameters are left out. False when there is no such
// method or the call could not be made.
bool InvokeBySignature(QObject* object, const char* signature, QGenericArgument a0 = QGenericArgument(),
                       QGenericArgument a1 = QGenericArgument(), QGenericArgument a2 = QGenericArgument(),
                       QGenericArgument a3 = QGenericArgument(), QGenericArgument a4 = QGenericArgument(),
                       QGenericArgument a5 = QGenericArgument(), QGenericArgument a6 = QGenericArgument(),
                       QGenericArgument a7 = QGenericArgument(), QGenericArgument a8 = QGenericArgument(),
                       QGenericArgument a9 = QGenericArgument());

// Registers the pointer and typedef argument types that calls by signature pass, so that the
// meta-object system knows them by name. Idempotent.
void RegisterSignatureArgumentTypes();

// A press, double click or release inside the widget calls the owner's slot (slot text as
// above, either may be null); consume says whether the event then stops there.
class ClickForwarder : public QObject {
    Q_OBJECT
public:
    ClickForwarder(QObject* owner, const char* releaseSlot, const char* pressSlot, bool consume);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QByteArray m_releaseSlot;
    QByteArray m_pressSlot;
    bool m_consume;
};
bool InstallClickForwarder(QWidget* widget, QObject* owner, const char* releaseSlot, const char* pressSlot,
                           bool consume);

// The shell's wait screen around a long operation; nested pairs ask the shell once.
namespace ShellWaitScreen {
enum class Token { Nested, Outer };
Token Show();
void Hide(Token token);
}  // namespace ShellWaitScreen

// The widget the keys go to: the application's focus widget, else the one the window of the
// given widget hands them to once it is active again (a screen that took the focus while
// another window held the display's has it only there). Null when there is neither.
QWidget* KeysWidget(const QWidget* inside);

void FillComboBox(QComboBox* combo, const QStringList& texts, int currentIndex);
void FillComboBoxWithValues(QComboBox* combo, const QStringList& texts, const QList<int>& values, int currentValue);

// The first row shown (-1 for an empty list) and how many rows fit.
void GetVisibleRows(CvnVirtualList* list, int* first, int* count);

// The system's time record, fields in the device's order.
using SystemTime = cvnHost::SystemTime;
// The day of week is left as it was.
void DateTimeToSystemTime(const QDateTime& dateTime, SystemTime* time);
