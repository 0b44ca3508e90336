#include "PointObjectCollector.h"

#include "GroundProjection.h"

PointObjectCollector::PointObjectCollector(const void* symbolTables, SymbolClusterIndex* index)
    : index_(index), symbolTables_(symbolTables)
{
    if (index_ != nullptr)
        index_->SetMaxRefs(referenceLimit_);
}

int32_t PointObjectCollector::AddAtScreen(int32_t x, int32_t y, const ClusterSymbol* symbol,
                                          const ClusterGeoPoint& geo, const GeoBox& viewBox)
{
    if (index_ == nullptr)
        return 0;
    return index_->AddSymbolAt(x, y, symbol, true, &geo, &viewBox);
}

int32_t PointObjectCollector::AddAtMap(const PerspectiveProjection& projection, int32_t x,
                                       int32_t y, const ClusterSymbol* symbol)
{
    if (index_ == nullptr)
        return 0;
    int32_t px = 0, py = 0;
    projection.Project(x, y, &px, &py);
    if (py <= projection.HorizonRow())
        return 0;
    return index_->AddSymbolAt(px, py, symbol, false, nullptr, nullptr);
}

void PointObjectCollector::Finish()
{
    if (index_ != nullptr)
        index_->Finish();
}

void PointObjectCollector::Reset()
{
    if (index_ != nullptr)
        index_->Reset();
}

void PointObjectCollector::DrawCollected(SymbolGroupDrawer& drawer, void* target)
{
    if (index_ != nullptr && !index_->GetItems().empty())
        drawer.DrawGroups(index_->GetItems(), target);
}
