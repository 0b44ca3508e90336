// The sentence that shows a time-dependent restriction to the user, made from its coded rule.
#pragma once

#include <cstddef>

class CTimeRule;

// Longest text a restriction prints, without the terminator.
constexpr size_t kTimeRestrictionTextMax = 255;

// Writes the sentence (empty for an empty rule or an unknown kind) into out, cut to size - 1 and
// to kTimeRestrictionTextMax characters; answers its length.
size_t FormatTimeRestrictionText(const CTimeRule& rule, char* out, size_t size);
// The same from a rule's code text, which is read up to its terminator or 27 characters.
size_t FormatTimeRestrictionText(const char* code, char* out, size_t size);
