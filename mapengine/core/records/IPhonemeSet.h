// The phoneme databases of the open maps as a map context holds them: a session context works
// on a copy with a database task of its own.
#pragma once

class IPhonemeSet {
public:
    // Closes this set's task; the shared tables go with their last user.
    virtual ~IPhonemeSet() = default;
    // A set on the same databases with its own task made in the context; null on failure.
    virtual IPhonemeSet* CloneForTask(void* context) const = 0;
};
