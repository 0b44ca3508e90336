// A trace sink for tests: the text as it would be printed, numbers in decimal, phases and
// extractions as bracketed marks.
#pragma once

#include "cvnRCTraceSink.h"
#include "cvnRCWorkSet.h"

#include <string>

class TraceRecorder final : public cvnRCTraceSink {
public:
    void BeginPhase(uint32_t phase, uint32_t level, uint32_t side) override
    {
        text += "<begin " + std::to_string(phase) + " " + std::to_string(level) + " " + std::to_string(side) + ">";
    }
    void NodeExtracted(uint32_t forward, const cvnRCNode&) override { text += "<node " + std::to_string(forward) + ">"; }
    void EndPhase() override { text += "<end>"; }
    cvnRCTraceSink& Text(const char* t) override
    {
        text += t;
        return *this;
    }
    cvnRCTraceSink& Signed(int32_t v) override { return Number(std::to_string(v)); }
    cvnRCTraceSink& Unsigned(uint32_t v) override { return Number(std::to_string(v)); }
    cvnRCTraceSink& Index(int32_t v) override { return Number(std::to_string(v)); }
    cvnRCTraceSink& Short(uint16_t v) override { return Number(std::to_string(v)); }

    std::string text;

private:
    cvnRCTraceSink& Number(const std::string& s)
    {
        text += s;
        return *this;
    }
};
