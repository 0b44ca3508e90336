// The fields of the coordinate entry widget for a coordinate system and format: which fields
// exist, their texts, input masks, bounds, decimals and whether they can be edited; and the
// edited fields read back into coordinate texts, zone numbers and positions. A screen creates
// one when it needs it and sets the unit formatter before it asks for fields built from texts.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <map>

#include "cvnCoordEntryWidget.h"
#include "cvnCoordinateGrids.h"
#include "cvnGridTable.h"

class IUnitFormatter;

class cvnCoordDataProvider : public QObject {
    Q_OBJECT

public:
    using Fields = QVector<CoordData>;

    cvnCoordDataProvider();

    // Not owned.
    void SetUnitFormatter(IUnitFormatter* formatter) { m_unitFormatter = formatter; }
    IUnitFormatter* GetUnitFormatter() const { return m_unitFormatter; }
    // The datum entered latitudes and longitudes are taken in.
    void SetDatumIndex(int datum) { m_datumIndex = static_cast<int16_t>(datum); }
    int GetDatumIndex() const { return m_datumIndex; }
    // The widget's coordinate type of a system (0 also for one outside 0..26).
    int GetEntryType(int system) const;

    QString GetZoneMask(int system) const;
    bool IsZoneReadOnly(int system) const;
    bool IsZoneFromList(int system) const;
    // A bound of the grid table in units of 10^accuracy.
    float GetGridLimit(int system, bool northing, bool upper, int accuracy) const;
    int GetFormatIndex(int system, const QString& formatName) const;
    // The form of the fields the unit formatter's texts split into: for latitude and longitude
    // any zone text other than degrees or degrees and minutes reads as degrees, minutes and
    // seconds there, an empty one included.
    int GetShownFormatIndex(int system, const QString& zoneSetting) const;

    // Formats: 0 degrees, 1 degrees and minutes, 2 degrees, minutes and seconds.
    Fields BuildLatLonFields(double longitude, double latitude, int format, int accuracy) const;
    Fields BuildLatLonFieldsFromTexts(const QString& longitudeText, const QString& latitudeText, int format,
                                      int accuracy) const;
    Fields BuildGridFields(int system, double northing, double easting, const QString& zone, int accuracy,
                           bool haveValues) const;
    Fields BuildNumericField(double value, double maxValue, double minValue, int decimals) const;
    // text1 is the latitude or northing text, text2 the longitude or easting text.
    Fields GetEntryFields(const QString& text1, const QString& text2, const QString& zone, int format, int system,
                          int accuracy) const;

    QStringList FieldsToTexts(const Fields& fields, int format, int system) const;
    // Latitude then longitude text; empty without a unit formatter.
    QStringList LatLonFieldsToTexts(const Fields& fields) const;
    // Northing, easting, zone number, zone text.
    QStringList GridFieldsToTexts(const Fields& fields, int system) const;
    // The entered degrees out of the provider's datum into WGS-84; zeros outside 0..26 or when
    // the conversion refuses them.
    GridGeoPosition FieldsToPosition(const Fields& fields, int grid, int accuracy) const;

private:
    int16_t m_datumIndex = 0;
    GridDefinitionRecord m_userGrid{};
    std::map<int16_t, int32_t> m_entryTypes;
    IUnitFormatter* m_unitFormatter = nullptr;
};
