#include "TideTblFlowMngr.h"

#include "IUnitFormatter.h"
#include "SunMoonFlowCreator.h"
#include "SunMoonServices.h"
#include "TescaContextMenu.h"
#include "TideTblScreen.h"
#include "cvnCalendarWidget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPixmap>

#include <utility>

namespace {

constexpr const char* kDateTimeIcon = ":Icons/i_Date & Time.mif";
constexpr const char* kMoonIcon = ":Icons/i_Moon.mif";
constexpr const char* kStationIcon = ":Icons/i_Navionics.mif";

QDateTime AsDateTime(const SYSTEMTIME& time)
{
    return QDateTime(QDate(time.year, time.month, time.day), QTime(time.hour, time.minute, time.second),
                     Qt::UTC);
}

QDate DateOf(const SYSTEMTIME& time)
{
    return QDate(time.year, time.month, time.day);
}

}  // namespace

SYSTEMTIME TideTblLocalNow()
{
    const SYSTEMTIME utc = GetSunMoonServices().CurrentUtcTime();
    SYSTEMTIME local = utc;
    if (IUnitFormatter* formatter = GetUnitFormatter())
        formatter->UtcToLocal(local, utc);
    return local;
}

int TideTblDayOffset(const SYSTEMTIME& tableDate, const SYSTEMTIME& day)
{
    const QDateTime from = AsDateTime(tableDate);
    const QDateTime to = AsDateTime(day);
    if (!from.isValid() || !to.isValid())
        return 0;
    const qint64 minutes = from.secsTo(to) / 60;
    return static_cast<int>(minutes / 1440);
}

TideTblFlowBase::TideTblFlowBase(std::unique_ptr<ITideTblData> data, QWidget* parent)
    : UIFlowMngr(parent), m_data(std::move(data)), m_tableDate(TideTblLocalNow())
{
    RegisterPosDateArgumentTypes();
    qRegisterMetaType<ns_PlaceSearch::ISearchableMapObject_Ptr>("ns_PlaceSearch::ISearchableMapObject_Ptr");
}

TideTblFlowBase::~TideTblFlowBase()
{
    // The screen reads the data object: it goes first.
    delete m_screen.data();
}

void TideTblFlowBase::Start()
{
    if (m_screen == nullptr)
        m_screen = MakeScreen();
    if (m_screen == nullptr)
        return;
    m_screen->show();
    if (cvnCalendarWidget* calendar = m_screen->Calendar(); calendar != nullptr && m_data != nullptr)
        calendar->setFirstDayOfWeek(static_cast<Qt::DayOfWeek>(m_data->GetFirstDayOfWeek()));
}

void TideTblFlowBase::SetStationAndDate(const ns_PlaceSearch::ISearchableMapObject_Ptr& station,
                                        const SYSTEMTIME* tableDate, const SYSTEMTIME* day)
{
    m_station = station;
    if (tableDate != nullptr)
        m_tableDate = *tableDate;
    if (m_data == nullptr)
        return;
    m_data->SetStation(m_station);
    m_data->SetDate(m_tableDate);
    const int offset = day != nullptr ? TideTblDayOffset(m_tableDate, *day) : 0;
    if (m_screen != nullptr)
        m_screen->SetData(kDays, m_data.get(), offset);
}

void TideTblFlowBase::ContextMenu()
{
    const MenuTexts texts = Menu();
    const auto text = [&texts](const char* source) { return QCoreApplication::translate(texts.context, source); };
    auto* menu = new TescaContextMenu(this);
    menu->AddItem(QPixmap(QLatin1String(kDateTimeIcon)), text("Go to Current Date"), this, texts.currentDateSlot, 0);
    menu->AddItem(QPixmap(QLatin1String(kDateTimeIcon)), text("Change Date"), this, "1OnChangeDate()", 1);
    menu->AddItem(QPixmap(QLatin1String(kMoonIcon)), text("View Sun/Moon"), this, "1OnViewSunMoon()", 2);
    menu->AddItem(QPixmap(QLatin1String(kStationIcon)), text(texts.viewStation), this, texts.viewStationSlot, 3);
    menu->UpdateGeometry();
    menu->Show();
}

