// Catches what goes to the debug output while it lives: the error log's reports (which it
// prints as "<source> Ln:<line>\r\n<<<ERROR>>>--><text>\r\n\n") and any other line.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "cvnHost.h"

class cvnLogCapture {
public:
    cvnLogCapture()
    {
        cvnHost::SetDebugSink([this](std::u16string_view line) {
            std::lock_guard<std::mutex> hold(m_lock);
            m_lines.push_back(cvnHost::ToUtf8(line));
        });
    }
    ~cvnLogCapture() { cvnHost::SetDebugSink(nullptr); }
    cvnLogCapture(const cvnLogCapture&) = delete;
    cvnLogCapture& operator=(const cvnLogCapture&) = delete;

    // The error-log reports since the last Take, as "<source>: <text>", in order; other
    // lines go to Lines. Both are forgotten.
    std::vector<std::string> TakeReports()
    {
        std::vector<std::string> reports;
        for (const std::string& line : TakeAll()) {
            const size_t source = line.find(" Ln:");
            const size_t text = line.find("<<<ERROR>>>-->");
            if (source == std::string::npos || text == std::string::npos) {
                m_other.push_back(line);
                continue;
            }
            const size_t begin = text + 14;
            const size_t end = line.find("\r\n", begin);
            reports.push_back(line.substr(0, source) + ": " + line.substr(begin, end - begin));
        }
        return reports;
    }
    // The lines other than reports since the last Take.
    std::vector<std::string> TakeLines()
    {
        TakeReports();
        std::vector<std::string> other;
        other.swap(m_other);
        return other;
    }

private:
    std::vector<std::string> TakeAll()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<std::string> lines;
        lines.swap(m_lines);
        return lines;
    }

    std::mutex m_lock;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_other;
};
