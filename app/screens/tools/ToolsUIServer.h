// The tools area's entries for other areas: one tool at a time in a fresh tools flow
// ("ToolsFlow", instance "ToolsUIServer" + a running number that never repeats), which closes
// itself when the user leaves that tool; the caller hears of it through BackEvent(UIFlowMngr*).
#pragma once

class QObject;
class UIFlowMngr;

// A new tools flow (not started) given the entry method ("1ShowTripSummary()"); shown and
// returned when it took the call, else null (the instance made stays, unshown).
UIFlowMngr* InvokeToolsUIServer(const char* slot);
UIFlowMngr* ShowSelectProfileScreen();
UIFlowMngr* ShowActiveProfileSettings();
UIFlowMngr* ShowTripSummary();
UIFlowMngr* ShowGeocacheSummary();

// The POI selection flow ("POIListFlow_Select" / "POIListFlow_SelectFlow"), started and shown.
// With a receiver and its slot, the flow's sigSelected(const ns_PlaceSearch::IPOIAddressData_Ptr &)
// goes to that slot, and the accept signal (of the sender given, else that same sigSelected) to
// the flow's AcceptSelection(). Null when the flow cannot be made.
UIFlowMngr* StartPOISelectionFlow(QObject* receiver, const char* selectedSlot, QObject* acceptSender,
                                  const char* acceptSignal);
