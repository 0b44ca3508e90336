// The page of a point of interest's details where the user chooses how to be routed there: the
// route type and, for vehicles, the vehicle route method. Both are the common settings, written
// as soon as a choice is made; the other buttons go to the owner flow.
#pragma once

#include "PlaceSearchObjects.h"
#include "TescaBaseScreen.h"

#include <QPointer>

class CvnComboBox;
class ICommonSettings;
class POIHeaderItem;

class POIOptionsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The route type whose method box is shown.
    static constexpr int kVehicleOnRoad = 3;

    // Asks the flow for the map object and the common settings (QueryInterface); either may
    // stay null.
    POIOptionsScreen(QObject* flow, QWidget* parent);
    ~POIOptionsScreen() override;

public slots:
    void OnSelectRouteType(int index);
    void OnSelectVehicleRouteMethod(int index);

protected:
    void OnLayoutLoaded() override;

private:
    void FillComboBoxes();

    const ns_PlaceSearch::ISearchableMapObject* m_object = nullptr;
    ICommonSettings* m_settings = nullptr;
    QPointer<POIHeaderItem> m_header;
    QPointer<CvnComboBox> m_routeType;
    QPointer<CvnComboBox> m_routeMethod;
};
