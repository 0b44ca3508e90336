#include "CStateFieldInterpreter.h"

#include "CRefStrStd.h"

#include <cstdlib>

void CStateFieldInterpreter::Interpret(CRefStrStd& text, int /*column*/)
{
    // strtol rather than atoi: a value beyond the range of long saturates instead of being
    // undefined, and then simply names no state.
    const long number = std::strtol(text.c_str(), nullptr, 10);
    text.Release();
    if (m_states == nullptr || m_states->names == nullptr || number < m_states->first || number > m_states->last) {
        return;
    }
    const char* name = m_states->names[number - m_states->first];
    if (name != nullptr) {
        text = name;
    }
}
