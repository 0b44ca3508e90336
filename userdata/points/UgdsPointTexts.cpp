#include "UgdsPointTexts.h"

#include "UgdsDataFiles.h"
#include "cvnHost.h"
#include "cvnHostReplace.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kStart[] = "<!--cvnDel";
constexpr char kEnd[] = "-->";
constexpr uint32_t kStartChars = sizeof(kStart) - 1;
constexpr uint32_t kEndChars = sizeof(kEnd) - 1;

bool Valid(cvnHANDLE file) { return file != nullptr && file != CVN_INVALID_HANDLE_VALUE; }

struct FileCloser {
    cvnHANDLE file;
    ~FileCloser()
    {
        if (Valid(file))
            cvnOS_CloseFile(file);
    }
};

// Characters of an entry, one or two bytes each (little-endian as the files are written).
struct Units {
    uint8_t* bytes;
    uint32_t width;
    uint32_t Get(size_t i) const { return width == 1 ? bytes[i] : bytes[2 * i] | (bytes[2 * i + 1] << 8); }
    void Set(size_t i, uint32_t c) const
    {
        if (width == 1) {
            bytes[i] = static_cast<uint8_t>(c);
        } else {
            bytes[2 * i] = static_cast<uint8_t>(c);
            bytes[2 * i + 1] = static_cast<uint8_t>(c >> 8);
        }
    }
};

bool WriteAll(cvnHANDLE file, const void* bytes, size_t count)
{
    return count == 0 || cvnOS_WriteFile(file, bytes, static_cast<uint32_t>(count)) == static_cast<int32_t>(count);
}

// Finds a marker in a stream of characters that arrive in pieces (prefix-function matcher,
// so a partial match that fails keeps whatever suffix still matches).
class MarkerMatcher {
public:
    explicit MarkerMatcher(std::string_view marker) : marker_(marker), fail_(marker.size(), 0)
    {
        for (size_t i = 1, k = 0; i < marker_.size(); ++i) {
            while (k > 0 && marker_[i] != marker_[k])
                k = fail_[k - 1];
            if (marker_[i] == marker_[k])
                ++k;
            fail_[i] = k;
        }
    }
    // True when this character completes the marker.
    bool Feed(uint32_t c)
    {
        while (matched_ > 0 && static_cast<unsigned char>(marker_[matched_]) != c)
            matched_ = fail_[matched_ - 1];
        if (static_cast<unsigned char>(marker_[matched_]) == c)
            ++matched_;
        if (matched_ < marker_.size())
            return false;
        matched_ = 0;
        return true;
    }
    void Reset() { matched_ = 0; }
    size_t Size() const { return marker_.size(); }

private:
    std::string_view marker_;
    std::vector<size_t> fail_;
    size_t matched_ = 0;
};

}  // namespace

int XML_MarkEntryDeleted(cvnHANDLE file, bool utf16, uint32_t offset, uint32_t length, bool scrambled)
{
    const uint32_t width = utf16 ? 2 : 1;
    if (!Valid(file) || (utf16 && scrambled) || length % width != 0 || length / width < kStartChars + kEndChars ||
        offset > 0x7FFFFFFF || length > 0x7FFFFFFF - offset)
        return -1;
    std::vector<uint8_t> bytes(length);
    if (cvnOS_SeekFile(file, static_cast<int32_t>(offset), 0) != offset ||
        cvnOS_ReadFile(file, bytes.data(), length) != static_cast<int32_t>(length))
        return -1;
    if (scrambled)
        TXT_Scramble(bytes.data(), bytes.size());
    const Units units{bytes.data(), width};
    const size_t n = length / width;
    for (size_t i = 0; i < kStartChars; ++i)
        units.Set(i, static_cast<unsigned char>(kStart[i]));
    for (size_t i = 0; i < kEndChars; ++i)
        units.Set(n - kEndChars + i, static_cast<unsigned char>(kEnd[i]));
    // Between the markers no "--" may stay, nor a dash right before the end marker ("--->").
    const size_t last = n - kEndChars;
    for (size_t i = 4; i + 1 < last; ++i) {
        if (units.Get(i) == '-' && units.Get(i + 1) == '-') {
            units.Set(i, '_');
            units.Set(i + 1, '_');
            ++i;
        }
    }
    if (units.Get(last - 1) == '-')
        units.Set(last - 1, '_');
    if (scrambled)
        TXT_Scramble(bytes.data(), bytes.size());
    if (cvnOS_SeekFile(file, static_cast<int32_t>(offset), 0) != offset || !WriteAll(file, bytes.data(), bytes.size()))
        return -1;
    return 0;
}

