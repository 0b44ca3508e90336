// The parts of the location data processing that come with later work: the propagation
// object and the route simulator. Until then each is the smallest object that keeps its
// place in the component: created and deleted where the finished one will be, doing nothing
// else. The sentence parser is a seam, so a test sees the sentences the worker hands on.
#pragma once

#include <cstddef>
#include <cstdint>

class CMapHandle;

class cvnILDPSentenceParser {
public:
    virtual ~cvnILDPSentenceParser() = default;
    // One sentence that passed the checksum test, on the worker thread under the LDP lock.
    virtual void ParseSentence(const char* sentence, size_t length) = 0;
};

class cvnPositionPropagation {
public:
    cvnPositionPropagation(CMapHandle* dbHandle, int32_t heading) : m_dbHandle(dbHandle), m_heading(heading) {}
    CMapHandle* DbHandle() const { return m_dbHandle; }
    int32_t Heading() const { return m_heading; }

private:
    CMapHandle* m_dbHandle;
    int32_t m_heading;
};

// True when the text after "$" up to "*" XORs to the two upper-case hexadecimal digits that
// end the sentence (trailing blanks, tabs, CR and LF aside).
bool cvnNMEA_ChecksumOk(const char* sentence, size_t length);
