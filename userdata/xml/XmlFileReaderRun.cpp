// The reading driver: one Expat parser a run, its events converted to UTF-16 and handed to the
// current reader, the byte-order-mark rules, a file read whole or in pieces of 51200 bytes, the
// store's error codes for parser failures and the cleanup after a failed import split; and the
// entry operations.
#include "XmlFileReader.h"

#include "UGDS.h"
#include "UgdsTrace.h"
#include "XmlKmzArchive.h"
#include "XmlRunEvents.h"
#include "cvnHost.h"
#include "cvnOSAbstraction.h"
#include "cvnXmlString.h"

#include <expat.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Character data goes to the reader in pieces of at most this many bytes, so that one long
// text never needs a conversion buffer of its size.
constexpr size_t kTextChunkBytes = 16384;

struct FileCloser {
    void operator()(FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

uint32_t SystemError()
{
    const uint32_t error = cvnHost::LastError();
    return error ? error : cvnHost::ErrorFromErrno(errno);
}

// A conversion buffer that only grows (its size is its room), so that once the longest text
// has been seen a conversion neither allocates nor zero-fills.
struct Scratch {
    std::u16string units;
    size_t length = 0;
};

}  // namespace

// The parser's callbacks and the run's scratch buffers; they reach the reader through the
// current-reader pointer, as one run happens at a time under the engine lock.
struct XmlRun {
    static inline Scratch name;
    static inline std::vector<Scratch> values;
    static inline std::vector<const char16_t*> attributes;
    static inline Scratch text;
    // The ASCII bytes at the start widened; the count done.
    static size_t WidenAscii(const char* utf8, size_t bytes, char16_t* units)
    {
        size_t n = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; n + 16 <= bytes; n += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(utf8 + n));
            if (_mm_movemask_epi8(chunk) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(units + n), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(units + n + 8), _mm_unpackhi_epi8(chunk, zero));
        }
        if (n + 8 <= bytes) {
            const __m128i chunk = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(utf8 + n));
            if (_mm_movemask_epi8(chunk) == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(units + n), _mm_unpacklo_epi8(chunk, zero));
                n += 8;
            }
        }
