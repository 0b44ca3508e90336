// Whether the address search can run on the open maps (a country with address data opens), as
// the route requests ask it. The place search, above the route manager, installs the answer at
// start-up; until it does, the address search counts as not available.
#pragma once

namespace AddressSearchLink {

using AvailabilityProbe = bool (*)();
// Null removes it.
void SetAvailabilityProbe(AvailabilityProbe probe);
// False while no probe is installed.
bool IsAddressSearchAvailable();

}  // namespace AddressSearchLink
