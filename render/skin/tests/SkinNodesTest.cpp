#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cvnSkinNodes.h"
#include "cvnSkinWriter.h"
#include "testing/cvnHostTestRoot.h"

using namespace cvnSkin;
namespace W = cvnSkinWriter;

namespace {

// Bytes on the heap, exactly as long as the file, so that a read past them shows under ASan.
struct Buffer {
    explicit Buffer(const std::string& bytes) : data(bytes.begin(), bytes.end()) {}
    const uint8_t* Begin() const { return data.data(); }
    const uint8_t* End() const { return data.data() + data.size(); }
    std::vector<uint8_t> data;
};

W::Node Raw(uint32_t length, uint32_t children, std::string attributes = {})
{
    W::Node node;
    node.length = length;
    node.childCount = children;
    node.attributes = std::move(attributes);
    return node;
}

int ErrorCode(const std::function<void()>& action)
{
    try {
        action();
    } catch (const cvnSkinError& error) {
        return error.GetCode();
    }
    return 0;
}

class SkinFiles : public cvnHostTesting::DeviceRootTest {};

TEST_F(SkinFiles, HeadersAreCheckedBeforeTheirLengthIsTrusted)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        int32_t stamp;  // ReadSkinFileStamp
    };
    W::Node longHeader = W::Header(12, 5);
    longHeader.Int32(0);
    W::Node otherSignature = W::Header(11);
    otherSignature.attributes[3] = 'd';
    W::Node short12 = W::Header(12, 9);
    short12.length = 16;
    const Case cases[] = {
        {"version 11", W::Bytes(W::Header(11)), true, 0},
        {"version 12", W::Bytes(W::Header(12, 1234)), true, 1234},
        {"negative stamp", W::Bytes(W::Header(12, -7)), true, -7},
        {"header of 24 bytes", W::Bytes(longHeader), false, -1},
        {"version 10", W::Bytes(W::Header(10)), false, -1},
        {"version 13", W::Bytes(W::Header(13)), false, -1},
        {"another signature", W::Bytes(otherSignature), false, -1},
        {"version 12 without room for its stamp", W::Bytes(short12), true, -1},
        {"shorter than a header", W::Bytes(W::Header(11)).substr(0, 12), false, -1},
        {"empty file", "", false, -1},
    };
    for (const Case& c : cases) {
        WriteHost("APP/Skins/day.msd", c.bytes);
        cvnSkinDocument document;
        EXPECT_EQ(document.Load(u"\\APP\\Skins\\day.msd"), c.loads) << c.what;
        EXPECT_EQ(document.GetRoot() != nullptr, c.loads) << c.what;
        EXPECT_EQ(ReadSkinFileStamp(u"\\APP\\Skins\\day.msd"), c.stamp) << c.what;
    }
    EXPECT_EQ(ReadSkinFileStamp(u"\\APP\\Skins\\missing.msd"), -1);

    // The stamp a short version 12 header cannot hold raises; the stamp query catches it.
    const Buffer bytes(W::Bytes(short12));
    cvnSkinDocument document;
    ASSERT_TRUE(document.Attach(bytes.Begin(), bytes.data.size()));
    EXPECT_EQ(ErrorCode([&] { document.GetRoot()->GetStamp(); }), 2);

    W::Node tiny = W::Header(11);
    tiny.length = 4;
    const Buffer tinyBytes(W::Bytes(tiny));
    EXPECT_EQ(ErrorCode([&] { document.Attach(tinyBytes.Begin(), tinyBytes.data.size()); }), 1);
    EXPECT_EQ(document.GetRoot(), nullptr);

    ASSERT_TRUE(document.Attach(nullptr, 0));
    ASSERT_NE(document.GetRoot(), nullptr);
    EXPECT_FALSE(document.GetRoot()->HasRecord());
    EXPECT_EQ(ErrorCode([&] { document.GetRoot()->GetVersion(); }), 2);
}

