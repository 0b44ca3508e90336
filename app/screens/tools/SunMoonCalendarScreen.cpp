#include "SunMoonCalendarScreen.h"

#include "ISunMoonProvider.h"
#include "cvnCalendarWidget.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QDateTime>
#include <QKeyEvent>
#include <QMetaType>
#include <QTextEdit>

namespace {

// The days at either end of a month from which Up or Down leaves the calendar.
constexpr int kDaysInWeek = 7;

bool IsUpOrDown(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

SunMoonCalendarScreen::SunMoonCalendarScreen(QObject* owner, QWidget* parent, const char* backSlot)
    : TescaBaseScreen(owner, parent, true), m_backSlot(backSlot)
{
    qRegisterMetaType<ISunMoonProvider**>("ISunMoonProvider**");
    // Removed by Qt when the screen goes.
    qApp->installEventFilter(this);
}

SunMoonCalendarScreen::~SunMoonCalendarScreen() = default;

bool SunMoonCalendarScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && IsUpOrDown(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return TescaBaseScreen::eventFilter(watched, event);
}

cvnCalendarWidget* SunMoonCalendarScreen::Calendar() const
{
    return findChild<cvnCalendarWidget*>(QStringLiteral("calendarWidget"));
}

QCalendarWidget* SunMoonCalendarScreen::Grid() const
{
    return findChild<QCalendarWidget*>(QStringLiteral("calendarWidget"));
}

void SunMoonCalendarScreen::OnLayoutLoaded()
{
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), m_backSlot.constData());
    cvnCalendarWidget* calendar = Calendar();
    if (calendar != nullptr) {
        calendar->setDateEditEnabled(false);
        connect(calendar, SIGNAL(selectionChanged()), this, SLOT(OnDateChanged()), Qt::UniqueConnection);
    }
    m_provider = nullptr;
    if (Owner() != nullptr)
        QMetaObject::invokeMethod(Owner(), "QueryInterface", Qt::DirectConnection,
                                  Q_ARG(ISunMoonProvider**, &m_provider));
    if (m_provider == nullptr)
        return;
    QDateTime start;
    m_provider->GetDateTime(&start);
    if (calendar != nullptr) {
        calendar->setSelectedDate(start.date());
        calendar->setFirstDayOfWeek(static_cast<Qt::DayOfWeek>(m_provider->GetFirstDayOfWeek()));
    }
    OnDateChanged();
}

bool SunMoonCalendarScreen::TakeSelectedDate()
{
    cvnCalendarWidget* calendar = Calendar();
    if (!IsLayoutLoaded() || m_provider == nullptr || calendar == nullptr)
        return false;
    m_provider->SetDate(calendar->selectedDate());
    return true;
}

void SunMoonCalendarScreen::SetPlainText(const char* child, const QString& text)
{
    if (auto* edit = findChild<QTextEdit*>(QLatin1String(child)))
        edit->setPlainText(text);
}

void SunMoonCalendarScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    QCalendarWidget* grid = Grid();
    QWidget* focused = FocusedWidget();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // The calendar moves by days itself.
        if (grid != nullptr && focused == grid)
            return;
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    if (!IsUpOrDown(key)) {
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    QWidget* previousMonth = findChild<QWidget*>(QStringLiteral("btnPrevMonth"));
    if (focused == nullptr || grid == nullptr || previousMonth == nullptr) {
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    if (focused != grid) {
        focused->clearFocus();
        SetFocusedWidget(grid);
        return;
    }
    const bool up = key == Qt::Key_Up;
    const QDate day = grid->selectedDate();
    const bool weekInMonth = up ? day.day() > kDaysInWeek : day.daysInMonth() - day.day() > kDaysInWeek - 1;
    if (weekInMonth) {
        // Raises selectionChanged(), which refreshes the texts.
        grid->setSelectedDate(day.addDays(up ? -kDaysInWeek : kDaysInWeek));
        return;
    }
    grid->clearFocus();
    SetFocusedWidget(previousMonth);
}
