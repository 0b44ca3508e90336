// The store's XML readers: one event-driven reader class a format over the common base, made by
// XML_CreateReader and run by XmlFileReader::Run (the driver, XmlFileReaderRun.cpp) in one
// reading mode over a text in memory, a plain file or the KML document of a KMZ archive.
//
// The driver owns the Expat parser of a run (UTF-8 build, no namespace processing, no external
// entities, its amplification limit on) and hands every event to the current reader in UTF-16:
// names (an end's only to a reader that asks for them), attribute values, texts and comments;
// a reader that opts in is offered starts and texts in UTF-8 first.
// Byte positions (ByteIndex) count bytes of the input as stored, two a character in UTF-16 files.
//
// A handler that cannot go on stops the parse: Finish() when the work is done (the run ends as a
// success), Fail() when it set the engine's error itself, StopParse() otherwise (the driver then
// reports error 20 with the byte index).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UGDS;
struct PointRecord;
struct TrackPoint;
struct TrackHeader;
struct RoutePoint;
struct RouteHeader;
struct AbEntryInfo;
struct XmlParsedTrack;
struct XmlParsedPoints;
struct XML_ParserStruct;

enum XmlReaderType : int { kXmlReaderGpx = 1, kXmlReaderLoc = 2, kXmlReaderKml = 3, kXmlReaderAddressBook = 7 };

enum XmlFileType : int {
    kXmlFileUnknown = 0,
    kXmlFileGpx = 1,
    kXmlFileLoc = 2,
    kXmlFileKml = 3,
    kXmlFileWpt = 4,
    kXmlFilePlt = 5,
    kXmlFileRte = 6,
};

namespace XmlMode {
enum : int {
    kPointFile = 0,
    kTrackFile = 1,
    kRouteFile = 2,
    kKmlFile = 3,
    kClassify = 4,
    kSplit = 5,
    kPointText = 6,
    kTrackText = 7,
    kRouteText = 8,
    kGcExtensions = 9,
    kGcUpdate = 10,
    kGcLogs = 11,
    kMediaList = 12,
    kAddressBook = 13,
    kAddressEntry = 14,
    kRoutePointText = 15,
};
constexpr bool IsMemory(int mode)
{
    return mode == kPointText || mode == kTrackText || mode == kRouteText || mode == kMediaList ||
           mode == kAddressEntry || mode == kRoutePointText;
}
}  // namespace XmlMode

// Bounds on what a run takes in.
constexpr size_t kXmlPieceBytes = 51200;      // a file is fed in pieces of this size
// A plain file up to this size is read whole and parsed as one final buffer (the parser then does
// not count lines again over every piece); a larger one, one when memory runs short and the
// import classification (which stops at the first object) in pieces.
constexpr size_t kXmlWholeFileBytes = size_t{16} << 20;
constexpr size_t kXmlMaxTextBytes = 0xFFFFF;  // one collected text, and one token of the input
constexpr size_t kXmlHeadBytes = 436;         // the head copy of a data file
constexpr size_t kXmlHeadScanBytes = 1500;    // bytes ReadHeader looks at

// The codes of the open elements: the document level (code 0) stays below at most 49 others.
// Every format's reader keeps one (the KML reader's is as deep as the others).
class XmlElementStack {
public:
    static constexpr int kCapacity = 50;

    void Reset()
    {
        depth_ = 0;
        codes_[0] = 0;
    }
    // False (nothing pushed) when 49 elements are open already.
    bool Push(int code)
    {
        if (depth_ + 1 >= kCapacity)
            return false;
        codes_[++depth_] = code;
        return true;
    }
    // False when no element is open.
    bool Pop()
    {
        if (depth_ == 0)
            return false;
        --depth_;
        return true;
    }
    int Top() const { return codes_[depth_]; }
    int Depth() const { return depth_; }
    // The code at a level: 0 the document, Depth() the innermost element.
    int At(int level) const { return level >= 0 && level <= depth_ ? codes_[level] : -1; }

private:
    int depth_ = 0;
    int codes_[kCapacity] = {};
};

