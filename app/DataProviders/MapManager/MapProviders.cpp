#include "MapProviders.h"

#include <atomic>

namespace ns_MapManager {

namespace {
std::atomic<IChartProvider*> g_chartProvider{nullptr};
std::atomic<IOsmProvider*> g_osmProvider{nullptr};
}  // namespace

void SetChartProvider(IChartProvider* provider) { g_chartProvider.store(provider); }
IChartProvider* GetChartProvider() { return g_chartProvider.load(); }
void SetOsmProvider(IOsmProvider* provider) { g_osmProvider.store(provider); }
IOsmProvider* GetOsmProvider() { return g_osmProvider.load(); }

}  // namespace ns_MapManager