bool XML_NeedsCompaction(uint32_t size, uint32_t deleted, uint32_t ratio)
{
    // A count above the size is a record out of step with its file: compaction reads it again.
    if (deleted > size)
        return true;
    const uint64_t rest = static_cast<uint64_t>(size - deleted) * ratio;
    return rest != 0 && static_cast<uint64_t>(deleted) * 65536u >= rest;
}

bool XML_CompactFile(const char16_t* path, bool scrambled)
{
    if (path == nullptr || *path == 0)
        return false;
    const std::u16string target(path);
    const std::u16string temporary = target + u"_";
    bool ok = false;
    {
        FileCloser in{cvnOS_CreateFile(path, CVN_OPEN_READ)};
        if (!Valid(in.file))
            return false;
        FileCloser out{cvnOS_CreateFile(temporary.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE)};
        if (!Valid(out.file))
            return false;
        MarkerMatcher start(kStart);
        MarkerMatcher end(kEnd);
        std::vector<uint8_t> chunk(51200);
        std::vector<uint8_t> pending;  // kept back while it may still begin a start marker
        uint32_t width = 0;
        uint32_t starts = 0;
        uint32_t ends = 0;
        bool inside = false;
        bool failed = false;
        uint8_t oddByte = 0;
        bool haveOdd = false;
        for (;;) {
            const int32_t n = cvnOS_ReadFile(in.file, chunk.data(), static_cast<uint32_t>(chunk.size()));
            if (n < 0) {
                failed = true;
                break;
            }
            if (n == 0)
                break;
            if (scrambled)
                TXT_Scramble(chunk.data(), static_cast<size_t>(n));
            size_t i = 0;
            if (width == 0)
                width = TXT_IsUtf16(chunk.data(), static_cast<size_t>(n)) ? 2 : 1;
            auto take = [&](uint32_t c, const uint8_t* raw) {
                if (inside) {
                    if (end.Feed(c)) {
                        inside = false;
                        ++ends;
                    }
                    return;
                }
                pending.insert(pending.end(), raw, raw + width);
                if (start.Feed(c)) {
                    pending.resize(pending.size() - start.Size() * width);
                    inside = true;
                    end.Reset();
                    ++starts;
                }
            };
            if (width == 2 && haveOdd) {
                const uint8_t raw[2] = {oddByte, chunk[0]};
                take(raw[0] | (raw[1] << 8), raw);
                haveOdd = false;
                i = 1;
            }
            for (; i + width <= static_cast<size_t>(n); i += width)
                take(width == 1 ? chunk[i] : chunk[i] | (chunk[i + 1] << 8), chunk.data() + i);
            if (i < static_cast<size_t>(n)) {
                oddByte = chunk[i];
                haveOdd = true;
            }
            // Everything but the bytes that may still turn out to be a marker's beginning.
            const size_t keep = std::min(pending.size(), (start.Size() - 1) * width);
            const size_t flush = pending.size() - keep;
            if (scrambled)
                TXT_Scramble(pending.data(), flush);
            if (!WriteAll(out.file, pending.data(), flush)) {
                failed = true;
                break;
            }
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(flush));
        }
        if (haveOdd && !inside)
            pending.push_back(oddByte);
        if (scrambled)
            TXT_Scramble(pending.data(), pending.size());
        ok = !failed && starts == ends && !inside && WriteAll(out.file, pending.data(), pending.size()) &&
             cvnOS_FlushFile(out.file) == 1;
    }
    if (ok && cvnHost::ReplaceFile(temporary, target))
        return true;
    cvnOS_DeleteFile(temporary.c_str());
    return false;
}

