#include "CNameListWriter.h"

#include "CMemoryContainerStream.h"
#include "CVFileSystem.h"
#include "EngContainers.h"
#include "EngText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace cvnNameListTesting {

namespace {

constexpr char kBuiltin[] = " !\"#$%&'()*+,-./0123456789:<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^";

using Cell = std::array<char, 4>;

Cell CellOf(const std::string& character)
{
    Cell cell{};
    std::memcpy(cell.data(), character.data(), std::min<size_t>(character.size(), 4));
    return cell;
}

void PutInt32(std::string& out, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>(bits >> (8 * i) & 0xFF));
    }
}

void SetInt32(std::string& out, size_t at, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<char>(bits >> (8 * i) & 0xFF);
    }
}

struct TrieNode {
    std::string prefix;
    uint32_t count = 0;
    std::map<uint32_t, size_t> children;   // alphabet index -> node
    size_t parent = SIZE_MAX;
    uint32_t offset = 0;
};

class TreeWriter {
public:
    TreeWriter(const NameListFormat& format, const std::vector<std::string>& allNames) : m_format(format)
    {
        if (format.alphabetKind == 1) {
            for (size_t i = 0; i + 1 < sizeof(kBuiltin); ++i) {
                m_cells.push_back(CellOf(std::string(1, kBuiltin[i])));
            }
        } else {
            std::vector<std::string> characters = format.alphabet;
            if (characters.empty()) {
                for (const auto& name : allNames) {
                    for (const auto& c : CNameListWriter::Characters(name, format.codePage)) {
                        characters.push_back(c);
                    }
                }
            }
            for (const auto& c : characters) {
                m_cells.push_back(CellOf(c));
            }
            std::sort(m_cells.begin(), m_cells.end(),
                      [](const Cell& a, const Cell& b) { return std::memcmp(a.data(), b.data(), 4) < 0; });
            m_cells.erase(std::unique(m_cells.begin(), m_cells.end()), m_cells.end());
        }
    }

    size_t BitmapBytes() const { return (m_cells.size() + 7) / 8; }

    std::string AlphabetBlock(int32_t root) const
    {
        std::string out;
        if (m_format.alphabetKind == 1) {
            return out;
        }
        PutInt32(out, root);
        PutInt32(out, static_cast<int32_t>(m_format.codePage));
        out.push_back(static_cast<char>(m_cells.size() & 0xFF));
        out.push_back(static_cast<char>(m_cells.size() >> 8 & 0xFF));
        for (const auto& cell : m_cells) {
            out.append(cell.data(), 4);
        }
        return out;
    }
    size_t AlphabetBytes() const { return m_format.alphabetKind == 1 ? 0 : 10 + 4 * m_cells.size(); }

    // Writes the tree of the names at the end of out (whose size is its file offset).
    void WriteTree(const std::vector<std::string>& names, std::string& out, std::map<std::string, uint32_t>& offsets)
    {
        std::vector<TrieNode> nodes(1);
        for (const auto& name : names) {
            size_t at = 0;
            ++nodes[0].count;
            std::string prefix;
            for (const auto& c : CNameListWriter::Characters(name, m_format.codePage)) {
                const Cell cell = CellOf(c);
                const auto found = std::find(m_cells.begin(), m_cells.end(), cell);
                if (found == m_cells.end()) {
                    throw std::invalid_argument("character outside the alphabet: " + name);
                }
                const auto bit = static_cast<uint32_t>(found - m_cells.begin());
                prefix += c;
                auto child = nodes[at].children.find(bit);
                size_t next = 0;
                if (child == nodes[at].children.end()) {
                    next = nodes.size();
                    nodes[at].children[bit] = next;
                    TrieNode node;
                    node.prefix = prefix;
                    node.parent = at;
                    nodes.push_back(node);
                } else {
                    next = child->second;
                }
                at = next;
                ++nodes[at].count;
            }
        }
        // Preorder offsets, then the bytes.
        std::vector<size_t> order;
        std::vector<size_t> stack{0};
        while (!stack.empty()) {
            const size_t at = stack.back();
            stack.pop_back();
            order.push_back(at);
            for (auto it = nodes[at].children.rbegin(); it != nodes[at].children.rend(); ++it) {
                stack.push_back(it->second);
            }
        }
        uint32_t offset = static_cast<uint32_t>(out.size());
        for (size_t at : order) {
            nodes[at].offset = offset;
            offset += static_cast<uint32_t>(NodeBytes(nodes[at]).size());
        }
        for (size_t at : order) {
            offsets[nodes[at].prefix] = nodes[at].offset;
            const std::string bytes = NodeBytes(nodes[at], &nodes);
            out += bytes;
        }
    }

private:
    bool IsLeaf(const TrieNode& node) const { return node.parent != SIZE_MAX && node.children.empty() && m_format.markLeaves; }

