#include "cvnSkinWriter.h"

namespace cvnSkinWriter {
namespace {

void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
}

void Write(const Node& node, std::string& out)
{
    const auto length = node.length >= 0 ? static_cast<uint32_t>(node.length)
                                         : static_cast<uint32_t>(8 + node.attributes.size());
    const auto count = node.childCount >= 0 ? static_cast<uint32_t>(node.childCount)
                                            : static_cast<uint32_t>(node.children.size());
    Put(out, length, 4);
    Put(out, count, 4);
    out += node.attributes;
    for (const Node& child : node.children) {
        Write(child, out);
    }
}

}  // namespace

Node& Node::Int32(int32_t value)
{
    Put(attributes, static_cast<uint32_t>(value), 4);
    return *this;
}

Node& Node::Int16(int16_t value)
{
    Put(attributes, static_cast<uint16_t>(value), 2);
    return *this;
}

Node& Node::UInt8(uint8_t value)
{
    Put(attributes, value, 1);
    return *this;
}

Node& Node::Add(Node child)
{
    children.push_back(std::move(child));
    return *this;
}

Node Words(std::initializer_list<int32_t> words)
{
    Node node;
    for (int32_t word : words) {
        node.Int32(word);
    }
    return node;
}

Node List(std::vector<Node> items)
{
    Node node;
    node.children = std::move(items);
    return node;
}

Node Colour(int32_t value) { return Words({value}); }

Node Image(int32_t key, int16_t width, int16_t height, uint8_t flags, uint8_t bitsPerPixel, const std::string& pixels)
{
    Node node = Words({key, static_cast<int32_t>(pixels.size())});
    node.Int16(width).Int16(height).UInt8(flags).UInt8(bitsPerPixel).Int16(0);
    node.attributes += pixels;
    return node;
}

Node ImageRef(int32_t index) { return Words({index}); }

Node Symbol(int32_t number, const std::vector<int32_t>& levels, Node palette, Node styles, Node imageRefs)
{
    Node node = Words({number});
    for (int32_t level : levels) {
        node.Int32(level);
    }
    node.Int32(-1);
    node.Add(std::move(palette)).Add(std::move(styles)).Add(std::move(imageRefs));
    return node;
}

Node Style(int32_t painterType, uint8_t kind)
{
    Node node = Words({painterType});
    node.UInt8(kind).UInt8(0).Int16(0);
    return node;
}

Node Category(int32_t number, Node images, Node symbols)
{
    Node node = Words({number});
    node.Add(std::move(images)).Add(std::move(symbols));
    return node;
}

Node EmptyCategory() { return Category(0, List({}), List({})); }

Node Header(int32_t version, int32_t stamp)
{
    Node node;
    node.attributes = "cvnc";
    node.Int32(version);
    if (version >= 12) {
        node.Int32(stamp);
    }
    return node;
}

Node Skin(int32_t version, int32_t stamp, Node colours, std::array<Node, 7> categories)
{
    // File order of the categories by symbol table: line, area, point, POI, label, shield, brand.
    static constexpr int kTableOfChild[7] = {1, 0, 4, 5, 2, 3, 6};
    Node root = Header(version, stamp);
    root.Add(std::move(colours));
    for (int table : kTableOfChild) {
        root.Add(std::move(categories[table]));
    }
    return root;
}

std::string Bytes(const Node& root)
{
    std::string out;
    Write(root, out);
    return out;
}

}  // namespace cvnSkinWriter
