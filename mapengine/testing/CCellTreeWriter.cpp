#include "CCellTreeWriter.h"

#include <algorithm>
#include <numeric>

namespace cvnMapTesting {

namespace {

struct Node {
    bool leaf = false;
    CMapBox box{};
    uint32_t first = 0;
    uint32_t end = 0;
    std::vector<uint32_t> children;   // node indices (inner) or cell indices (leaf)
    uint32_t offset = 0;
    uint32_t Bytes() const { return 4 + static_cast<uint32_t>(children.size()) * (leaf ? 16 : 28); }
};

CMapBox Join(const CMapBox& a, const CMapBox& b)
{
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

}  // namespace

void CCellTreeWriter::PutWord(std::string& bytes, uint32_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

uint32_t CCellTreeWriter::Word(const std::string& bytes, uint32_t offset)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    }
    return value;
}

CellTreeFile CCellTreeWriter::Build(const std::vector<CMapBox>& boxes, uint32_t firstCell, uint32_t fanout,
                                    uint32_t pageBytes, bool rootFirst)
{
    fanout = std::max(fanout, 2u);
    std::vector<Node> nodes;
    std::vector<uint32_t> level;
    for (size_t i = 0; i < boxes.size() || (boxes.empty() && i == 0); i += fanout) {
        Node leaf;
        leaf.leaf = true;
        leaf.first = firstCell + static_cast<uint32_t>(i);
        leaf.box = boxes.empty() ? CMapBox{} : boxes[i];
        for (size_t j = i; j < std::min(boxes.size(), i + fanout); ++j) {
            leaf.children.push_back(static_cast<uint32_t>(j));
            leaf.box = Join(leaf.box, boxes[j]);
        }
        leaf.end = leaf.first + static_cast<uint32_t>(leaf.children.size());
        level.push_back(static_cast<uint32_t>(nodes.size()));
        nodes.push_back(leaf);
    }
    CellTreeFile file;
    file.depth = 1;
    while (level.size() > 1) {
        std::vector<uint32_t> up;
        for (size_t i = 0; i < level.size(); i += fanout) {
            Node inner;
            inner.box = nodes[level[i]].box;
            inner.first = nodes[level[i]].first;
            for (size_t j = i; j < std::min(level.size(), i + fanout); ++j) {
                inner.children.push_back(level[j]);
                inner.box = Join(inner.box, nodes[level[j]].box);
                inner.end = nodes[level[j]].end;
            }
            up.push_back(static_cast<uint32_t>(nodes.size()));
            nodes.push_back(inner);
        }
        level = up;
        ++file.depth;
    }
    // Pages: nodes in order, a new page whenever the next node would cross the page end.
    std::vector<uint32_t> pageFirst;   // relative start of each page
    uint32_t at = 0;
    uint32_t pageStart = 0;
    pageFirst.push_back(0);
    std::vector<size_t> order(nodes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (rootFirst) {
        std::reverse(order.begin(), order.end());
    }
    for (size_t index : order) {
        Node& node = nodes[index];
        if (at > pageStart && at + node.Bytes() > pageStart + pageBytes) {
            pageStart = at;
            pageFirst.push_back(at);
        }
        node.offset = at;
        at += node.Bytes();
    }
    const uint32_t dataStart = 4 + 4 * static_cast<uint32_t>(pageFirst.size());
    file.bytes.assign(dataStart + at, '\0');
    PutWord(file.bytes, 0, static_cast<uint32_t>(pageFirst.size()));
    for (size_t i = 0; i < pageFirst.size(); ++i) {
        file.pageStarts.push_back(dataStart + pageFirst[i]);
        PutWord(file.bytes, 4 + 4 * static_cast<uint32_t>(i), dataStart + pageFirst[i]);
    }
    for (Node& node : nodes) {
        node.offset += dataStart;
    }
    for (const Node& node : nodes) {
        uint32_t w = node.offset;
        PutWord(file.bytes, w, static_cast<uint32_t>(node.children.size()) | (node.leaf ? 0x80000000u : 0));
        w += 4;
        for (uint32_t child : node.children) {
            const CMapBox& b = node.leaf ? boxes[child] : nodes[child].box;
            for (int32_t v : {b.minX, b.minY, b.maxX, b.maxY}) {
                PutWord(file.bytes, w, static_cast<uint32_t>(v));
                w += 4;
            }
            if (!node.leaf) {
                PutWord(file.bytes, w, nodes[child].offset);
                PutWord(file.bytes, w + 4, nodes[child].first);
                PutWord(file.bytes, w + 8, nodes[child].end);
                w += 12;
            }
        }
        file.nodeOffsets.push_back(node.offset);
    }
    file.rootOffset = nodes.back().offset;
    return file;
}

}  // namespace cvnMapTesting