class XmlFileReader {
public:
    explicit XmlFileReader(UGDS* engine);
    virtual ~XmlFileReader();
    XmlFileReader(const XmlFileReader&) = delete;
    XmlFileReader& operator=(const XmlFileReader&) = delete;

    // Slots in this order. The event operations of the base do nothing and return 0.
    // Header of a data file into the 436-byte head copy; its length, 0 when there is none.
    virtual int ReadHeader(const char16_t* path, uint8_t* header);
    // Attributes: name and value pairs, ended by a null name.
    virtual int OnStartElement(const char16_t* name, const char16_t** attributes);
    virtual int OnEndElement(const char16_t* name);
    // One element's text may come in several pieces; length in UTF-16 units.
    virtual int OnCharacterData(const char16_t* text, int length);
    virtual int OnComment(const char16_t* text, int length);
    // Once before the first byte, not for a KMZ archive without a readable document; false
    // refuses the run (error 16 unless the stopped flag is set).
    virtual bool OnBegin();
    // Once after the parse of a file or memory text, also after a failed parse; after a KMZ
    // archive only when its document was read without error.
    virtual void OnEnd();
    // With utf8Events_ set, every start, end and text is offered here first in the parser's UTF-8:
    // attribute name and value pairs ended by a null name, a text's bytes. True: the reader took
    // the event, which is then not converted; false: it comes to the handlers above as always.
    virtual bool OnStartElementUtf8(const char* name, const char** attributes);
    virtual bool OnCharacterDataUtf8(const char* text, size_t length);
    virtual bool OnEndElementUtf8(const char* name);

    // The reader the parser's events go to.
    static XmlFileReader* Current() { return current_; }
    // The size up to which a plain file is read whole (kXmlWholeFileBytes): tests set 0 to read
    // every file in pieces.
    static void SetWholeFileBytesForTest(size_t bytes) { wholeFileBytes_ = bytes; }

    // The driver: the result (a count or 1 for success, 0, or -1 after a failure); the engine's
    // last-error word says why.
    int Run(int mode);

    // Entry operations, one a mode: each stores its inputs and targets, then runs.
    int ReadPointFile(const char16_t* path, int fileNumber, int storage, uint32_t* appendPosition,
                      uint32_t* headLength, uint32_t* kindResult, uint32_t* deletedChars);
    int ReadTrackFile(const char16_t* path, std::vector<TrackPoint>* points, TrackHeader* header,
                      uint32_t* appendPosition, uint32_t* firstSegment);
    int ReadRouteFile(const char16_t* path, std::vector<RoutePoint>* points, RouteHeader* header,
                      uint32_t* appendPosition, uint32_t* routePosition);
    int ReadKmlFile(const char16_t* path, int fileNumber, int storage);
    // With parsedPoints, a file of one kind's points read by the way is added to it.
    bool ClassifyImportFile(const char16_t* path, uint32_t importKinds, uint32_t* kindResult,
                            std::vector<XmlParsedPoints>* parsedPoints = nullptr);
    // Folders and lists: waypoints, geocaches, tracks, routes. With parsedTracks, the tracks
    // read while copying (files of GPX 1.1 sources with a named track) are added to it; with
    // parsedPoints, so are the waypoint and geocache files read while copying.
    bool SplitImportFile(const char16_t* path, uint32_t importKinds, const std::u16string (&folders)[4],
                         std::vector<std::u16string>* (&outputs)[4],
                         std::vector<XmlParsedTrack>* parsedTracks = nullptr,
                         std::vector<XmlParsedPoints>* parsedPoints = nullptr);
    bool ReadPointText(const void* text, size_t length, PointRecord* point);
    bool ReadTrackText(const void* text, size_t length, TrackHeader* header);
    bool ReadRouteText(const void* text, size_t length, RouteHeader* header);
    int UpdateGcEntries(const char16_t* path, std::vector<std::u16string>* codes, std::vector<uint32_t>* geocaches,
                        uint32_t* appendPosition, uint32_t* deletedChars);
    int WriteGcLogs(const char16_t* path, const char16_t* outputPath);
    int ReadMediaList(const void* text, size_t length, uint32_t trackId, std::vector<uint32_t>* mediaIds);
    int ReadAddressBookFile(const char16_t* path, int fileNumber, int storage, uint32_t* appendPosition,
                            uint32_t* deletedChars);
    bool ReadAddressBookEntry(const void* text, size_t length, AbEntryInfo* entry);

