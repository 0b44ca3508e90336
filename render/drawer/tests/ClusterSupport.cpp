#include "ClusterSupport.h"

#include "SymbolClusterIndex.h"

namespace {

class LoneSymbol final : public ClusterSymbol {
public:
    uint32_t Importance() const override { return SymbolClusterIndex::kNeverGrouped + 1; }
    void GetSize(int32_t* width, int32_t* height) const override { *width = *height = 8; }
};

const LoneSymbol kSymbol;

}  // namespace

void AddClusterSymbol(SymbolClusterIndex* index, int32_t x, int32_t y)
{
    index->AddSymbolAt(x, y, &kSymbol, false, nullptr, nullptr);
}

int32_t ClusterAddCount(const SymbolClusterIndex* index) { return index->AddCount(); }

int32_t ClusterMaxRefs(const SymbolClusterIndex* index) { return index->MaxRefs(); }
