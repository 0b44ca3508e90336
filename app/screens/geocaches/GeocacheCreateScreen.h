// The screen on which the user creates a geocache where the device stands: name, type icon,
// ratings and size, the averaged position, hint, description and pictures. Every change goes
// into the new geocache at once; the flow saves it on SaveCache.
#pragma once

#include "GeocacheInterfaces.h"
#include "TescaBaseScreen.h"

#include <QString>

class CalcPosScreen;
class CvnStatusIndicator;

class GeocacheCreateScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    GeocacheCreateScreen(QObject* owner, QWidget* parent);
    ~GeocacheCreateScreen() override;

    const Geocaches::IGeocachePtr& Geocache() const { return m_geocache; }

    // Value of an indicator index (status - 1): ratings and sizes, as the indicators' pictures
    // are ordered.
    static uint32_t IndexToRating(int index);
    static uint32_t IndexToSize(int index);
    // Status of a rating bit: 1 for none, else the bit's index + 2.
    static int RatingStatus(uint32_t ratingBit);

signals:
    void AddWaypoint(Geocaches::IGeocachePtr& geocache);
    void SaveCache(Geocaches::IGeocachePtr& geocache);
    void Back();
    void OnTakePictureSig(QWidget* screen);

public slots:
    void OnPositionReady(double latitude, double longitude, double altitude, float accuracy, int state);
    void OnStatusChanged(QObject* indicator, int index);
    void OnIconForGeocacheSelected(int symbol);
    void OnTypeIconClicked();
    void OnSaveButtonClicked();
    void OnAddWaypoint();
    void OnRecalculatePosition();
    void OnTakePicture();
    void OnAttachPicture(QString path);
    void OnGeocacheNameClicked();
    void OnAddGeocacheDescription();
    void OnAddGeocacheHint();
    void OnContextMenuClicked();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

private:
    void UpdateFields();
    void ConnectWidgets(bool on);
    void ShowBlankNameWarning();
    CalcPosScreen* NewPositionPopup();
    CvnStatusIndicator* Indicator(const char* name) const;

    Geocaches::IGeocachesDataManagerPtr m_dataManager;
    Geocaches::IGeocachePtr m_geocache;
};