    // Bytes of the input before the current event (the parser's byte index); 0 outside a run.
    int64_t ByteIndex() const
    {
        if (collecting_)
            return collectIndex_;
        return parser_ && parser_ == eventParser_ ? eventIndex_ : ParserByteIndex();
    }

    // State of every reader.
    std::u16string path_;
    UGDS* engine_ = nullptr;
    XML_ParserStruct* parser_ = nullptr;
    int fileNumber_ = 0;
    int storage_ = 0;
    bool utf16_ = false;
    int mode_ = 0;
    uint32_t importFlags_ = 0;
    const uint8_t* text_ = nullptr;
    size_t textLength_ = 0;
    PointRecord* point_ = nullptr;
    AbEntryInfo* abEntry_ = nullptr;
    std::u16string folders_[4];
    std::vector<std::u16string>* outputs_[4] = {};
    std::vector<TrackPoint>* trackPoints_ = nullptr;
    std::vector<RoutePoint>* routePoints_ = nullptr;
    // Mode 15 has no entry operation: the caller sets the text and this target, then runs.
    RoutePoint* routePoint_ = nullptr;
    TrackHeader* trackHeader_ = nullptr;
    RouteHeader* routeHeader_ = nullptr;
    std::vector<uint32_t>* mediaIds_ = nullptr;
    uint32_t trackId_ = 0;
    std::u16string outputPath_;
    std::vector<std::u16string>* gcCodes_ = nullptr;
    std::vector<uint32_t>* gcIds_ = nullptr;
    int64_t result_ = 0;
    int64_t fileSize_ = 0;
    int64_t fileTime_ = 0;
    bool errorReported_ = false;
    bool stopped_ = false;
    uint32_t* appendPosition_ = nullptr;
    uint32_t* headLength_ = nullptr;  // also the first position of the track and route modes
    uint32_t* kindResult_ = nullptr;
    uint32_t* deletedChars_ = nullptr;
    std::vector<XmlParsedTrack>* parsedTracks_ = nullptr;
    std::vector<XmlParsedPoints>* parsedPoints_ = nullptr;
    // Runs the geocache-extension reading before an import run that reads points (its entries
    // stay for the run); false, with the engine's error as it was, when it set an error.
    bool ReadExtensionsFirst();
    // A reader fed the events of another reader's parse (the split's track collectors): no
    // parser and no progress of its own, ByteIndex() is collectIndex_, a stop sets parseStopped_
    // (as it does a running reader's: Run clears it).
    bool collecting_ = false;
    int64_t collectIndex_ = 0;
    bool parseStopped_ = false;
    // Whether OnEndElement is given the element's name; a reader that keeps its own stack of
    // codes clears it, and is given an empty name.
    bool endNames_ = true;
    // Set by a reader while it runs (Run clears it first): the events are offered in UTF-8
    // first, for a reader that reads numbers and times from the input's own bytes, or that takes
    // the texts it keeps nothing of without their conversion.
    bool utf8Events_ = false;
    // Mode 13: applied in place to every piece read before the parser sees it (the address-book
    // reader sets it in OnBegin for the scrambled logbook file).
    void (*pieceFilter_)(uint8_t* bytes, size_t count) = nullptr;
    // While a file read whole is parsed and until its OnEnd: all of its bytes, as the parser has
    // them (byte positions count into them); null otherwise.
    const uint8_t* wholeInput_ = nullptr;
    size_t wholeLength_ = 0;

protected:
    // The parser's events come to this reader again (a reader made during a run took them).
    void MakeCurrent() { current_ = this; }
    // Stops the parse; the run reports error 20 unless a flag below is set.
    void StopParse();
    // The work is done: stops the parse, and the run ends as a success.
    void Finish();
    // Sets the engine's error and stops the parse; the driver keeps that error.
    void Fail(int error, int details);
    // Appends an element's text piece to a slot; past kXmlMaxTextBytes the parse stops (20).
    bool AppendText(std::u16string& slot, const char16_t* text, int length);
    // Adds the length of a mark-deleted entry's comment ("cvnDel" and more) to the counter.
    void CountDeletedComment(const char16_t* text, int length);

private:
    static inline XmlFileReader* current_ = nullptr;
    static inline size_t wholeFileBytes_ = kXmlWholeFileBytes;
    // The parser whose event a handler is given, and that event's byte index.
    static inline XML_ParserStruct* eventParser_ = nullptr;
    static inline int64_t eventIndex_ = 0;
    int64_t ParserByteIndex() const;
    friend struct XmlRun;
    friend struct XmlRunEvents;
    void ClearTargets();
    int ParseMemory();
    int ParseFile();
    int ParseKmz();
};

