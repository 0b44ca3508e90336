// The sentence parser seam of the location data processing, so a test sees the sentences the
// worker hands on.
#pragma once

#include <cstddef>
#include <cstdint>

class cvnILDPSentenceParser {
public:
    virtual ~cvnILDPSentenceParser() = default;
    // One sentence that passed the checksum test, on the worker thread under the LDP lock.
    virtual void ParseSentence(const char* sentence, size_t length) = 0;
};

// True when the text after "$" up to "*" XORs to the two upper-case hexadecimal digits that
// end the sentence (trailing blanks, tabs, CR and LF aside).
bool cvnNMEA_ChecksumOk(const char* sentence, size_t length);
