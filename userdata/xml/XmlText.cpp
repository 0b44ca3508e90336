#include "XmlText.h"

#include "UGDS.h"
#include "UgdsTrace.h"
#include "XmlKmzArchive.h"
#include "cvnHost.h"
#include "cvnOSAbstraction.h"
#include "cvnXmlString.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kSkipPieceBytes = 10000;
constexpr char16_t kReplacement = 0xFFFD;

bool ReadFromArchive(const char16_t* path, uint32_t offset, uint32_t length, uint8_t* buffer)
{
    XmlKmzDocument archive;
    if (archive.OpenDocument(path) != XmlKmzDocument::Open::Found)
        return false;
    std::vector<uint8_t> scratch(kSkipPieceBytes);
    for (uint32_t left = offset; left > 0;) {
        const size_t piece = left < kSkipPieceBytes ? left : kSkipPieceBytes;
        if (archive.Read(scratch.data(), piece) != static_cast<long>(piece))
            return false;
        left -= static_cast<uint32_t>(piece);
    }
    for (uint32_t done = 0; done < length;) {
        const long got = archive.Read(buffer + done, length - done);
        if (got <= 0)
            return false;
        done += static_cast<uint32_t>(got);
    }
    buffer[length] = 0;
    return true;
}

}  // namespace

void XML_EscapeText(UGDS*, std::u16string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out.push_back(text[i]);
            out.push_back(text[++i]);
            continue;
        }
        if (!cvnXmlString::IsXmlChar(c)) {
            out.push_back(kReplacement);
            continue;
        }
        if (const char* reference = cvnXmlString::EscapeOf(c, cvnXmlString::Escape::Content)) {
            for (; *reference; ++reference)
                out.push_back(static_cast<char16_t>(*reference));
            continue;
        }
        out.push_back(static_cast<char16_t>(c));
    }
    text = std::move(out);
}

bool XML_ReadFragment(UGDS* engine, const char16_t* path, uint32_t offset, uint32_t length, uint8_t* buffer)
{
    if (!path || !buffer)
        return false;
    if (XmlKmzDocument::IsKmzPath(path))
        return ReadFromArchive(path, offset, length, buffer);
    FILE* file = cvnOS_OpenStream(path, u"rb");
    if (!file) {
        const uint32_t error = cvnOS_GetLastError();
        if (engine)
            engine->SetError(UGDS_ERR_IO, static_cast<int>(error));
        UGDS_Trace("Can't open XML-file, LastError %d;\n", static_cast<int>(error));
        return false;
    }
    const std::unique_ptr<FILE, int (*)(FILE*)> closer(file, std::fclose);
    if (std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    if (std::fread(buffer, 1, length, file) != length)
        return false;
    buffer[length] = 0;
    return true;
}
