// Test support of the import: the folders of a store on a fresh device root, the files a folder
// holds, the peer programs (xmllint, gpsbabel) and their comma-separated tables, the waypoints
// a store holds.
#pragma once

#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsMapPointTexts.h"
#include "UgdsObjects.h"
#include "UgdsPeerTools.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace ImportTesting {

using UgdsTesting::Fields;
using UgdsTesting::HaveTool;
using UgdsTesting::Quote;
using UgdsTesting::RunTool;

// A table as rows of named columns; a column no row has (gpsbabel leaves it out) reads empty.
struct Table {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::string At(size_t row, const std::string& column) const
    {
        const auto it = std::find(columns.begin(), columns.end(), column);
        if (row >= rows.size())
            return "<no row>";
        if (it == columns.end())
            return {};
        const size_t c = static_cast<size_t>(it - columns.begin());
        return c < rows[row].size() ? rows[row][c] : std::string();
    }
};

inline Table ParseTable(const std::string& text)
{
    Table table;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line == "\r")
            continue;
        if (table.columns.empty())
            table.columns = Fields(line);
        else
            table.rows.push_back(Fields(line));
    }
    return table;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string DataFile(const std::string& name)
{
    return ReadFile(std::string(CVN_IMPORT_DATA) + "/" + name);
}

// Names of the entries of a host folder, sorted; hidden ones too.
inline std::vector<std::string> Entries(const std::string& hostFolder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(hostFolder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The waypoints the store counts, and how many of the identifiers it gave out read a text.
inline std::pair<int, int> Waypoints(UgdsApi& api)
{
    UGDS& engine = *api.Engine();
    uint32_t counter = 0, chain = 0, entrySize = 0;
    EXPECT_TRUE(UGDS::KindTableOf(UGDS_Object_e::Waypoint, counter, chain, entrySize));
    int readable = 0;
    for (uint32_t n = 1; n <= engine.AddU32(counter); ++n) {
        uint32_t length = 0;
        readable += CP_Select(engine, UgdsIds::Make(UGDS_Object_e::Waypoint, n), false, false, &length) ? 1 : 0;
    }
    return {api.GetCount(UGDS_Object_e::Waypoint), readable};
}

}  // namespace ImportTesting
