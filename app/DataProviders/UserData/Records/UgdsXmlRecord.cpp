#include "UgdsXmlRecord.h"

#include "LanguageSortTable.h"
#include "XmlTextWriter.h"

#include <cstdio>
#include <cstring>
#include <vector>

UgdsXmlRecord::UgdsXmlRecord(int recordType, int gpxForm)
    : m_fields(CreateRecordFieldSet(SchemaOfRecordType(recordType, gpxForm)))
{
}

UgdsXmlRecord::~UgdsXmlRecord() = default;

int UgdsXmlRecord::GetRecordType() const
{
    int type = 0;
    int form = 0;
    RecordTypeOfSchema(m_fields ? m_fields->Schema() : 0, type, form);
    return type;
}

int UgdsXmlRecord::GetGpxForm() const
{
    int type = 0;
    int form = 0;
    RecordTypeOfSchema(m_fields ? m_fields->Schema() : 0, type, form);
    return form;
}

uint32_t UgdsXmlRecord::GetSetMask() const
{
    return m_fields ? m_fields->GetPresentMask() : 0;
}

QString UgdsXmlRecord::GetValue(uint32_t mask) const
{
    return m_fields ? m_fields->GetValue(mask) : QString();
}

int UgdsXmlRecord::SetValue(uint32_t mask, const QString& text)
{
    m_modified = true;
    return m_fields && m_fields->SetValue(mask, text) ? 1 : 0;
}

uint32_t UgdsXmlRecord::ClearValues(uint32_t mask)
{
    m_modified = true;
    return m_fields ? m_fields->ClearValues(mask) : 0;
}

uint32_t UgdsXmlRecord::Parse(const QByteArray& bytes, uint32_t mask)
{
    if (mask == 0xFFFFFFFFu)
        m_modified = false;
    return m_fields ? m_fields->Read(bytes, mask, true) : 0;
}

uint32_t UgdsXmlRecord::Write(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8, bool)
{
    return BaseWrite(bytes, mask, withDeclaration, forceUtf8);
}

uint32_t UgdsXmlRecord::BaseWrite(QByteArray& bytes, uint32_t mask, bool withDeclaration, bool forceUtf8)
{
    if (!m_fields)
        return 0;
    // Encoding 0 keeps a text that declared UTF-16 in UTF-16; everything else is UTF-8.
    const uint32_t written = m_fields->Write(bytes, mask, withDeclaration, forceUtf8 ? kXmlEncodingUtf8 : 0);
    if (written != 0)
        m_modified = false;
    return written;
}

int GetTextEncoding(const QByteArray& bytes)
{
    if (bytes.size() <= 3)
        return 0;
    const auto b0 = static_cast<uint8_t>(bytes[0]);
    const auto b1 = static_cast<uint8_t>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE)
        return kTextEncodingUtf16;
    if (b0 == 0xFE && b1 == 0xFF)
        return 0;
    return kTextEncodingUtf8;
}

namespace {

uint32_t ReadVersion(const char* from)
{
    unsigned short major = 0;
    unsigned short minor = 0;
    if (std::sscanf(from, "= %*c%hu.%hu%*c", &major, &minor) != 2)
        return 0;
    return (static_cast<uint32_t>(major) << 16) | minor;
}

uint32_t Version8(const QByteArray& bytes)
{
    const qsizetype gpx = bytes.indexOf("<gpx");
    if (gpx < 0)
        return 0;
    const qsizetype close = bytes.indexOf('>', gpx);
    const qsizetype version = bytes.indexOf("version", gpx);
    if (close < 0 || version < 0 || version > close)
        return 0;
    const qsizetype equals = bytes.indexOf('=', version);
    if (equals < 0 || equals > close)
        return 0;
    // Only the attribute's own characters: sscanf must not run past the start tag.
    const QByteArray value = bytes.mid(equals, close - equals + 1);
    return ReadVersion(value.constData());
}

uint32_t Version16(const QByteArray& bytes)
{
    const size_t units = static_cast<size_t>(bytes.size()) / 2;
    std::vector<char16_t> text(units + 1, 0);
    std::memcpy(text.data(), bytes.constData(), units * 2);
    const uint16_t* table = LanguageSortTable::Default();
    const char16_t* gpx = LanguageSortTable::FindText(table, text.data(), u"<gpx");
    if (gpx == nullptr)
        return 0;
    const char16_t* close = LanguageSortTable::FindText(table, gpx, u">");
    const char16_t* version = LanguageSortTable::FindText(table, gpx, u"version");
    if (close == nullptr || version == nullptr || version > close)
        return 0;
    const char16_t* equals = LanguageSortTable::FindText(table, version, u"=");
    if (equals == nullptr || equals > close)
        return 0;
    std::string narrow;
    for (const char16_t* c = equals; c <= close; ++c)
        narrow += *c < 0x80 ? static_cast<char>(*c) : '?';
    return ReadVersion(narrow.c_str());
}

}  // namespace

uint32_t GetGpxVersion(const QByteArray& bytes)
{
    switch (GetTextEncoding(bytes)) {
    case kTextEncodingUtf8: return Version8(bytes);
    case kTextEncodingUtf16: return Version16(bytes);
    default: return 0;
    }
}

int GpxFormOfText(int recordType, const QByteArray& bytes)
{
    switch (recordType) {
    case UGDS_REC_WAYPOINT:
    case UGDS_REC_GEOCACHE:
    case UGDS_REC_TRACK:
    case UGDS_REC_ROUTE:
    case UGDS_REC_ROUTE_POINT: break;
    default: return 0;
    }
    switch (GetGpxVersion(bytes)) {
    case 0x10000: return 1;
    case 0x10001: return 2;
    default: return 0;
    }
}

QString XmlSchemaNamespace()
{
    static const QString text = QStringLiteral("http://www.w3.org/2001/XMLSchema");
    return text;
}

QString XmlSchemaInstanceNamespace()
{
    static const QString text = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
    return text;
}

QString Gpx11Namespace()
{
    static const QString text = QStringLiteral("http://www.topografix.com/GPX/1/1");
    return text;
}

QString CvnExtNamespace()
{
    static const QString text = QString::fromLatin1(kCvnExtNamespaceText);
    return text;
}

QString GroundspeakCacheNamespace()
{
    static const QString text = QStringLiteral("http://www.groundspeak.com/cache/1/0");
    return text;
}

QString GpxCreatorText()
{
    static const QString text = QStringLiteral("Corvana Navigator - http://www.corvana.com");
    return text;
}

QString CvnExtSchemaLocation()
{
    static const QString text = QStringLiteral("%1 %2/cvn.xsd").arg(CvnExtNamespace(), CvnExtNamespace());
    return text;
}

QString GpxSchemaLocation()
{
    static const QString text = QStringLiteral("%1 %2/gpx.xsd %3 %4/cvn.xsd %5 %6/cache.xsd")
                                    .arg(Gpx11Namespace(), Gpx11Namespace(), CvnExtNamespace(), CvnExtNamespace(),
                                         GroundspeakCacheNamespace(), GroundspeakCacheNamespace());
    return text;
}
