#include "cvnDatums.h"

#include "cvnEllipsoids.h"

#include <array>
#include <cmath>

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kArcSecondToRad = 4.848136811095368e-06;

struct DatumSource {
    int32_t index;
    const char16_t* name;
    const char16_t* region;
    int32_t ellipsoid;
    double dx, dy, dz;
    double rx, ry, rz;
    double scale;
};

// Translations of the rows marked with an EPSG (or ESRI) code are the negated
// published shift of that transformation of PROJ's proj.db (its shifts carry the
// datum into WGS 84, ours carry WGS 84 into the datum); the code stays beside the row
// so the value can be traced and re-checked (tests/reference/datum_sources.csv).
// Rows marked "given" keep the device's own values, which the position texts have always
// followed; their EPSG counterpart only names the nearest published shift.
// Rotations are coordinate-frame arc-seconds: EPSG's coordinate-frame rotations and the
// scale are negated with the translation, its position-vector rotations keep their sign.
constexpr DatumSource kSources[kDatumCount] = {
    {0, u"WGS84", u"All World WGS84", 22, 0, 0, 0, 0, 0, 0, 0},  // given
    {1, u"NAD27: Conus", u"Conus", 3, 8, -160, -176, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1173
    {2, u"ADINDAN", u"Africa NW", 4, 162, 12, -206, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1100
    {3, u"AFGOOYE", u"Somalia", 19, 43, 163, -45, 0, 0, 0, 0},  // EPSG:1107 Afgooye to WGS 84 (1)
    {4, u"AIN EL ABD 1970A", u"Bahrain Is.", 18, 150, 250, 1, 0, 0, 0, 0},  // EPSG:1110 Ain el Abd to WGS 84 (1)
    {5, u"AIN EL ABD 1970B", u"Saudi Arabia", 18, 143, 236, -7, 0, 0, 0, 0},  // EPSG:1111 Ain el Abd to WGS 84 (2)
    {6, u"ANNA 1 ASTRO 1965", u"Cocos Island", 1, 491, 22, -435, 0, 0, 0, 0},  // EPSG:15794 Cocos Islands 1965 to WGS 84 (1)
    {7, u"ARC 1950", u"Africa S", 4, 143, 90, 294, 0, 0, 0, 0},  // EPSG:1113 Arc 1950 to WGS 84 (1)
    {8, u"ARC 1960", u"Kenya & Tanzania", 4, 160, 8, 300, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1122
    {9, u"ASCENSION ISLAND 1958", u"Ascension Island", 18, 205, -107, -53, 0, 0, 0, 0},  // EPSG:15797 Ascension Island 1958 to WGS 84 (1)
    {10, u"ASTRO DOS 71/4", u"St. Helena", 18, 320, -550, 494, 0, 0, 0, 0},  // EPSG:15798 Astro DOS 71 to WGS 84 (1)
    {11, u"ASTRONOMICAL STATION 1952", u"Marcus Island", 18, -124, 234, 25, 0, 0, 0, 0},  // EPSG:15799 Marcus Island 1952 to WGS 84 (1)
    {12, u"AUSTRALIAN GEODETIC 1966", u"Australia", 1, 119.353, 48.301, -139.484, 0.415, 0.26, 0.437, 0.613},  // given; EPSG counterpart EPSG:1666
    {13, u"AUSTRALIAN GEODETIC 1984", u"Australia", 1, 117.763, 51.51, -139.061, 0.292, 0.443, 0.277, 0.191},  // given; EPSG counterpart EPSG:1669
    {14, u"BATAVIA (DJAKARTA)", u"Indonesia", 2, 377, -681, 50, 0, 0, 0, 0},  // EPSG:8452 Batavia to WGS 84 (1)
    {15, u"Beijing 1954", u"China", 19, -16.5, 156.4, 80.1, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:15921
    {16, u"BELL IGN", u"New Hebrides", 18, 127, 769, -472, 0, 0, 0, 0},  // EPSG:15801 Bellevue to WGS 84 (1)
    {17, u"BERMUDA 1957", u"Bermuda", 3, 73, -213, -269, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1124
    {18, u"Bogota Observatory", u"Columbia", 18, -307, -304, 318, 0, 0, 0, 0},  // EPSG:1125 Bogota 1975 to WGS 84 (1)
    {19, u"BUKIT RIMPAH", u"Bangka and Belitung Islands (Indonesia)", 2, 384, -664, 48, 0, 0, 0, 0},  // EPSG:1126 Bukit Rimpah to WGS 84 (1)
    {20, u"CAMP AREA ASTRO", u"Antarctica", 18, 104, 129, -239, 0, 0, 0, 0},  // EPSG:15802 Camp Area Astro to WGS 84 (1)
    {21, u"CAMPO INCHAUSPE 1969", u"Argentina", 18, 148, -136, -90, 0, 0, 0, 0},  // EPSG:1127 Campo Inchauspe to WGS 84 (1)
    {22, u"CANTON ASTRO 1966", u"Phoenix Island", 18, -298, 304, 375, 0, 0, 0, 0},  // EPSG:15803 Phoenix Islands 1966 to WGS 84 (1)
    {23, u"CAPE ", u"South Africa", 4, 136, 108, 292, 0, 0, 0, 0},  // EPSG:1128 Cape to WGS 84 (1)
    {24, u"Cape Canaveral", u"Bahamas", 3, 2, -151, -181, 0, 0, 0, 0},  // EPSG:15804 Cape Canaveral to WGS 84 (1)
    {25, u"CARTHAGE", u"Tunisia", 4, 263, -6, -431, 0, 0, 0, 0},  // EPSG:1130 Carthage to WGS 84 (1)
    {26, u"Central America", u"Mexico", 3, 6, -127, -192, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1187
    {27, u"CHATHAM ISLAND ASTRO 1971", u"Chatham Island-New Zealand", 18, -175, 38, -113, 0, 0, 0, 0},  // EPSG:1080 CI1971 to WGS 84 (1)
    {28, u"CHUA ASTRO", u"Paraguay", 18, 134, -229, 29, 0, 0, 0, 0},  // EPSG:1131 Chua to WGS 84 (1)
    {29, u"CORREGO ALEGRE", u"Brazil", 18, 206, -172, 6, 0, 0, 0, 0},  // EPSG:1132 Corrego Alegre 1970-72 to WGS 84 (1)
    {30, u"DOS 68", u"Gizo Island (New Georgia Islands) ", 18, -230, 199, 752, 0, 0, 0, 0},  // EPSG:15805 Solomon 1968 to WGS 84 (1)
    {31, u"EASTER ISLAND 1967", u"Easter Island", 18, -211, -147, -111, 0, 0, 0, 0},  // EPSG:15806 Easter Island 1967 to WGS 84 (1)
    {32, u"Estonia", u"Estonia", 12, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1649 EST97 to WGS 84 (1)
    {33, u"EU 1950", u"Europe (Western)", 18, 87, 96, 120, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1133
    {34, u"EU 1950: Cyprus", u"Cyprus", 18, 104, 101, 140, 0, 0, 0, 0},  // EPSG:1136 ED50 to WGS 84 (4)
    {35, u"EU 1950: Egypt", u"Egypt", 18, 130, 117, 151, 0, 0, 0, 0},  // EPSG:1137 ED50 to WGS 84 (5)
    {36, u"EU 1950: Sicily", u"Sicily", 18, 97, 88, 135, 0, 0, 0, 0},  // EPSG:1143 ED50 to WGS 84 (11)
    {37, u"EU 1979", u"Europe (North)", 18, 86, 98, 119, 0, 0, 0, 0},  // EPSG:15752 ED79 to WGS 84 (1)
    {38, u"EUROPE", u"Europe (Central)", 18, 87, 98, 121, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1134
    {39, u"FRENCH", u"France", 5, 168, 60, -320, 0, 0, 0, 0},  // EPSG:1193 NTF to WGS 84 (1)
    {40, u"GAN 1970", u"Republic of Maldives", 18, 133, 321, -50, 0, 0, 0, 0},  // EPSG:15713 Gan 1970 to WGS 84 (1)
    {41, u"GERMA", u"Germany", 2, -582, -105, -414, 1.04, 0.35, -3.08, -8.3},  // given; EPSG counterpart EPSG:1673
    {42, u"GHANA", u"Ghana", 10, 0, 0, 0, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1159
    {43, u"GUAM 1963", u"Guam", 3, 100, 248, -259, 0, 0, 0, 0},  // EPSG:1070 Guam 1963 to WGS 84 (1)
    {44, u"GUNSR", u"", 2, 0, 0, 0, 0, 0, 0, 0},  // given
    {45, u"Gunung Segara", u"Borneo (southeast)", 2, 403, -684, -41, 0, 0, 0, 0},  // EPSG:1897 Segara to WGS 84 (1)
    {46, u"GUX", u"Guadalcanal", 18, -252, 209, 751, 0, 0, 0, 0},  // EPSG:15807 Solomon 1968 to WGS 84 (2)
    {47, u"HAWAI OLD", u"Hawaii", 3, -89, 279, 183, 0, 0, 0, 0},  // EPSG:15825 Old Hawaiian to WGS 84 (4)
    {48, u"HERAT NORTH", u"Afghanistan", 18, 333, 222, -114, 0, 0, 0, 0},  // EPSG:1246 Herat North to WGS 84 (1)
    {49, u"HJORSEY 1955", u"Iceland", 18, 73, -46, 86, 0, 0, 0, 0},  // EPSG:1951 Hjorsey 1955 to WGS 84 (1)
    {50, u"HONG KONG 1963", u"Hong Kong", 18, 156, 271, 189, 0, 0, 0, 0},  // EPSG:15842 Hong Kong 1963(67) to WGS 84 (1)
    {51, u"HU-TZU-SHAN", u"Taiwan", 18, 634, 549, 201, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1152
    {52, u"Hungary EOV", u"Hungary", 11, -56, 75.77, 15.31, -0.37, -0.2, -0.21, -1.01},  // EPSG:1830 HD72 to WGS 84 (1); the older set (61, -82, -16 ...) carried positions 185 m away from HD72, so the Hungarian grid was off
    {53, u"INDIAN B", u"India (Bangladesh)", 6, -289, -734, -257, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1155
    {54, u"INDIAN I", u"India & Nepal", 16, -295, -736, -257, 0, 0, 0, 0},  // EPSG:1156 Kalianpur 1975 to WGS 84 (1)
    {55, u"INDONESIAN 1974", u"Indonesia", 17, 24, 15, -5, 0, 0, 0, 0},  // EPSG:1248 ID74 to WGS 84 (1)
    {56, u"Iran EUROPEAN 1950", u"Iran", 18, 117, 132, 164, 0, 0, 0, 0},  // EPSG:1141 ED50(ED77) to WGS 84 (2)
    {57, u"IRELAND 1965", u"Ireland", 20, -506, 122, -611, 0, 0, 0, 0},  // EPSG:1956 TM75 to WGS 84 (3); the Ireland 1965 shift; EPSG files it under TM75
    {58, u"Islands_Network_1993", u"Island", 12, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1952 ISN93 to WGS 84 (1); ISN93 equals WGS 84 to 1 m (the older seven-parameter set put the Icelandic grid 300 m off)
    {59, u"ISTS 073 ASTRO 1969", u"Diego Garcia", 18, -208, 435, 229, 0, 0, 0, 0},  // EPSG:15808 Diego Garcia 1969 to WGS 84 (1)
    {60, u"JOHNSTON ISLAND 1961", u"Johnston Island", 18, -189, 79, 202, 0, 0, 0, 0},  // EPSG:15809 Johnston Island 1961 to WGS 84 (1)
    {61, u"KANDAWALA", u"Sri Lanka", 6, 97, -787, -86, 0, 0, 0, 0},  // EPSG:1157 Kandawala to WGS 84 (1)
    {62, u"KAUAI OLD HAWAIIAN", u"Kauai", 3, -45, 290, 172, 0, 0, 0, 0},  // EPSG:15826 Old Hawaiian to WGS 84 (5)
    {63, u"KERGUELEN ISLAND 1949", u"Kerguelen Islnd", 18, -145, 187, -103, 0, 0, 0, 0},  // EPSG:15850 IGN 1962 Kerguelen to WGS 84 (1)
    {64, u"KERTAU 1948", u"Singapore & West Malaysia", 7, 11, -851, -5, 0, 0, 0, 0},  // EPSG:1158 Kertau 1968 to WGS 84 (1)
    {65, u"KKJ", u"Finland", 18, 90.7, 106.1, 119.2, 4.09, 0.218, -1.05, -1.37},  // given; EPSG counterpart EPSG:1639
    {66, u"L.C. 5 ASTRO 1961", u"Cayman Brac", 18, -42, -124, -147, 0, 0, 0, 0},  // EPSG:15814 SIGD61 to WGS 84 (1)
    {67, u"LIBERIA 1964", u"Liberia", 4, 90, -40, -88, 0, 0, 0, 0},  // EPSG:1160 Liberia 1964 to WGS 84 (1)
    {68, u"LUZON A", u"Phillipines", 3, 133, 77, 51, 0, 0, 0, 0},  // EPSG:1161 Luzon 1911 to WGS 84 (1)
    {69, u"LUZON B", u"Phillipines (Mindanao island)", 3, 133, 79, 72, 0, 0, 0, 0},  // EPSG:1162 Luzon 1911 to WGS 84 (2)
    {70, u"MAHE 1971", u"Seychelles (Mahe Island)", 3, -41, 220, 134, 0, 0, 0, 0},  // EPSG:1164 Mahe 1971 to WGS 84 (1)
    {71, u"MASSAWA", u"Ethiopia (Eritrea)", 2, -639, -405, -60, 0, 0, 0, 0},  // EPSG:1165 Massawa to WGS 84 (1)
    {72, u"MAUI HAWAI OLD", u"Maui", 3, -65, 290, 190, 0, 0, 0, 0},  // EPSG:15827 Old Hawaiian to WGS 84 (6)
    {73, u"MERCHICH", u"Morocco ", 4, -31, -146, -47, 0, 0, 0, 0},  // EPSG:1166 Merchich to WGS 84 (1)
    {74, u"Midway Astro 1961", u"Midway Island", 18, -912, 58, -1227, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:15818
    {75, u"MINNA", u"Nigeria", 4, 92, 93, -122, 0, 0, 0, 0},  // EPSG:1168 Minna to WGS 84 (2)
    {76, u"MONTJ", u"", 2, 0, 0, 0, 0, 0, 0, 0},  // no source: Montjong Lowe: no transformation in the dataset; no shift
    {77, u"NAD27: B", u"Western US", 3, 8, -159, -175, 0, 0, 0, 0},  // EPSG:1175 NAD27 to WGS 84 (6)
    {78, u"NAD27: A", u"Eastern US", 3, 9, -161, -179, 0, 0, 0, 0},  // EPSG:1174 NAD27 to WGS 84 (5)
    {79, u"NAD27: D", u"Alaska (Excluding Aleutian Islands) ", 3, 5, -135, -172, 0, 0, 0, 0},  // EPSG:1176 NAD27 to WGS 84 (7)
    {80, u"NAD27: V", u"Aleutian Islands -East of 180°W", 3, 2, -152, -149, 0, 0, 0, 0},  // EPSG:1249 NAD27 to WGS 84 (21)
    {81, u"NAD27: W", u"Aleutian Islands- West of 180°W ", 3, -2, -204, -105, 0, 0, 0, 0},  // EPSG:1250 NAD27 to WGS 84 (22)
    {82, u"NAD27: Q", u"Bahamas (Excluding San Salvador Island)", 3, 4, -154, -178, 0, 0, 0, 0},  // EPSG:1177 NAD27 to WGS 84 (8)
    {83, u"NAD27: R", u"San Salvador Island", 3, -1, -140, -165, 0, 0, 0, 0},  // EPSG:1178 NAD27 to WGS 84 (9)
    {84, u"NAD27: E", u"Canada: Mean Solution (Incl Newfoundland) ", 3, 10, -158, -187, 0, 0, 0, 0},  // EPSG:1172 NAD27 to WGS 84 (3)
    {85, u"NAD27: F", u"Canada: Alberta and British Columbia", 3, 7, -162, -188, 0, 0, 0, 0},  // EPSG:1179 NAD27 to WGS 84 (10)
    {86, u"NAD27: G", u"Canada: Eastern Canada", 3, 22, -160, -190, 0, 0, 0, 0},  // EPSG:1181 NAD27 to WGS 84 (12)
    {87, u"NAD27: H", u"Canada: Manitoba and Ontario ", 3, 9, -157, -184, 0, 0, 0, 0},  // EPSG:1180 NAD27 to WGS 84 (11)
    {88, u"NAD27: I", u"Canada:Northwest Territories & Saskatchewan", 3, -4, -159, -188, 0, 0, 0, 0},  // EPSG:1182 NAD27 to WGS 84 (13)
    {89, u"NAD27: J", u"Canada: Yukon ", 3, 7, -139, -181, 0, 0, 0, 0},  // EPSG:1183 NAD27 to WGS 84 (14)
    {90, u"NAD27: O", u"Canal Zone", 3, 0, -125, -201, 0, 0, 0, 0},  // EPSG:1184 NAD27 to WGS 84 (15)
    {91, u"NAD27: P", u"Caribbean", 3, 3, -142, -183, 0, 0, 0, 0},  // EPSG:1170 NAD27 to WGS 84 (1)
    {92, u"NAD27: N", u"Central America", 3, 0, -125, -194, 0, 0, 0, 0},  // EPSG:1171 NAD27 to WGS 84 (2)
    {93, u"NAD27: T", u"Cuba", 3, 9, -152, -178, 0, 0, 0, 0},  // EPSG:1185 NAD27 to WGS 84 (16)
    {94, u"NAD83 Alaska", u"Alaska (Exluding Aleutian Isl.)", 12, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1188 NAD83 to WGS 84 (1)
    {95, u"NAD83 Aleutian", u"Aleutian Islands", 12, 2, 0, -4, 0, 0, 0, 0},  // EPSG:1251 NAD83 to WGS 84 (2)
    {96, u"NAD83 Canada", u"Canada", 12, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1188 NAD83 to WGS 84 (1)
    {97, u"NAD83 CONUS", u"All World NAD83", 12, 0.9991, -1.9048, -0.519, 0.02625, 0.005641, 0.011344, -0.00028},  // given; EPSG counterpart EPSG:1188
    {98, u"NAD83 Hawaii", u"Hawaii", 12, -1, -1, 1, 0, 0, 0, 0},  // EPSG:1252 NAD83 to WGS 84 (3)
    {99, u"NAD83 Mexico & C. America", u"Mexico and Central America", 12, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1188 NAD83 to WGS 84 (1)
    {100, u"NAHRWAN A", u"Masirah Island (Oman) ", 4, 247, 148, -369, 0, 0, 0, 0},  // EPSG:1189 Nahrwan 1967 to WGS 84 (1)
    {101, u"NAHRWAN B", u"United Arab Emirates", 4, 249, 156, -381, 0, 0, 0, 0},  // EPSG:1191 Nahrwan 1967 to WGS 84 (3)
    {102, u"NAHRWAN C", u"Saudi Arabia", 4, 243, 192, -477, 0, 0, 0, 0},  // EPSG:1190 Nahrwan 1967 to WGS 84 (2)
    {103, u"Naparima, BWI", u"Tobago", 18, 10, -375, -165, 0, 0, 0, 0},  // EPSG:1192 Naparima 1972 to WGS 84 (1)
    {104, u"NLAND", u"Netherland", 2, -565.04, -49.91, -465.84, -0.409394, 0.35971, -1.868491, -4.07720000006329},  // given; EPSG counterpart EPSG:1672
    {105, u"NZGD2000", u"New Zealand", 12, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1565 NZGD2000 to WGS 84 (1)
    {106, u"OAHU OLD HAWAIIAN", u"Oahu", 18, -201, 224, 349, 0, 0, 0, 0},  // given; counterpart ESRI:108334
    {107, u"Observatorio Meterologica 1939", u"Azores", 18, 425, 169, -81, 0, 0, 0, 0},  // EPSG:1887 Azores Occidental 1939 to WGS 84 (1)
    {108, u"OGB__M", u"Great Britain", 0, -375, 111, -431, 0, 0, 0, 0},  // EPSG:1195 OSGB36 to WGS 84 (1)
    {109, u"OLD EGYPTIAN 1907", u"Egypt (Major City)", 13, 130, -110, 13, 0, 0, 0, 0},  // EPSG:1148 Egypt 1907 to WGS 84 (1)
    {110, u"OLD HAWAIIAN", u"Hawaii Mean Solution", 3, -61, 285, 181, 0, 0, 0, 0},  // EPSG:15824 Old Hawaiian to WGS 84 (3)
    {111, u"OMAN ", u"Oman", 4, 346, 1, -224, 0, 0, 0, 0},  // EPSG:1256 Fahud to WGS 84 (1)
    {112, u"Pico De Las Nieves", u"Canary Islands", 18, 307, 92, -127, 0, 0, 0, 0},  // EPSG:15815 PN84 to WGS 84 (1)
    {113, u"S.America 1956 B", u"Chile", 18, 270, -183, 390, 0, 0, 0, 0},  // EPSG:1203 PSAD56 to WGS 84 (3)
    {114, u"S.America 1956 E", u"Ecuador", 18, 278, -171, 367, 0, 0, 0, 0},  // EPSG:1206 PSAD56 to WGS 84 (6)
    {115, u"S.America 1956 M", u"Columbia", 18, 288, -175, 376, 0, 0, 0, 0},  // EPSG:1201 PSAD56 to WGS 84 (1)
    {116, u"Pitcairn Astro 1967", u"Pitcairn Island ", 18, -185, -165, -42, 0, 0, 0, 0},  // EPSG:15819 Pitcairn 1967 to WGS 84 (1)
    {117, u"Porto Santo SE Base 1936", u"Columbia", 18, 499, 249, -314, 0, 0, 0, 0},  // EPSG:1888 Porto Santo to WGS 84 (1)
    {118, u"PUERTO RICO", u"Puerto Rico-Virgin Island", 3, -11, -72, 101, 0, 0, 0, 0},  // EPSG:1893 Puerto Rico to WGS 84 (3)
    {119, u"PULKOVO 1942 (S-42)", u"Russia", 19, -28, 130, 95, 0, 0, 0, 0},  // EPSG:1254 Pulkovo 1942 to WGS 84 (1)
    {120, u"Qatar National", u"Qatar", 18, 119.4248, 303.65872, 11.00061, 1.164298, 0.174458, 1.096259, -3.657065},  // EPSG:1840 QND95 to WGS 84 (1); on International 1924, as QND95 is (on the WGS 84 ellipsoid the Qatar grid was 45 m off); position-vector rotations, so they keep their sign
    {121, u"Qornoq", u"Greenland", 18, -164, -138, 189, 0, 0, 0, 0},  // EPSG:1797 Qornoq 1927 to WGS 84 (1)
    {122, u"Reunion", u"Mascarene Island", 18, -94, 948, 1262, 0, 0, 0, 0},  // EPSG:15751 Reunion 1947 to WGS 84 (2)
    {123, u"Rome 1940", u"Sardinia", 18, 225, 65, -9, 0, 0, 0, 0},  // EPSG:1169 Monte Mario to WGS 84 (1)
    {124, u"RT90 ", u"Sweden", 2, -419.3836, -99.3335, -591.3451, 0.850389, 1.817277, -7.862238, 0.99496},  // given; EPSG counterpart EPSG:1680
    {125, u"Santo (DOS) 1965", u"Columbia", 18, -170, -42, -84, 0, 0, 0, 0},  // EPSG:15820 Santo 1965 to WGS 84 (1)
    {126, u"Sao Braz", u"Columbia", 18, 203, -141, -53, 0, 0, 0, 0},  // EPSG:1885 Azores Oriental 1940 to WGS 84 (1)
    {127, u"Sapper Hill 1943", u"Columbia", 18, 355, -21, -72, 0, 0, 0, 0},  // EPSG:1225 Sapper Hill 1943 to WGS 84 (1)
    {128, u"Schwarzeck", u"Columbia", 2, -616, -97, 251, 0, 0, 0, 0},  // EPSG:1226 Schwarzeck to WGS 84 (1)
    {129, u"Sierra Leone 1960", u"Sierra Leone", 4, 88, -4, -101, 0, 0, 0, 0},  // EPSG:1614 Sierra Leone 1968 to WGS 84 (1)
    {130, u"South America 1969", u"South American", 1, 57, -1, 41, 0, 0, 0, 0},  // EPSG:1864 SAD69 to WGS 84 (1)
    {131, u"SOUTH ASIA", u"Singapore", 9, -7, 10, 26, 0, 0, 0, 0},  // ESRI:108269 South_Asia_Singapore_To_WGS_1984; South Asia (ESRI); not in EPSG
    {132, u"SWE99", u"Sweden", 12, 0, 0, 0, 0, 0, 0, 0},  // EPSG:1879 SWEREF99 to WGS 84 (1)
    {133, u"SWISS", u"Switzerland", 2, -660.077, -13.551, -369.344, -0.804816, -0.577692, -0.952236, -5.66},  // given; EPSG counterpart EPSG:1753
    {134, u"Tananarive Observatory 1925", u"Madagascar", 18, 189, 242, 91, 0, 0, 0, 0},  // EPSG:1227 Tananarive to WGS 84 (1)
    {135, u"THAI ", u"Thailand", 6, -214, -836, -303, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1154
    {136, u"Timbalai 1948 Malaysia", u"Malaysia", 6, 689, -691, 46, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1228
    {137, u"Timbalai 1948 Borneo", u"Borneo", 8, 679, -669, 48, 0, 0, 0, 0},  // EPSG:1228 Timbalai 1948 to WGS 84 (1)
    {138, u"TOKYO Japan", u"Japan", 2, 148, -507, -685, 0, 0, 0, 0},  // EPSG:1231 Tokyo to WGS 84 (2)
    {139, u"TOKYO S.Korea", u"South Korea", 2, 146, -506, -687, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1232
    {140, u"TOKYO Okinawa", u"Okinawa", 2, 158, -507, -676, 0, 0, 0, 0},  // EPSG:1233 Tokyo to WGS 84 (4)
    {141, u"TOKYO: Mean Solution", u"Tokyo: Mean Solution", 2, 148, -507, -685, 0, 0, 0, 0},  // EPSG:1230 Tokyo to WGS 84 (1)
    {142, u"Tristan Astro 1968", u"Tristan DAC", 18, 632, -438, 609, 0, 0, 0, 0},  // EPSG:15816 Tristan 1968 to WGS 84 (1)
    {143, u"Viti Levu 1916", u"Fiji Island", 4, -51, -391, 36, 0, 0, 0, 0},  // EPSG:15897 Viti Levu 1912 to WGS 84 (1); EPSG:15821 superseded by this one; same values
    {144, u"Voirol 1874", u"Tunisia/Algeria", 4, 73, 247, -227, 0, 0, 0, 0},  // EPSG:1294 Voirol 1875 to WGS 84 (1)
    {145, u"Voirol 1960", u"Algeria (Major City)", 4, 123, 206, -219, 0, 0, 0, 0},  // EPSG:1255 Nord Sahara 1959 to WGS 84 (2); the Voirol 1960 shift; EPSG files it under Nord Sahara 1959
    {146, u"Wake-Eniwetok 1960", u"Marshall Island", 14, -102, -52, 38, 0, 0, 0, 0},  // EPSG:15822 Marshall Islands 1960 to WGS 84 (1)
    {147, u"WGS72", u"All World: WGS72", 21, 0, 0, -4, 0, 0, 0, 0},  // given; EPSG counterpart EPSG:1237
    {148, u"Xian 1980", u"China", 15, 97.3, 59.2, 5.6, 0, 0, 0, 0},  // given
    {149, u"YACARE", u"Uruguay", 18, 155, -171, -37, 0, 0, 0, 0},  // EPSG:1234 Yacare to WGS 84 (1)
    {150, u"ZANDERIJ", u"Suriname", 18, 265, -120, 358, 0, 0, 0, 0},  // EPSG:1235 Zanderij to WGS 84 (1)
    {151, u"USER ", u"", 23, 0, 0, 0, 0, 0, 0, 0},  // given
};

constexpr std::array<DatumRecord, kDatumCount> BuildDatums()
{
    std::array<DatumRecord, kDatumCount> out{};
    for (int32_t i = 0; i < kDatumCount; ++i) {
        const DatumSource& s = kSources[i];
        const EllipsoidRecord& e = kEllipsoidTable[s.ellipsoid];
        out[i] = DatumRecord{s.index, s.name, s.region, e.f, e.a, s.dx, s.dy, s.dz,
                             s.rx, s.ry, s.rz, s.scale};
    }
    return out;
}

constexpr std::array<DatumRecord, kDatumCount> kDatums = BuildDatums();

constexpr bool IndicesMatchRows()
{
    for (int32_t i = 0; i < kDatumCount; ++i) {
        if (kSources[i].index != i || kSources[i].ellipsoid < 0 ||
            kSources[i].ellipsoid >= kEllipsoidCount) {
            return false;
        }
    }
    return true;
}
static_assert(IndicesMatchRows(), "datum rows out of order or with a bad ellipsoid");

struct Rotation {
    double m[3][3];
};

// R = R3(kappa) * R2(phi) * R1(omega); a zero angle costs no trigonometry.
Rotation MakeRotation(const DatumRecord& d)
{
    const double omega = d.rx * kArcSecondToRad;
    const double phi = d.ry * kArcSecondToRad;
    const double kappa = d.rz * kArcSecondToRad;
    const double so = omega != 0.0 ? std::sin(omega) : 0.0;
    const double co = omega != 0.0 ? std::cos(omega) : 1.0;
    const double sp = phi != 0.0 ? std::sin(phi) : 0.0;
    const double cp = phi != 0.0 ? std::cos(phi) : 1.0;
    const double sk = kappa != 0.0 ? std::sin(kappa) : 0.0;
    const double ck = kappa != 0.0 ? std::cos(kappa) : 1.0;
    Rotation r{};
    r.m[0][0] = cp * ck;
    r.m[0][1] = co * sk + so * sp * ck;
    r.m[0][2] = so * sk - co * sp * ck;
    r.m[1][0] = -cp * sk;
    r.m[1][1] = co * ck - so * sp * sk;
    r.m[1][2] = so * ck + co * sp * sk;
    r.m[2][0] = sp;
    r.m[2][1] = -so * cp;
    r.m[2][2] = co * cp;
    return r;
}

bool HasRotation(const DatumRecord& d)
{
    return d.rx != 0.0 || d.ry != 0.0 || d.rz != 0.0;
}

}  // namespace

const DatumRecord* DatumGetRecord(int32_t index)
{
    if (index < 0 || index >= kDatumCount) {
        return nullptr;
    }
    return &kDatums[index];
}

int32_t DatumEllipsoidIndex(int32_t index)
{
    if (index < 0 || index >= kDatumCount) {
        return -1;
    }
    return kSources[index].ellipsoid;
}

DatumCartesian DatumGeodeticToCartesian(const GridGeoPosition& radians, const DatumRecord& datum)
{
    const double e2 = 2.0 * datum.f - datum.f * datum.f;
    const double sinLat = std::sin(radians.latitude);
    const double cosLat = std::cos(radians.latitude);
    const double n = datum.a / std::sqrt(1.0 - e2 * sinLat * sinLat);
    const double h = radians.height;
    return DatumCartesian{(n + h) * cosLat * std::cos(radians.longitude),
                          (n + h) * cosLat * std::sin(radians.longitude),
                          (n * (1.0 - e2) + h) * sinLat};
}

GridGeoPosition DatumCartesianToGeodetic(const DatumCartesian& point, const DatumRecord& datum)
{
    const double a = datum.a;
    const double e2 = 2.0 * datum.f - datum.f * datum.f;
    const double b = (1.0 - datum.f) * a;
    const double ep2 = e2 / (1.0 - e2);
    const double p = std::sqrt(point.x * point.x + point.y * point.y);
    const double theta = std::atan((point.z * a) / (p * b));
    const double st = std::sin(theta);
    const double ct = std::cos(theta);
    const double lat = std::atan2(point.z + ep2 * b * st * st * st, p - e2 * a * ct * ct * ct);
    const double lon = std::atan2(point.y, point.x);
    const double sinLat = std::sin(lat);
    const double cosLat = std::cos(lat);
    const double n = a / std::sqrt(1.0 - e2 * sinLat * sinLat);
    // The height is kept in single precision, term by term.
    const float minusN = static_cast<float>(-n);
    const float h = cosLat == 0.0 ? minusN : static_cast<float>(p / cosLat) + minusN;
    return GridGeoPosition{lon, lat, static_cast<double>(h)};
}

void DatumTransform(int direction, const DatumRecord& datum, GridGeoPosition& position)
{
    if (datum.index == kDatumWgs84) {
        return;
    }
    const GridGeoPosition radians{position.longitude * kDegToRad, position.latitude * kDegToRad,
                                  position.height};
    const DatumRecord& wgs84 = kDatums[kDatumWgs84];
    const double m = 1.0 + datum.scale * 1e-06;
    const bool rotate = HasRotation(datum);
    const Rotation r = rotate ? MakeRotation(datum) : Rotation{};
    GridGeoPosition out{};
    if (direction == kDatumFromWgs84) {
        const DatumCartesian x = DatumGeodeticToCartesian(radians, wgs84);
        DatumCartesian y = x;
        if (rotate) {
            y.x = r.m[0][0] * x.x + r.m[0][1] * x.y + r.m[0][2] * x.z;
            y.y = r.m[1][0] * x.x + r.m[1][1] * x.y + r.m[1][2] * x.z;
            y.z = r.m[2][0] * x.x + r.m[2][1] * x.y + r.m[2][2] * x.z;
        }
        const DatumCartesian shifted{m * y.x + datum.dx, m * y.y + datum.dy, m * y.z + datum.dz};
        out = DatumCartesianToGeodetic(shifted, datum);
    } else {
        const DatumCartesian x = DatumGeodeticToCartesian(radians, datum);
        const DatumCartesian y{(x.x - datum.dx) / m, (x.y - datum.dy) / m, (x.z - datum.dz) / m};
        DatumCartesian back = y;
        if (rotate) {
            // The transpose undoes the rotation exactly.
            back.x = r.m[0][0] * y.x + r.m[1][0] * y.y + r.m[2][0] * y.z;
            back.y = r.m[0][1] * y.x + r.m[1][1] * y.y + r.m[2][1] * y.z;
            back.z = r.m[0][2] * y.x + r.m[1][2] * y.y + r.m[2][2] * y.z;
        }
        out = DatumCartesianToGeodetic(back, wgs84);
    }
    position.longitude = out.longitude * kRadToDeg;
    position.latitude = out.latitude * kRadToDeg;
    position.height = out.height;
}
