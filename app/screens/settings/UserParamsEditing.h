// What the user grid and user datum editors share: a field handed to the coordinate editor
// flow and its answer routed back into that field only, and the numbers read back from a
// field.
#pragma once

#include "cvnCoordEntryWidget.h"

class QWidget;

namespace UserParamsEditing {

// Connects the editor flow (found or made) to the entry and the screen's editData signal to
// the flow, then lets the screen emit; false when no flow could be had.
bool RouteToEditor(QWidget* screen, cvnCoordEntryWidget* entry, const char* backSlot);

// The text of the entry's first field as a number, 0.0 when it is none.
double NumberOf(cvnCoordEntryWidget* entry);

// The keypad button's clicked() as the clicked() of the named field inside the entry; a
// button or field that is missing only writes the connection line to the debug log.
void ForwardClick(QWidget* screen, const char* button, const char* entry, const char* field);

// Whether the settings can be read and written: there are some, and an object of the kind
// that loads its state has loaded it (other objects count as loaded).
template <class LoadingImp, class Settings>
bool SettingsReady(const Settings* settings)
{
    if (settings == nullptr)
        return false;
    const auto* imp = dynamic_cast<const LoadingImp*>(settings);
    return imp == nullptr || imp->IsLoaded();
}

}  // namespace UserParamsEditing
