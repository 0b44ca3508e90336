// A GPX-like reader for the fuzzers: the dialect's element stack, every text collected through
// the bounded append, comments counted, and the positions it is handed checked against the input.
#pragma once

#include "XmlFileReader.h"

#include <cstdlib>
#include <string>

class XmlFuzzReader : public GpxFileReader {
public:
    XmlFuzzReader(UGDS* engine, int64_t inputBytes) : GpxFileReader(engine), inputBytes_(inputBytes) {}

    bool OnBegin() override
    {
        GpxFileReader::OnBegin();
        return true;
    }
    int OnStartElement(const char16_t* name, const char16_t** attributes) override
    {
        Check();
        for (int i = 0; attributes[i]; i += 2) {
            const size_t length = std::char_traits<char16_t>::length(attributes[i + 1]);
            AppendText(collected_, attributes[i + 1], static_cast<int>(length));
        }
        return GpxFileReader::OnStartElement(name, attributes);
    }
    int OnEndElement(const char16_t* name) override
    {
        Check();
        return GpxFileReader::OnEndElement(name);
    }
    int OnCharacterData(const char16_t* data, int length) override
    {
        Check();
        if (!AppendText(collected_, data, length))
            return 0;
        if (collected_.size() > 4096)
            collected_.clear();
        return 0;
    }
    int OnComment(const char16_t* data, int length) override
    {
        Check();
        CountDeletedComment(data, length);
        return 0;
    }

private:
    void Check() const
    {
        const int64_t at = ByteIndex();
        if (at < 0 || (inputBytes_ >= 0 && at > inputBytes_))
            std::abort();
    }

    int64_t inputBytes_;
    std::u16string collected_;
};
