#include "FishHuntScreen.h"

#include "ISunMoonProvider.h"

#include <QString>

FishHuntScreen::FishHuntScreen(QObject* owner, QWidget* parent)
    : SunMoonCalendarScreen(owner, parent, SLOT(OnFishHuntBackClicked()))
{
}

FishHuntScreen::~FishHuntScreen() = default;

void FishHuntScreen::OnDateChanged()
{
    if (!TakeSelectedDate())
        return;
    QString excellent;
    QString good;
    Provider()->GetFishHuntTimes(&excellent, &good);
    // The layout's names, spelled so.
    SetPlainText("txtExellent", excellent);
    SetPlainText("txtGood", good);
}
