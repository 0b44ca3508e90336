// What test doubles and test components were asked to do, in order; safe to fill from the
// component threads while the test reads it.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace cvntest {

class Journal {
public:
    using Lines = std::vector<std::string>;

    void Add(const std::string& line)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_lines.push_back(line);
    }
    Lines Take()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        Lines lines;
        lines.swap(m_lines);
        return lines;
    }
    int Count(const std::string& line)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return static_cast<int>(std::count(m_lines.begin(), m_lines.end(), line));
    }
    bool Has(const std::string& line) { return Count(line) != 0; }

private:
    std::mutex m_lock;
    Lines m_lines;
};

}  // namespace cvntest