TEST(SkinNodes, ChildrenFollowTheirParentInPreOrder)
{
    W::Node parent = W::List({Raw(8, 0), Raw(12, 0, std::string("\x05\0\0\0", 4))});
    const Buffer bytes(W::Bytes(parent));
    const cvnSkinNode node(bytes.Begin(), bytes.End());
    EXPECT_EQ(node.GetSubtreeSize(), 28u);
    EXPECT_EQ(node.GetChild(1).GetRecord(), bytes.Begin() + 16);
    EXPECT_EQ(node.GetChild(1).ReadInt32(8), 5);
    EXPECT_EQ(node.GetChild(1).ReadInt16(8), 5);
    EXPECT_EQ(node.GetChild(1).ReadUInt8(8), 5);
    EXPECT_TRUE(node.GetChild(1).ReadBool(8));

    const cvnSkinNode none = node.GetChild(2);
    EXPECT_FALSE(none.HasRecord());
    EXPECT_FALSE(node.GetChild(0xFFFFFFFF).HasRecord());
    EXPECT_EQ(ErrorCode([&] { none.GetChildCount(); }), 2);

    // Reads and writes stop at the record's own length, not at the bytes behind it.
    cvnSkinNode first = node.GetChild(0);
    EXPECT_EQ(ErrorCode([&] { first.ReadUInt8(8); }), 2);
    EXPECT_EQ(ErrorCode([&] { node.GetChild(1).ReadInt32(9); }), 2);
    EXPECT_EQ(ErrorCode([&] { node.GetChild(1).ReadInt32(0xFFFFFFFE); }), 2);
    try {
        first.WriteInt32(8, 1);
        ADD_FAILURE() << "a write past the record";
    } catch (const cvnSkinBinaryError& error) {
        EXPECT_EQ(std::u16string(error.GetMessage()),
                  u"Attempt to write an attribute to not-existing place of buffer!!!");
    }
    EXPECT_FALSE(first.WriteInt16(4, 1)) << "mapped skins are never written";

    cvnSkinChildCursor cursor(node);
    cvnSkinNode child;
    std::vector<uint32_t> lengths;
    while (cursor.Next(child)) {
        lengths.push_back(child.GetLength());
    }
    EXPECT_EQ(lengths, (std::vector<uint32_t>{8, 12}));
}

// Damaged skins raise the parse error and never read past their bytes (ASan).
TEST(SkinNodes, DamagedTreesRaiseTheParseError)
{
    W::Node deep = W::List({});
    for (int level = 0; level < 6; ++level) {
        deep = W::List({deep});
    }
    W::Node fiveDeep = W::List({});
    for (int level = 0; level < 5; ++level) {
        fiveDeep = W::List({fiveDeep});
    }
    struct Case {
        const char* what;
        W::Node tree;
        int code;  // from GetSubtreeSize
    };
    const Case cases[] = {
        {"record past the file", W::List({Raw(4000, 0)}), 1},
        {"child shorter than 8", W::List({Raw(4, 0), Raw(8, 0)}), 1},
        {"child count past the bytes", W::List({Raw(8, 0x7FFFFFFF)}), 1},
        {"more children than written", Raw(8, 3), 1},
        {"six levels below the root", deep, 1},
        {"five levels below the root", fiveDeep, 0},
    };
    for (const Case& c : cases) {
        const Buffer bytes(W::Bytes(c.tree));
        EXPECT_EQ(ErrorCode([&] { cvnSkinNode(bytes.Begin(), bytes.End()).GetSubtreeSize(); }), c.code) << c.what;
    }
    const Buffer cut(W::Bytes(W::List({W::Words({1, 2, 3})})).substr(0, 18));
    EXPECT_EQ(ErrorCode([&] { cvnSkinNode(cut.Begin(), cut.End()).GetChild(0); }), 1) << "truncated";
    const Buffer three(std::string("\x08\0\0", 3));
    EXPECT_EQ(ErrorCode([&] { cvnSkinNode(three.Begin(), three.End()); }), 1) << "no room for the words";
}

