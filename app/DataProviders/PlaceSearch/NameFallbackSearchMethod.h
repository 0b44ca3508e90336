// The search method of an object list that always searches by name with the distance fallback:
// the method cannot be changed, and the list is full at the context's result limit.
#pragma once

#include "CListQuery.h"
#include "SearchContext.h"

namespace ns_PlaceSearch {

class CNameFallbackSearchMethod : public ISearchMethod {
public:
    explicit CNameFallbackSearchMethod(CListQuery& query) : m_query(query) {}

    IQuery* GetQuery() override { return &m_query; }
    int IsLimitReached() override
    {
        const SearchContext_Ptr& context = m_query.Context();
        return context && m_query.GetTotalCount() >= context->resultLimit ? 1 : 0;
    }
    void SetMethod(int /*method*/) override {}
    int GetMethod() override { return m_method; }
    void SetRadius(int km) override { m_radius = km; }
    int GetRadius() override { return m_radius; }
    // Stored only when forced or the method is by distance.
    void SetReferenceDistance(double value, bool force) override
    {
        if (force || m_method == CListQuery::kByDistance)
            m_reference = value;
    }
    double GetReferenceDistance() override { return m_reference; }
    // The objects are not bound to the maps.
    int IsAreaWithinMap() override { return 1; }

private:
    CListQuery& m_query;
    int m_method = CListQuery::kNameWithFallback;
    int m_radius = 0;
    double m_reference = 0.0;
};

}  // namespace ns_PlaceSearch