#endif
        while (n < bytes && static_cast<unsigned char>(utf8[n]) < 0x80) {
            units[n] = static_cast<char16_t>(utf8[n]);
            ++n;
        }
        return n;
    }

    [[gnu::noinline]] static size_t ConvertRest(const char* utf8, size_t bytes, char16_t* units)
    {
        return cvnXmlString::Utf8ToUtf16(utf8, bytes, units);
    }

    // The zero-terminated UTF-16 form, valid until the buffer's next conversion.
    static const char16_t* Convert(Scratch& out, const char* utf8, size_t bytes)
    {
        const size_t room = cvnXmlString::MaxUtf16Units(bytes) + 1;
        if (out.units.size() < room)
            out.units.resize(room);
        // Names, numbers and the blanks between elements are ASCII: widened here, the decoder
        // (a call into another library) only from the first byte that is not.
        char16_t* units = out.units.data();
        size_t n = WidenAscii(utf8, bytes, units);
        if (n < bytes)
            n += ConvertRest(utf8 + n, bytes - n, units + n);
        out.length = n;
        units[n] = u'\0';
        return units;
    }

    // Convert of a zero-terminated text: an ASCII one (names, numbers; short) is widened as it
    // is measured, in the room the buffer has; any other goes the general way.
    static const char16_t* ConvertTerminated(Scratch& out, const char* utf8)
    {
        char16_t* units = out.units.data();
        const size_t room = out.units.size();
        size_t n = 0;
        for (; n < room; ++n) {
            const unsigned char c = static_cast<unsigned char>(utf8[n]);
            if (c == 0) {
                units[n] = u'\0';
                out.length = n;
                return units;
            }
            if (c >= 0x80)
                break;
            units[n] = static_cast<char16_t>(c);
        }
        return Convert(out, utf8, n + std::strlen(utf8 + n));
    }

    static void XMLCALL Start(void*, const XML_Char* element, const XML_Char** pairs)
    {
        XmlFileReader* reader = XmlFileReader::Current();
        if (!reader)
            return;
        if (!XmlRunEvents::Touch(reader))
            return;
        if (reader->utf8Events_ && reader->OnStartElementUtf8(element, pairs)) {
            XmlRunEvents::Untouch();
            return;
        }
        XmlRunEvents::StartConverted(reader, element, pairs);
    }

    static void XMLCALL End(void*, const XML_Char* element)
    {
        XmlFileReader* reader = XmlFileReader::Current();
        if (!reader)
            return;
        if (!XmlRunEvents::Touch(reader))
            return;
        if (reader->utf8Events_ && reader->OnEndElementUtf8(element)) {
            XmlRunEvents::Untouch();
            return;
        }
        XmlRunEvents::EndConverted(reader, element);
    }

    static void XMLCALL Characters(void*, const XML_Char* data, int length)
    {
        XmlFileReader* reader = XmlFileReader::Current();
        if (!reader)
            return;
        if (!XmlRunEvents::TouchText(reader, data, static_cast<size_t>(length)))
            return;
        const size_t total = static_cast<size_t>(length);
        XML_ParsingStatus status{};
        XML_GetParsingStatus(reader->parser_, &status);
        if (status.parsing != XML_FINISHED && reader->utf8Events_ && reader->OnCharacterDataUtf8(data, total)) {
            XmlRunEvents::Untouch();
            return;
        }
        XmlRunEvents::TextConverted(reader, data, total, status.parsing == XML_FINISHED);
    }

    static void XMLCALL Comment(void*, const XML_Char* data)
    {
        XmlFileReader* reader = XmlFileReader::Current();
        if (!reader)
            return;
        if (!XmlRunEvents::Touch(reader))
            return;
        const char16_t* units = Convert(text, data, std::strlen(data));
        reader->OnComment(units, static_cast<int>(text.length));
        XmlRunEvents::Untouch();
    }

    static void Release()
    {
        name = {};
        values = {};
        attributes = {};
        text = {};
    }
};

void XmlRunEvents::StartConverted(XmlFileReader* reader, const char* element, const char** pairs)
{
    size_t count = 0;
    while (pairs[count])
        ++count;
    if (XmlRun::values.size() < count)
        XmlRun::values.resize(count);
    if (XmlRun::attributes.size() < count + 2)
        XmlRun::attributes.resize(count + 2);  // grown only: the two terminators are set below
    for (size_t i = 0; i < count; ++i)
        XmlRun::attributes[i] = XmlRun::ConvertTerminated(XmlRun::values[i], pairs[i]);
    XmlRun::attributes[count] = nullptr;
    XmlRun::attributes[count + 1] = nullptr;
    reader->OnStartElement(XmlRun::ConvertTerminated(XmlRun::name, element), XmlRun::attributes.data());
    Untouch();
}

void XmlRunEvents::EndConverted(XmlFileReader* reader, const char* element)
{
    reader->OnEndElement(reader->endNames_ ? XmlRun::ConvertTerminated(XmlRun::name, element) : u"");
    Untouch();
}

void XmlRunEvents::TextConverted(XmlFileReader* reader, const char* data, size_t total, bool finished)
{
    XML_ParsingStatus status{};
    status.parsing = finished ? XML_FINISHED : XML_PARSING;
    size_t done = 0;
    while (done < total && status.parsing != XML_FINISHED) {
        size_t piece = total - done < kTextChunkBytes ? total - done : kTextChunkBytes;
        // Never cut a UTF-8 sequence: move the cut back to a lead byte.
        while (done + piece < total && piece > 0 && (static_cast<unsigned char>(data[done + piece]) & 0xC0) == 0x80)
            --piece;
        const char16_t* units = XmlRun::Convert(XmlRun::text, data + done, piece);
        reader->OnCharacterData(units, static_cast<int>(XmlRun::text.length));
        done += piece;
        if (done < total)
            XML_GetParsingStatus(reader->parser_, &status);
    }
    Untouch();
}