int XML_RewriteTail(const char16_t* path, uint32_t position, const char* text)
{
    if (path == nullptr || text == nullptr || position > 0x7FFFFFF0)
        return -1;
    const char* gpx = std::strstr(text, "<gpx");
    const char* tagEnd = gpx ? std::strchr(gpx, '>') : nullptr;
    const char* body = tagEnd ? std::strchr(tagEnd, '<') : nullptr;
    if (body == nullptr)
        return -1;
    FileCloser file{cvnOS_CreateFile(path, CVN_OPEN_READWRITE)};
    if (!Valid(file.file))
        return -1;
    uint8_t mark[2] = {};
    const bool utf16 = cvnOS_ReadFile(file.file, mark, 2) == 2 && TXT_IsUtf16(mark, 2);
    const uint32_t at = position + (utf16 ? 12 : 6);
    if (TXT_WriteAt(file.file, body, utf16, at) != 0)
        return -1;
    const uint32_t end = cvnOS_SeekFile(file.file, 0, 1);
    if (end == 0xFFFFFFFF || cvnOS_TruncateFile(file.file, end) != 1 || cvnOS_FlushFile(file.file) != 1)
        return -1;
    return 0;
}

namespace {

// Cuts an append back to where the closing tag stood and writes the tag again.
void RestoreClosingTag(cvnHANDLE file, bool utf16, uint32_t appendPosition)
{
    if (cvnOS_TruncateFile(file, appendPosition) == 1 && TXT_WriteAt(file, "</gpx>", utf16, appendPosition) == 0)
        cvnOS_FlushFile(file);
}

}  // namespace