// GPX 1.0 and 1.1 files and stored GPX texts (modes 0-2, 4-12, 15).
class GpxFileReader : public XmlFileReader {
public:
    explicit GpxFileReader(UGDS* engine);
    ~GpxFileReader() override;
    int ReadHeader(const char16_t* path, uint8_t* header) override;
    int OnStartElement(const char16_t* name, const char16_t** attributes) override;
    int OnEndElement(const char16_t* name) override;
    int OnCharacterData(const char16_t* text, int length) override;
    int OnComment(const char16_t* text, int length) override;
    bool OnBegin() override;
    void OnEnd() override;
    // The split's track points, their elevations and times, given to a collector as bytes, and
    // the ends of a collected track's elements taken from the split's own stack.
    bool OnStartElementUtf8(const char* name, const char** attributes) override;
    bool OnCharacterDataUtf8(const char* text, size_t length) override;
    bool OnEndElementUtf8(const char* name) override;

    // An entry of the geocache-extension file (mode 9), used by the point modes after it.
    struct GcExtension {
        std::u16string name;
        uint32_t start = 0;
        uint32_t length = 0;
        uint32_t flags = 0;
        uint32_t found = 0;
    };
    const std::vector<GcExtension>& Extensions() const { return extensions_; }

    // A point-mode reader fed the events of the split's waypoints (collecting_ set, no run of
    // its own): its element stack opened at the gpx level, the geocache-extension entries
    // given, the point's kind word written to kindResult. Each point's record is taken at its
    // end (null when the reading dropped it; valid until the next point starts); folderDependent
    // says whether the record would differ in a file of the other kind of folder.
    void BeginCollectedPoints(bool inGcFolder, const std::vector<GcExtension>& extensions, uint32_t* kindResult);
    const PointRecord* TakeCollectedPoint(bool& folderDependent);
    bool CollectedInGcFolder() const;

    XmlElementStack stack_;

private:
    struct PointState;
    // OnStartElement of an element whose code is known: that of its name under the open one.
    int StartElement(int code, const char16_t* name, const char16_t** attributes);
    bool SlotUsed(int code) const;
    void StartPoint(const char16_t** attributes);
    void EndPoint();
    void FlushBatch();
    void ApplyLogType(const std::u16string& type);
    void WriteLogLine();

    std::unique_ptr<PointState> point_state_;
    std::vector<GcExtension> extensions_;

