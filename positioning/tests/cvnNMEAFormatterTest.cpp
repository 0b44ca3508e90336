#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include <map>

#include "cvnNMEAFormatter.h"

namespace {

std::string Number(double value, const char* format)
{
    char buffer[32] = {};
    EXPECT_TRUE(cvnNMEAFormatNumber(value, format, buffer)) << format;
    return buffer;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

// Lines a command prints for the lines given to it in a file.
std::vector<std::string> RunCommand(const std::string& command, const std::string& input)
{
    const std::string path = testing::TempDir() + "nmea_format_" + std::to_string(::getpid()) + ".txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << input;
    }
    std::vector<std::string> lines;
    FILE* pipe = ::popen((command + " < " + path).c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (pipe == nullptr) {
        return lines;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        lines.push_back(text);
    }
    EXPECT_EQ(::pclose(pipe), 0) << command;
    std::remove(path.c_str());
    return lines;
}

std::string Body(const std::string& sentence) { return sentence.substr(0, sentence.find('*')); }

cvnDetailedPVTData_t Fix()
{
    cvnDetailedPVTData_t d;
    std::memcpy(d.fixDimension, "3D", 3);
    d.pvt.position.latitude = 47.3769;
    d.pvt.position.longitude = 8.5417;
    d.pvt.position.altitude = 408.6;
    d.pvt.position.status = 1;
    d.pvt.fixType = 0;
    d.fixType = 0;
    d.pvt.speed = 12.5f;
    d.pvt.course = 45.5f;
    d.pvt.time.year = 2024;
    d.pvt.time.month = 5;
    d.pvt.time.day = 1;
    d.pvt.time.hour = 10;
    d.pvt.time.minute = 20;
    d.pvt.time.second = 19;
    d.pvt.time.milliseconds = 50;
    d.pvt.time.secondsOfWeek = 3 * 86400 + 10 * 3600 + 20 * 60 + 19.05;
    d.satellitesUsed = 7;
    d.hdop = 1.2f;
    d.pdop = 2.1f;
    d.vdop = 1.7f;
    return d;
}

cvnSatelliteInfo_t Satellites(int inView, int used)
{
    cvnSatelliteInfo_t s;
    s.inViewCount = static_cast<uint8_t>(inView);
    s.usedCount = static_cast<uint8_t>(used);
    for (int i = 0; i < inView; ++i) {
        s.inViewList[i] = static_cast<uint8_t>(i + 2);
        s.details[i].number = static_cast<uint8_t>(i + 2);
        s.details[i].elevation = static_cast<uint8_t>(5 * i);
        s.details[i].azimuth = static_cast<uint16_t>(25 * i);
        s.details[i].signal = static_cast<uint16_t>(i % 3 == 0 ? 0 : 30 + i);
    }
    for (int i = 0; i < used; ++i) {
        s.usedList[i] = static_cast<uint8_t>(i + 2);
    }
    return s;
}

cvnOffRoadGuidanceData_t Guidance()
{
    cvnOffRoadGuidanceData_t g;
    g.valid = 1;
    g.targetIndex = 2;
    g.targetLongitude = -151.25;
    g.targetLatitude = -33.875;
    g.distanceToTarget = 3704;  // 2 nautical miles
    g.bearingToTarget = 271;
    g.desiredTrack = 268;
    g.crossTrackError = 926;  // 0.5 nautical miles
    g.steerLeft = 1;
    g.closingSpeed = 5.0f;
    return g;
}

TEST(NmeaFormat, FixedWidthNumbers)
{
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {-12.3, "05", "-0012"},
        {12.5, "05", "00013"},
        {12.5, "%05", "00013"},
        {7.0, "02", "07"},
        {123.0, "02", "*3"},
        {3.14159, "04.2", "3.14"},
        {9.9996, "04.2", "*.00"},
        {-5.54, "4.1", "-5.5"},
        {-5.54, "04.1", "-5.5"},
        {5.54, "+4.1", "+5.5"},
        {5.5, "4.1", " 5.5"},
        {0.04, "3.1", "0.0"},
        {-0.4, "05.1", "-00.4"},
        {-0.4, "5.1", " -0.4"},
        {59.99996, "07.4", "60.0000"},
        {19.05, "06.3", "19.050"},
        {45.0, "+06.3", "+5.000"},
        {1e300 * 1e10, "05", "00000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Number(c.value, c.format), c.text) << c.value << " " << c.format;
    }
    char buffer[32];
    for (const char* bad : {"", "x", ".2", "2.3", "05.2x"}) {
        EXPECT_FALSE(cvnNMEAFormatNumber(1.0, bad, buffer)) << bad;
    }
}

TEST(NmeaFormat, RoundingCarriesIntoDegreesMinutesAndHours)
{
    cvnNMEAFormatter writer;
    writer.SetProtocol(1);
    cvnDetailedPVTData_t d = Fix();
    d.pvt.position.latitude = -33.999999;
    d.pvt.position.longitude = 151.5;
    d.pvt.time.secondsOfWeek = 86399.9996;
    char text[256] = {};
    int16_t length = 0;
    writer.Gll(d, text, length);
    EXPECT_EQ(Body(Lines(std::string(text, length))[0]), "$GPGLL,3400.00,S,15130.00,E,000000.000,A,A");

    d.pvt.time.secondsOfWeek = 45299.996;
    length = 0;
    writer.Gga(d, text, length);
    EXPECT_EQ(Body(Lines(std::string(text, length))[0]).substr(0, 17), "$GPGGA,123500.00,");

    writer.SetProtocol(3);
    d.pvt.position.latitude = 47.3769;
    length = 0;
    writer.Gll(d, text, length);
    EXPECT_EQ(Body(Lines(std::string(text, length))[0]).substr(0, 30), "$GPGLL,4722.6140,N,15130.0000,");
}

// Every sentence ends in its checksum and CR LF; the values land in their fields.
TEST(NmeaFormat, SentencesOfAFixAndOfNoFix)
{
    cvnNMEAFormatter writer;
    writer.SetProtocol(3);
    const cvnDetailedPVTData_t d = Fix();
    char text[256] = {};
    int16_t length = 0;
    writer.Rmc(d, text, length);
    writer.Gga(d, text, length);
    writer.Vtg(d, text, length);
    std::vector<std::string> lines = Lines(std::string(text, length));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Body(lines[0]), "$GPRMC,102019.050,A,4722.6140,N,00832.5020,E,24.30,45.5,010524,,");
    EXPECT_EQ(Body(lines[1]), "$GPGGA,102019.05,4722.6140,N,00832.5020,E,1,07,1.2,00409,M,00048,M,,");
    EXPECT_EQ(Body(lines[2]), "$GPVTG,45.5,T,,M,24.30,N,45.00,K");
    for (const std::string& line : lines) {
        uint8_t sum = 0;
        for (size_t i = 1; i < line.size() - 3; ++i) {
            sum ^= static_cast<uint8_t>(line[i]);
        }
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", sum);
        EXPECT_EQ(line.substr(line.size() - 2), hex) << line;
    }

    cvnDetailedPVTData_t none = d;
    none.pvt.position.status = 0;
    none.pvt.position.altitude = -12.3;
    length = 0;
    writer.Vtg(none, text, length);
    writer.Gsa(none, Satellites(0, 0), text, length);
    writer.Gga(none, text, length);
    lines = Lines(std::string(text, length));
    EXPECT_EQ(lines[0], "$GPVTG,,T,,M,,N,,K*4E");
    EXPECT_EQ(lines[1], "$GPGSA,A,1,,,,,,,,,,,,,,,*1E");
    EXPECT_NE(lines[2].find(",0,07,1.2,-0012,M,"), std::string::npos) << lines[2];
}

TEST(NmeaFormat, SatellitesBeyondTwelve)
{
    cvnNMEAFormatter writer;
    cvnDetailedPVTData_t d = Fix();
    d.satellitesUsed = 13;
    const cvnSatelliteInfo_t s = Satellites(14, 13);
    char text[256] = {};
    int16_t length = 0;
    writer.Gsa(d, s, text, length);
    EXPECT_EQ(Body(Lines(std::string(text, length))[0]), "$GPGSA,A,3,02,03,04,05,06,07,08,09,10,11,12,13,02.1,01.2,01.7");
    length = 0;
    writer.Gsv(s, text, length);
    const std::vector<std::string> lines = Lines(std::string(text, length));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Body(lines[0]), "$GPGSV,3,1,14,02,00,000,,03,05,025,31,04,10,050,32,05,15,075,");
    EXPECT_EQ(Body(lines[2]).substr(0, 17), "$GPGSV,3,3,14,10,");
    EXPECT_EQ(Body(lines[2]).substr(Body(lines[2]).size() - 13), ",13,55,275,41");
}

