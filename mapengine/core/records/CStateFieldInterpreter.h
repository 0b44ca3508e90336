// The interpreter "STATE_IND_FLD": a field holding a state number shows the state's name.
#pragma once

#include "CFieldInterpreter.h"

#include <cstdint>

// The map data's state names, one per number from first to last.
struct StateNameTable {
    uint16_t first = 0;
    uint16_t last = 0;
    const char* const* names = nullptr;
};

class CStateFieldInterpreter : public CFieldInterpreter {
public:
    // The table is the map data's and must outlive the interpreter; null: no names.
    explicit CStateFieldInterpreter(const StateNameTable* states) : m_states(states) {}

    using CFieldInterpreter::Interpret;
    // The text becomes the name of the number it holds, or empty when no name has that number.
    void Interpret(CRefStrStd& text, int column) override;

private:
    const StateNameTable* m_states;
};
