#include "CFieldInterpreter.h"

#include <cstring>

int CFieldInterpreter::Prepare(uint32_t /*position*/)
{
    return 1;
}

int CFieldInterpreter::ToText()
{
    WriteOutput("", 0);
    return 1;
}

uint8_t* CFieldInterpreter::GetBuffer(uint32_t& bytes, uint8_t& stop)
{
    bytes = 0;
    stop = IFieldByteSource::kNoStopByte;
    return nullptr;
}

int CFieldInterpreter::Interpret(uint32_t position)
{
    if (output == nullptr || outputCapacity == 0 || source == nullptr) {
        return 0;
    }
    output[0] = '\0';
    uint32_t bytes = 0;
    uint8_t stop = IFieldByteSource::kNoStopByte;
    uint8_t* buffer = GetBuffer(bytes, stop);
    if (bytes != 0 && (buffer == nullptr || source->ReadBytes(position, buffer, bytes, stop) == 0)) {
        // What the buffer holds was not read from the field: show nothing rather than its
        // initial value.
        return 0;
    }
    return ToText() != 0 ? 1 : 0;
}

void CFieldInterpreter::Interpret(CRefStrStd& /*text*/, int /*column*/)
{
}

uint32_t CFieldInterpreter::WriteOutput(const char* text, size_t length)
{
    if (output == nullptr || outputCapacity == 0) {
        return 0;
    }
    size_t n = 0;
    while (n < length && n + 1 < outputCapacity && text[n] != '\0') {
        output[n] = text[n];
        ++n;
    }
    output[n] = '\0';
    return static_cast<uint32_t>(n);
}

uint32_t CFieldInterpreter::WriteOutput(const char* text)
{
    return WriteOutput(text, std::strlen(text));
}
