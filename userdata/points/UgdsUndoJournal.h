// An undo journal for changes made in place in a file (an append over its closing tag, a
// comment written over an entry, blanks over a line). Before the change, the file's length and
// the bytes the change will overwrite are written to a journal beside the file (its name with
// ".undo~" appended), synced, and the folder entry made durable; after the change and the
// file's own sync the journal is removed. A journal found at the next start means the change
// may be half done: its bytes are written back and the file cut to its old length, so that the
// file is exactly as before the change. A journal that is itself incomplete (its length or check
// word does not match) was cut off before the change began, and is only removed.
#pragma once

#include "cvnOSAbstraction.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

constexpr char16_t kUgdsUndoSuffix[] = u".undo~";

class UgdsUndoJournal {
public:
    // Bytes of the file the change overwrites; a range past the file's end is what the change
    // appends, which the rollback cuts off again.
    struct Range {
        uint32_t offset = 0;
        uint32_t length = 0;
    };

    explicit UgdsUndoJournal(std::u16string target);
    // A journal begun and neither committed nor rolled back is rolled back: the change never
    // reported success.
    ~UgdsUndoJournal();
    UgdsUndoJournal(const UgdsUndoJournal&) = delete;
    UgdsUndoJournal& operator=(const UgdsUndoJournal&) = delete;

    // Records the file's length and the ranges' present bytes from the open file, and makes the
    // journal durable. False (nothing changed, no journal left) when it cannot.
    bool Begin(cvnHANDLE file, std::initializer_list<Range> ranges);
    // The change is in the file and synced: the journal goes. False when it could not be
    // removed: the journal stays active, and the caller rolls the change back (left as it is,
    // the next start would undo a change reported done).
    bool Commit();
    // Puts the recorded bytes back, cuts the file to its old length, syncs it and removes the
    // journal. False when the file could not be restored; the journal then stays for the next
    // start.
    bool RollBack(cvnHANDLE file);
    bool Active() const { return active_; }

    // Rolls back the change a journal file records. 1 rolled back, 0 an incomplete journal only
    // removed, -1 the target could not be restored (the journal stays).
    static int Recover(const std::u16string& journalPath);
    // Every journal in the folder (a device path ending with a separator or not); the number
    // of journals that could not be recovered.
    static int RecoverFolder(const std::u16string& folder);

private:
    struct Saved {
        uint32_t offset;
        std::vector<uint8_t> bytes;
    };
    static bool Restore(cvnHANDLE file, uint32_t length, const std::vector<Saved>& saved);
    bool Remove();

    std::u16string target_;
    std::u16string journal_;
    uint32_t length_ = 0;
    std::vector<Saved> saved_;
    bool active_ = false;
};
