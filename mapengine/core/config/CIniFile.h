// The engine's configuration file. Open prefers the file's ".dat" twin (same path, last four
// characters ".dat") when it can be opened, else reads the text form; every lookup then goes
// to the chosen reader. Without a reader every lookup gives its default (or 0).
//
// Lookups change the reader's state: one thread at a time reads a file.
#pragma once

#include "CRefStrStd.h"

#include <cstdint>

class CStringPairArray;
class IIniReader;

class CIniFile {
public:
    static constexpr char kTwinExtension[] = ".dat";

    CIniFile() = default;
    ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // 1 when the twin or the text file was read; 0 when the configuration provider rejects
    // the path, when a twin exists but fails to load (the text file is then not tried), or
    // when the text file cannot be read.
    int Open(const char* path);

    int GetInt(const char* section, const char* key, int defaultValue);
    int GetString(const char* section, const char* key, const char* defaultValue, char* buffer, uint32_t size);
    int GetNextString(const char* section, const char* key, const char* defaultValue, char* buffer, uint32_t size);
    int GetSectionEntries(const char* section, CStringPairArray* list);
    // Whether the chosen form has the section (the ".dat" form too, which lists no entries).
    bool HasSection(const char* section);
    // True when the key is present with a value that is not empty.
    bool HasKey(const char* section, const char* key);
    // The key's file name resolved against the directory of this file: a name starting with
    // a backslash or with ":" as its second character stays as it is. Cut to size - 1
    // characters and terminated; returns its length.
    int GetPath(const char* section, const char* key, const char* defaultValue, char* buffer, uint32_t size);

    // Whether the path opens through the file provider (closed again at once).
    static bool FileExists(const char* path);

    const CRefStrStd& GetFilePath() const { return m_path; }
    bool IsOpen() const { return m_reader != nullptr; }

private:
    IIniReader* m_reader = nullptr;
    CRefStrStd m_path;
};
