// One geocache's visit status: the status shown, three radios to mark it Found, Not Found or
// Needs Maintenance, and "Enter Field Note". Every choice goes to the flow, which stores it and
// calls Update().
#pragma once

#include "GeocacheInterfaces.h"
#include "TescaBaseScreen.h"

class GeocacheStatusScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    GeocacheStatusScreen(Geocaches::IGeocacheInfoPtr geocache, QObject* owner, QWidget* parent);
    ~GeocacheStatusScreen() override;

    // The status, its text and the radios from the geocache as it is stored now.
    Q_INVOKABLE void Update();

signals:
    void StatusChanged(Geocaches::IGeocacheInfoPtr& geocache, Geocaches::GeocacheStatus status);
    void EditNotes(Geocaches::IGeocacheInfoPtr& geocache);
    void ContextMenu(Geocaches::IGeocacheInfoPtr& geocache);

public slots:
    void OnNotAttempted();
    void OnFound();
    void OnNotFound();
    void OnNeedsMaintenance();
    void OnEditNotes();
    void OnContextMenu();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

private:
    Geocaches::IGeocacheInfoPtr m_geocache;
};
