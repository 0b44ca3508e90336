#include "UgdsRecords.h"

#include "XmlTextWriter.h"
#include "cvnXml.h"
#include "cvnXmlString.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kAllFields = 0xFFFFFFFFu;
constexpr int kWriteIndent = 3;

// The raw units of a stored text: bytes, or UTF-16 units after FF FE. Searches are exact.
class RawText {
public:
    explicit RawText(const QByteArray& bytes)
        : m_bytes(bytes), m_wide(GetTextEncoding(bytes) == kTextEncodingUtf16),
          m_size(m_wide ? bytes.size() / 2 : bytes.size())
    {
    }
    bool Wide() const { return m_wide; }
    qsizetype Size() const { return m_size; }
    char16_t At(qsizetype i) const
    {
        if (!m_wide)
            return static_cast<uint8_t>(m_bytes[i]);
        return static_cast<char16_t>(static_cast<uint8_t>(m_bytes[2 * i]) |
                                     (static_cast<uint8_t>(m_bytes[2 * i + 1]) << 8));
    }
    // The index of the ASCII word at or after from, or -1.
    qsizetype Find(const char* word, qsizetype from) const
    {
        const qsizetype length = static_cast<qsizetype>(std::strlen(word));
        if (from < 0)
            return -1;
        if (!m_wide) {
            return m_bytes.indexOf(QByteArrayView(word, length), from);
        }
        for (qsizetype i = from; i + length <= m_size; ++i) {
            qsizetype k = 0;
            while (k < length && At(i + k) == static_cast<char16_t>(static_cast<uint8_t>(word[k])))
                ++k;
            if (k == length)
                return i;
        }
        return -1;
    }
    qsizetype FindChar(char c, qsizetype from) const
    {
        const char word[2] = {c, 0};
        return Find(word, from);
    }
    // Units first..last (both included) as bytes of the text's own encoding.
    QByteArray Slice(qsizetype first, qsizetype last) const
    {
        return m_wide ? m_bytes.mid(2 * first, 2 * (last - first + 1)) : m_bytes.mid(first, last - first + 1);
    }
    QString SliceText(qsizetype first, qsizetype last) const
    {
        const QByteArray slice = Slice(first, last);
        if (!m_wide)
            return QString::fromUtf8(slice);
        QString text;
        text.resize(slice.size() / 2);
        std::memcpy(text.data(), slice.constData(), static_cast<size_t>(text.size()) * 2);
        return text;
    }

private:
    const QByteArray& m_bytes;
    bool m_wide;
    qsizetype m_size;
};

bool BigEndian(const QByteArray& bytes)
{
    return bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFE && static_cast<uint8_t>(bytes[1]) == 0xFF;
}