namespace {

bool NameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The end of the start tag that begins at tag: its '>' outside quoted values, or npos.
size_t TagEnd(std::string_view text, size_t tag)
{
    char quote = 0;
    for (size_t i = tag; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

// The text uses the prefix on an element or an attribute name.
bool UsesPrefix(std::string_view text, std::string_view prefix)
{
    for (size_t at = text.find(prefix); at != std::string_view::npos; at = text.find(prefix, at + 1)) {
        const size_t colon = at + prefix.size();
        if (colon + 1 >= text.size() || text[colon] != ':' || !NameCharacter(text[colon + 1]))
            continue;
        const char before = at == 0 ? ' ' : text[at - 1];
        if (before == '<' || before == '/' || before == ' ' || before == '\t' || before == '\r' || before == '\n')
            return true;
    }
    return false;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> XML_NamespaceDeclarations(std::string_view tag)
{
    std::vector<std::pair<std::string, std::string>> out;
    const size_t end = TagEnd(tag, 0);
    if (end == std::string_view::npos)
        return out;
    const std::string_view attributes = tag.substr(0, end);
    for (size_t at = attributes.find("xmlns:"); at != std::string_view::npos; at = attributes.find("xmlns:", at + 1)) {
        if (at > 0 && NameCharacter(attributes[at - 1]))
            continue;
        size_t i = at + 6;
        const size_t nameStart = i;
        while (i < attributes.size() && NameCharacter(attributes[i]))
            ++i;
        const std::string_view prefix = attributes.substr(nameStart, i - nameStart);
        while (i < attributes.size() && (attributes[i] == ' ' || attributes[i] == '\t'))
            ++i;
        if (prefix.empty() || i >= attributes.size() || attributes[i] != '=')
            continue;
        ++i;
        while (i < attributes.size() && (attributes[i] == ' ' || attributes[i] == '\t'))
            ++i;
        if (i >= attributes.size() || (attributes[i] != '"' && attributes[i] != '\''))
            continue;
        const size_t close = attributes.find(attributes[i], i + 1);
        if (close == std::string_view::npos)
            continue;
        const std::string_view uri = attributes.substr(i + 1, close - i - 1);
        // A value that would break the tag it is copied into is left out.
        if (uri.find_first_of("<&\"") != std::string_view::npos)
            continue;
        out.emplace_back(std::string(prefix), std::string(uri));
    }
    return out;
}

std::string XML_CarryNamespaces(std::string_view gpxTag, std::string_view entry)
{
    std::string out(entry);
    // The entry's first element: past blanks, comments and processing instructions.
    size_t tag = 0;
    for (;;) {
        tag = out.find('<', tag);
        if (tag == std::string::npos || tag + 1 >= out.size())
            return out;
        if (out.compare(tag, 4, "<!--") == 0) {
            tag = out.find("-->", tag + 4);
        } else if (out[tag + 1] == '?') {
            tag = out.find("?>", tag + 2);
        } else {
            break;
        }
        if (tag == std::string::npos)
            return out;
    }
    if (!NameCharacter(out[tag + 1]))
        return out;
    size_t end = TagEnd(out, tag);
    if (end == std::string::npos)
        return out;
    const std::string own(out, tag, end - tag);
    std::string added;
    for (const auto& [prefix, uri] : XML_NamespaceDeclarations(gpxTag)) {
        if (!UsesPrefix(out, prefix) || own.find("xmlns:" + prefix + "=") != std::string::npos)
            continue;
        added += " xmlns:" + prefix + "=\"" + uri + "\"";
    }
    if (end > tag && out[end - 1] == '/')
        --end;
    out.insert(end, added);
    return out;
}

namespace {

// The literal value of each general entity the document type's internal subset defines;
// values holding markup or references are left out (their references are dropped).
std::vector<std::pair<std::string, std::string>> InternalEntities(std::string_view start)
{
    std::vector<std::pair<std::string, std::string>> out;
    const size_t doctype = start.find("<!DOCTYPE");
    const size_t root = start.find("<gpx");
    if (doctype == std::string_view::npos || (root != std::string_view::npos && root < doctype))
        return out;
    const std::string_view subset = start.substr(doctype, root == std::string_view::npos ? root : root - doctype);
    for (size_t at = subset.find("<!ENTITY"); at != std::string_view::npos; at = subset.find("<!ENTITY", at + 1)) {
        size_t i = at + 8;
        while (i < subset.size() && std::isspace(static_cast<unsigned char>(subset[i])))
            ++i;
        const size_t nameStart = i;
        while (i < subset.size() && NameCharacter(subset[i]))
            ++i;
        const std::string_view name = subset.substr(nameStart, i - nameStart);
        while (i < subset.size() && std::isspace(static_cast<unsigned char>(subset[i])))
            ++i;
        if (name.empty() || i >= subset.size() || (subset[i] != '"' && subset[i] != '\''))
            continue;  // a parameter entity ("%") or an external one
        const size_t close = subset.find(subset[i], i + 1);
        if (close == std::string_view::npos)
            break;
        const std::string_view value = subset.substr(i + 1, close - i - 1);
        if (value.find_first_of("<&%") == std::string_view::npos)
            out.emplace_back(std::string(name), std::string(value));
    }
    return out;
}

}  // namespace

std::string XML_ResolveEntities(std::string_view start, std::string_view entry)
{
    static constexpr std::string_view kPredefined[] = {"lt", "gt", "amp", "quot", "apos"};
    std::vector<std::pair<std::string, std::string>> entities;
    bool entitiesRead = false;
    std::string out;
    out.reserve(entry.size());
    size_t i = 0;
    while (i < entry.size()) {
        // Comments and character data sections hold no references.
        std::string_view close;
        if (entry.substr(i, 4) == "<!--")
            close = "-->";
        else if (entry.substr(i, 9) == "<![CDATA[")
            close = "]]>";
        if (!close.empty()) {
            const size_t end = entry.find(close, i + 4);
            const size_t stop = end == std::string_view::npos ? entry.size() : end + close.size();
            out.append(entry.substr(i, stop - i));
            i = stop;
            continue;
        }
        if (entry[i] != '&') {
            out += entry[i++];
            continue;
        }
        const size_t semicolon = entry.find(';', i + 1);
        const std::string_view name =
            semicolon == std::string_view::npos ? std::string_view() : entry.substr(i + 1, semicolon - i - 1);
        const bool named = !name.empty() && name[0] != '#' &&
                           std::all_of(name.begin(), name.end(), [](char c) { return NameCharacter(c) || c == ':'; });
        if (!named || std::find(std::begin(kPredefined), std::end(kPredefined), name) != std::end(kPredefined)) {
            out += entry[i++];
            continue;
        }
        if (!entitiesRead) {
            entities = InternalEntities(start);
            entitiesRead = true;
        }
        const auto it = std::find_if(entities.begin(), entities.end(), [&](const auto& e) { return e.first == name; });
        // Quoted in case the reference stood in an attribute value.
        if (it != entities.end())
            for (char c : it->second)
                out += c == '"' ? std::string("&quot;") : c == '\'' ? std::string("&apos;") : std::string(1, c);
        i = semicolon + 1;
    }
    return out;
}

int XML_AppendEntry(cvnHANDLE file, bool utf16, uint32_t appendPosition, const char* text, uint32_t& length)
{
    length = 0;
    if (!Valid(file) || text == nullptr || appendPosition > 0x7FFFFFF0)
        return -1;
    const char* gpx = std::strstr(text, "<gpx");
    const char* tagEnd = gpx ? std::strchr(gpx, '>') : nullptr;
    const char* body = tagEnd ? std::strchr(tagEnd, '<') : nullptr;
    const char* closing = body ? std::strstr(body, "</gpx>") : nullptr;
    if (closing == nullptr || closing == body)
        return -1;
    // The file's head declares none of the text's prefixes and none of its entities: the entry
    // carries the prefixes it uses, and its references are expanded or dropped.
    std::string entry(body, closing);
    if (entry.find('&') != std::string::npos)
        entry = XML_ResolveEntities(std::string_view(text, static_cast<size_t>(gpx - text)), entry);
    entry = XML_CarryNamespaces(std::string_view(gpx, static_cast<size_t>(body - gpx)), entry);
    const bool written = TXT_WriteAt(file, entry.c_str(), utf16, appendPosition) == 0;
    const uint32_t end = written ? cvnOS_SeekFile(file, 0, 1) : 0xFFFFFFFF;
    if (!written || end == 0xFFFFFFFF || end <= appendPosition || TXT_WriteAt(file, "</gpx>", utf16, -1) != 0 ||
        cvnOS_FlushFile(file) != 1) {
        const uint32_t error = cvnOS_GetLastError();
        RestoreClosingTag(file, utf16, appendPosition);
        cvnHost::SetLastError(error);
        return -1;
    }
    // Whatever followed the old closing tag (a line end) is not left behind the new one.
    const uint32_t tagBytes = utf16 ? 12 : 6;
    if (cvnOS_TruncateFile(file, end + tagBytes) != 1 || cvnOS_FlushFile(file) != 1) {
        const uint32_t error = cvnOS_GetLastError();
        RestoreClosingTag(file, utf16, appendPosition);
        cvnHost::SetLastError(error);
        return -1;
    }
    length = end - appendPosition;
    return 0;
}

int XML_ReplaceEntry(cvnHANDLE file, bool utf16, uint32_t appendPosition, const char* text, uint32_t oldOffset,
                     uint32_t oldLength, uint32_t& length)
{
    if (XML_AppendEntry(file, utf16, appendPosition, text, length) != 0)
        return -1;
    if (oldLength == 0)
        return 0;
    // The old bytes are kept so that a mark that fails half-way can be put back.
    std::vector<uint8_t> old(oldLength);
    const bool read = oldOffset <= 0x7FFFFFFF &&
                      cvnOS_SeekFile(file, static_cast<int32_t>(oldOffset), 0) == oldOffset &&
                      cvnOS_ReadFile(file, old.data(), oldLength) == static_cast<int32_t>(oldLength);
    if (read && XML_MarkEntryDeleted(file, utf16, oldOffset, oldLength, false) == 0 && cvnOS_FlushFile(file) == 1)
        return 0;
    const uint32_t error = cvnOS_GetLastError();
    if (read && cvnOS_SeekFile(file, static_cast<int32_t>(oldOffset), 0) == oldOffset)
        WriteAll(file, old.data(), old.size());
    RestoreClosingTag(file, utf16, appendPosition);
    cvnHost::SetLastError(error);
    length = 0;
    return -1;
}

int64_t XML_ReplaceFileHead(const char16_t* path, uint32_t headLength, const char* head, bool utf16)
{
    if (path == nullptr || *path == 0 || head == nullptr || headLength > 0x7FFFFFFF)
        return -1;
    const char* closing = std::strstr(head, "</gpx>");
    if (closing == nullptr || closing == head)
        return -1;
    const std::string newHead(head, closing);
    const std::u16string target(path);
    const std::u16string temporary = target + u"_";
    int64_t length = -1;
    {
        FileCloser in{cvnOS_CreateFile(path, CVN_OPEN_READ)};
        if (!Valid(in.file))
            return -1;
        FileCloser out{cvnOS_CreateFile(temporary.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE)};
        if (!Valid(out.file))
            return -1;
        if (TXT_WriteAt(out.file, newHead.c_str(), utf16, -1) == 0) {
            const uint32_t written = cvnOS_SeekFile(out.file, 0, 1);
            if (written != 0xFFFFFFFF && TXT_CopyTail(in.file, out.file, headLength) == 0 &&
                cvnOS_FlushFile(out.file) == 1)
                length = written;
        }
    }
    if (length >= 0 && cvnHost::ReplaceFile(temporary, target))
        return length;
    const uint32_t error = cvnOS_GetLastError();
    cvnOS_DeleteFile(temporary.c_str());
    cvnHost::SetLastError(error);
    return -1;
}
