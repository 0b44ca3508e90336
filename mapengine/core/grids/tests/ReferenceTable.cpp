#include "ReferenceTable.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

double ToDouble(const std::string& text)
{
    double v = 0.0;
    if (!text.empty()) {
        std::from_chars(text.data(), text.data() + text.size(), v);
    }
    return v;
}

int ToInt(const std::string& text)
{
    int v = 0;
    if (!text.empty()) {
        std::from_chars(text.data(), text.data() + text.size(), v);
    }
    return v;
}

std::vector<std::string> SplitCsv(const std::string& line)
{
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

}  // namespace

std::vector<ReferenceRow> ReferenceRows(const std::string& kind)
{
    std::vector<ReferenceRow> rows;
    std::ifstream in(CVN_GRIDS_REFERENCE_CSV);
    EXPECT_TRUE(in.good()) << "cannot read " << CVN_GRIDS_REFERENCE_CSV;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        const std::vector<std::string> f = SplitCsv(line);
        if (f.size() != 12 || f[0] != kind) {
            continue;
        }
        ReferenceRow r;
        r.kind = f[0];
        r.id = ToInt(f[1]);
        r.sub = ToInt(f[2]);
        r.lon = ToDouble(f[3]);
        r.lat = ToDouble(f[4]);
        r.height = ToDouble(f[5]);
        r.zone = f[6].empty() ? -1 : ToInt(f[6]);
        r.zoneText.assign(f[7].begin(), f[7].end());
        r.x = ToDouble(f[8]);
        r.y = ToDouble(f[9]);
        r.z = ToDouble(f[10]);
        r.extra = f[11];
        std::istringstream numbers(r.extra);
        std::string word;
        while (numbers >> word) {
            r.params.push_back(ToDouble(word));
        }
        rows.push_back(r);
    }
    EXPECT_FALSE(rows.empty()) << "no " << kind << " rows";
    return rows;
}

double MetresApart(double lon1, double lat1, double lon2, double lat2)
{
    double dlon = lon1 - lon2;
    while (dlon > 180.0) {
        dlon -= 360.0;
    }
    while (dlon < -180.0) {
        dlon += 360.0;
    }
    const double north = (lat1 - lat2) * 110574.0;
    const double east = dlon * 111320.0 * std::cos(lat2 * 0.017453292519943295);
    return std::hypot(north, east);
}

std::string Narrow(std::u16string_view text)
{
    return std::string(text.begin(), text.end());
}
