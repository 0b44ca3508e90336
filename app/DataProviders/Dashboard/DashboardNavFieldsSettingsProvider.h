// The field lists of the six dashboard layouts. Each row holds the number of fields shown and
// the data-field type of each position, and is kept in a binary setting of CURRENT_SETTINGS as
// its int32 values, little-endian: the count first, then the types. A row holds the defaults
// until its setting arrives; every later arrival overwrites it, unsaved edits included. Edits
// are written when the provider is destroyed (the dashboard flow that owns it goes) or by
// SaveRow.
//
// Interface thread only.
#pragma once

#include "CvnDataConsumer.h"
#include "IDashboardNavFieldsSettingsProvider.h"

#include <QList>

#include <array>
#include <cstdint>
#include <vector>

class DashboardNavFieldsSettingsProvider : public CvnDataConsumer, public IDashboardNavFieldsSettingsProvider {
    Q_OBJECT
    Q_INTERFACES(IDashboardNavFieldsSettingsProvider)

public:
    static constexpr int kRowCount = 6;
    // The most fields each row's layout shows.
    static constexpr std::array<int, kRowCount> kMaxFields = {6, 2, 2, 2, 2, 12};
    // The settings, in row order.
    static const std::array<uint32_t, kRowCount> kRowSettingIds;

    // The dashboard's default types: each row takes its first maximum entries.
    static const std::vector<int32_t>& DefaultFieldTypes();

    // A table shorter than a row's maximum leaves the positions beyond it at type 0.
    explicit DashboardNavFieldsSettingsProvider(const std::vector<int32_t>& defaultTypes = DefaultFieldTypes());
    ~DashboardNavFieldsSettingsProvider() override;

    int GetFieldCount(int row) override;
    QList<int> GetFieldTypes(int row) override;
    void SetFieldCount(int row, int count) override;
    void SetFieldType(int row, int position, int type) override;
    void SaveRow(int row) override;

public slots:
    void OnDataArrived(int dataId, int index);

private:
    static bool IsRow(int row) { return row >= 0 && row < kRowCount; }

    std::array<std::vector<int32_t>, kRowCount> m_rows;
    std::array<bool, kRowCount> m_changed = {};
};