TEST(NmeaFormat, GuidanceSentences)
{
    cvnNMEAFormatter writer;
    writer.SetProtocol(2);
    const cvnDetailedPVTData_t d = Fix();
    cvnOffRoadGuidanceData_t g = Guidance();
    char text[256] = {};
    int16_t length = 0;
    writer.Rmb(d, g, text, length);
    writer.Xte(d, g, text, length);
    writer.Apb(d, g, text, length);
    std::vector<std::string> lines = Lines(std::string(text, length));
    EXPECT_EQ(Body(lines[0]), "$GPRMB,A,0.50,L,001002,001003,3352.50,S,15115.00,W,002.0,271,009.7,V");
    EXPECT_EQ(Body(lines[1]), "$GPXTE,A,A,0.50,L,N");
    EXPECT_EQ(Body(lines[2]), "$GPAPB,A,A,0.50,L,N,V,A,268,T,001003,271,T,271,T");

    // Far off and far away: the fields keep their widths.
    g.crossTrackError = 25000;
    g.distanceToTarget = 2000000;
    g.bearingToTarget = 360;
    g.closingSpeed = -3.0f;
    length = 0;
    writer.Rmb(d, g, text, length);
    EXPECT_EQ(Body(Lines(std::string(text, length))[0]).substr(0, 15), "$GPRMB,A,9.99,L");
    EXPECT_NE(std::string(text, length).find(",999.9,000,000.0,V*"), std::string::npos) << text;

    // Without guidance: the empty forms, none claiming valid data.
    g.valid = 0;
    length = 0;
    writer.Rmb(d, g, text, length);
    writer.Xte(d, g, text, length);
    writer.Bwc(d, g, text, length);
    writer.Apa(d, g, text, length);
    writer.Apb(d, g, text, length);
    lines = Lines(std::string(text, length));
    EXPECT_EQ(Body(lines[0]), "$GPRMB,V,,,,,,,,,,,,V");
    EXPECT_EQ(Body(lines[1]), "$GPXTE,V,V,,,N");
    EXPECT_EQ(Body(lines[2]), "$GPBWC,102019.050,,,,,,T,,M,,N,");
    EXPECT_EQ(Body(lines[3]), "$GPAPA,V,A,,,N,A,A,,M,");
    EXPECT_EQ(Body(lines[4]), "$GPAPB,V,A,,,N,A,A,,,,,T,,T");
}

