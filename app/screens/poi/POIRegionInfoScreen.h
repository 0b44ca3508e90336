// The regions (maps) a place-search query covers, one per line under a "Regions" header. The
// flow connects the back button.
#pragma once

#include "HeaderItems.h"
#include "PlaceSearchQuery.h"
#include "TescaBaseScreen.h"

#include <QPointer>

class POIRegionInfoScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    POIRegionInfoScreen(QObject* flow, QWidget* parent, ns_PlaceSearch::IQuery_Ptr query);
    ~POIRegionInfoScreen() override;

    void OnLayoutLoaded() override;

    POIHeaderItem* Header() const { return m_header; }

private:
    ns_PlaceSearch::IQuery_Ptr m_query;
    QPointer<POIHeaderItem> m_header;
};
