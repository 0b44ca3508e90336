// File routines of the map point texts: the append of an entry before the closing tag, the
// mark-deleted comment that replaces a removed entry in place, the compaction that later drops
// such comments, the replacement of a file's head and the rewrite of its tail.
#pragma once

#include "cvnOSAbstraction.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Turns the entry's bytes into a comment of the same length ("<!--cvnDel" ... "-->"), so
// that no other entry moves. 0, or -1 (UTF-16 with scrambling, an entry too short for both
// markers, a read or write error).
int XML_MarkEntryDeleted(cvnHANDLE file, bool utf16, uint32_t offset, uint32_t length, bool scrambled);

// True when deleted * 65536 >= (size - deleted) * ratio; never for an empty rest or ratio 0.
bool XML_NeedsCompaction(uint32_t size, uint32_t deleted, uint32_t ratio);

// Drops every mark-deleted comment. The new file is written beside the old one, synced and
// put in its place whole; on any error, or unbalanced markers, the old file stays as it is.
bool XML_CompactFile(const char16_t* path, bool scrambled);

// Writes the part of the GPX text after its gpx start tag (its first element to its end) over
// the file from position + the length of "</gpx>" on, and cuts the file after it. The text is
// widened in a UTF-16 file. 0 or -1.
int XML_RewriteTail(const char16_t* path, uint32_t position, const char* text);

// The prefixed namespace declarations (prefix, URI) of a start tag, in their order; values
// holding markup are left out.
std::vector<std::pair<std::string, std::string>> XML_NamespaceDeclarations(std::string_view tag);

// The entry with the declarations of the gpx start tag that it uses and does not declare
// itself added to its first element, so that it stays readable wherever it is copied.
std::string XML_CarryNamespaces(std::string_view gpxTag, std::string_view entry);

// The entry with each reference to an entity other than the predefined five replaced by the
// literal value the document type at start (the file's first bytes) gives it, or dropped: a
// text copied out of its file has no document type, and its save would fail on them.
std::string XML_ResolveEntities(std::string_view start, std::string_view entry);

// Writes the entry part of a GPX text (its first element after the gpx start tag up to its
// "</gpx>") at the append position, over the old closing tag, followed by the tag, and syncs
// it; length is the entry's bytes. A failed write cuts the file back and restores the tag, so
// the file ends as it did. 0 or -1.
int XML_AppendEntry(cvnHANDLE file, bool utf16, uint32_t appendPosition, const char* text, uint32_t& length);

// Replaces an entry: the new one is appended and synced first, and only then is the old one
// (oldLength 0: none) commented out; when that fails the append is cut back. A full medium
// thus leaves the old entry live and the file whole. 0 or -1.
int XML_ReplaceEntry(cvnHANDLE file, bool utf16, uint32_t appendPosition, const char* text, uint32_t oldOffset,
                     uint32_t oldLength, uint32_t& length);

// Puts a new head (the text up to its "</gpx>") in front of the file's entries, which follow
// the old head of headLength bytes. The new file is written beside the old one, synced and put
// in its place whole; on failure the old file stays as it is. The new head's length, or -1.
int64_t XML_ReplaceFileHead(const char16_t* path, uint32_t headLength, const char* head, bool utf16);
