// Writes the seed corpus of the NMEA parser fuzzer: an ordinary epoch of each sentence kind,
// and the inputs past the fields' ranges (a speed of 70000 knots, a course of 38000 degrees,
// a GSA with 11 satellite fields, empty fields).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string Sentence(const std::string& body)
{
    uint8_t sum = 0;
    for (char c : body) {
        sum ^= static_cast<uint8_t>(c);
    }
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    return "$" + body + tail;
}

bool WriteSeed(const std::string& file, const std::vector<std::string>& bodies)
{
    std::string text;
    for (const std::string& body : bodies) {
        text += Sentence(body) + "\r\n";
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    const std::string dir = argv[1];
    const std::vector<std::pair<std::string, std::vector<std::string>>> seeds = {
        {"epoch",
         {"GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
          "GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1",
          "GPGSV,2,1,08,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45",
          "GPGSV,2,2,08,15,10,110,30,17,60,050,44,24,33,270,40,31,05,015,20",
          "GPRMC,123519.00,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
          "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K",
          "GPGLL,4807.038,N,01131.000,E,123519.00,A",
          "GPZDA,123519.00,23,03,1994,00,00"}},
        {"two_seconds",
         {"GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
          "GPRMC,123519.00,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W",
          "GPGGA,123520.00,4807.040,S,01131.010,W,2,09,1.0,546.0,M,46.9,M,,",
          "GPRMC,123520.00,A,4807.040,S,01131.010,W,022.5,084.5,230394,003.1,W"}},
        {"no_fix",
         {"GPGGA,000000.00,,,,,0,00,,,M,,M,,", "GPRMC,000000.00,V,,,,,,,010180,,", "GPGSA,A,1,,,,,,,,,,,,,,,",
          "GPGSV,1,1,00"}},
        {"rmc_speed_70000", {"GPRMC,100000.00,A,4807.038,N,01131.000,E,70000.0,084.4,230394,,"}},
        {"rmc_course_38000", {"GPRMC,100000.00,A,4807.038,N,01131.000,E,022.4,38000.0,230394,,"}},
        {"vtg_course_38000", {"GPVTG,38000.0,T,034.4,M,005.5,N,010.2,K"}},
        {"gsa_11_satellites", {"GPGSA,A,3,01,02,03,04,05,06,07,08,09,10,11,2.5,1.3,2.1"}},
        {"empty_fields",
         {"GPGGA,,,,,,,,,,,,,,", "GPRMC,,,,,,,,,,,", "GPVTG,,,,,,,,", "GPGSA,,,,,,,,,,,,,,,,,", "GPGSV,,,,",
          "GPGLL,,,,,,", "GPZDA,,,,,,"}},
    };
    for (const auto& [name, bodies] : seeds) {
        if (!WriteSeed(dir + "/" + name, bodies)) {
            return 1;
        }
    }
    return 0;
}
