// What the sun-and-moon and the fish-and-hunt screens share: a month calendar whose selected
// day goes to the owner flow's sun-and-moon provider, and the keys. Up and Down presses are
// kept from every widget of the application while such a screen exists (the calendar must not
// move on a press); the screen acts on the release: Up and Down move the selection by a week
// inside the month and hand the focus to the previous-month button on the first and the last
// seven days; Left and Right are the calendar's own while it has the keypad focus.
#pragma once

#include "TescaBaseScreen.h"

#include <QByteArray>

class ISunMoonProvider;
class QCalendarWidget;
class cvnCalendarWidget;

class SunMoonCalendarScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // backSlot: the owner's slot for btnBack, in SLOT() notation.
    SunMoonCalendarScreen(QObject* owner, QWidget* parent, const char* backSlot);
    ~SunMoonCalendarScreen() override;

    // Null until the layout is loaded and the owner has answered.
    ISunMoonProvider* Provider() const { return m_provider; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Connects btnBack and the calendar, asks the owner for the provider, selects the start
    // day with the first day of the week, and refreshes.
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    // The texts for the calendar's selected day (the subclass's slot).
    virtual void OnDateChanged() = 0;
    // The calendar "calendarWidget" and the grid of the same name inside it, or null.
    cvnCalendarWidget* Calendar() const;
    QCalendarWidget* Grid() const;
    // The selected day handed to the provider; false (and nothing done) while the layout is
    // not loaded, without a provider or without the calendar.
    bool TakeSelectedDate();
    // The text as plain text of the named text edit, when there is one.
    void SetPlainText(const char* child, const QString& text);

private:
    QByteArray m_backSlot;
    ISunMoonProvider* m_provider = nullptr;
};