QByteArray Utf16Bytes(const QString& text, bool withMark)
{
    QByteArray out;
    out.reserve(text.size() * 2 + 2);
    if (withMark) {
        out.append(static_cast<char>(0xFF));
        out.append(static_cast<char>(0xFE));
    }
    for (QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

// The item's own text behind a declaration of the text's encoding, for the parser.
QByteArray ItemText(const RawText& raw, qsizetype first, qsizetype last)
{
    if (!raw.Wide())
        return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + raw.Slice(first, last);
    return Utf16Bytes(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>"), true) + raw.Slice(first, last);
}

struct ListWords {
    const char* container;
    const char* start;
    const char* end;
};
constexpr ListWords kAddressWords{"<AbItem", "<AbAddress", "</AbAddress"};
constexpr ListWords kLogWords{"<groundspeak:logs", "<groundspeak:log", "</groundspeak:log"};
constexpr ListWords kMediaWords{"<cvn:medialist", "<cvn:media", "</cvn:media"};

constexpr ListWords kAttributeWords{"<groundspeak:attributes", "<groundspeak:attribute", "</groundspeak:attribute"};

// Calls found(start, endClose) for each element of the words inside the first container, from
// its opening to its closing bracket, until found returns false; empty elements are passed over,
// and an element left open ends the scan.
template <class Found>
void ForEachElement(const RawText& raw, const ListWords& words, Found found)
{
    const qsizetype container = raw.Find(words.container, 0);
    qsizetype at = container < 0 ? -1 : raw.FindChar('>', container);
    if (at < 0)
        return;
    ++at;
    for (;;) {
        const qsizetype start = raw.Find(words.start, at);
        const qsizetype startClose = start < 0 ? -1 : raw.FindChar('>', start);
        if (startClose < 0)
            return;
        if (raw.At(startClose - 1) == u'/') {
            at = startClose + 1;
            continue;
        }
        const qsizetype end = raw.Find(words.end, startClose + 1);
        const qsizetype endClose = end < 0 ? -1 : raw.FindChar('>', end);
        if (endClose < 0)
            return;
        at = endClose + 1;
        if (!found(start, endClose))
            return;
    }
}

template <class Item, class Create>
std::unique_ptr<std::vector<std::unique_ptr<Item>>> SplitItems(const QByteArray& bytes, uint32_t mask,
                                                                const ListWords& words, int maxCount, Create create)
{
    if (bytes.size() < 4 || mask == 0)
        return nullptr;
    auto list = std::make_unique<std::vector<std::unique_ptr<Item>>>();
    if (BigEndian(bytes))
        return list;
    const RawText raw(bytes);
    ForEachElement(raw, words, [&](qsizetype start, qsizetype endClose) {
        std::unique_ptr<Item> item = create();
        if (!item || item->Parse(ItemText(raw, start, endClose), mask) == 0)
            return true;
        list->push_back(std::move(item));
        return maxCount <= 0 || static_cast<int>(list->size()) < maxCount;
    });
    return list;
}

QString WithoutLeadingBackslash(const QString& path)
{
    return path.startsWith(u'\\') ? path.mid(1) : path;
}

std::u16string Wide(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size()));
}

cvnXmlElement* FindOrAdd(cvnXmlElement* parent, const char16_t* name)
{
    cvnXmlElement* child = cvnXmlElement_FindChild(parent, name);
    return child != nullptr ? child : cvnXmlElement_AddChild(parent, name);
}

// An extension element made here declares its own prefix, so the text stays namespace-valid.
cvnXmlElement* FindOrAddCvnExtensions(cvnXmlElement* parent)
{
    cvnXmlElement* child = cvnXmlElement_FindChild(parent, u"cvn:extensions");
    if (child != nullptr)
        return child;
    child = cvnXmlElement_AddChild(parent, u"cvn:extensions");
    if (child != nullptr)
        cvnXmlElement_AddAttribute(child, u"xmlns:cvn", Wide(CvnExtNamespace()).c_str());
    return child;
}

// A value inside the media-list text: every markup character as its reference.
void AppendEscaped(QString& out, const QString& value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char32_t c = value[i].unicode();
        const char* reference = cvnXmlString::EscapeOf(c, cvnXmlString::Escape::Content);
        if (reference != nullptr)
            out += QLatin1String(reference);
        else
            out += value[i];
    }
}

void SerialiseText(cvnXmlDocument* document, bool withDeclaration, bool forceUtf8, QByteArray& out)
{
    XmlWriteDocument(out, document, withDeclaration, forceUtf8 ? kXmlEncodingUtf8 : 0, kWriteIndent);
}

}  // namespace

// ---- lists of items --------------------------------------------------------------------------

std::unique_ptr<AbAddressList> ParseAbAddressList(const QByteArray& bytes, uint32_t mask)
{
    return SplitItems<AbAddressRecord>(bytes, mask, kAddressWords, 0, &CreateAbAddressRecord);
}

std::unique_ptr<GeocacheLogList> ParseGeocacheLogs(const QByteArray& bytes, int maxCount, uint32_t mask)
{
    return SplitItems<GeocacheLogRecord>(bytes, mask, kLogWords, maxCount, &CreateGeocacheLogRecord);
}

std::unique_ptr<MediaList> ParseMediaList(const QByteArray& bytes, uint32_t mask)
{
    return SplitItems<MediaRecord>(bytes, mask, kMediaWords, 0, &CreateMediaRecord);
}

// ---- geocache logs -----------------------------------------------------------------------------

