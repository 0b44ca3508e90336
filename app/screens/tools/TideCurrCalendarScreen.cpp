#include "TideCurrCalendarScreen.h"

#include "INavStationInfo.h"
#include "INavStationProfile.h"
#include "UiHelpers.h"
#include "cvnCalendarWidget.h"

namespace {

const QString kCalendar = QStringLiteral("Calendar");

}  // namespace

TideCurrCalendarScreen::TideCurrCalendarScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true)
{
}

TideCurrCalendarScreen::~TideCurrCalendarScreen() = default;

void TideCurrCalendarScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnBack"), this, SLOT(OnBackClicked()));
    QObject* owner = Owner();
    INavFeatureDetailedInfo_Ptr info;
    InvokeBySignature(owner, "1QueryInterface(INavFeatureDetailedInfo_Ptr*)", Q_ARG(INavFeatureDetailedInfo_Ptr*, &info));
    if (!info)
        return;
    // Once however often the layout is built.
    disconnect(this, SIGNAL(sigSetDate(QDate)), owner, SLOT(OnSetNavCurrDate(QDate)));
    connect(this, SIGNAL(sigSetDate(QDate)), owner, SLOT(OnSetNavCurrDate(QDate)));
    QDate date;
    if (info->GetCurrentPredictor()) {
        INavCurrentProfile* profile = nullptr;
        InvokeBySignature(owner, "1QueryInterface(INavCurrentProfile**)", Q_ARG(INavCurrentProfile**, &profile));
        if (profile != nullptr)
            date = profile->GetDateTime().date();
    } else {
        INavTideProfile* profile = nullptr;
        InvokeBySignature(owner, "1QueryInterface(INavTideProfile**)", Q_ARG(INavTideProfile**, &profile));
        if (profile != nullptr)
            date = profile->GetDateTime().date();
    }
    auto* calendar = findChild<cvnCalendarWidget*>(kCalendar);
    if (calendar != nullptr && date.isValid())
        calendar->setSelectedDate(date);
}

void TideCurrCalendarScreen::OnBackClicked()
{
    if (auto* calendar = findChild<cvnCalendarWidget*>(kCalendar))
        emit sigSetDate(calendar->selectedDate());
}
