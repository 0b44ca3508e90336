// The tool objects of the start-up: created, as process-wide single objects, by the
// application manager's utilities step (after the clock was set to universal time), linked to
// the user geodata store by its store step and released at its shutdown, after the engine
// components that use them are gone.
#pragma once

class UgdsApi;

// Creates each tool object that does not exist yet: the barometer history, the active track
// recorder and the track replay, in that order; each installs itself for its component.
void CreateLumoUtilities();
// Hands the store to the recorder and the replay that exist (null takes it away).
void SetLumoUtilitiesStore(UgdsApi* store);
// Destroys them in the reverse order through their own destroy operations; each accessor
// gives null afterwards.
void ReleaseLumoUtilities();