    // The track modes (1, 7) and the media list (12), GpxTrackModes.cpp.
    struct TrackState;
    struct TrackStateDeleter {
        void operator()(TrackState* state) const;
    };
    static bool IsTrackMode(int mode)
    {
        return mode == XmlMode::kTrackFile || mode == XmlMode::kTrackText || mode == XmlMode::kMediaList;
    }
    bool TrackBegin();
    void TrackEnd();
    void TrackStartElement(int code, const char16_t** attributes);
    void TrackEndElement(int code);
    void TrackEndOther(int code);
    void TrackCharacterData(int code, const char16_t* text, int length);
    // Whether TrackCharacterData keeps a text of the element `code`.
    bool TrackTextKept(int code) const;
    // The same for a point's elevation or time (code) in the input's UTF-8 bytes. `lasting`:
    // the bytes stay where they are until the element has ended (they lie in a run's input
    // read whole), so that a first piece is held without a copy.
    void TrackCharacterBytes(int code, const char* text, size_t length, bool lasting);
    void TrackCharacterPiece(int code, const char* text, size_t length);
    void TrackPointStart(bool positioned, double lat, double lon);
    void TrackPointStartBytes(const char** attributes);
    void ClearBytes(int which);  // 0 elevation, 1 time
    bool TrackLevel() const;  // no point, segment or route open
    std::unique_ptr<TrackState, TrackStateDeleter> track_state_;

    // The route modes (GpxRouteModes.cpp).
    struct RouteState;
    static bool IsRouteMode(int mode)
    {
        return mode == XmlMode::kRouteFile || mode == XmlMode::kRouteText || mode == XmlMode::kRoutePointText;
    }
    bool RouteBegin();
    void RouteFinish();
    void RouteText(const char16_t* text, int length);
    void RouteStart(int code, const char16_t** attributes);
    void RouteEnd(int code);
    std::shared_ptr<RouteState> route_state_;

    // The import modes, classification and split (GpxSplitModes.cpp).
    struct SplitState;
    struct SplitStateDeleter {
        void operator()(SplitState* state) const;
    };
    static bool IsSplitMode(int mode) { return mode == XmlMode::kClassify || mode == XmlMode::kSplit; }
    bool SplitBegin();
    void SplitFinish();
    void SplitGpxStart(const char16_t** attributes);
    void SplitStart(int code, const char16_t* name, const char16_t** attributes);
    void SplitEnd(int code);
    void SplitText(int code, const char16_t* text, int length);
    void SplitFailed();
    bool WriteObject(int code);
    bool OpenOutput(class UgdsProducedFile& file, const std::u16string& folder);
    bool CopyRange(int64_t from, int64_t to, class UgdsProducedFile& target);
    bool CopyEdited(int64_t from, int64_t to, class UgdsProducedFile& target, bool tail);
    void ConvertStart(const char16_t* name, int64_t at);
    void ConvertEnd(int code, int64_t at);
    void FinishLink();
    bool ConvertHead();
    int64_t EventEnd(int64_t startOfEmpty) const;
    // The tracks read while copied (GpxSplitModes.cpp).
    using SplitEventKind = uint8_t;  // 0 start, 1 end, 2 text
    // A start's code is that of the split's lookup (-1 unknown): a collector whose open element
    // is the split's takes it as it is.
    void SplitEventSeen(SplitEventKind kind, const char16_t* name, const char16_t** attributes, int length,
                        int code = -1);
    // An event of the head or the tail, kept for the collectors.
    void KeepEvent(SplitEventKind kind, const char16_t* name, const char16_t** attributes, int length);
    static void Collect(GpxFileReader& reader, SplitEventKind kind, int64_t at, const char16_t* name,
                        const char16_t** attributes, int length, int code = -1, int parent = -1);
    static void CollectKept(GpxFileReader& reader, const void* event, int64_t shift);
    // The waypoints and geocaches read while copied (GpxSplitModes.cpp).
    void BeginPointCollection();
    void DropPointCollection(int kind);  // 0 or 1, -1 both
    void CollectPointStart(int code, const char16_t* name, const char16_t** attributes);
    void CollectPointText(const char16_t* text, int length);
    void CollectPointEnd();
    void TakePoint(int kind, int64_t base);
    void CollectTrackStart();
    void CollectTrackEnd(bool written, int64_t end);
    void CollectTail();
    // The collector of the track being copied while its events go to it, else null.
    GpxFileReader* Collecting() const;
    // The collector of the track being copied when the split's open element is `code` and the
    // collector's too (its events go to it as they come), null otherwise.
    GpxFileReader* CollectorAt(int code) const;
    // Where the event being handled lies in the collector's file (the split's event is
    // touched, so that its byte index is known).
    int64_t CollectedIndex() const;
    // The UTF-8 handlers' work, also done directly by the handlers of a collected track.
    bool StartUtf8(const char* name, const char** attributes);
    bool TextUtf8(const char* text, size_t length);
    bool TextUnused(int code) const;
    bool EndUtf8();
    std::unique_ptr<SplitState, SplitStateDeleter> split_;
    // The parser's handlers while a collected track is read (GpxSplitModes.cpp).
    friend struct CollectedTrackEvents;
};

