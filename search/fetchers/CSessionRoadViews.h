// The road views of one place database fetcher over a map set's default session: the freeway
// roads and the cross streets over the session's road network, and the exit places over the
// fetcher's own place searcher set (asked for on each use, so a re-made set is followed). The
// cross-street view reads the map through an address searcher of its own.
//
// Install hands the views to the fetcher (one installed object per fetcher at a time); its
// destructor takes them back, so the object goes before the fetcher does.
#pragma once

#include <memory>

class CAddressSearcher;
class CMapListNode;
class IAddressSearchMap;
class IMapDbSession;
class cvnCPlaceDBFetcher;

class CSessionRoadViews {
public:
    // session: the map set's default session; addressMap: the map's address view (null: no
    // cross streets). Null without a session or memory; the fetcher keeps no views then.
    static std::unique_ptr<CSessionRoadViews> Install(cvnCPlaceDBFetcher& fetcher, IMapDbSession* session,
                                                      IAddressSearchMap* addressMap);
    // The same over the lent map's default session.
    static std::unique_ptr<CSessionRoadViews> InstallOnMap(cvnCPlaceDBFetcher& fetcher, CMapListNode* map,
                                                           IAddressSearchMap* addressMap);
    ~CSessionRoadViews();
    CSessionRoadViews(const CSessionRoadViews&) = delete;
    CSessionRoadViews& operator=(const CSessionRoadViews&) = delete;

    bool HasCrossStreets() const;

private:
    struct Views;
    CSessionRoadViews(cvnCPlaceDBFetcher& fetcher, std::unique_ptr<Views> views);

    cvnCPlaceDBFetcher& m_fetcher;
    std::unique_ptr<Views> m_views;
};
