// The editor of one user datum (primary or secondary): nine numbers, each in its own field,
// all written when the user leaves with the back button. A tap on a field hands it to the
// coordinate editor flow, whose edited text goes straight back into the field.
#pragma once

#include "UserParamsScreen.h"

class IUserDatumSettings;

class SettingsUserDatumScreen : public UserParamsScreen {
    Q_OBJECT
public:
    SettingsUserDatumScreen(QObject* ownerFlow, QWidget* parent);
    ~SettingsUserDatumScreen() override;

    // Not owned; the flow hands the side the user chose before each show.
    void Init(IUserDatumSettings* settings);
    IUserDatumSettings* Settings() const { return m_settings; }

    void OnLayoutLoaded() override;

public slots:
    void SaveChanges();
    void EditData();

private:
    bool SettingsReady() const;

    IUserDatumSettings* m_settings = nullptr;
};
