// The texts and the peer of the object benchmarks of this folder: a stored geocache's GPX text
// of the code, with a long description of at least the bytes given and its logs (as many as
// given, then more while the text is shorter than atLeastBytes); and the bare expat parse of a
// text with empty handlers that the objects' reads are measured against.
#pragma once

#include <QByteArray>

#include <benchmark/benchmark.h>
#include <expat.h>

// The long description is at least descriptionBytes long; the logs number at least logs and
// make the text at least atLeastBytes long.
inline QByteArray cvnBenchGeocacheText(const QByteArray& code, int descriptionBytes, int logs, int atLeastBytes = 0)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\"><wpt lat=\"48.2\" lon=\"11.6\">"
                      "<time>2020-01-01T00:00:00Z</time><name>" + code + "</name><sym>Geocache</sym>"
                      "<type>Geocache|Traditional Cache</type><extensions><groundspeak:cache id=\"4711\" "
                      "available=\"True\" xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\">"
                      "<groundspeak:name>Long one</groundspeak:name><groundspeak:owner>me</groundspeak:owner>"
                      "<groundspeak:type>Traditional Cache</groundspeak:type><groundspeak:container>Small"
                      "</groundspeak:container><groundspeak:difficulty>2</groundspeak:difficulty>"
                      "<groundspeak:terrain>1.5</groundspeak:terrain><groundspeak:short_description>Short"
                      "</groundspeak:short_description><groundspeak:long_description html=\"False\">";
    while (text.size() < descriptionBytes)
        text += "A walk along the river, then up the hill to the old oak tree. ";
    text += "</groundspeak:long_description><groundspeak:encoded_hints>Under the root</groundspeak:encoded_hints>"
            "<groundspeak:logs>";
    for (int i = 0; i < logs || text.size() < atLeastBytes; ++i) {
        text += "<groundspeak:log id=\"" + QByteArray::number(i) +
                "\"><groundspeak:date>2021-03-04T00:00:00Z</groundspeak:date><groundspeak:type>Found it"
                "</groundspeak:type><groundspeak:finder id=\"12\">finder</groundspeak:finder>"
                "<groundspeak:text encoded=\"False\">Thanks for the cache, a nice walk with the dog. TFTC "
                "and greetings from the north.</groundspeak:text></groundspeak:log>";
    }
    text += "</groundspeak:logs></groundspeak:cache></extensions></wpt></gpx>";
    return text;
}

// The peer: expat over the text, the handlers doing nothing.
inline void cvnBenchExpatParse(benchmark::State& state, const QByteArray& text)
{
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, [](void*, const XML_Char*, const XML_Char**) {}, [](void*, const XML_Char*) {});
        XML_SetCharacterDataHandler(parser, [](void*, const XML_Char*, int) {});
        if (XML_Parse(parser, text.constData(), static_cast<int>(text.size()), XML_TRUE) != XML_STATUS_OK)
            state.SkipWithError("expat refused the text");
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