TEST(NmeaFormat, TextNeverPassesItsBytes)
{
    cvnNMEAFormatter writer;
    const cvnDetailedPVTData_t d = Fix();
    char text[cvnNMEAFormatter::kTextBytes + 16];
    std::memset(text, '#', sizeof text);
    int16_t length = 0;
    for (int i = 0; i < 10; ++i) {
        writer.Gga(d, text, length);
    }
    EXPECT_LE(length, cvnNMEAFormatter::kTextBytes);
    EXPECT_EQ(text[cvnNMEAFormatter::kTextBytes], '#');
    const std::vector<std::string> lines = Lines(std::string(text, length));
    EXPECT_EQ(lines.size() * (lines[0].size() + 2), static_cast<size_t>(length));
}

TEST(NmeaFormat, GeoidGridStaysInsideAndRemembersNearbyPositions)
{
    cvnNMEAFormatter writer;
    EXPECT_FLOAT_EQ(writer.GeoidSeparation(0.0, 0.0), 18.0f);
    EXPECT_FLOAT_EQ(writer.GeoidSeparation(50.0, 10.0), 48.0f);
    EXPECT_FLOAT_EQ(writer.GeoidSeparation(50.01, 10.01), 48.0f);  // within 0.02: the last result
    EXPECT_FLOAT_EQ(writer.GeoidSeparation(45.0, 5.0), (52 + 48 + 47 + 48) / 4.0f);
    EXPECT_FLOAT_EQ(writer.GeoidSeparation(-90.0, 0.0), -30.0f);
    EXPECT_FLOAT_EQ(writer.GeoidSeparation(10.0, -10.0), 33.0f);
    EXPECT_FLOAT_EQ(writer.GeoidSeparation(10.0, 355.0), (33 + 22) / 2.0f);  // across 0 E
    // Outside the grid: the nearest edge, never a read past it.
    EXPECT_FLOAT_EQ(writer.GeoidSeparation(100.7, 0.0), 13.0f);
    EXPECT_FLOAT_EQ(writer.GeoidSeparation(-123.0, 0.0), -30.0f);
    EXPECT_TRUE(std::isfinite(writer.GeoidSeparation(45.0, 725.0)));
}