int LoadGeocacheLogs(GeocacheRecord* record, const QByteArray& bytes, int maxCount)
{
    if (record == nullptr)
        return 0;
    record->SetLogs(nullptr);
    std::unique_ptr<GeocacheLogList> logs = bytes.isEmpty() ? nullptr : ParseGeocacheLogs(bytes, maxCount, kAllFields);
    const int parsed = logs ? 1 : 0;
    record->SetLogs(logs ? std::move(logs) : std::make_unique<GeocacheLogList>());
    return parsed;
}

GeocacheLogList* GetGeocacheLogs(GeocacheRecord* record)
{
    if (record == nullptr)
        return nullptr;
    if (record->LoadedLogs() == nullptr)
        LoadGeocacheLogs(record, record->FetchStoredText(0), 0);
    return record->LoadedLogs();
}

int RemoveGeocacheLog(GeocacheRecord* record, int index)
{
    GeocacheLogList* logs = record ? record->LoadedLogs() : nullptr;
    if (logs == nullptr || index < 0 || index >= static_cast<int>(logs->size()))
        return 0;
    logs->erase(logs->begin() + index);
    record->SetModified(true);
    return 1;
}

int AddGeocacheLog(GeocacheRecord* record, const QString& type, const QString& date, const QString& text)
{
    if (record == nullptr || type.isEmpty())
        return 0;
    // The stored logs first: a list that was never read would replace them all on the next write.
    GeocacheLogList* logs = GetGeocacheLogs(record);
    std::unique_ptr<GeocacheLogRecord> log = CreateGeocacheLogRecord();
    if (logs == nullptr || !log)
        return 0;
    log->SetValue(0x1, QStringLiteral("0"));
    log->SetValue(0x4, type);
    if (!date.isEmpty())
        log->SetValue(0x2, date);
    if (!text.isEmpty())
        log->SetValue(0x20, text);
    if (logs->size() >= static_cast<size_t>(kMaxGeocacheLogs))
        logs->pop_back();
    logs->insert(logs->begin(), std::move(log));
    return 1;
}

int WriteGeocacheLogs(cvnXmlElement* logsElement, const GeocacheLogList* logs)
{
    if (logsElement == nullptr || logs == nullptr)
        return -1;
    int written = 0;
    for (const std::unique_ptr<GeocacheLogRecord>& log : *logs) {
        cvnXmlElement* element = cvnXmlElement_AddChild(logsElement, u"groundspeak:log");
        if (element == nullptr)
            break;
        bool ok = true;
        for (const auto& [mask, name] : {std::pair{0x2u, u"groundspeak:date"}, std::pair{0x4u, u"groundspeak:type"},
                                         std::pair{0x20u, u"groundspeak:text"}}) {
            cvnXmlElement* child = cvnXmlElement_AddChild(element, name);
            if (child == nullptr || cvnXmlElement_SetText(child, Wide(log->GetValue(mask)).c_str()) != 1) {
                ok = false;
                break;
            }
        }
        if (!ok) {
            cvnXmlElement_Free(element);
            break;
        }
        ++written;
    }
    return written;
}

void DeleteGeocacheLogs(GeocacheRecord* record)
{
    if (record != nullptr)
        record->SetLogs(nullptr);
}

// ---- geocache attributes ---------------------------------------------------------------------

bool ParseGcAttribute(const QString& elementText, GcAttribute& item, bool withText)
{
    static const QRegularExpression pattern(QStringLiteral(
        "<groundspeak:attribute\\s*(?:id\\s*=\\s*\"(\\d+)\"\\s*)?(?:inc\\s*=\\s*\"([0,1])\"\\s*)?>(.+)?"
        "</groundspeak:attribute\\s*>"));
    item = GcAttribute{};
    const QRegularExpressionMatch match = pattern.match(elementText);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const int id = match.captured(1).toInt(&ok);
    item.id = ok ? id : 0;
    const QString inc = match.captured(2);
    if (!inc.isEmpty() && inc.startsWith(u'0'))
        item.id = -item.id;
    if (withText) {
        QString text = match.captured(3);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"));
        text.replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        text.replace(QLatin1String("&quot;"), QLatin1String("\""));
        text.replace(QLatin1String("&apos;"), QLatin1String("'"));
        item.text = text;
    }
    return true;
}

