// The rows of reference/expected.csv, written by reference/make_expected.py from PROJ and
// GeographicLib, and small helpers the grid tests share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ReferenceRow {
    std::string kind;    // "grid", "datum" or "proj"
    int id = 0;          // grid number, datum number or projection kind
    int sub = 0;         // datum number of a grid row, variant of a proj row
    double lon = 0.0;
    double lat = 0.0;
    double height = 0.0;
    int zone = -1;
    std::u16string zoneText;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::string extra;
    std::vector<double> params;  // the numbers of `extra`, for proj rows
};

// All rows of one kind; fails the calling test when the file cannot be read.
std::vector<ReferenceRow> ReferenceRows(const std::string& kind);

// Horizontal distance in metres between two nearby positions (degrees).
double MetresApart(double lon1, double lat1, double lon2, double lat2);

std::string Narrow(std::u16string_view text);
