// A point of interest's whole description as rich text under its header.
#pragma once

#include "PlaceSearchObjects.h"
#include "TescaBaseScreen.h"

#include <QPointer>

class POIHeaderItem;

class POIDescriptionScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    POIDescriptionScreen(QObject* flow, QWidget* parent);
    ~POIDescriptionScreen() override;

protected:
    void OnLayoutLoaded() override;

private:
    const ns_PlaceSearch::ISearchableMapObject* m_object = nullptr;
    QPointer<POIHeaderItem> m_header;
};