    std::string NodeBytes(const TrieNode& node, const std::vector<TrieNode>* all = nullptr) const
    {
        std::string out;
        int32_t link = -1;
        if (node.parent != SIZE_MAX) {
            link = all != nullptr ? static_cast<int32_t>((*all)[node.parent].offset) : 0;
            if (IsLeaf(node)) {
                link = static_cast<int32_t>(static_cast<uint32_t>(link) | 0x80000000u);
            }
        }
        PutInt32(out, link);
        out.push_back(static_cast<char>(std::min<uint32_t>(node.count, 255)));
        std::string bitmap(BitmapBytes(), '\0');
        for (const auto& [bit, child] : node.children) {
            bitmap[bit / 8] = static_cast<char>(bitmap[bit / 8] | 1 << (bit % 8));
        }
        if (m_format.packed) {
            size_t first = 0;
            size_t last = 0;
            bool any = false;
            for (size_t i = 0; i < bitmap.size(); ++i) {
                if (bitmap[i] != 0) {
                    if (!any) {
                        first = i;
                    }
                    last = i;
                    any = true;
                }
            }
            const size_t n = any ? last - first + 1 : 0;
            out.push_back(static_cast<char>(first));
            out.push_back(static_cast<char>(n));
            out += bitmap.substr(first, n);
        } else {
            out += bitmap;
        }
        if (m_format.alphabetKind == 1) {
            out.append(3, '\0');
        }
        if (!IsLeaf(node)) {
            for (const auto& [bit, child] : node.children) {
                PutInt32(out, all != nullptr ? static_cast<int32_t>((*all)[child].offset) : 0);
            }
        }
        return out;
    }

    const NameListFormat& m_format;
    std::vector<Cell> m_cells;
};

std::string Header(const NameListFormat& format, uint16_t count)
{
    std::string version = format.version;
    if (version.empty()) {
        version = "1." + std::to_string(format.packed ? 1 : 0) + "." + std::to_string(format.flags) + "." +
                  std::to_string(format.alphabetKind);
    }
    std::string out(62, '\0');
    std::memcpy(out.data(), version.data(), std::min<size_t>(version.size(), 16));
    std::memcpy(out.data() + 16, "NAMES", 5);
    out[60] = static_cast<char>(count & 0xFF);
    out[61] = static_cast<char>(count >> 8);
    return out;
}

}  // namespace

std::vector<std::string> CNameListWriter::Characters(const std::string& name, uint32_t codePage)
{
    std::vector<std::string> out;
    const char* at = name.c_str();
    while (*at != '\0') {
        const int length = EngUtf8CharLen(at, codePage);
        out.emplace_back(at, static_cast<size_t>(length));
        at += length;
    }
    return out;
}

WrittenFile CNameListWriter::BuildList(const NameListFormat& format, const std::vector<DirectoryList>& lists)
{
    std::vector<std::string> all;
    for (const auto& list : lists) {
        all.insert(all.end(), list.names.begin(), list.names.end());
    }
    TreeWriter tree(format, all);
    WrittenFile file;
    file.bytes = Header(format, static_cast<uint16_t>(lists.size()));
    const size_t directory = file.bytes.size();
    file.bytes.append(32 * lists.size(), '\0');
    for (size_t i = 0; i < lists.size(); ++i) {
        const size_t entry = directory + 32 * i;
        const auto block = static_cast<int32_t>(file.bytes.size());
        file.bytes[entry + 16] = static_cast<char>(lists[i].kind);
        SetInt32(file.bytes, entry + 20, lists[i].key);
        SetInt32(file.bytes, entry + 24, lists[i].present);
        SetInt32(file.bytes, entry + 28, block);
        const auto root = static_cast<int32_t>(block + tree.AlphabetBytes());
        file.bytes += tree.AlphabetBlock(root);
        tree.WriteTree(lists[i].names, file.bytes, file.nodes[static_cast<int32_t>(i)]);
    }
    return file;
}

WrittenFile CNameListWriter::BuildKeyed(const NameListFormat& format, const std::map<int32_t, std::vector<std::string>>& areas)
{
    std::vector<std::string> all;
    int32_t lastKey = 0;
    for (const auto& [key, names] : areas) {
        all.insert(all.end(), names.begin(), names.end());
        lastKey = std::max(lastKey, key);
    }
    TreeWriter tree(format, all);
    WrittenFile file;
    file.bytes = Header(format, 0);
    file.bytes += tree.AlphabetBlock(0);
    std::map<int32_t, uint32_t> roots;
    for (const auto& [key, names] : areas) {
        if (!names.empty()) {
            roots[key] = static_cast<uint32_t>(file.bytes.size());
            tree.WriteTree(names, file.bytes, file.nodes[key]);
        }
    }
    for (int32_t key = 1; key <= lastKey; ++key) {
        const auto root = roots.find(key);
        PutInt32(file.index, root != roots.end() ? key : 0);
        PutInt32(file.index, root != roots.end() ? static_cast<int32_t>(root->second) : 0);
    }
    return file;
}

MountedNameLists::MountedNameLists(const std::string& container, const std::vector<cvnMapTesting::ContainerFile>& files)
    : m_container(container)
{
    cvnMapTesting::ContainerImage image;
    image.files = files;
    EngMountRecord record;
    record.path = m_container.c_str();
    record.stream = new cvnMapTesting::CMemoryContainerStream(m_container.c_str(),
                                                              cvnMapTesting::CContainerImageWriter::Build(image));
    record.ownsStream = 1;
    m_index = CVFileSystem::MountImage(record, nullptr);
}

MountedNameLists::~MountedNameLists()
{
    if (m_index >= 0) {
        EngReleaseContainer(m_index);
    }
}

std::string MountedNameLists::PathOf(const std::string& file) const
{
    return std::string("\\\\.\\") + m_container + "|" + file;
}

}  // namespace cvnNameListTesting
