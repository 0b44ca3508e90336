#include "DashboardNavFieldsSettingsProvider.h"

#include "CvnDashboardDataFieldsBar.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnSavedSettingsComponent.h"

#include <cstddef>

namespace {

using SettingsSchema::CurrentSettingId;
namespace Key = SettingsSchema::Key;

constexpr int kBytesPerValue = 4;

QList<cvnData*> RowSettingItems()
{
    QList<cvnData*> items;
    for (const uint32_t id : DashboardNavFieldsSettingsProvider::kRowSettingIds)
        items << MakeSettingItems({id});
    return items;
}

int RowOf(uint32_t id)
{
    for (int row = 0; row < DashboardNavFieldsSettingsProvider::kRowCount; ++row) {
        if (DashboardNavFieldsSettingsProvider::kRowSettingIds[static_cast<std::size_t>(row)] == id)
            return row;
    }
    return -1;
}

int32_t ReadLittleEndian(const uint8_t* bytes)
{
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

void WriteLittleEndian(int32_t value, uint8_t* bytes)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < kBytesPerValue; ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace

const std::array<uint32_t, DashboardNavFieldsSettingsProvider::kRowCount>
    DashboardNavFieldsSettingsProvider::kRowSettingIds = {
        CurrentSettingId(Key::DASHBOARD_FLDS),     CurrentSettingId(Key::COMPASS_FLDS),
        CurrentSettingId(Key::STRIP_COMPASS_FLDS), CurrentSettingId(Key::ROAD_COMPASS_FLDS),
        CurrentSettingId(Key::SATELLITE_FLDS),     CurrentSettingId(Key::NAV_FIELDS_ONLY_FLDS),
};

const std::vector<int32_t>& DashboardNavFieldsSettingsProvider::DefaultFieldTypes()
{
    // The table the data fields bar shows by default, so that both start alike.
    static const std::vector<int32_t> types = [] {
        int count = 0;
        const int* table = CvnDashboardDataFieldsBar::GetDefaultFieldTypes(&count);
        return std::vector<int32_t>(table, table + count);
    }();
    return types;
}

DashboardNavFieldsSettingsProvider::DashboardNavFieldsSettingsProvider(const std::vector<int32_t>& defaultTypes)
    : CvnDataConsumer(RowSettingItems())
{
    for (int row = 0; row < kRowCount; ++row) {
        const int maximum = kMaxFields[static_cast<std::size_t>(row)];
        std::vector<int32_t>& values = m_rows[static_cast<std::size_t>(row)];
        values.assign(static_cast<std::size_t>(maximum) + 1, 0);
        values[0] = maximum;
        for (int position = 1; position <= maximum && static_cast<std::size_t>(position) <= defaultTypes.size();
             ++position)
            values[static_cast<std::size_t>(position)] = defaultTypes[static_cast<std::size_t>(position) - 1];
    }
    // Values already stored arrive during this call.
    SubscribeAll();
}

DashboardNavFieldsSettingsProvider::~DashboardNavFieldsSettingsProvider()
{
    for (int row = 0; row < kRowCount; ++row) {
        if (m_changed[static_cast<std::size_t>(row)])
            SaveRow(row);
    }
    UnsubscribeAll();
}

int DashboardNavFieldsSettingsProvider::GetFieldCount(int row)
{
    if (!IsRow(row) || m_rows[static_cast<std::size_t>(row)].empty())
        return -1;
    return m_rows[static_cast<std::size_t>(row)][0];
}

QList<int> DashboardNavFieldsSettingsProvider::GetFieldTypes(int row)
{
    QList<int> types;
    if (!IsRow(row))
        return types;
    const std::vector<int32_t>& values = m_rows[static_cast<std::size_t>(row)];
    for (std::size_t position = 1; position < values.size(); ++position)
        types.append(values[position]);
    return types;
}

void DashboardNavFieldsSettingsProvider::SetFieldCount(int row, int count)
{
    SetFieldType(row, 0, count);
}

void DashboardNavFieldsSettingsProvider::SetFieldType(int row, int position, int type)
{
    if (!IsRow(row))
        return;
    std::vector<int32_t>& values = m_rows[static_cast<std::size_t>(row)];
    if (position < 0 || static_cast<std::size_t>(position) >= values.size())
        return;
    values[static_cast<std::size_t>(position)] = type;
    m_changed[static_cast<std::size_t>(row)] = true;
}

void DashboardNavFieldsSettingsProvider::SaveRow(int row)
{
    cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
    if (store == nullptr)
        return;
    if (IsRow(row)) {
        const std::vector<int32_t>& values = m_rows[static_cast<std::size_t>(row)];
        std::vector<uint8_t> bytes(values.size() * kBytesPerValue);
        for (std::size_t i = 0; i < values.size(); ++i)
            WriteLittleEndian(values[i], &bytes[i * kBytesPerValue]);
        cvnCSettingValue value;
        value.SetBinary(bytes.data(), static_cast<int32_t>(bytes.size()));
        store->SetValue(kRowSettingIds[static_cast<std::size_t>(row)], value);
    }
    store->Save();
}

void DashboardNavFieldsSettingsProvider::OnDataArrived(int dataId, int index)
{
    const int row = RowOf(static_cast<uint32_t>(dataId));
    if (row < 0)
        return;
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(static_cast<uint32_t>(dataId), index), value))
        return;
    std::vector<int32_t>& values = m_rows[static_cast<std::size_t>(row)];
    const int maximum = kMaxFields[static_cast<std::size_t>(row)];
    const uint8_t* bytes = value.GetBinary();
    // The file can be edited over USB: a value too short for the row, or a count the layout
    // cannot show, leaves the row as it was.
    if (bytes == nullptr || value.GetSize() < static_cast<int32_t>(values.size()) * kBytesPerValue)
        return;
    const int32_t count = ReadLittleEndian(bytes);
    if (count < 0 || count > maximum)
        return;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = ReadLittleEndian(bytes + i * kBytesPerValue);
}
