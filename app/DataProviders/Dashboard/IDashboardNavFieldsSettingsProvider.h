// What the dashboard screens ask of the field lists of their six layouts: how many data fields a
// layout shows and which data-field type sits in each position. Rows: 0 dashboard, 1 compass,
// 2 strip compass, 3 road compass, 4 satellite, 5 navigation fields only.
#pragma once

#include <QList>
#include <QtPlugin>

class IDashboardNavFieldsSettingsProvider {
public:
    // The number of fields shown; -1 for a row that does not exist.
    virtual int GetFieldCount(int row) = 0;
    // The types of positions 1 to the row's maximum, whatever the count says; empty for a row
    // that does not exist.
    virtual QList<int> GetFieldTypes(int row) = 0;
    // Both mark the row changed; it is written when the provider goes. Position counts from 1
    // (0 would overwrite the count); a row or position outside the row changes nothing.
    virtual void SetFieldCount(int row, int count) = 0;
    virtual void SetFieldType(int row, int position, int type) = 0;
    // Stores the row in its setting and asks for the settings file to be written.
    virtual void SaveRow(int row) = 0;
    virtual ~IDashboardNavFieldsSettingsProvider() = default;
};

Q_DECLARE_INTERFACE(IDashboardNavFieldsSettingsProvider, "Kestra2.IDashboardNavFieldsSettingsProvider")