void TideTblFlowBase::CurrentDate()
{
    // The data object takes local time and turns it into UTC for its sun and moon rows.
    const SYSTEMTIME now = TideTblLocalNow();
    if (m_data != nullptr)
        m_data->SetDate(now);
    if (m_screen != nullptr)
        m_screen->Refresh();
    EmitChangeDate(DateOf(now));
}

void TideTblFlowBase::ChangeDate()
{
    cvnCalendarWidget* calendar = m_screen != nullptr ? m_screen->Calendar() : nullptr;
    if (calendar == nullptr || m_screen->IsCalendarShown())
        return;
    if (m_data != nullptr)
        m_tableDate = m_data->GetTableDate();
    calendar->setSelectedDate(DateOf(m_tableDate));
    m_screen->ShowCalendar();
}

void TideTblFlowBase::BackClicked()
{
    if (m_screen == nullptr || !m_screen->IsCalendarShown()) {
        SendBackEvent();
        return;
    }
    const QDate picked = m_screen->Calendar()->selectedDate();
    SYSTEMTIME date;
    date.year = static_cast<uint16_t>(picked.year());
    date.month = static_cast<uint16_t>(picked.month());
    date.day = static_cast<uint16_t>(picked.day());
    date.dayOfWeek = static_cast<uint16_t>(picked.dayOfWeek() % 7);
    m_tableDate = date;
    if (m_data != nullptr)
        m_data->SetDate(m_tableDate);
    m_screen->ShowList();
    m_screen->Refresh();
    m_screen->SetCurrentRow(TideTblScreenBase::kTableDateRow);
    EmitChangeDate(picked);
}

void TideTblFlowBase::ViewSunMoon()
{
    if (!m_station)
        return;
    cvnDGeodeticPos3D_t position;
    position.longitude = m_station->GetLongitude();
    position.latitude = m_station->GetLatitude();
    position.altitude = 0.0;
    SunMoonFlowCreator creator;
    UIFlowMngr* flow = creator.CreateFlow(&position);
    if (flow == nullptr)
        return;
    ConnectBackEvent(this, flow, 1);
    hide();
}

// ---- The tide table.

TideTblFlowMngr::TideTblFlowMngr(QWidget* parent, std::unique_ptr<ITideTblData> data)
    : TideTblFlowBase(std::move(data), parent)
{
}

TideTblScreenBase* TideTblFlowMngr::MakeScreen()
{
    return new TideTblScreen(this, this);
}

void TideTblFlowMngr::EmitChangeDate(const QDate& date)
{
    emit sigChangeDate(date);
}

TideTblFlowBase::MenuTexts TideTblFlowMngr::Menu() const
{
    return {"TideTblFlowMngr", "1OnTideentDate()", QT_TRANSLATE_NOOP("TideTblFlowMngr", "View Tides"), "1OnViewTideents()"};
}

void TideTblFlowMngr::OnTideTblBackClicked()
{
    BackClicked();
}

void TideTblFlowMngr::OnSetStationAndDate(ns_PlaceSearch::ISearchableMapObject_Ptr station, SYSTEMTIME* tableDate,
                                          SYSTEMTIME* day)
{
    SetStationAndDate(station, tableDate, day);
}

void TideTblFlowMngr::OnContextMenuClicked()
{
    ContextMenu();
}

void TideTblFlowMngr::OnTideentDate()
{
    CurrentDate();
}

void TideTblFlowMngr::OnChangeDate()
{
    ChangeDate();
}

void TideTblFlowMngr::OnViewSunMoon()
{
    ViewSunMoon();
}

void TideTblFlowMngr::OnViewTideents()
{
    SendBackEvent();
}

UIFlowMngr* CreateTideTblFlow()
{
    return new TideTblFlowMngr;
}
