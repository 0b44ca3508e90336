// The one-touch feature: functions, places and searches assigned to the menu key and to the
// hardware home and camera keys. Its flow (type "OneTouchFlow", instance "MainOneTouchFlow")
// has no factory in this program, so every launcher finds nothing; what each one answers then
// is what its callers (button assignment, the map flow, the hardware keys) rely on.
//
// "Find" looks for the flow among the main frame's children and creates nothing; "get or create"
// asks the flow registry without starting the flow. Interface thread only.
#pragma once

#include "OneTouchKeys.h"

#include <QString>

#include <vector>

class QObject;
class UIFlowMngr;

// Get or create, then ShowHardwareButtons: the flow when the call was made, else null.
UIFlowMngr* OneTouchShowHardwareButtons();
// Get or create, then ShowOneTouch: the flow when the call was made, else null.
UIFlowMngr* OneTouchShowMenu();
// OneTouchDoHomeButton and OneTouchDoCameraButton come with the key handling (OneTouchKeys.h).
// Find, then remove every connection from the flow to the receiver.
void OneTouchDisconnect(QObject* receiver);
// Find, then connect the flow's sigZoom(bool) to the receiver's slot (code character "1") once.
void OneTouchConnectZoom(QObject* receiver, const char* slot);
// Find, then EnableHardwareButtons(bool): whether the call was made.
bool OneTouchEnableHardwareButtons(bool enable);
// Both outputs false, then each takes the flow's answer when its call was made; true when the
// camera key's call was made.
bool OneTouchIsButtonAssignedToZoom(bool* home, bool* camera);

// One entry of the one-touch catalogue: a source text translated at display time in the
// entry's context, its icon, and the slot chosen with it. A null text closes a table.
class TranslatedCatalogueEntry {
public:
    constexpr TranslatedCatalogueEntry(const char* text, const char* iconPath, const char* slot)
        : m_text(text), m_iconPath(iconPath), m_slot(slot)
    {
    }
    virtual ~TranslatedCatalogueEntry() = default;

    virtual QString TranslatedText() const = 0;
    virtual QString IconPath() const { return QString::fromLatin1(m_iconPath); }
    virtual bool IsEnd() const { return m_text == nullptr; }

    const char* Text() const { return m_text; }
    // Signature text with the code character "1"; null when not set.
    const char* Slot() const { return m_slot; }

protected:
    const char* m_text;
    const char* m_iconPath;
    const char* m_slot;
};

enum class OneTouchTable {
    Functions,        // context "Function name"
    AssignmentKinds,  // "Function type"
    Places,           // "Location type"
    Searches,         // "Locations type"
};

// The table's entries in order, its closing entry last.
std::vector<const TranslatedCatalogueEntry*> OneTouchCatalogue(OneTouchTable table);
