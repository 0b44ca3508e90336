#include "AddressSearchLink.h"

#include <atomic>

namespace {
std::atomic<AddressSearchLink::AvailabilityProbe> g_probe{nullptr};
}  // namespace

namespace AddressSearchLink {

void SetAvailabilityProbe(AvailabilityProbe probe) { g_probe.store(probe); }

bool IsAddressSearchAvailable()
{
    const AvailabilityProbe probe = g_probe.load();
    return probe != nullptr && probe();
}

}  // namespace AddressSearchLink