int ScanGcAttributes(const QByteArray& bytes, GcAttributeList* list, bool withText)
{
    if (list != nullptr)
        list->clear();
    if (bytes.size() < 4)
        return -1;
    if (BigEndian(bytes))
        return 0;
    const RawText raw(bytes);
    int count = 0;
    ForEachElement(raw, kAttributeWords, [&](qsizetype start, qsizetype endClose) {
        ++count;
        if (list != nullptr) {
            GcAttribute item;
            if (ParseGcAttribute(raw.SliceText(start, endClose), item, withText))
                list->push_back(std::move(item));
        }
        return true;
    });
    return count;
}

int GetGcAttributeCount(GeocacheRecord* record)
{
    if (record == nullptr)
        return 0;
    if (record->LoadedAttributes() == nullptr) {
        record->SetAttributes(std::make_unique<GcAttributeList>());
        const int count = ScanGcAttributes(record->FetchStoredText(UGDS_REC_GEOCACHE), nullptr, false);
        if (count > 0)
            record->LoadedAttributes()->resize(static_cast<size_t>(count));
    }
    return static_cast<int>(record->LoadedAttributes()->size());
}

bool LoadGcAttributes(GeocacheRecord* record, const QByteArray& bytes, bool withText)
{
    if (record == nullptr)
        return false;
    if (record->LoadedAttributes() == nullptr)
        record->SetAttributes(std::make_unique<GcAttributeList>());
    return ScanGcAttributes(bytes, record->LoadedAttributes(), withText) != -1;
}

GcAttributeList* GetGcAttributes(GeocacheRecord* record)
{
    if (record == nullptr)
        return nullptr;
    GcAttributeList* list = record->LoadedAttributes();
    if (list != nullptr && (list->empty() || list->front().id != 0))
        return list;
    LoadGcAttributes(record, record->FetchStoredText(UGDS_REC_GEOCACHE), true);
    return record->LoadedAttributes();
}

// ---- media lists -------------------------------------------------------------------------------

int LoadMediaList(UgdsGpxRecord* record, const QByteArray& bytes, uint32_t mask)
{
    if (record == nullptr)
        return -1;
    record->SetMediaList(nullptr);
    std::unique_ptr<MediaList> list = bytes.isEmpty() ? nullptr : ParseMediaList(bytes, mask);
    const int count = list ? static_cast<int>(list->size()) : -1;
    record->SetMediaList(list ? std::move(list) : std::make_unique<MediaList>());
    return count;
}

