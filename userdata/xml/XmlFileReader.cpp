// The reader family: the base's state and helpers, the element stacks of the four formats, the
// modes each accepts, the GPX head copy, the factory and the file types.
#include "XmlFileReader.h"

#include "GpxDialect.h"
#include "UGDS.h"
#include "cvnOSAbstraction.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

namespace {

bool VersionCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

// The text of a head copy in the file's own encoding: bytes, or UTF-16LE units.
class HeadText {
public:
    HeadText(const uint8_t* bytes, size_t count, bool utf16)
        : bytes_(bytes), count_(utf16 ? count / 2 : count), utf16_(utf16)
    {
    }
    size_t Size() const { return count_; }
    char16_t At(size_t i) const
    {
        return utf16_ ? static_cast<char16_t>(bytes_[2 * i] | (bytes_[2 * i + 1] << 8)) : bytes_[i];
    }
    // Index of the ASCII text from the index on, or npos.
    size_t Find(std::string_view text, size_t from) const
    {
        for (size_t i = from; i + text.size() <= count_; ++i) {
            size_t k = 0;
            while (k < text.size() && At(i + k) == static_cast<unsigned char>(text[k]))
                ++k;
            if (k == text.size())
                return i;
        }
        return std::string_view::npos;
    }
    size_t UnitBytes() const { return utf16_ ? 2 : 1; }

private:
    const uint8_t* bytes_;
    size_t count_;
    bool utf16_;
};

}  // namespace

// ---- Base ----------------------------------------------------------------------------------

XmlFileReader::XmlFileReader(UGDS* engine) : engine_(engine)
{
    current_ = this;
}

XmlFileReader::~XmlFileReader()
{
    if (current_ == this)
        current_ = nullptr;
}

int XmlFileReader::ReadHeader(const char16_t*, uint8_t*)
{
    return 0;
}
int XmlFileReader::OnStartElement(const char16_t*, const char16_t**)
{
    return 0;
}
int XmlFileReader::OnEndElement(const char16_t*)
{
    return 0;
}
int XmlFileReader::OnCharacterData(const char16_t*, int)
{
    return 0;
}
int XmlFileReader::OnComment(const char16_t*, int)
{
    return 0;
}
bool XmlFileReader::OnBegin()
{
    return false;
}
void XmlFileReader::OnEnd() {}

void XmlFileReader::Finish()
{
    stopped_ = true;
    StopParse();
}

void XmlFileReader::Fail(int error, int details)
{
    if (engine_)
        engine_->SetError(error, details);
    errorReported_ = true;
    StopParse();
}

bool XmlFileReader::OnStartElementUtf8(const char*, const char**)
{
    return false;
}

bool XmlFileReader::OnCharacterDataUtf8(const char*, size_t)
{
    return false;
}

bool XmlFileReader::OnEndElementUtf8(const char*)
{
    return false;
}

bool XmlFileReader::AppendText(std::u16string& slot, const char16_t* text, int length)
{
    if (length <= 0)
        return true;
    const size_t units = static_cast<size_t>(length);
    if ((slot.size() + units) * sizeof(char16_t) > kXmlMaxTextBytes) {
        StopParse();
        return false;
    }
    slot.append(text, units);
    return true;
}

void XmlFileReader::CountDeletedComment(const char16_t* text, int length)
{
    if (!deletedChars_ || length <= 6 || std::u16string_view(text, 6) != u"cvnDel")
        return;
    *deletedChars_ += static_cast<uint32_t>(length);
}

// ---- GPX ----------------------------------------------------------------------------------
// The handlers of the GPX modes are in GpxReaderModes.cpp.

int GpxFileReader::ReadHeader(const char16_t* path, uint8_t* header)
{
    std::memset(header, 0, kXmlHeadBytes);
    uint8_t work[kXmlHeadScanBytes];
    FILE* file = cvnOS_OpenStream(path, u"rb");
    if (!file)
        return 0;
    const size_t read = std::fread(work, 1, sizeof work, file);
    std::fclose(file);

    const bool utf16 = read >= 2 && work[0] == 0xFF && work[1] == 0xFE;
    const HeadText text(work, read, utf16);
    const size_t unit = text.UnitBytes();
    const size_t declarationEnd = text.Find("?>", 0);
    if (declarationEnd == std::string_view::npos)
        return 0;
    const size_t gpx = text.Find("<gpx", declarationEnd + 2);
    if (gpx == std::string_view::npos)
        return 0;
    const size_t version = text.Find("version=", gpx + 4);
    if (version == std::string_view::npos)
        return 0;
    // The quote and the three characters of the version; a version that would break the
    // copied tag (a quote, markup) is taken as none.
    const size_t value = version + 8;
    if (value + 4 > text.Size() || (text.At(value) != u'"' && text.At(value) != u'\''))
        return 0;
    char number[4] = {};
    for (size_t i = 0; i < 3; ++i) {
        const char16_t c = text.At(value + 1 + i);
        if (!VersionCharacter(c))
            return 0;
        number[i] = static_cast<char>(c);
    }
    const std::string tail = std::string("\r\n<gpx version=\"") + number + "\">\r\n";
    const size_t declarationBytes = (declarationEnd + 2) * unit;
    const size_t total = declarationBytes + tail.size() * unit;
    if (total > kXmlHeadBytes)
        return 0;
    std::memcpy(header, work, declarationBytes);
    for (size_t i = 0; i < tail.size(); ++i) {
        header[declarationBytes + i * unit] = static_cast<uint8_t>(tail[i]);
        if (utf16)
            header[declarationBytes + i * unit + 1] = 0;
    }
    return static_cast<int>(total);
}

// The address-book reader's handlers are in AbReaderModes.cpp.

// ---- Factory and file types ----------------------------------------------------------------

std::unique_ptr<XmlFileReader> XML_CreateReader(UGDS* engine, int type)
{
    switch (type) {
    case kXmlReaderGpx: return std::unique_ptr<XmlFileReader>(new (std::nothrow) GpxFileReader(engine));
    case kXmlReaderLoc: return std::unique_ptr<XmlFileReader>(new (std::nothrow) LocFileReader(engine));
    case kXmlReaderKml: return std::unique_ptr<XmlFileReader>(new (std::nothrow) KmlFileReader(engine));
    case kXmlReaderAddressBook: return std::unique_ptr<XmlFileReader>(new (std::nothrow) AbFileReader(engine));
    default: return nullptr;
    }
}

int XML_GetFileType(const char16_t* path)
{
    if (!path || !*path)
        return kXmlFileUnknown;
    const std::u16string_view text(path);
    const size_t dot = text.rfind(u'.');
    if (dot == std::u16string_view::npos || dot + 1 == text.size())
        return kXmlFileUnknown;
    std::u16string extension(text.substr(dot + 1));
    for (char16_t& c : extension)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    static constexpr std::u16string_view kExtensions[] = {u"gpx", u"loc", u"kml", u"wpt", u"plt", u"rte"};
    for (size_t i = 0; i < std::size(kExtensions); ++i)
        if (extension == kExtensions[i])
            return static_cast<int>(i) + 1;
    return kXmlFileUnknown;
}