// LOC files, read only by the import split (mode 5, asking for waypoints or geocaches).
class LocFileReader : public XmlFileReader {
public:
    explicit LocFileReader(UGDS* engine);
    ~LocFileReader() override;
    int OnStartElement(const char16_t* name, const char16_t** attributes) override;
    int OnEndElement(const char16_t* name) override;
    int OnCharacterData(const char16_t* text, int length) override;
    bool OnBegin() override;
    void OnEnd() override;

    XmlElementStack stack_;

private:
    struct SplitState;
    bool WriteWaypoint();
    std::shared_ptr<SplitState> split_;
};

// KML files and the KML document of a KMZ archive (modes 3 and 5; userdata/kml/).
class KmlFileReader : public XmlFileReader {
public:
    static constexpr int kUnknownCode = 43;
    explicit KmlFileReader(UGDS* engine);
    ~KmlFileReader() override;
    int OnStartElement(const char16_t* name, const char16_t** attributes) override;
    int OnEndElement(const char16_t* name) override;
    int OnCharacterData(const char16_t* text, int length) override;
    bool OnBegin() override;
    void OnEnd() override;

    XmlElementStack stack_;

private:
    // The import split's state (mode 5).
    struct SplitState;
    // The custom-POI data file's state and handlers (mode 3, KmlDataFileReader.cpp).
    struct DataState;
    bool DataBegin();
    int OnDataFileStart(const char16_t** attributes);
    void OnDataFileText(const char16_t* text, int length);
    void OnDataFileEnd();
    void DataFinish();
    uint16_t LookupSymbol(uint32_t kind, const std::u16string& text);
    const void* FindStyle(const std::u16string& reference) const;
    void ResolveIconReference();
    uint32_t MakeCategory(const std::u16string& name, uint32_t parent, uint16_t symbol);
    void CreatePendingFolder();
    uint32_t EnsureLeafCategory();
    void FlushBatch();
    void AddPointObject();
    void TakeShapeTuples(bool final);
    void AddShapeObject(bool polygon);
    std::shared_ptr<DataState> data_;
    bool SplitEnd();
    void TakeTuples(bool final);
    bool WriteWaypoint();
    bool WriteLineString();
    bool WriteGxTrack();
    std::string LineName() const;
    std::shared_ptr<SplitState> split_;
};

// The address-book file and stored address-book entry texts (modes 13 and 14).
class AbFileReader : public XmlFileReader {
public:
    static constexpr int kUnknownCode = 16;
    explicit AbFileReader(UGDS* engine);
    ~AbFileReader() override;
    int OnStartElement(const char16_t* name, const char16_t** attributes) override;
    int OnEndElement(const char16_t* name) override;
    int OnCharacterData(const char16_t* text, int length) override;
    int OnComment(const char16_t* text, int length) override;
    bool OnBegin() override;

    XmlElementStack stack_;

private:
    // The entry being read and its texts (AbReaderModes.cpp).
    struct State;
    std::shared_ptr<State> state_;
};

// The reader of a type, or null for any other type or when memory runs out (callers then
// report error 22). The caller owns it.
std::unique_ptr<XmlFileReader> XML_CreateReader(UGDS* engine, int type);

// File type by the path's extension (gpx 1, loc 2, kml 3, wpt 4, plt 5, rte 6, else 0).
int XML_GetFileType(const char16_t* path);
