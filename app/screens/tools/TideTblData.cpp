#include "TideTblData.h"

#include "CCurrTableData.h"
#include "CTideTableData.h"
#include "IUnitFormatter.h"
#include "SettingsSchema.h"
#include "cvnSavedSettingsComponent.h"

#include <Qt>

#include <type_traits>

namespace {

// The tables' providers count the calendar's weeks from Sunday only when the setting is 1.
int FirstDayOfWeekSetting()
{
    constexpr int kSundayFirst = 1;
    cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance();
    if (settings == nullptr)
        return Qt::Monday;
    const cvnCSettingValue value =
        settings->GetValue(SettingsSchema::CurrentSettingId(SettingsSchema::Key::CALENDAR_START_DAY));
    return value.GetInt() == kSundayFirst ? Qt::Sunday : Qt::Monday;
}

template <class Table>
class ProviderTable final : public ITideTblData {
    static_assert(std::is_base_of_v<CTideCurrTableBase, Table>);

public:
    bool SetStation(const ns_PlaceSearch::ISearchableMapObject_Ptr& station) override
    {
        return m_table.SetStation(station);
    }
    void SetDate(const SystemTime& localDate) override { m_table.SetDate(localDate); }
    SystemTime GetTableDate() override
    {
        // The provider keeps the date in UTC, as its sun and moon computations take it.
        SystemTime utc;
        m_table.GetSunMoonData(&utc);
        SystemTime local = utc;
        if (IUnitFormatter* formatter = GetUnitFormatter())
            formatter->UtcToLocal(local, utc);
        return local;
    }
    SystemTime GetDayDate(int dayOffset) override
    {
        SystemTime day;
        m_table.GetDayDate(day, dayOffset);
        return day;
    }
    QString GetDateText(const SystemTime& date) override { return m_table.GetDateText(date); }
    int GetDayRows(int dayOffset, TideCurrDayRows& out) override
    {
        // Block i of the provider holds the day i + kFirstDayOffset days from the table date.
        return m_table.GetDayRows(dayOffset - ITideCurrTableData::kFirstDayOffset, GetDayDate(dayOffset), out);
    }
    QString GetStationName() override { return m_table.GetStationName(); }
    int GetFirstDayOfWeek() override { return FirstDayOfWeekSetting(); }

private:
    Table m_table;
};

}  // namespace

std::unique_ptr<ITideTblData> MakeTideTableData()
{
    return std::make_unique<ProviderTable<CTideTableData>>();
}

std::unique_ptr<ITideTblData> MakeCurrentTableData()
{
    return std::make_unique<ProviderTable<CCurrTableData>>();
}
