// The GPX reader's route modes: a saved route's file with its point records and header
// (mode 2), a route's info text into a header (mode 8) and one route point's text (mode 15).
#include "GpxDialect.h"
#include "UGDS.h"
#include "UgdsNumber.h"
#include "UgdsRouteFormat.h"
#include "UgdsRouteStore.h"
#include "XmlFileReader.h"
#include "cvnGpsTime.h"

#include <algorithm>
#include <cstdio>

using namespace GpxDialect;

struct GpxFileReader::RouteState {
    std::u16string text;
    RoutePoint scratch;
    RoutePoint* point = nullptr;  // the point being read, null outside rtept
    int64_t start = 0;
    int routes = 0;
    bool pointRead = false;
    bool progress = false;
};

namespace {

bool Hex(const std::u16string& text, uint32_t& out)
{
    std::string narrow;
    for (char16_t c : text) {
        if (c > 0x7F)
            return false;
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            narrow += static_cast<char>(c);
    }
    if (narrow.rfind("0x", 0) == 0 || narrow.rfind("0X", 0) == 0)
        narrow.erase(0, 2);
    if (narrow.empty() || narrow.size() > 8 || narrow.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    out = static_cast<uint32_t>(std::stoul(narrow, nullptr, 16));
    return true;
}

template <size_t N>
void CopyName(char16_t (&out)[N], const std::u16string& text)
{
    const size_t n = std::min({text.size(), kMaxNameChars, N - 1});
    std::copy_n(text.begin(), n, out);
    std::fill(out + n, out + N, u'\0');
}

}  // namespace

bool GpxFileReader::RouteBegin()
{
    if (!route_state_)
        route_state_ = std::make_shared<RouteState>();
    RouteState& s = *route_state_;
    s = RouteState{};
    // A run without targets reads the text and keeps nothing.
    if (mode_ == XmlMode::kRouteFile) {
        engine_->Progress().Begin(4, static_cast<double>(fileSize_));
        s.progress = true;
        if (routeHeader_)
            routeHeader_->creationTime = 0;
        if (routePoints_)
            routePoints_->clear();
    }
    if (routeHeader_ && mode_ != XmlMode::kRoutePointText) {
        std::fill(std::begin(routeHeader_->name), std::end(routeHeader_->name), u'\0');
        routeHeader_->color = 0;
    }
    return true;
}

void GpxFileReader::RouteFinish()
{
    if (!route_state_)
        return;
    RouteState& s = *route_state_;
    if (mode_ == XmlMode::kRouteFile && routeHeader_) {
        if (routeHeader_->creationTime == 0 && fileTime_ != 0)
            routeHeader_->creationTime = cvnUnixToGpsSeconds(static_cast<cvnTime_t>(fileTime_));
    }
    if (s.progress)
        engine_->Progress().End();
    s.progress = false;
    // One point's text: read or not, whatever routes around it were counted.
    if (mode_ == XmlMode::kRoutePointText)
        result_ = s.pointRead ? 1 : 0;
}

void GpxFileReader::RouteText(const char16_t* text, int length)
{
    if (route_state_)
        AppendText(route_state_->text, text, length);
}

void GpxFileReader::RouteStart(int code, const char16_t** attributes)
{
    RouteState& s = *route_state_;
    s.text.clear();
    if (code == kRte) {
        ++s.routes;
        ++result_;
        if (mode_ != XmlMode::kRoutePointText && routeHeader_)
            routeHeader_->flags &= static_cast<uint8_t>(~RouteHeaderFlags::kHasMedia);
        if (mode_ == XmlMode::kRouteFile && routePoints_ && !routePoints_->empty()) {
            routePoints_->clear();
            StopParse();
        }
        return;
    }
    if (code != kRtePt)
        return;
    auto attribute = [&](std::u16string_view name) -> const char16_t* {
        for (const char16_t** a = attributes; a && *a; a += 2) {
            if (name == a[0])
                return a[1];
        }
        return u"";
    };
    const auto lat = UgdsNumber::ReadDecimalExact(std::u16string_view(attribute(u"lat")));
    const auto lon = UgdsNumber::ReadDecimalExact(std::u16string_view(attribute(u"lon")));
    if (!lat || !lon) {
        StopParse();
        return;
    }
    // Mode 15 fills the caller's record; the other modes their working one.
    s.point = mode_ == XmlMode::kRoutePointText && routePoint_ ? routePoint_ : &s.scratch;
    *s.point = RoutePoint{};
    UgdsStorePoint_t p;
    s.point->lat = UgdsApi::LatToStoreUnits(p, *lat);
    s.point->lon = UgdsApi::LonToStoreUnits(p, *lon);
    s.start = ByteIndex();
    s.point->textOffset = static_cast<uint32_t>(s.start);
    if (mode_ != XmlMode::kRoutePointText && headLength_ && *headLength_ == 0)
        *headLength_ = static_cast<uint32_t>(s.start);
}

void GpxFileReader::RouteEnd(int code)
{
    RouteState& s = *route_state_;
    const int parent = stack_.At(stack_.Depth() - 1);
    const bool info = mode_ != XmlMode::kRoutePointText && routeHeader_ != nullptr;
    if (s.point && parent == kRtePt) {
        RoutePoint& r = *s.point;
        switch (code) {
        case kName: CopyName(r.name, s.text); break;
        case kEle:
            if (const auto e = UgdsNumber::ReadDecimal(std::u16string_view(s.text)))
                r.ele = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(*e) * 256.0f)) << 8);
            break;
        case kType: r.type = static_cast<uint16_t>((r.type & ~0xFu) | (RoutePointKind(s.text) & 0xF)); break;
        case kSym: {
            const UgdsInitParams_t& params = engine_->Params();
            if (!s.text.empty() && params.symbolLookup)
                params.symbolLookup(params.user, 0, s.text.c_str(), &r.sym);
            break;
        }
        default: break;
        }
    } else if (code == kRtePt && s.point) {
        RoutePoint& r = *s.point;
        const int64_t end = ByteIndex() + (utf16_ ? 16 : 8);
        r.textLength = (r.textLength & ~0xFFFFFu) | (static_cast<uint32_t>(std::max<int64_t>(end - s.start, 0)) & 0xFFFFF);
        s.point = nullptr;
        if (mode_ == XmlMode::kRoutePointText) {
            s.pointRead = true;
            Finish();
        } else if (mode_ == XmlMode::kRouteFile) {
            if (routePoints_ && routePoints_->size() < UgdsRoutes::MaxPoints(*engine_))
                routePoints_->push_back(r);
            engine_->Progress().Step(static_cast<double>(ByteIndex()));
        }
    } else if (info) {
        RouteHeader& h = *routeHeader_;
        switch (code) {
        case kTime:
        case kFileTime:
        case kCvnTime:
            if (h.creationTime == 0)
                h.creationTime = cvnParseTimeToGpsSeconds(s.text.c_str(), false);
            break;
        case kCvnFavorite:
            h.flags = TrueValue(s.text) ? (h.flags | RouteHeaderFlags::kFavourite)
                                        : (h.flags & static_cast<uint8_t>(~RouteHeaderFlags::kFavourite));
            break;
        case kCvnMedia: h.flags |= RouteHeaderFlags::kHasMedia; break;
        case kRteName: CopyName(h.name, s.text); break;
        case kCvnColor: Hex(s.text, h.color); break;
        case kRteColor:
        case kTrkColor:  // within the route's extensions
            if (h.color == 0)
                Hex(s.text, h.color);
            break;
        case kRte:
            if (mode_ == XmlMode::kRouteFile && headLength_ && *headLength_ == 0)
                *headLength_ = static_cast<uint32_t>(ByteIndex());
            break;
        case kGpx:
            if (mode_ == XmlMode::kRouteFile && appendPosition_)
                *appendPosition_ = static_cast<uint32_t>(ByteIndex());
            break;
        default: break;
        }
    }
    s.text.clear();
}
