// The place search's display map view over the program's maps: a view opened on the map-database
// handle it is asked for, through a session set lent from that handle's map. The lent sets stay
// for the views made on them and go, all together, once the maps are about to close and every
// such view is gone. Only the engine side lives here; the program connects the reloads.
#pragma once

class CMapHandle;
class CMapView;

namespace ProgramDisplayMapViews {

// A new view (the caller's), or null without a handle, while the maps close, or when the
// handle's map lends no ready session set.
CMapView* Open(CMapHandle* handle, double width, double height, const char* clientName);
// While not allowed nothing is opened (the maps are closing).
void AllowOpening(bool allowed);
// The lent session sets go; the views made on them must be gone already.
void DropSessions();

}  // namespace ProgramDisplayMapViews
