// The barometric altimeter's calibration: the user enters either the sea-level pressure or the
// current elevation as the reference. The pressure is stored at once; which reference was entered
// last and the elevation are stored when the layout goes (the screen closing or rebuilt).
// Created by the settings flow, which answers the screen's interface requests.
#pragma once

#include "TescaBaseScreen.h"
#include "cvnCoordEntryWidget.h"

#include <QString>

class ICommonSettings;
class IProfileSettings;
class QTimer;

class BarometerCalibScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // BAR_CALIBRATION's values.
    static constexpr int kPressureReference = 0;
    static constexpr int kElevationReference = 1;

    BarometerCalibScreen(QWidget* parent, QObject* ownerFlow);
    ~BarometerCalibScreen() override;

    // Asks the owner for both settings and reads the three values; the owner calls it again
    // before showing a kept screen.
    void LoadSettings();

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    int Mode() const { return m_mode; }
    double Pressure() const { return m_pressure; }
    double Elevation() const { return m_elevation; }

    // The text before the first blank; the whole text when it has none or starts with one.
    static QString NumberPart(const QString& text);

signals:
    void editData(int coordSystem, CoordData data, QString superScript);

public slots:
    void OnSeeLevelPressInput();
    void OnCurrentElevInput();
    void OnSelectedElevationUnits(int index);
    void OnSelectedPressUnits(int index);
    void saveSeaLevelPress(InputType type, QString text);
    void saveCurrentElev(InputType type, QString text);
    void OnBarometerCalibTimer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Field { Pressure, Elevation };
    void EditValue(Field field);
    void UpdateFields();
    void UpdateAltitude();
    void ShowText(const char* box, const QString& text);

    ICommonSettings* m_common = nullptr;
    IProfileSettings* m_profile = nullptr;
    int m_mode = kPressureReference;
    double m_pressure = 0.0;   // pascals
    double m_elevation = 0.0;  // metres
    QTimer* m_timer = nullptr;
    // Set once the settings are written at unloading (no more refreshes), and around a refresh.
    bool m_stored = false;
};