// pynmea2 reads every sentence, checksum checked, with the fields where NMEA 0183 has them.
TEST(NmeaFormat, Pynmea2ReadsEverySentence)
{
    std::string all;
    std::vector<std::string> kinds;
    for (int protocol : {1, 2, 3}) {
        for (bool fix : {true, false}) {
            for (bool guided : {true, false}) {
                cvnNMEAFormatter writer;
                writer.SetProtocol(protocol);
                cvnDetailedPVTData_t d = Fix();
                d.pvt.position.status = fix ? 1 : 0;
                cvnOffRoadGuidanceData_t g = Guidance();
                g.valid = guided ? 1 : 0;
                const cvnSatelliteInfo_t s = Satellites(10, 7);
                char text[256];
                int16_t length = 0;
                // Each sentence in a text of its own: a text holds what fits.
                auto take = [&] {
                    all += std::string(text, length);
                    length = 0;
                };
                writer.Gll(d, text, length), take();
                writer.Vtg(d, text, length), take();
                writer.Gga(d, text, length), take();
                writer.Rmc(d, text, length), take();
                writer.Gsa(d, s, text, length), take();
                writer.Gsv(s, text, length), take();
                writer.Rmb(d, g, text, length), take();
                writer.Bwc(d, g, text, length), take();
                writer.Apa(d, g, text, length), take();
                writer.Apb(d, g, text, length), take();
                writer.Xte(d, g, text, length), take();
            }
        }
    }
    const std::vector<std::string> sentences = Lines(all);
    ASSERT_EQ(sentences.size(), 3u * 2 * 2 * 13);
    const std::vector<std::string> read = RunCommand(std::string(CVN_SYSTEM_PYTHON) + " -c \"import sys,pynmea2\n"
                                              "for line in sys.stdin:\n"
                                              "  m=pynmea2.parse(line.strip(),check=True)\n"
                                              "  print(m.sentence_type+'|'+'|'.join(f[1]+'='+str(getattr(m,f[1])) "
                                              "for f in m.fields if len(f)>1))\"",
                                              all);
    ASSERT_EQ(read.size(), sentences.size());
    std::map<std::string, int> seen;
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(sentences[i]);
        const std::string type = read[i].substr(0, read[i].find('|'));
        EXPECT_EQ(type, sentences[i].substr(3, 3));
        ++seen[type];
        auto field = [&](const std::string& name) {
            const size_t at = read[i].find("|" + name + "=");
            if (at == std::string::npos) {
                return std::string("(missing)");
            }
            const size_t start = at + name.size() + 2;
            return read[i].substr(start, read[i].find('|', start) - start);
        };
        const bool guided = sentences[i].find(",A,") != std::string::npos;
        if (type == "RMB" && guided) {
            EXPECT_EQ(field("origin_waypoint_id"), "001002");
            EXPECT_EQ(field("dest_waypoint_id"), "001003");
            EXPECT_EQ(field("dest_lat").substr(0, 7), "3352.50");
        }
        if (type == "XTE") {
            EXPECT_EQ(field("warning_flag"), guided ? "A" : "V");
            EXPECT_EQ(field("lock_flag"), guided ? "A" : "V");
        }
        if (type == "RMC" && sentences[i].find(",A,") != std::string::npos) {
            EXPECT_EQ(field("timestamp"), "10:20:19.050000");
        }
    }
    for (const char* type : {"GLL", "VTG", "GGA", "RMC", "GSA", "GSV", "RMB", "BWC", "APA", "APB", "XTE"}) {
        EXPECT_GT(seen[type], 0) << type;
    }
}

// The grid at each of its 684 nodes lies within 9 m of EGM96 as proj has it.
TEST(NmeaFormat, GeoidGridFollowsEgm96)
{
    std::string nodes;
    for (int row = 0; row < 19; ++row) {
        for (int column = 0; column < 36; ++column) {
            // proj reads longitude first; east of 180 as negative.
            const int lon = column * 10 > 180 ? column * 10 - 360 : column * 10;
            nodes += std::to_string(lon) + " " + std::to_string(90 - 10 * row) + " 0\n";
        }
    }
    const std::vector<std::string> heights =
        RunCommand("cct -d 3 +proj=vgridshift +grids=egm96_15.gtx +multiplier=1", nodes);
    ASSERT_EQ(heights.size(), 684u);
    cvnNMEAFormatter writer;
    for (const std::string& line : heights) {
        double lon = 0.0;
        double lat = 0.0;
        double h = 0.0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf", &lon, &lat, &h), 3) << line;
        EXPECT_NEAR(writer.GeoidSeparation(lat, lon), h, 9.0) << lat << " " << lon;
    }
}

}  // namespace
