// Distance, direction and elevation of a point of interest (or a tide or current station) from
// the search location, refreshed while that location follows the receiver.
#pragma once

#include "PlaceSearchObjects.h"
#include "TescaBaseScreen.h"

#include <QPointer>

class POIHeaderItem;

class POIDDEScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    POIDDEScreen(QObject* flow, QWidget* parent);
    ~POIDDEScreen() override;

public slots:
    void OnItemUpdated();

protected:
    void OnLayoutLoaded() override;

private:
    const ns_PlaceSearch::ISearchableMapObject* m_object = nullptr;
    QPointer<POIHeaderItem> m_header;
};
