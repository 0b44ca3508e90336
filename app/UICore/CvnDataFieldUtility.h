// The navigation data-field types that the dashboards, the map's field bar and the field lists
// show, the name of each and the rank that orders them in the lists where a field is picked.
// The type travels in signals, so it is known to the meta-object system by name.
#pragma once

#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>

class CvnDataFieldUtility {
    Q_GADGET
public:
    enum TDataType {
        Heading = 0,
        CurrentSpeed = 1,
        Elevation = 2,
        Depth = 3,
        PriCoordinates = 4,
        SecCoordinates = 5,
        Accuracy = 6,
        Bearing = 7,
        Course = 8,
        Destination = 9,
        DistanceToNext = 10,
        TimeToNext = 11,
        DistanceToEnd = 12,
        TimeToEnd = 13,
        NextWaypoint = 14,
        Eta = 15,
        Vmg = 16,
        Dmg = 17,
        Xte = 18,
        Odometer = 19,
        TripOdometer = 20,
        MaxSpeed = 21,
        AvgSpeed = 22,
        TimeTravelled = 23,
        MovingAvg = 24,
        MovingTime = 25,
        StoppedTime = 26,
        AscentAvg = 27,
        DescentAvg = 28,
        AscentMax = 29,
        DescentMax = 30,
        AreaCalc = 31,
        PerimeterCalc = 32,
        CurrentTime = 33,
        Date = 34,
        Sunrise = 35,
        Sunset = 36,
        Timer = 37,
        Satellite = 38,
        Battery = 39,
        AvgTimeToFind = 40,
    };
    Q_ENUM(TDataType)

    static constexpr int kLastType = AvgTimeToFind;

    // The text translated in the context "CvnDataFieldUtility".
    static QString Translate(const char* text);
    // Translated; a single blank outside 0 ... 40. Type 4 is plain "Coordinates" on the models
    // that have no secondary coordinates field of their own (kinds 2 and 3).
    static QString GetName(int type);
    // Puts the list rank of every type 0 ... 40 into the map (key the type), replacing what
    // was there.
    static void FillSortOrder(QMap<int, int>& order);
    // Makes the type known to the meta-object system by its name. Idempotent.
    static void RegisterMetaType();
};

Q_DECLARE_METATYPE(CvnDataFieldUtility::TDataType)
