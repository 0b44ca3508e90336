#include "cvnXml.h"

#include "cvnXmlTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cvnXmlTesting;

namespace {

// The names of the children, walked forwards and checked against the backward links.
std::vector<std::u16string> ChildNames(const cvnXmlElement* parent)
{
    std::vector<std::u16string> names;
    const cvnXmlElement* previous = nullptr;
    for (const cvnXmlElement* c = cvnXmlElement_NextChild(parent, nullptr); c; c = cvnXmlElement_NextChild(parent, c)) {
        EXPECT_EQ(c->parent, parent);
        EXPECT_EQ(c->previousSibling, previous);
        names.push_back(c->name);
        previous = c;
    }
    EXPECT_EQ(parent->lastChild, previous);
    EXPECT_EQ(static_cast<size_t>(parent->childCount), names.size());
    return names;
}

TEST(XmlTree, AddingAnAttributeAgainReplacesItInPlace)
{
    Document document(cvnXmlDocument_New());
    cvnXmlElement* root = cvnXmlDocument_CreateRoot(document.get(), u"r");
    ASSERT_NE(root, nullptr);
    cvnXmlElement_AddAttribute(root, u"a", u"1");
    cvnXmlElement_AddAttribute(root, u"b", u"2");
    cvnXmlElement_AddAttribute(root, u"c", u"3");
    cvnXmlAttribute* replaced = cvnXmlElement_AddAttribute(root, u"b", u"new");

    EXPECT_EQ(cvnXmlElement_FindAttribute(root, u"b"), replaced);
    EXPECT_EQ(Picture(root), "r[a=1 b=new c=3]");
    EXPECT_EQ(root->attributeCount, 3);
    EXPECT_EQ(replaced->previous->next, replaced);
    EXPECT_EQ(replaced->next->previous, replaced);
    EXPECT_EQ(cvnXmlElement_FindAttribute(root, u"B"), nullptr);  // case-sensitive
    ASSERT_EQ(cvnXmlAttribute_SetValue(replaced, u"set"), 1);
    EXPECT_EQ(std::u16string(cvnXmlAttribute_GetValue(replaced)), u"set");
}

TEST(XmlTree, FindChildrenReturnsEveryMatchInOrder)
{
    Document document(cvnXmlDocument_New());
    cvnXmlElement* root = cvnXmlDocument_CreateRoot(document.get(), u"r");
    std::vector<cvnXmlElement*> settings;
    for (int i = 0; i < 7; ++i) {  // past the array's growth from 2 to 6 to 14
        cvnXmlElement_AddChild(root, u"Other");
        settings.push_back(cvnXmlElement_AddChild(root, u"Setting"));
    }
    int32_t count = -1;
    cvnXmlElement** list = cvnXmlElement_FindChildren(root, u"Setting", &count);
    ASSERT_EQ(count, 7);
    EXPECT_EQ(std::vector<cvnXmlElement*>(list, list + count), settings);
    cvnXmlElement_FreeChildList(list);

    EXPECT_EQ(cvnXmlElement_FindChild(root, u"Setting"), settings[0]);
    for (const char16_t* missing : {u"setting", u"Settings", static_cast<const char16_t*>(nullptr)}) {
        count = -1;
        EXPECT_EQ(cvnXmlElement_FindChildren(root, missing, &count), nullptr);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(cvnXmlElement_FindChild(root, missing), nullptr);
    }
}

TEST(XmlTree, FreeingAChildKeepsTheSiblingsLinked)
{
    const struct {
        int removed;
        std::vector<std::u16string> left;
    } cases[] = {
        {0, {u"b", u"c"}},
        {1, {u"a", u"c"}},
        {2, {u"a", u"b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        Document document(cvnXmlDocument_New());
        cvnXmlElement* root = cvnXmlDocument_CreateRoot(document.get(), u"r");
        cvnXmlElement* children[] = {cvnXmlElement_AddChild(root, u"a"), cvnXmlElement_AddChild(root, u"b"),
                                     cvnXmlElement_AddChild(root, u"c")};
        cvnXmlElement_AddChild(children[c.removed], u"grandchild");  // freed with it
        cvnXmlElement_Free(children[c.removed]);
        EXPECT_EQ(ChildNames(root), c.left);
    }
}

TEST(XmlTree, RemoveChildFreesTheFirstOfThatName)
{
    Document document(cvnXmlDocument_New());
    cvnXmlElement* root = cvnXmlDocument_CreateRoot(document.get(), u"r");
    cvnXmlElement_SetText(cvnXmlElement_AddChild(root, u"x"), u"first");
    cvnXmlElement_AddChild(root, u"y");
    cvnXmlElement_SetText(cvnXmlElement_AddChild(root, u"x"), u"second");
    cvnXmlElement_RemoveChild(root, u"x");
    cvnXmlElement_RemoveChild(root, u"absent");
    EXPECT_EQ(Picture(root), "r(y x'second')");
    EXPECT_EQ(ChildNames(root).size(), 2u);
}

TEST(XmlTree, CreateRootReplacesTheOldTree)
{
    Document document(cvnXmlDocument_New());
    cvnXmlElement_AddChild(cvnXmlDocument_CreateRoot(document.get(), u"old"), u"child");
    cvnXmlElement* root = cvnXmlDocument_CreateRoot(document.get(), u"new");
    EXPECT_EQ(cvnXmlDocument_GetRoot(document.get()), root);
    EXPECT_EQ(Picture(root), "new");
    EXPECT_EQ(cvnXmlDocument_CreateRoot(document.get(), nullptr), nullptr);
    EXPECT_EQ(cvnXmlDocument_GetRoot(document.get()), root);
}

// Freeing walks the tree without recursion: a depth far beyond any parse cannot exhaust the stack.
TEST(XmlTree, AVeryDeepTreeIsFreed)
{
    Document document(cvnXmlDocument_New());
    cvnXmlElement* element = cvnXmlDocument_CreateRoot(document.get(), u"r");
    for (int i = 0; i < 1000000 && element; ++i)
        element = cvnXmlElement_AddChild(element, u"e");
    ASSERT_NE(element, nullptr);
}

}  // namespace
