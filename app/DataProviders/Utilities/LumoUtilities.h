// The tool objects of the start-up: created, as process-wide single objects, by the
// application manager's utilities step (after the clock was set to universal time) and
// released at its shutdown, after the engine components that use them are gone.
#pragma once

// Creates each tool object that does not exist yet (the barometer history).
void CreateLumoUtilities();
// Destroys them through their own destroy operations; each accessor gives null afterwards.
void ReleaseLumoUtilities();
