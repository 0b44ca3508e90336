#include "cvnCIniFile.h"

#include <new>
#include <string_view>

#include "cvnOSAbstraction.h"

namespace {

// The C locale's white space, fixed here so that no locale changes the syntax.
bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trimmed(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsWhite(text[begin])) {
        ++begin;
    }
    while (end > begin && IsWhite(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

// Closes the stream on every way out of Load.
class StreamCloser {
public:
    explicit StreamCloser(std::FILE* file) : m_file(file) {}
    ~StreamCloser() { std::fclose(m_file); }
    StreamCloser(const StreamCloser&) = delete;
    StreamCloser& operator=(const StreamCloser&) = delete;

private:
    std::FILE* m_file;
};

}  // namespace

cvnCIniFile::cvnCIniFile(const char16_t* path)
{
    if (path != nullptr) {
        m_path = path;
    }
}

int cvnCIniFile::Load()
{
    if (m_path.empty() || m_path.size() > kMaxPathChars) {
        return -1;
    }
    std::FILE* file = cvnOS_OpenStream(m_path.c_str(), u"r");
    if (file == nullptr) {
        return -1;
    }
    StreamCloser closer(file);
    try {
        return ReadLines(file);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int cvnCIniFile::ReadLines(std::FILE* file)
{
    // Index of the section that takes the pairs: the first one of the current name.
    bool inSection = false;
    size_t target = 0;
    std::string line;
    line.reserve(kMaxLineChars + 1);

    for (;;) {
        line.clear();
        int c = 0;
        bool tooLong = false;
        while ((c = std::getc(file)) != EOF && c != '\n') {
            // One character more than the limit may still be the "\r" of the line end.
            if (line.size() > kMaxLineChars) {
                tooLong = true;
                break;
            }
            line.push_back(static_cast<char>(c));
        }
        if (c == EOF && line.empty()) {
            return 0;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (tooLong || line.size() > kMaxLineChars) {
            return -1;
        }
        // The lines are C texts: a zero byte ends one.
        const size_t zero = line.find('\0');
        if (zero != std::string::npos) {
            line.resize(zero);
        }

        if (line.empty() || line[0] == '#' || line[0] == ';') {
            // Comment or empty line.
        } else if (line[0] == '[') {
            const size_t close = line.rfind(']');
            if (close == std::string::npos) {
                return -1;
            }
            std::string name = line.substr(1, close - 1);
            target = FindSectionIndex(name.c_str());
            m_sections.push_back(Section{std::move(name), {}});
            if (target == kNoSection) {
                target = m_sections.size() - 1;
            }
            inSection = true;
        } else {
            const size_t equals = line.rfind('=');
            if (equals == std::string::npos || !inSection) {
                return -1;
            }
            const std::string_view text(line);
            m_sections[target].pairs.push_back(Pair{Trimmed(text.substr(0, equals)), Trimmed(text.substr(equals + 1))});
        }
        if (c == EOF) {
            return 0;
        }
    }
}

size_t cvnCIniFile::FindSectionIndex(const char* name) const
{
    if (name != nullptr) {
        for (size_t i = 0; i < m_sections.size(); ++i) {
            if (m_sections[i].name == name) {
                return i;
            }
        }
    }
    return kNoSection;
}

const cvnCIniFile::Section* cvnCIniFile::FindSection(const char* name) const
{
    const size_t index = FindSectionIndex(name);
    return index != kNoSection ? &m_sections[index] : nullptr;
}

const char* cvnCIniFile::GetValue(const char* section, const char* key) const
{
    const Section* found = FindSection(section);
    if (found == nullptr || key == nullptr) {
        return "";
    }
    for (const Pair& pair : found->pairs) {
        if (pair.key == key) {
            return pair.value.c_str();
        }
    }
    return "";
}

int cvnCIniFile::GetKeyCount(const char* section) const
{
    const Section* found = FindSection(section);
    return found != nullptr ? static_cast<int>(found->pairs.size()) : 0;
}

int cvnCIniFile::GetSectionCount() const { return static_cast<int>(m_sections.size()); }
