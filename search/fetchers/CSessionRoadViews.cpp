#include "CSessionRoadViews.h"

#include "CAddressSearcher.h"
#include "CFreewayExitList.h"
#include "CMapCrossStreets.h"
#include "CMapDbClient.h"
#include "CMapSessions.h"
#include "cvnCPlaceDBFetcher.h"

#include <new>

namespace {

// The fetcher's place searcher set at the time of each call.
class FetcherExitPlaces final : public IExitPlaces {
public:
    explicit FetcherExitPlaces(cvnCPlaceDBFetcher& fetcher) : m_fetcher(fetcher) {}
    int CategoryCount() override { return Set().CategoryCount(); }
    bool CategoryName(int16_t category, char* out, size_t size) override { return Set().CategoryName(category, out, size); }
    uint16_t DisplayCode(int16_t category) override { return Set().DisplayCode(category); }
    bool SearchNear(const MapPoint& centre, int16_t category, int wanted, double radiusKm,
                    std::vector<FreewayExitPOI>& out) override
    {
        return Set().SearchNear(centre, category, wanted, radiusKm, out);
    }
    const bvCDbStringComparator* TextCodec() override { return Set().TextCodec(); }

private:
    CSearcherSetExitPlaces Set()
    {
        if (m_fetcher.GetPlaceSearcherSet() == nullptr)
            m_fetcher.EnsurePlaceSearcherSet();
        return CSearcherSetExitPlaces(m_fetcher.GetPlaceSearcherSet());
    }

    cvnCPlaceDBFetcher& m_fetcher;
};

}  // namespace

struct CSessionRoadViews::Views {
    Views(cvnCPlaceDBFetcher& fetcher, IMapDbSession* session) : client(session), roads(&client), places(fetcher) {}
    ~Views() { CAddressSearcher::Destroy(&searcher); }

    CMapDbClient client;
    CMapDbFreewayRoads roads;
    FetcherExitPlaces places;
    CAddressSearcher* searcher = nullptr;
    std::unique_ptr<CMapCrossStreets> crossStreets;
};

CSessionRoadViews::CSessionRoadViews(cvnCPlaceDBFetcher& fetcher, std::unique_ptr<Views> views)
    : m_fetcher(fetcher), m_views(std::move(views))
{
}

CSessionRoadViews::~CSessionRoadViews()
{
    m_fetcher.SetRoadViews(nullptr, nullptr, nullptr);
}

std::unique_ptr<CSessionRoadViews> CSessionRoadViews::Install(cvnCPlaceDBFetcher& fetcher, IMapDbSession* session,
                                                              IAddressSearchMap* addressMap)
{
    fetcher.SetRoadViews(nullptr, nullptr, nullptr);
    if (session == nullptr)
        return nullptr;
    std::unique_ptr<Views> views(new (std::nothrow) Views(fetcher, session));
    if (views == nullptr)
        return nullptr;
    if (addressMap != nullptr) {
        CAddressSearcher::Create(&views->searcher, *addressMap);
        if (views->searcher != nullptr && views->searcher->IsOpen())
            views->crossStreets.reset(new (std::nothrow) CMapCrossStreets(views->searcher, session));
    }
    std::unique_ptr<CSessionRoadViews> installed(new (std::nothrow) CSessionRoadViews(fetcher, std::move(views)));
    if (installed == nullptr)
        return nullptr;
    Views& v = *installed->m_views;
    fetcher.SetRoadViews(&v.roads, &v.places, v.crossStreets.get());
    return installed;
}

std::unique_ptr<CSessionRoadViews> CSessionRoadViews::InstallOnMap(cvnCPlaceDBFetcher& fetcher, CMapListNode* map,
                                                                   IAddressSearchMap* addressMap)
{
    return Install(fetcher, map != nullptr ? static_cast<IMapDbSession*>(CMapSetSessions::GetDefaultSession(map)) : nullptr, addressMap);
}

bool CSessionRoadViews::HasCrossStreets() const { return m_views != nullptr && m_views->crossStreets != nullptr; }
