#include "UgdsGpxCheck.h"

#include <expat.h>

#include <cstring>

namespace UgdsTesting {

namespace {

struct State {
    std::vector<GpxPoint> points;
    int depth = 0;
    int pointDepth = 0;
    bool inName = false;
};

void XMLCALL Start(void* user, const XML_Char* name, const XML_Char** attributes)
{
    State& s = *static_cast<State*>(user);
    ++s.depth;
    if (std::strcmp(name, "wpt") == 0 && s.pointDepth == 0) {
        s.pointDepth = s.depth;
        GpxPoint point;
        for (int i = 0; attributes[i]; i += 2) {
            if (std::strcmp(attributes[i], "lat") == 0)
                point.lat = attributes[i + 1];
            else if (std::strcmp(attributes[i], "lon") == 0)
                point.lon = attributes[i + 1];
        }
        s.points.push_back(point);
    } else if (s.pointDepth != 0 && s.depth == s.pointDepth + 1 && std::strcmp(name, "name") == 0) {
        s.inName = true;
    }
}

void XMLCALL End(void* user, const XML_Char*)
{
    State& s = *static_cast<State*>(user);
    if (s.depth == s.pointDepth)
        s.pointDepth = 0;
    s.inName = false;
    --s.depth;
}

void XMLCALL Text(void* user, const XML_Char* text, int length)
{
    State& s = *static_cast<State*>(user);
    if (s.inName)
        s.points.back().name.append(text, static_cast<size_t>(length));
}

}  // namespace

std::optional<std::vector<GpxPoint>> ParseGpxPoints(const std::string& bytes)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr)
        return std::nullopt;
    State state;
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, Start, End);
    XML_SetCharacterDataHandler(parser, Text);
    const bool ok = XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!ok)
        return std::nullopt;
    return state.points;
}

}  // namespace UgdsTesting