int FindMediaByPath(UgdsGpxRecord* record, const QString& path)
{
    if (record == nullptr || path.isEmpty())
        return -1;
    const MediaList* list = record->GetMediaList();
    if (list == nullptr)
        return -1;
    const QString wanted = WithoutLeadingBackslash(path);
    for (size_t i = 0; i < list->size(); ++i) {
        if (WithoutLeadingBackslash((*list)[i]->GetValue(0x1)).compare(wanted, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int AddOrUpdateMedia(UgdsGpxRecord* record, const QString& path, const QString& type, bool lookUp)
{
    if (record == nullptr || path.isEmpty())
        return -1;
    MediaList* list = record->GetMediaList();
    if (list == nullptr)
        return -1;
    const int index = lookUp ? FindMediaByPath(record, path) : -1;
    if (index < 0 || type.isEmpty()) {
        std::unique_ptr<MediaRecord> entry = CreateMediaRecord();
        if (!entry)
            return -1;
        entry->SetValue(0x2, type);
        entry->SetValue(0x1, path);
        list->push_back(std::move(entry));
        record->SetModified(true);
        return static_cast<int>(list->size()) - 1;
    }
    MediaRecord& entry = *(*list)[static_cast<size_t>(index)];
    if (entry.GetValue(0x2).compare(type, Qt::CaseInsensitive) != 0) {
        entry.SetValue(0x2, type);
        record->SetModified(true);
    }
    return index;
}

int RemoveMedia(UgdsGpxRecord* record, int index)
{
    MediaList* list = record ? record->GetMediaList() : nullptr;
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size()))
        return -1;
    list->erase(list->begin() + index);
    record->SetModified(true);
    return static_cast<int>(list->size());
}

int RemoveMediaByPath(UgdsGpxRecord* record, const QString& path)
{
    return RemoveMedia(record, FindMediaByPath(record, path));
}

int RemoveMediaByType(UgdsGpxRecord* record, const QString& type)
{
    MediaList* list = record ? record->GetMediaList() : nullptr;
    if (list == nullptr)
        return 0;
    for (size_t i = list->size(); i-- > 0;) {
        if ((*list)[i]->GetValue(0x2).compare(type, Qt::CaseInsensitive) == 0) {
            list->erase(list->begin() + static_cast<qsizetype>(i));
            record->SetModified(true);
        }
    }
    return static_cast<int>(list->size());
}

void DeleteMediaList(std::unique_ptr<MediaList>& list)
{
    list.reset();
}

void DeleteRecordMediaList(UgdsGpxRecord* record)
{
    if (record != nullptr)
        record->SetMediaList(nullptr);
}

QString BuildMediaListGpx(int gpxForm, const MediaList* list)
{
    if (gpxForm == 0 || list == nullptr)
        return QString();
    static const QLatin1String kHead(
        "<?xml version=\"1.0\" encoding=\"%1\"?>\r\n<gpx version=\"1.1\">\r\n<extensions>\r\n"
        "<cvn:extensions xmlns:cvn=\"");
    static const QLatin1String kItemStart("<cvn:media type=\"");
    static const QLatin1String kItemPtid("\" ptid=\"");
    static const QLatin1String kItemEnd("</cvn:media>\r\n");
    // The length of the item template "<cvn:media type=\"%1\" ptid=\"%2\">%3</cvn:media>\r\n".
    constexpr qsizetype kItemTemplate = 47;
    QString text;
    text.reserve(std::min<qsizetype>(static_cast<qsizetype>(list->size()), 512) * (kItemTemplate + 292) + 512);
    text += kHead;
    text += CvnExtNamespace();
    text += QLatin1String("\">\r\n<cvn:medialist>\r\n");
    if (gpxForm == 1)
        text.remove(QLatin1String("<extensions>"));
    for (const std::unique_ptr<MediaRecord>& entry : *list) {
        // Paths are the user's: an "&" or "<" unescaped would break the stored list.
        text += kItemStart;
        AppendEscaped(text, entry->GetValue(0x2));
        text += kItemPtid;
        AppendEscaped(text, entry->GetValue(0x4));
        text += QLatin1String("\">");
        AppendEscaped(text, entry->GetValue(0x1));
        text += kItemEnd;
    }
    text += QLatin1String("</cvn:medialist>\r\n</cvn:extensions>\r\n");
    if (gpxForm != 1)
        text += QLatin1String("</extensions>\r\n");
    text += QLatin1String("</gpx>");
    return text;
}

QByteArray EncodeMediaListGpx(int gpxForm, int encoding, const MediaList* list)
{
    if (encoding != kTextEncodingUtf8 && encoding != kTextEncodingUtf16)
        return QByteArray();
    QString text = BuildMediaListGpx(gpxForm, list);
    if (text.isEmpty())
        return QByteArray();
    // Only the declaration's placeholder: a path may hold "%1" too.
    const qsizetype placeholder = text.indexOf(QLatin1String("%1"));
    const QString name = encoding == kTextEncodingUtf8 ? QStringLiteral("UTF-8") : QStringLiteral("UTF-16");
    if (placeholder >= 0)
        text.replace(placeholder, 2, name);
    return encoding == kTextEncodingUtf8 ? text.toUtf8() : Utf16Bytes(text, true);
}

int WriteMediaListElements(cvnXmlElement* element, const MediaList* list)
{
    if (element == nullptr || list == nullptr)
        return -1;
    cvnXmlElement_RemoveChild(element, u"cvn:medialist");
    if (list->empty())
        return 0;
    cvnXmlElement* medialist = cvnXmlElement_AddChild(element, u"cvn:medialist");
    if (medialist == nullptr)
        return 0;
    int written = 0;
    for (const std::unique_ptr<MediaRecord>& entry : *list) {
        cvnXmlElement* media = cvnXmlElement_AddChild(medialist, u"cvn:media");
        if (media == nullptr ||
            cvnXmlElement_AddAttribute(media, u"type", Wide(entry->GetValue(0x2)).c_str()) == nullptr ||
            cvnXmlElement_SetText(media, Wide(entry->GetValue(0x1)).c_str()) != 1)
            break;
        ++written;
    }
    return written;
}

cvnXmlDocument* BuildGpxWithMediaList(UgdsGpxRecord* record, const QByteArray& bytes, uint32_t& mask)
{
    if (record == nullptr || record->FieldSet() == nullptr) {
        mask = 0;
        return nullptr;
    }
    cvnXmlDocument* document = record->FieldSet()->BuildDocument(bytes, mask);
    if (document == nullptr || record->LoadedMediaList() == nullptr)
        return document;
    cvnXmlElement* main = cvnXmlElement_FindChild(cvnXmlDocument_GetRoot(document),
                                                  Wide(record->GetMainElementName()).c_str());
    cvnXmlElement* parent = main;
    if (parent != nullptr && record->GetGpxForm() != 1)
        parent = FindOrAdd(parent, u"extensions");
    cvnXmlElement* extensions = parent != nullptr ? FindOrAddCvnExtensions(parent) : nullptr;
    if (extensions == nullptr || WriteMediaListElements(extensions, record->LoadedMediaList()) < 0) {
        cvnXmlDocument_Free(document);
        return nullptr;
    }
    return document;
}

uint32_t WriteWithMediaList(UgdsGpxRecord* record, QByteArray& bytes, uint32_t mask, bool withDeclaration,
                            bool forceUtf8)
{
    if (record == nullptr)
        return 0;
    if (record->LoadedMediaList() == nullptr)
        return record->BaseWrite(bytes, mask, withDeclaration, forceUtf8);
    cvnXmlDocument* document = BuildGpxWithMediaList(record, bytes, mask);
    QByteArray out;
    if (document != nullptr) {
        SerialiseText(document, withDeclaration, forceUtf8, out);
        cvnXmlDocument_Free(document);
    }
    if (out.isEmpty()) {
        bytes.clear();
        return 0;
    }
    bytes = out;
    record->SetModified(false);
    return mask;
}

uint32_t WriteGeocacheWithLogs(GeocacheRecord* record, QByteArray& bytes, uint32_t mask, bool withDeclaration,
                               bool forceUtf8, bool skipLogs)
{
    if (record == nullptr)
        return 0;
    if (record->LoadedLogs() == nullptr || skipLogs)
        return WriteWithMediaList(record, bytes, mask, withDeclaration, forceUtf8);
    cvnXmlDocument* document = BuildGpxWithMediaList(record, bytes, mask);
    bytes.clear();
    cvnXmlElement* parent =
        document != nullptr ? cvnXmlElement_FindChild(cvnXmlDocument_GetRoot(document), u"wpt") : nullptr;
    if (parent == nullptr) {
        cvnXmlDocument_Free(document);
        return 0;
    }
    if (record->GetGpxForm() == 2)
        parent = FindOrAdd(parent, u"extensions");
    cvnXmlElement* cache = parent != nullptr ? cvnXmlElement_FindChild(parent, u"groundspeak:cache") : nullptr;
    if (cache != nullptr) {
        cvnXmlElement_RemoveChild(cache, u"groundspeak:logs");
    } else if (parent != nullptr) {
        cache = cvnXmlElement_AddChild(parent, u"groundspeak:cache");
        if (cache != nullptr)
            cvnXmlElement_AddAttribute(cache, u"xmlns:groundspeak", Wide(GroundspeakCacheNamespace()).c_str());
    }
    cvnXmlElement* logs = cache != nullptr ? cvnXmlElement_AddChild(cache, u"groundspeak:logs") : nullptr;
    if (logs == nullptr) {
        cvnXmlDocument_Free(document);
        return 0;
    }
    WriteGeocacheLogs(logs, record->LoadedLogs());
    QByteArray out;
    SerialiseText(document, withDeclaration, forceUtf8, out);
    cvnXmlDocument_Free(document);
    if (out.isEmpty())
        return 0;
    bytes = out;
    record->SetModified(false);
    return mask;
}
