// File helpers of the interface and the map manager over the device file system: tests for
// files and folders, path forms, deleting, reading a byte range and a search over a folder
// tree. Paths are device paths; "/" and "\" may be mixed in arguments, results use "\".
// Failures give false, a null string or -1; nothing is logged.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <string>

// The path with every "/" turned into the device's separator "\".
QString ToDeviceSeparators(const QString& path);

bool FileExists(const QString& path);
bool DirectoryExists(const QString& path);

// \A\B and /A/B/ both give \A\B\.
QString WithTrailingBackslash(const QString& path);
QString StripTrailingSeparators(const QString& path);
// The folder holding the named item: \A\B\c.txt gives \A\B; c.txt gives ""; a path ending
// with "\" stays as it is.
QString ParentFolderOf(const QString& path);
// \A\B\c.txt gives c.txt, \A\B\ gives B; the whole path when it has no separator.
QString LastPathComponent(const QString& path);

// The path from the root, with "." and ".." resolved and repeated separators joined; a
// trailing "\" stays. Null when ".." would leave the root, when the result passes the
// device's 260 characters, or when the path leads outside the device root (links).
QString CanonicalPath(const QString& path);
// CanonicalPath with every component that exists spelt as on the disk ("\hdd\maps\x.CVI"
// gives "\HDD\Maps\x.cvi" when those are there); components that do not exist keep their case.
// Null where CanonicalPath is.
QString CanonicalPathOnDisk(const QString& path);
// True when the canonical form lies in the internal storage root, compared without case.
// False while the root is unknown (empty).
bool IsUnderHddRoot(const QString& path);
// Where IsUnderHddRoot takes the internal storage root from (the program installs the system
// manager's); an empty function brings back the default, "\HDD\".
void SetHddRootSource(std::function<QString()> source);

bool DeleteFileAt(const QString& path);

// Reads count bytes at offset into out: the number of bytes read, out shortened to it
// (40 for 100 bytes at 10 of a 50-byte file). -1 and out empty for a negative offset, a
// count of 0 or less (the file is not opened then), or a file that cannot be read.
int ReadFileAt(const QString& path, qint64 offset, int count, QByteArray& out);

// A text document (a help page, the licence) at a device path, read whole as UTF-8; empty when it
// cannot be read or is larger than any document of the device (16 MiB).
QString ReadTextDocument(const QString& path);

// Files below folder whose names match one of the wildcard filters (all files when there
// are none), as names alone or as folder + name. Depth 0 searches the folder alone, a
// negative depth the whole tree. out is cleared first unless append. True when this call
// found at least one file; false for an empty folder name.
bool FindFilesRecursive(const QString& folder, const QStringList& filters, QStringList& out, int depth,
                        bool append, bool namesOnly);

// Where Qt opens a device path (QFile, QPixmap, QResource, QTranslator): its host path below the
// device root. Resource paths (":/...") and host paths ("/...") are returned as given; a null
// string when the path leaves the root or no root is set.
QString HostPathOf(const QString& path);

// The next white-space separated word of an 8-bit text file, as "%s" reads it, but bounded:
// true with the word (empty at the end of the file), false when the word has more than
// maxBytes bytes; the file then counts as unreadable.
bool ReadBoundedWord(std::FILE* file, std::string& word, std::size_t maxBytes);
