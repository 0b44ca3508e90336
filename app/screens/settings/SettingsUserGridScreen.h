// The editor of one user grid (primary or secondary): the projection and its variant, written
// the moment they are chosen, and the projection's inputs (origin, points or standard
// parallels, azimuth, scale, unit, false easting and northing), which are shown by projection
// and variant and all written when the user leaves with the back button. A tap on a field hands
// it to the coordinate editor flow, whose edited text goes straight back into the field.
#pragma once

#include "UserParamsScreen.h"

class IUserGridSettings;

class SettingsUserGridScreen : public UserParamsScreen {
    Q_OBJECT
public:
    SettingsUserGridScreen(QObject* ownerFlow, QWidget* parent);
    ~SettingsUserGridScreen() override;

    // Not owned; the flow hands the side the user chose before each show.
    void Init(IUserGridSettings* settings);
    IUserGridSettings* Settings() const { return m_settings; }

    void OnLayoutLoaded() override;

public slots:
    void OnUserGridSet(int row);
    void SaveChanges();
    void ShowHideInputs(int row);
    void EditData(CoordData data, QString superScript);

private:
    void FillValues();
    bool SettingsReady() const;

    IUserGridSettings* m_settings = nullptr;
};