TEST(SkinSchema, SymbolLevelsAndCategoriesAndImages)
{
    std::vector<int32_t> levels(27);
    for (int i = 0; i < 27; ++i) {
        levels[i] = 100 + i;
    }
    const W::Node symbol = W::Symbol(42, levels, W::List({W::Colour(0x1234)}), W::List({W::Style(1, 3)}),
                                     W::List({W::ImageRef(0)}));
    ASSERT_EQ(8 + symbol.attributes.size(), 124u);
    const Buffer bytes(W::Bytes(symbol));
    const cvnSkinSymbolNode node(cvnSkinNode(bytes.Begin(), bytes.End(), 3));
    EXPECT_EQ(node.GetNumber(), 42);
    EXPECT_EQ(node.GetLevelCount(), 27u);
    EXPECT_EQ(node.GetLevelStyle(1), 100);
    EXPECT_EQ(node.GetLevelStyle(27), 126);
    EXPECT_EQ(node.GetPalette().GetItem(0).GetColor(), 0x1234);
    EXPECT_EQ(node.GetStyleList().GetItem(0).GetKind(), cvnSkinStyleNode::kText);
    EXPECT_EQ(node.GetImageRefs().GetCount(), 1u);
    EXPECT_EQ(node.GetStyleList().GetItem(1).HasRecord(), false);

    struct LevelCase {
        uint32_t length;
        uint32_t levels;
    };
    for (const LevelCase c : {LevelCase{8, 0}, LevelCase{12, 0}, LevelCase{16, 0}, LevelCase{20, 1}}) {
        const Buffer shortBytes(W::Bytes(Raw(c.length, 0, std::string(c.length - 8, '\0'))));
        const cvnSkinSymbolNode shortNode(cvnSkinNode(shortBytes.Begin(), shortBytes.End()));
        EXPECT_EQ(shortNode.GetLevelCount(), c.levels) << c.length;
    }
    const cvnSkinSymbolNode none;
    EXPECT_EQ(none.GetLevelStyle(0), -1) << "not read";
    EXPECT_EQ(none.GetLevelStyle(28), -1) << "not read";
    EXPECT_EQ(ErrorCode([&] { none.GetLevelStyle(1); }), 2);
    EXPECT_EQ(cvnSkinColorList().GetCount(), 0u);

    std::array<W::Node, 7> categories;
    for (int t = 0; t < 7; ++t) {
        categories[t] = W::Category(10 + t, W::List({}), W::List({}));
    }
    const Buffer skin(W::Bytes(W::Skin(12, 3, W::List({W::Colour(7)}), categories)));
    cvnSkinDocument document;
    ASSERT_TRUE(document.Attach(skin.Begin(), skin.data.size()));
    const cvnSkinHeaderNode* root = document.GetRoot();
    EXPECT_EQ(root->GetChild(2).ReadInt32(8), 10) << "area symbols are root child 2";
    EXPECT_EQ(root->GetChild(1).ReadInt32(8), 11) << "line symbols are root child 1";
    for (int t = 0; t < 7; ++t) {
        EXPECT_EQ(root->GetCategory(t).ReadInt32(8), 10 + t) << t;
    }
    EXPECT_FALSE(root->GetCategory(7).HasRecord());
    EXPECT_FALSE(root->GetCategory(-1).HasRecord());
    EXPECT_EQ(root->GetColorList().GetItem(0).GetColor(), 7);

    // Image data is there only when the record holds it and it holds the pixels.
    struct ImageCase {
        const char* what;
        W::Node image;
        bool data;
    };
    W::Node overlong = W::Image(0, 2, 2, 0, 16, std::string(8, 'p'));
    overlong.attributes[4] = 100;  // data length past the record
    const ImageCase images[] = {
        {"2 x 2 of 16 bits", W::Image(0, 2, 2, 0, 16, std::string(8, 'p')), true},
        {"no data", W::Image(0, 0, 0, 0, 16, ""), false},
        {"fewer bytes than pixels", W::Image(0, 3, 2, 0, 16, std::string(8, 'p')), false},
        {"alpha pixels take 4 bytes", W::Image(0, 2, 2, 0x80, 32, std::string(8, 'p')), false},
        {"alpha 2 x 1", W::Image(0, 2, 1, 0x80, 32, std::string(8, 'p')), true},
        {"negative width", W::Image(0, -2, 2, 0, 16, std::string(8, 'p')), false},
        {"data length past the record", overlong, false},
    };
    for (const ImageCase& c : images) {
        const Buffer imageBytes(W::Bytes(c.image));
        const cvnSkinImageNode image(cvnSkinNode(imageBytes.Begin(), imageBytes.End()));
        EXPECT_EQ(image.GetData(), c.data ? imageBytes.Begin() + 24 : nullptr) << c.what;
    }
}

}  // namespace