void XmlRunEvents::GiveBack(XML_Parser parser)
{
    XML_SetElementHandler(parser, XmlRun::Start, XmlRun::End);
    XML_SetCharacterDataHandler(parser, XmlRun::Characters);
}

int64_t XmlFileReader::ParserByteIndex() const
{
    return parser_ ? XML_GetCurrentByteIndex(parser_) : 0;
}

void XmlFileReader::StopParse()
{
    parseStopped_ = true;
    if (parser_)
        XML_StopParser(parser_, XML_FALSE);
}

namespace {

bool CreateParser(XmlFileReader& reader)
{
    reader.parser_ = XML_ParserCreate(nullptr);
    if (!reader.parser_)
        return false;
    XmlRunEvents::GiveBack(reader.parser_);
    XML_SetCommentHandler(reader.parser_, XmlRun::Comment);
    XmlRunEvents::lastEvent = 0;
    XmlRunEvents::whole = false;
    XmlRunEvents::Untouch();
    return true;
}

// OnBegin; a refusal without the stopped flag is error 16. 1 go on, 0 end the run as it is,
// -1 fail.
int Begin(XmlFileReader& reader, UGDS& engine)
{
    if (reader.OnBegin())
        return 1;
    if (reader.stopped_)
        return 0;
    engine.SetError(UGDS_ERR_WRONG_DATA, 0);
    return -1;
}

// One piece to the parser: true to go on. A parser failure is no error when a reader stopped
// it with its stopped flag set; the reader's own error stays; anything else is error 20.
bool Feed(XmlFileReader& reader, UGDS& engine, const void* data, size_t count, bool final, bool& failed)
{
    const auto* bytes = static_cast<const char*>(data);
    do {
        const size_t piece = count > INT_MAX / 2 ? INT_MAX / 2 : count;
        count -= piece;
        const bool last = final && count == 0;
        if (XML_Parse(reader.parser_, bytes, static_cast<int>(piece), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            if (reader.stopped_)
                return false;
            if (!reader.errorReported_)
                engine.SetError(UGDS_ERR_XML, static_cast<int>(XML_GetCurrentByteIndex(reader.parser_)));
            failed = true;
            return false;
        }
        bytes += piece;
    } while (count > 0);
    return true;
}

}  // namespace

int XmlFileReader::ParseMemory()
{
    if (!text_ || textLength_ == 0) {
        engine_->SetError(UGDS_ERR_WRONG_DATA, 0);
        return -1;
    }
    if (!CreateParser(*this)) {
        engine_->SetError(UGDS_ERR_INCONSISTENT, 0);
        return -1;
    }
    if (textLength_ >= 2 && text_[0] == 0xFE && text_[1] == 0xFF) {
        engine_->SetError(UGDS_ERR_WRONG_DATA, 0);
        return -1;
    }
    utf16_ = textLength_ >= 2 && text_[0] == 0xFF && text_[1] == 0xFE;
    const int begun = Begin(*this, *engine_);
    if (begun <= 0)
        return begun;
    bool failed = false;
    Feed(*this, *engine_, text_, textLength_, true, failed);
    OnEnd();
    return failed ? -1 : 0;
}

namespace {

// Feeds a source in pieces of kXmlPieceBytes, final with the first short piece. read gives the
// bytes of the next piece or -1 on a read error. False when the run failed.
// A read error of a plain file is error 2; one of an archive leaves the error word as it was.
template <class Reader>
bool FeedPieces(XmlFileReader& reader, UGDS& engine, std::vector<uint8_t>& piece, bool reportReadError, Reader read)
{
    uint64_t fed = 0;
    for (;;) {
        const long got = read(piece.data(), piece.size());
        if (got < 0) {
            if (reportReadError)
                engine.SetError(UGDS_ERR_IO, static_cast<int>(SystemError()));
            return false;
        }
        const bool final = static_cast<size_t>(got) < piece.size();
        bool failed = false;
        if (!Feed(reader, engine, piece.data(), static_cast<size_t>(got), final, failed))
            return !failed;
        fed += static_cast<uint64_t>(got);
        // A token that has given no event for longer than any text may be (a comment, a tag, a
        // name without end) would only grow the parser's buffer.
        if (fed - static_cast<uint64_t>(XmlRunEvents::lastEvent) > kXmlMaxTextBytes + kXmlPieceBytes) {
            engine.SetError(UGDS_ERR_XML, static_cast<int>(XmlRunEvents::lastEvent));
            return false;
        }
        if (final)
            return true;
    }
}

// The bytes of a file read whole, into the parser's own buffer, parsed as one final buffer; the
// address-book filter applied piece by piece as a run in pieces would. False when the run failed.
bool FeedWhole(XmlFileReader& reader, UGDS& engine, FILE* stream, void* buffer, size_t size,
               void (*filter)(uint8_t*, size_t))
{
    const size_t got = std::fread(buffer, 1, size, stream);
    if (std::ferror(stream)) {
        engine.SetError(UGDS_ERR_IO, static_cast<int>(SystemError()));
        return false;
    }
    if (filter) {
        auto* bytes = static_cast<uint8_t*>(buffer);
        for (size_t done = 0; done < got; done += kXmlPieceBytes)
            filter(bytes + done, got - done < kXmlPieceBytes ? got - done : kXmlPieceBytes);
    }
    XmlRunEvents::whole = true;
    reader.wholeInput_ = static_cast<const uint8_t*>(buffer);
    reader.wholeLength_ = got;
    const bool parsed = XML_ParseBuffer(reader.parser_, static_cast<int>(got), XML_TRUE) == XML_STATUS_OK;
    XmlRunEvents::whole = false;
    if (!parsed) {
        if (reader.stopped_)
            return true;
        if (!reader.errorReported_)
            engine.SetError(UGDS_ERR_XML, static_cast<int>(XML_GetCurrentByteIndex(reader.parser_)));
        return false;
    }
    // What follows the last event is bounded as the pieces would bound it.
    if (static_cast<uint64_t>(got) - static_cast<uint64_t>(XmlRunEvents::lastEvent) > kXmlMaxTextBytes + kXmlPieceBytes) {
        engine.SetError(UGDS_ERR_XML, static_cast<int>(XmlRunEvents::lastEvent));
        return false;
    }
    return true;
}

}  // namespace

int XmlFileReader::ParseFile()
{
    std::vector<uint8_t> piece(kXmlPieceBytes);
    const bool quiet = mode_ == XmlMode::kGcExtensions;
    if (path_.empty()) {
        if (quiet)
            return -1;
        engine_->SetError(UGDS_ERR_WRONG_DATA, 0);
        return -1;
    }
    if (cvnOS_GetFileTime(path_.c_str(), &fileTime_) != 1) {
        if (!quiet)
            engine_->SetError(UGDS_ERR_IO, static_cast<int>(SystemError()));
        return -1;
    }
    File file(cvnOS_OpenStream(path_.c_str(), u"rb"));
    if (!file) {
        if (quiet)
            return 0;
        engine_->SetError(UGDS_ERR_IO, static_cast<int>(SystemError()));
        return -1;
    }
    if (deletedChars_)
        *deletedChars_ = 0;
    if (std::fseek(file.get(), 0, SEEK_END) != 0 || (fileSize_ = std::ftell(file.get())) < 0 ||
        std::fseek(file.get(), 0, SEEK_SET) != 0) {
        engine_->SetError(UGDS_ERR_IO, static_cast<int>(SystemError()));
        return -1;
    }
    if (!CreateParser(*this)) {
        engine_->SetError(UGDS_ERR_INCONSISTENT, 0);
        return -1;
    }
    uint8_t mark[2] = {};
    const size_t marked = std::fread(mark, 1, 2, file.get());
    if (std::ferror(file.get()) || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        engine_->SetError(UGDS_ERR_IO, static_cast<int>(SystemError()));
        return -1;
    }
    if (marked == 2 && mark[0] == 0xFE && mark[1] == 0xFF) {
        engine_->SetError(UGDS_ERR_WRONG_DATA, 0);
        return -1;
    }
    utf16_ = marked == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
    // A bounded file goes to the parser as one buffer of its own; when there is no memory for
    // it, with a fresh parser, in pieces. The classification stops at the first object: it
    // reads pieces, the start of the file only.
    void* whole = nullptr;
    if (mode_ != XmlMode::kClassify && fileSize_ > 0 && static_cast<uint64_t>(fileSize_) <= wholeFileBytes_) {
        whole = XML_GetBuffer(parser_, static_cast<int>(fileSize_));
        if (!whole) {
            XML_ParserFree(parser_);
            if (!CreateParser(*this)) {
                engine_->SetError(UGDS_ERR_INCONSISTENT, 0);
                return -1;
            }
        }
    }
    const int begun = Begin(*this, *engine_);
    if (begun <= 0)
        return begun;
    FILE* stream = file.get();
    const auto filter = mode_ == XmlMode::kAddressBook ? pieceFilter_ : nullptr;
    if (whole) {
        const bool ok = FeedWhole(*this, *engine_, stream, whole, static_cast<size_t>(fileSize_), filter);
        OnEnd();
        wholeInput_ = nullptr;
        wholeLength_ = 0;
        return ok ? 0 : -1;
    }
    const bool ok = FeedPieces(*this, *engine_, piece, true, [stream, filter](uint8_t* buffer, size_t count) -> long {
        const size_t got = std::fread(buffer, 1, count, stream);
        if (std::ferror(stream))
            return -1;
        if (filter)
            filter(buffer, got);
        return static_cast<long>(got);
    });
    OnEnd();
    return ok ? 0 : -1;
}

int XmlFileReader::ParseKmz()
{
    std::vector<uint8_t> piece(kXmlPieceBytes);
    if (path_.empty()) {
        engine_->SetError(UGDS_ERR_WRONG_DATA, 0);
        return -1;
    }
    if (cvnOS_GetFileTime(path_.c_str(), &fileTime_) != 1) {
        engine_->SetError(UGDS_ERR_IO, static_cast<int>(SystemError()));
        return -1;
    }
    if (!CreateParser(*this)) {
        engine_->SetError(UGDS_ERR_INCONSISTENT, 0);
        return -1;
    }
    // The document is found before the reader begins: an archive without one is no data file
    // of ours, and a run that read nothing must not pass for a file without objects.
    XmlKmzDocument archive;
    switch (archive.OpenDocument(path_)) {
    case XmlKmzDocument::Open::Failed:
        UGDS_Trace("XmlFileReader: cannot read the KMZ archive.");
        return -1;
    case XmlKmzDocument::Open::Empty:
    case XmlKmzDocument::Open::NoDocument:
        UGDS_Trace("XmlFileReader: the KMZ archive holds no KML document.");
        engine_->SetError(UGDS_ERR_WRONG_DATA, 0);
        return -1;
    case XmlKmzDocument::Open::Found:
        break;
    }
    const int begun = Begin(*this, *engine_);
    if (begun <= 0)
        return begun;
    const bool ok = FeedPieces(*this, *engine_, piece, false,
                               [&archive](uint8_t* buffer, size_t count) { return archive.Read(buffer, count); });
    if (!ok)
        return -1;
    OnEnd();
    return 0;
}

int XmlFileReader::Run(int mode)
{
    parser_ = nullptr;
    pieceFilter_ = nullptr;
    wholeInput_ = nullptr;
    wholeLength_ = 0;
    utf8Events_ = false;
    result_ = 0;
    errorReported_ = false;
    stopped_ = false;
    parseStopped_ = false;  // a stop of this run's parse
    fileTime_ = 0;
    if (headLength_)
        *headLength_ = 0;
    if (kindResult_)
        *kindResult_ = 0;
    if (!engine_) {
        result_ = -1;
        return -1;
    }
    // The reader that runs gets the events, whichever was made last.
    current_ = this;
    mode_ = mode;
    int status;
    if (XmlMode::IsMemory(mode))
        status = ParseMemory();
    else if (XmlKmzDocument::IsKmzPath(path_))
        status = ParseKmz();
    else
        status = ParseFile();
    if (status < 0) {
        result_ = -1;
        if (kindResult_)
            *kindResult_ = 0;
        if (mode == XmlMode::kSplit) {
            for (std::vector<std::u16string>* list : outputs_) {
                if (!list)
                    continue;
                for (const std::u16string& made : *list)
                    cvnOS_DeleteFile(made.c_str());
                list->clear();
            }
        }
    }
    if (parser_) {
        if (eventParser_ == parser_)
            eventParser_ = nullptr;
        XML_ParserFree(parser_);
        parser_ = nullptr;
    }
    XmlRun::Release();
    return static_cast<int>(result_);
}

// ---- Entry operations ----------------------------------------------------------------------

// Targets of an earlier entry operation must never be written by a later run.
void XmlFileReader::ClearTargets()
{
    point_ = nullptr;
    abEntry_ = nullptr;
    for (std::vector<std::u16string>*& list : outputs_)
        list = nullptr;
    trackPoints_ = nullptr;
    routePoints_ = nullptr;
    routePoint_ = nullptr;
    trackHeader_ = nullptr;
    routeHeader_ = nullptr;
    mediaIds_ = nullptr;
    gcCodes_ = nullptr;
    gcIds_ = nullptr;
    appendPosition_ = nullptr;
    headLength_ = nullptr;
    kindResult_ = nullptr;
    deletedChars_ = nullptr;
    parsedTracks_ = nullptr;
    parsedPoints_ = nullptr;
    text_ = nullptr;
    textLength_ = 0;
}

int XmlFileReader::ReadPointFile(const char16_t* path, int fileNumber, int storage, uint32_t* appendPosition,
                                 uint32_t* headLength, uint32_t* kindResult, uint32_t* deletedChars)
{
    ClearTargets();
    // The geocache-extension file need not exist; its run's result is not used.
    if (engine_) {
        path_ = engine_->Path(24);
        Run(XmlMode::kGcExtensions);
    }
    path_ = path ? path : u"";
    fileNumber_ = fileNumber;
    storage_ = storage;
    appendPosition_ = appendPosition;
    headLength_ = headLength;
    kindResult_ = kindResult;
    deletedChars_ = deletedChars;
    return Run(XmlMode::kPointFile);
}

int XmlFileReader::ReadTrackFile(const char16_t* path, std::vector<TrackPoint>* points, TrackHeader* header,
                                 uint32_t* appendPosition, uint32_t* firstSegment)
{
    ClearTargets();
    path_ = path ? path : u"";
    trackPoints_ = points;
    trackHeader_ = header;
    appendPosition_ = appendPosition;
    headLength_ = firstSegment;
    return Run(XmlMode::kTrackFile);
}

int XmlFileReader::ReadRouteFile(const char16_t* path, std::vector<RoutePoint>* points, RouteHeader* header,
                                 uint32_t* appendPosition, uint32_t* routePosition)
{
    ClearTargets();
    path_ = path ? path : u"";
    routePoints_ = points;
    routeHeader_ = header;
    appendPosition_ = appendPosition;
    headLength_ = routePosition;
    return Run(XmlMode::kRouteFile);
}

int XmlFileReader::ReadKmlFile(const char16_t* path, int fileNumber, int storage)
{
    ClearTargets();
    path_ = path ? path : u"";
    fileNumber_ = fileNumber;
    storage_ = storage;
    return Run(XmlMode::kKmlFile);
}

bool XmlFileReader::ReadExtensionsFirst()
{
    const int error = engine_->LastError(), details = engine_->LastErrorDetails();
    path_ = engine_->Path(24);
    Run(XmlMode::kGcExtensions);
    ClearTargets();
    if (engine_->LastError() == error)
        return true;
    engine_->SetError(error, details);
    return false;
}

bool XmlFileReader::ClassifyImportFile(const char16_t* path, uint32_t importKinds, uint32_t* kindResult,
                                       std::vector<XmlParsedPoints>* parsedPoints)
{
    ClearTargets();
    if (parsedPoints && engine_ && (importKinds & 0x3) != 0 && !ReadExtensionsFirst())
        parsedPoints = nullptr;
    path_ = path ? path : u"";
    parsedPoints_ = parsedPoints;
    importFlags_ = importKinds;
    kindResult_ = kindResult;
    const int result = Run(XmlMode::kClassify);
    return result != 1 && result != 2;
}

bool XmlFileReader::SplitImportFile(const char16_t* path, uint32_t importKinds, const std::u16string (&folders)[4],
                                    std::vector<std::u16string>* (&outputs)[4],
                                    std::vector<XmlParsedTrack>* parsedTracks,
                                    std::vector<XmlParsedPoints>* parsedPoints)
{
    ClearTargets();
    // The geocache-extension entries the point reading applies, read as a point file's reading
    // reads them; an error there leaves the points to be read from their files.
    if (parsedPoints && engine_ && (importKinds & 0x3) != 0 && !ReadExtensionsFirst())
        parsedPoints = nullptr;
    path_ = path ? path : u"";
    parsedPoints_ = parsedPoints;
    importFlags_ = importKinds;
    parsedTracks_ = parsedTracks;
    for (int i = 0; i < 4; ++i) {
        folders_[i] = folders[i];
        outputs_[i] = outputs[i];
    }
    return Run(XmlMode::kSplit) > 0;
}

bool XmlFileReader::ReadPointText(const void* text, size_t length, PointRecord* point)
{
    ClearTargets();
    text_ = static_cast<const uint8_t*>(text);
    textLength_ = length;
    point_ = point;
    return Run(XmlMode::kPointText) == 1;
}

bool XmlFileReader::ReadTrackText(const void* text, size_t length, TrackHeader* header)
{
    ClearTargets();
    text_ = static_cast<const uint8_t*>(text);
    textLength_ = length;
    trackHeader_ = header;
    return Run(XmlMode::kTrackText) == 1;
}

bool XmlFileReader::ReadRouteText(const void* text, size_t length, RouteHeader* header)
{
    ClearTargets();
    text_ = static_cast<const uint8_t*>(text);
    textLength_ = length;
    routeHeader_ = header;
    return Run(XmlMode::kRouteText) == 1;
}

int XmlFileReader::UpdateGcEntries(const char16_t* path, std::vector<std::u16string>* codes,
                                   std::vector<uint32_t>* geocaches, uint32_t* appendPosition, uint32_t* deletedChars)
{
    ClearTargets();
    path_ = path ? path : u"";
    gcCodes_ = codes;
    gcIds_ = geocaches;
    appendPosition_ = appendPosition;
    deletedChars_ = deletedChars;
    return Run(XmlMode::kGcUpdate);
}

int XmlFileReader::WriteGcLogs(const char16_t* path, const char16_t* outputPath)
{
    ClearTargets();
    path_ = path ? path : u"";
    outputPath_ = outputPath ? outputPath : u"";
    return Run(XmlMode::kGcLogs);
}

int XmlFileReader::ReadMediaList(const void* text, size_t length, uint32_t trackId, std::vector<uint32_t>* mediaIds)
{
    ClearTargets();
    text_ = static_cast<const uint8_t*>(text);
    textLength_ = length;
    trackId_ = trackId;
    mediaIds_ = mediaIds;
    return Run(XmlMode::kMediaList);
}

int XmlFileReader::ReadAddressBookFile(const char16_t* path, int fileNumber, int storage, uint32_t* appendPosition,
                                       uint32_t* deletedChars)
{
    ClearTargets();
    path_ = path ? path : u"";
    fileNumber_ = fileNumber;
    storage_ = storage;
    appendPosition_ = appendPosition;
    deletedChars_ = deletedChars;
    return Run(XmlMode::kAddressBook);
}

bool XmlFileReader::ReadAddressBookEntry(const void* text, size_t length, AbEntryInfo* entry)
{
    ClearTargets();
    text_ = static_cast<const uint8_t*>(text);
    textLength_ = length;
    abEntry_ = entry;
    return Run(XmlMode::kAddressEntry) == 1;
}
