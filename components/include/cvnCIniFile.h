// The application's ini file: an 8-bit text file read into memory once, then looked up by
// section and key.
//
// Syntax: a line ends at "\n" (an optional "\r" before it belongs to the line end) and holds
// at most kMaxLineChars characters. A line starting with "#" or ";" is a comment, an empty
// line is skipped; only the first column counts. "[name]" opens a section: the name is the
// text between the "[" and the last "]", untrimmed. Any other line is split at its last "=":
// the key before it and the value after it, both trimmed of white space, so a key may hold
// "=" and a value may not. Pairs belong to the section opened last; the pairs of sections
// that share a name all go to the first of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

class cvnCIniFile {
public:
    static constexpr uint32_t kMaxLineChars = 255;
    // Longest path, in UTF-16 units, that Load opens.
    static constexpr uint32_t kMaxPathChars = 259;

    // Keeps the path (null for none); nothing is read yet.
    explicit cvnCIniFile(const char16_t* path);
    ~cvnCIniFile() = default;
    cvnCIniFile(const cvnCIniFile&) = delete;
    cvnCIniFile& operator=(const cvnCIniFile&) = delete;

    // 0, or -1 when the path is empty or too long, the file does not open, memory runs out, or
    // a line breaks the syntax: a section line without "]", a non-empty line without "=", a
    // pair before any section, or a line longer than kMaxLineChars (refused rather than cut,
    // so that no key or value is silently shortened). What was read before a failure stays.
    int Load();

    // The value of the first pair with that key in the first section of that name
    // (case-sensitive); "" when either is missing, never null. Valid while the object lives.
    const char* GetValue(const char* section, const char* key) const;
    // Pairs of the first section of that name; 0 when it is missing.
    int GetKeyCount(const char* section) const;
    // Every section line counts, also one whose pairs went to an earlier namesake.
    int GetSectionCount() const;

private:
    struct Pair {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::deque<Pair> pairs;  // a deque keeps the texts in place as pairs are added
    };

    static constexpr size_t kNoSection = static_cast<size_t>(-1);

    size_t FindSectionIndex(const char* name) const;
    const Section* FindSection(const char* name) const;
    int ReadLines(std::FILE* file);

    std::u16string m_path;
    std::deque<Section> m_sections;
};
