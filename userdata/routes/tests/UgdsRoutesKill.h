// What the route-file kill loop and its peer share.
#pragma once

#include "UgdsRouteFormat.h"
#include "UgdsApi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UgdsRouteKill {

constexpr uint32_t kReady = 1;
constexpr uint32_t kIntent = 2;
constexpr uint32_t kDone = 3;
constexpr uint32_t kFailed = 4;  // step: the peer's exit code
constexpr char kFolder[] = "HDD/USR/RTE";
constexpr char16_t kFile[] = u"\\HDD\\USR\\RTE\\Kill.gpx";

struct Record {
    uint32_t type;
    uint32_t step;
};

// The route text of step k: its name says the step, its length changes from step to step.
inline std::string Head(uint32_t k)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"Corvana\" "
           "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n  <rte>\r\n    <name>H" +
           std::to_string(k) + "</name>\r\n    <desc>" + std::string((k % 50) * 37, 'd') + "</desc>\r\n  </rte>\r\n</gpx>";
}

inline std::vector<RoutePoint> Points(uint32_t k)
{
    std::vector<RoutePoint> out(2 + k % 7);
    for (size_t i = 0; i < out.size(); ++i) {
        UgdsStorePoint_t p;
        out[i].lat = UgdsApi::LatToStoreUnits(p, 46.0 + i * 0.01);
        out[i].lon = UgdsApi::LonToStoreUnits(p, 7.0 + k * 0.0001);
        const std::u16string name = u"K&" + std::u16string(1, static_cast<char16_t>(u'a' + i));
        std::copy(name.begin(), name.end(), out[i].name);
    }
    return out;
}

}  // namespace UgdsRouteKill
