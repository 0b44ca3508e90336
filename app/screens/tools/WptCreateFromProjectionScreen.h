// The bearing and distance of a waypoint projected from the current position, and the unit of
// the distance. Each number is typed in the coordinate editor flow, one field at a time; the
// owner flow reads the three values when the user goes on.
#pragma once

#include "TescaBaseScreen.h"
#include "cvnCoordEntryWidget.h"

#include <QString>

class WptCreateFromProjectionScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The unit codes the waypoint's projection expects.
    enum DistanceUnit { kMeters = 0, kKilometers = 1, kMiles = 2, kFeet = 3, kYards = 4, kNauticalMiles = 5 };

    WptCreateFromProjectionScreen(QObject* ownerFlow, QWidget* parent);
    ~WptCreateFromProjectionScreen() override;

    // The texts of the two fields (null when a field is missing) and the unit code.
    Q_INVOKABLE QString GetBearing() const;
    Q_INVOKABLE QString GetDistance() const;
    Q_INVOKABLE int GetDistanceUnit() const { return m_distanceUnit; }

    // The combo box index a DISTANCE_UNITS value starts the screen with.
    static int UnitIndexOfSetting(int distanceUnits);
    // An edited number as the field shows it; null when the text is to be ignored.
    static QString NormalisedEntry(const QString& text);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

    static void InstallMaker();

signals:
    void editElev(int coordSystem, CoordData data, QString superScript);

public slots:
    void OnWptProjectionDistanceInput();
    void OnWptProjectionBearingInput();
    void OnUnitsChanged(int index);
    void OnBackFromEditor();
    void saveBearing(InputType type, QString text);
    void saveDistance(InputType type, QString text);

private:
    void OpenEditor(const char* box, const char* saveSlot, const QString& mask, float top, const QString& unitText);
    void Store(const char* box, const QString& text);

    int m_distanceUnit = kMiles;
};
