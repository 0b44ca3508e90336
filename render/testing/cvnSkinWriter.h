// Writes skin files for tests: a tree of nodes laid out in pre-order, each record's length and
// child count filled in unless a test sets them by hand to damage the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cvnSkinWriter {

struct Node {
    std::string attributes;  // the bytes after the length and child count words
    std::vector<Node> children;
    int64_t length = -1;      // written as is when set
    int64_t childCount = -1;  // written as is when set

    Node& Int32(int32_t value);
    Node& Int16(int16_t value);
    Node& UInt8(uint8_t value);
    Node& Add(Node child);
};

// A node of 32-bit attributes.
Node Words(std::initializer_list<int32_t> words);
Node List(std::vector<Node> items);
Node Colour(int32_t value);
Node Image(int32_t key, int16_t width, int16_t height, uint8_t flags, uint8_t bitsPerPixel, const std::string& pixels);
Node ImageRef(int32_t index);
// Style index per level 1..n, then the word that is never read.
Node Symbol(int32_t number, const std::vector<int32_t>& levels, Node palette, Node styles, Node imageRefs);
// A style node's common part; the kind's attributes follow from offset 16.
Node Style(int32_t painterType, uint8_t kind);
Node Category(int32_t number, Node images, Node symbols);
// Version 11 has a 16-byte header, version 12 a 20-byte one with the stamp.
Node Header(int32_t version, int32_t stamp = 0);
// A skin: the header, the global colours, the seven categories given by symbol table index
// (0 area ... 6 brand) and stored in the file's order.
Node Skin(int32_t version, int32_t stamp, Node colours, std::array<Node, 7> categories);
// An empty category: no images, no symbols.
Node EmptyCategory();

std::string Bytes(const Node& root);

}  // namespace cvnSkinWriter
