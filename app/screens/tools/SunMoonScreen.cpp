#include "SunMoonScreen.h"

#include "ISunMoonProvider.h"

#include <QString>

SunMoonScreen::SunMoonScreen(QObject* owner, QWidget* parent)
    : SunMoonCalendarScreen(owner, parent, SLOT(OnSunMoonBackClicked()))
{
}

SunMoonScreen::~SunMoonScreen() = default;

void SunMoonScreen::OnDateChanged()
{
    if (!TakeSelectedDate())
        return;
    QString sunrise;
    QString sunset;
    QString moonrise;
    QString moonset;
    // With the moon's day correction: an event of another local day is looked for next door.
    Provider()->GetSunMoonTimes(&sunrise, &sunset, &moonrise, &moonset, false);
    SetPlainText("txtSunRise", sunrise);
    SetPlainText("txtSunSet", sunset);
    SetPlainText("txtMoonRise", moonrise);
    SetPlainText("txtMoonSet", moonset);
}
