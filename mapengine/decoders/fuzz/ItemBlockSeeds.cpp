// Writes the seed corpus of the block fuzzer: blocks of the block writer in each stored form.
#include "CItemBlockWriter.h"
#include "CRecordPayloadWriter.h"
#include "FuzzPhraseTable.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

using cvnMapTesting::BlockContent;
using cvnMapTesting::BlockItem;
using cvnMapTesting::CItemBlockWriter;
using Writer = cvnMapTesting::CRecordPayloadWriter;

namespace {

// One record of each kind, its box relative to a cell at the origin.
BlockContent KindRecords()
{
    BlockContent content{0, {}, {}};
    auto add = [&](const std::string& payload) {
        BlockItem item;
        item.head = {100, 200, 400, 700};
        item.payload = payload;
        content.items.push_back(item);
    };
    const cvnMapTesting::RecordBox box{100, 200, 400, 700};
    Writer::Line line;
    line.points = {{100, 200}, {150, 260}, {400, 700}};
    line.code = Writer::PlainCode(0x1234, 4);
    add(Writer::LinePayload(line, box));
    Writer::Area area;
    area.rings = {{{{100, 200}, {400, 200}, {400, 700}}, 0, {}}, {{{300, 300}, {350, 310}, {340, 400}}, 1, {}},
                  {{{120, 600}, {130, 610}, {110, 650}}, 2, {}}};
    area.edgeFlagByte = 0;
    add(Writer::AreaPayload(area, box));
    add(std::string("\x07\x09\x34\x12\x56\xFF", 6));
    add(Writer::BoxPayload({3, 0x12345678, 9, 2, 4}));
    Writer::Tail tail;
    add(Writer::LinkWord(5, 1) + Writer::LinkHeaderBytes({1, 2, 3, 4, true, 5, 6}) +
        Writer::DetailOneHalf({1, 2, false, 3}, true) + Writer::ShortTail(tail) + "\x01\x02");
    add(Writer::LinkWord(5, 2) + Writer::SubRecords({{1, {2, 3, 4, 5}}, {6, {7, 8, 9, 10}}}, {{150, 250}}) +
        Writer::LongTail(tail, false));
    add(Writer::DirectedLong(1.0f, 2.0f, 3, 4, 5, true, 1, 6, 2));
    add(Writer::EntryTable({std::string(29, 'w')}, {"\x81\x02"}, {std::string(28, 's')}));
    add(Writer::WordList({1, 2, 3}));
    Writer::Panel panel;
    panel.items = {"ab", "c"};
    panel.variable = true;
    panel.hasNibbles = true;
    panel.nibbles = {1, 15, 3};
    panel.patterns = {"!a|#b^*c@7", std::string("$x%\x01\x00\x02\x00?y", 9)};
    add(Writer::PanelPayload(panel));
    add(Writer::GroupPayload({{{0, 0}, {{{1, 2}, 3, 15}}}, {{7, 8}, {{{4, 5}, 15, 6}}}}, {{1, 2, {1, 15}}}));
    add(Writer::NamedValues({{"Depth", 1, 2, 3}, {"", 4, 5, 6}}));
    content.itemCount = static_cast<uint16_t>(content.items.size());
    return content;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    BlockContent content{5, {2}, {}};
    for (int i = 0; i < 4; ++i) {
        BlockItem item;
        item.head = {i, 300 * i, i + 9, 70000};
        item.payload = std::string(static_cast<size_t>(3 * i + 1), static_cast<char>(0x41 + 8 * i));
        content.items.push_back(item);
    }
    const std::string plain = CItemBlockWriter::Content(content);
    const std::string kinds = CItemBlockWriter::Content(KindRecords());
    const std::string seeds[] = {
        std::string(1, '\0') + plain,
        std::string(1, '\0') + kinds,
        std::string(1, '\x04') + kinds,   // escapes allowed
        std::string(1, '\x1B') + CItemBlockWriter::Zlib(kinds),   // blocks marked, link detail
        std::string(1, '\3') + CItemBlockWriter::Zlib(plain),
        std::string(1, '\1') + CItemBlockWriter::Phrase(cvnFuzzSeeds::PhraseWriter(), plain),
    };
    int n = 0;
    for (const std::string& seed : seeds) {
        std::ofstream out(folder + "/seed" + std::to_string(n++), std::ios::binary);
        out << seed;
    }
    return 0;
}
