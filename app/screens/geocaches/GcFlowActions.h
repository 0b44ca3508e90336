// The geocache flow's helpers that other areas use too: the child waypoint list of a geocache,
// the text input flow, and the custom field-note phrases as one stored text.
#pragma once

#include "GeocacheInterfaces.h"

#include <QString>

class QObject;
class UIFlowMngr;

// The waypoint flow "GcChildWptFlow" over the geocache's child waypoints; the caller is hidden
// and comes back (the waypoint flow closed) on its back event. Null geocache: nothing.
UIFlowMngr* StartGcChildWptFlow(UIFlowMngr* caller, const Geocaches::IGeocacheInfoPtr& geocache);

// The text input flow "InputTextFlow", started; sigInputTextResult to the receiver's slot (a
// SLOT() text, may be null). Null when the flow cannot be made.
UIFlowMngr* StartInputTextFlow(QObject* receiver, const QString& fieldName, const QString& text,
                               const char* resultSlot, int maxLength, bool emotions);

// The phrases are stored as one text with every phrase followed by ";": a phrase holding ";"
// would come back as several, so it is refused, as is an empty one. False leaves out as it was.
bool AppendFieldNotePhrase(const QString& stored, const QString& phrase, QString& out);
