// The bounds and byte positions of a run's events (the driver, XmlFileReaderRun.cpp), shared with
// the handlers a reader may set on the run's parser for a while (the split's collected tracks),
// and the driver's own handlers' conversion steps, which those fall back on.
#pragma once

#include "UGDS.h"
#include "XmlFileReader.h"

#include <expat.h>

#include <cassert>
#include <cstddef>
#include <cstdint>

struct XmlRunEvents {
    static inline int64_t lastEvent = 0;  // byte index of the last event, to bound tokens
    static inline bool whole = false;     // the run parses one final buffer

    // While a handler runs, the readers' ByteIndex() is the event's without asking the parser.
    // Read whole, a token that the pieces would have found too long (more than a piece past
    // the text bound from the last event to its first byte, or to the end of a tag or comment)
    // fails the run with error 20 at the last event, and the handler gives nothing: false. A
    // text read in pieces gives an event a piece, so that its last piece start counts.
    [[gnu::always_inline]] static inline bool Touch(XmlFileReader* reader)
    {
        const int64_t at = XML_GetCurrentByteIndex(reader->parser_);
        XmlFileReader::eventParser_ = reader->parser_;
        XmlFileReader::eventIndex_ = at;
        if (whole && at + XML_GetCurrentByteCount(reader->parser_) - lastEvent > kTokenBound)
            return Overlong(reader);
        lastEvent = at;
        return true;
    }

    // Touch of a text of `length` bytes at `data`.
    [[gnu::always_inline]] static inline bool TouchText(XmlFileReader* reader, const char* data, size_t length)
    {
        if (!whole)
            return Touch(reader);
        // The parser hands a text lying in the input from its first byte, which is the event's:
        // its position is then the pointer's, and its token is no longer than the text. Any
        // other (a reference, a line end, a UTF-16 file's) is asked for.
        const auto start = reinterpret_cast<uintptr_t>(reader->wholeInput_);
        const auto where = reinterpret_cast<uintptr_t>(data);
        int64_t at;
        int64_t count;
        if (where >= start && where - start < reader->wholeLength_) {
            at = static_cast<int64_t>(where - start);
            assert(at == XML_GetCurrentByteIndex(reader->parser_));
            assert(XML_GetCurrentByteCount(reader->parser_) <= static_cast<int64_t>(length));
            // Within one piece the count is not needed.
            count = (at + static_cast<int64_t>(length) - 1) / kPiece == at / kPiece
                        ? 1
                        : XML_GetCurrentByteCount(reader->parser_);
        } else {
            at = XML_GetCurrentByteIndex(reader->parser_);
            count = XML_GetCurrentByteCount(reader->parser_);
        }
        XmlFileReader::eventParser_ = reader->parser_;
        XmlFileReader::eventIndex_ = at;
        if (at + 1 - lastEvent > kTokenBound)
            return Overlong(reader);
        if (count > 1 && (at + count - 1) / kPiece * kPiece > at)
            at = (at + count - 1) / kPiece * kPiece;
        lastEvent = at;
        return true;
    }

    static void Untouch() { XmlFileReader::eventParser_ = nullptr; }
    // The byte index of the touched event.
    static int64_t TouchedIndex() { return XmlFileReader::eventIndex_; }

    // What the driver's handlers do after the event was touched and its UTF-8 form offered:
    // the event converted to UTF-16 and given to the reader's handler. Untouched after.
    static void StartConverted(XmlFileReader* reader, const char* element, const char** pairs);
    static void EndConverted(XmlFileReader* reader, const char* element);
    // `finished`: the parse was found stopped before the text.
    static void TextConverted(XmlFileReader* reader, const char* data, size_t total, bool finished);
    // The driver's own handlers of starts, ends and texts set again on a run's parser.
    static void GiveBack(XML_Parser parser);

private:
    static constexpr int64_t kPiece = static_cast<int64_t>(kXmlPieceBytes);
    static constexpr int64_t kTokenBound = static_cast<int64_t>(kXmlMaxTextBytes) + kPiece;

    [[gnu::noinline]] static bool Overlong(XmlFileReader* reader)
    {
        Untouch();
        reader->Fail(UGDS_ERR_XML, static_cast<int>(lastEvent));
        return false;
    }
};
