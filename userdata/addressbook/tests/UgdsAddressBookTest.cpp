// The address book's files byte for byte, its special identifiers, phone keys, the limit of the
// previous destinations, name records, the backup, the reader's entry records, a full medium
// under updates, and the synchronisation reading and dropping its files.
#include "UgdsAbTesting.h"
#include "UgdsCategories.h"
#include "UgdsMapPointTexts.h"
#include "UgdsQueryExec.h"
#include "XmlFileReader.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace UgdsTesting;
using UgdsManager::UgdsID_t;

constexpr uint32_t kCounts[] = {264, 268, 272, 276};  // entries of each sub-type

std::string Item(const std::string& name, const std::string& inner = "", const std::string& attributes = "")
{
    return "<AbItem" + attributes + "><name>" + name + "</name>" + inner + "</AbItem>";
}

std::string Scrambled(std::string text)
{
    TXT_Scramble(reinterpret_cast<uint8_t*>(text.data()), text.size());
    return text;
}

// "<!--cvnDel" + the bytes between + "-->", as a comment of the entry's own length.
bool IsComment(const std::string& file, size_t offset, size_t length)
{
    return file.compare(offset, 10, "<!--cvnDel") == 0 && file.compare(offset + length - 3, 3, "-->") == 0;
}

class AddressBookTest : public AddressBookStoreTest {
protected:
    uint32_t Deleted(uint32_t subType)
    {
        std::u16string path = cvnHost::ToUtf16(std::string("\\") + kAbHostFiles[subType]);
        for (char16_t& c : path)
            if (c == u'/')
                c = u'\\';
        UgdsXmlSlotAccess access(Engine(), Engine().Strips().XmlSlotFind(path.c_str()), true);
        EXPECT_TRUE(access.Ok());
        return access.Ok() ? UgdsDataFileRecord(access.Data()).U32(UgdsDataFileRecord::kDeletedBytes) : 0;
    }
};

TEST_F(AddressBookTest, FilesByteForByte)
{
    ASSERT_TRUE(Open());
    const std::string anna = Item("Anna", "<time>2009-05-10T12:30:15Z</time>");
    const std::string bert = Item("Bert &amp; Co", "<AbAddress><pos lat=\"47.5\" lon=\"8.25\"/><name>Office</name></AbAddress>");
    const uint32_t a = Add(anna, 0);
    const uint32_t b = Add(bert, 0);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(File(0), kAbHead + anna + "\r\n" + bert + "\r\n</cvnAddressBook>");
    EXPECT_EQ(Text(a), AbDocument(anna));
    EXPECT_EQ(Text(b), AbDocument(bert));

    // An update appends the new text and comments the old one out, its length counted.
    const std::string anna2 = Item("Anna Maria", "<time>2009-05-10T12:30:15Z</time>");
    ASSERT_EQ(api_.AB_UpdateEntry(a, AbDocument(anna2).c_str(), 0), a);
    std::string file = File(0);
    EXPECT_TRUE(IsComment(file, 70, anna.size()));
    EXPECT_EQ(file.substr(70 + anna.size()), "\r\n" + bert + "\r\n" + anna2 + "\r\n</cvnAddressBook>");
    EXPECT_EQ(Text(a), AbDocument(anna2));
    EXPECT_EQ(Deleted(0), anna.size());
    const uint32_t ids[] = {b};
    ASSERT_EQ(api_.AB_DeleteEntries(ids, 1), 1);
    file = File(0);
    EXPECT_TRUE(IsComment(file, 70 + anna.size() + 2, bert.size()));
    EXPECT_EQ(Deleted(0), anna.size() + bert.size());
    EXPECT_EQ(api_.AB_IsEntryUsed(b), 0);
    EXPECT_EQ(Text(b), "(null)");
    EXPECT_TRUE(Lints(0));

    // The logbook is scrambled whole; the store reads it like the others.
    const std::string trip = Item("Trip", "<time>2009-05-11T08:00:00Z</time>");
    const uint32_t t = Add(trip, 3);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(File(3), Scrambled(kAbHead + trip + "\r\n</cvnAddressBook>"));
    EXPECT_FALSE(Lints(3));
    EXPECT_EQ(Text(t), AbDocument(trip));
    EXPECT_TRUE(Lints(1) || !ExistsHost(kAbHostFiles[1]));

    // Read back from the files alone.
    ASSERT_TRUE(Rebuild());
    EXPECT_EQ(api_.GetCount(UGDS_Object_e::AddressEntry), -1);
    EXPECT_EQ(Engine().AddU32(kCounts[0]), 1u);
    EXPECT_EQ(Engine().AddU32(kCounts[3]), 1u);
    EXPECT_EQ(Deleted(0), anna.size() - 7 + bert.size() - 7) << "read back: the comments' texts";
}

TEST_F(AddressBookTest, SpecialIdentifiersBySubType)
{
    ASSERT_TRUE(Open());
    const struct {
        uint32_t subType;
        const char* attributes;
        UgdsID_t id;  // 0: an ordinary identifier
        bool named;
    } cases[] = {
        {0, " type=\"Home\"", 0x19, true},
        {1, " type=\"Home\"", 0, true},  // not allowed among the previous destinations
        {0, " type=\"VacationHome\"", 0x29, true},
        {1, " type=\"Car\"", 0x39, true},
        {0, " type=\"Car\"", 0, true},
        {1, " active=\"1\" type=\"Home\"", 0x49, false},
        {3, " type=\"MST\"", 0x59, false},
        {0, " type=\"Mdl\"", 0, true},
        {2, " active=\"true\"", 0, false},  // kind 4 outside the previous destinations: no special id
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.attributes) + " in " + std::to_string(c.subType));
        const uint32_t before = Engine().AddU32(kCounts[c.subType]);
        const UgdsID_t id = Add(Item("Name", "", c.attributes), c.subType);
        ASSERT_NE(id, 0u);
        if (c.id != 0)
            EXPECT_EQ(id, c.id);
        else
            EXPECT_GT(id, 0x59u);
        EXPECT_EQ(Engine().AddU32(kCounts[c.subType]), before + (c.named ? 1 : 0)) << "kinds 4 and 5 have no name";
        EXPECT_EQ(api_.AB_IsEntryUsed(id), 1);
    }
    EXPECT_EQ(api_.AB_GetListCount(), 1) << "the one Mdl entry";
    EXPECT_EQ(api_.AB_IsEntryUsed(0x29), 1);
    EXPECT_EQ(api_.AB_IsEntryUsed(0x49), 1);
}

TEST_F(AddressBookTest, ASecondHomeReplacesTheFirstAndAddressesGoInPlace)
{
    ASSERT_TRUE(Open());
    // An address deleted on its own, in the scrambled logbook: a comment inside its entry.
    const std::string address = "<AbAddress><pos lat=\"47\" lon=\"8\"/></AbAddress>";
    const uint32_t trip = Add(Item("Trip", address + "<AbAddress><pos lat=\"48\" lon=\"8\"/></AbAddress>"), 3);
    ASSERT_NE(trip, 0u);
    const UgdsID_t first = UgdsIds::Make(UGDS_Object_e::AddressPoint, 1);
    ASSERT_EQ(api_.AB_GetEntryOfMapPoint(first), trip);
    EXPECT_EQ(CP_Delete(Engine(), &first, 1), 1);
    EXPECT_EQ(Engine().AddU32(UgdsPointWords::kAddressPointCount), 1u);
    const std::string text = Text(trip);
    EXPECT_NE(text.find("<!--cvnDel"), std::string::npos);
    EXPECT_EQ(text.size(), AbDocument(Item("Trip", address + address)).size()) << "the same length";
    WriteHost("plain.xml", Scrambled(File(3)));
    EXPECT_EQ(std::system(("xmllint --noout '" + Host("plain.xml") + "'").c_str()), 0);
    {
        CSmart_IDT_Entry entry(Engine(), trip);
        ASSERT_TRUE(entry.Ok());
        EXPECT_EQ(entry.Word(3) >> 16, 1u) << "one address left";
    }

    // A second Home takes the identifier, and the first one's text is commented out.
    const std::string home1 = Item("Home 1", "", " type=\"Home\"");
    ASSERT_EQ(Add(home1, 0), 0x19u);
    ASSERT_EQ(Add(Item("Home 2", "", " type=\"Home\""), 0), 0x19u);
    EXPECT_TRUE(IsComment(File(0), 70, home1.size()));
    EXPECT_EQ(Text(0x19), AbDocument(Item("Home 2", "", " type=\"Home\"")));
    EXPECT_EQ(Engine().AddU32(kCounts[0]), 1u);
}

// A user's file in UTF-16 reads like the others, and an update keeps it UTF-16.
TEST_F(AddressBookTest, AUtf16FileStaysUtf16)
{
    const auto wide = [](const std::string& text) {
        std::string out;
        for (char16_t c : cvnHost::ToUtf16(text)) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
        return out;
    };
    const std::string item = Item("J\xC3\xBCrg", "<WorkPhone>765-4321</WorkPhone>");
    WriteHost("HDD/USR/AB/book.abx", "\xFF\xFE" + wide("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                                                      "<cvnAddressBook version=\"1\">\r\n" +
                                                      item + "\r\n</cvnAddressBook>"));
    ASSERT_TRUE(Open());
    ASSERT_EQ(Engine().AddU32(kCounts[0]), 1u);
    UgdsQueryResult* result = api_.Query(u"SEARCH(ADDRESSES),SORT_BY(NAME),PHONE(\"W:7654321\")");
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->count, 1);
    const uint32_t id = result->ids[0];
    api_.FreeQueryResult();
    EXPECT_EQ(Text(id), AbDocument(item));
    const std::string update = Item("J\xC3\xBCrgen");
    ASSERT_EQ(api_.AB_UpdateEntry(id, AbDocument(update).c_str(), 0), id);
    EXPECT_EQ(Text(id), AbDocument(update));
    const std::string file = File(0);
    const std::string tail = wide(update + "\r\n</cvnAddressBook>");
    ASSERT_GT(file.size(), tail.size());
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
    EXPECT_TRUE(Lints(0));
    ASSERT_TRUE(Rebuild());
    EXPECT_EQ(Engine().AddU32(kCounts[0]), 1u);
}

TEST_F(AddressBookTest, PhoneKeys)
{
    const struct {
        std::u16string text;
        std::u16string key;
    } cases[] = {
        {u"+49 (089) 123-4567", u"1234567"}, {u"0 89 / 12-34-56-7", u"1234567"}, {u"555", u"555"},
        {u"1234567", u"1234567"},            {u"12345678", u"2345678"},          {u"call me", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AB_PhoneKey(c.text), c.key) << cvnHost::ToUtf8(c.text);
}

TEST_F(AddressBookTest, ThePreviousDestinationsKeepTheirLimit)
{
    ASSERT_TRUE(Open());
    std::vector<uint32_t> ids;
    for (int i = 0; i < 50; ++i) {
        const std::string time = "2009-05-10T10:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00Z";
        ids.push_back(Add(Item("Dest " + std::to_string(i), "<time>" + time + "</time>"), 1));
        ASSERT_NE(ids.back(), 0u);
    }
    EXPECT_EQ(Engine().AddU32(kCounts[1]), 50u);
    // A text that does not parse is refused before anything goes.
    EXPECT_EQ(Add("<AbItem><name>Broken</AbItem>", 1), 0u);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_XML);
    EXPECT_EQ(Engine().AddU32(kCounts[1]), 50u);
    EXPECT_EQ(api_.AB_IsEntryUsed(ids[0]), 1);
    // The 51st takes the place of the oldest.
    const uint32_t last = Add(Item("Dest 50", "<time>2009-05-10T11:00:00Z</time>"), 1);
    ASSERT_NE(last, 0u);
    EXPECT_EQ(Engine().AddU32(kCounts[1]), 50u);
    EXPECT_EQ(api_.AB_IsEntryUsed(ids[0]), 0);
    EXPECT_EQ(api_.AB_IsEntryUsed(ids[1]), 1);
    EXPECT_EQ(api_.AB_IsEntryUsed(last), 1);
    // Also while the caller holds a query of its own.
    ASSERT_NE(api_.Query(u"SEARCH(ADDRESSES),SORT_BY(NAME)"), nullptr);
    ASSERT_NE(Add(Item("Dest 51", "<time>2009-05-10T11:01:00Z</time>"), 1), 0u);
    api_.FreeQueryResult();
    EXPECT_EQ(Engine().AddU32(kCounts[1]), 50u);
    EXPECT_EQ(api_.AB_IsEntryUsed(ids[1]), 0);
    EXPECT_EQ(api_.AB_IsEntryUsed(ids[2]), 1);
    EXPECT_TRUE(Lints(1));
}

TEST_F(AddressBookTest, NameRecords)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(api_.AB_FindNameRecord(u"Max"), -1) << "no table yet";
    EXPECT_EQ(api_.AB_SetNameRecord(-1, u"Max"), 0);
    EXPECT_EQ(api_.AB_SetNameRecord(-1, u"Eva"), 1);
    EXPECT_EQ(api_.AB_SetNameRecord(5, u"Olga"), 5);
    EXPECT_EQ(api_.AB_SetNameRecord(16, u"Past the end"), -1);
    EXPECT_EQ(api_.AB_FindNameRecord(u"max"), 0) << "language order";
    EXPECT_EQ(api_.AB_FindNameRecord(u"Olga"), 5);
    EXPECT_EQ(api_.AB_FindNameRecord(u"Nobody"), -1);
    EXPECT_EQ(api_.AB_SetNameRecord(-1, std::u16string(200, u'n').c_str()), 2);
    EXPECT_EQ(api_.AB_FindNameRecord(std::u16string(119, u'n').c_str()), 2) << "cut to 119";
    for (int i = 3; i < 16; ++i) {
        if (i == 5)
            continue;
        EXPECT_EQ(api_.AB_SetNameRecord(-1, (u'D' + std::u16string(1, char16_t(u'a' + i))).c_str()), i);
    }
    EXPECT_EQ(api_.AB_SetNameRecord(-1, u"One more"), -1) << "all 16 taken";
}

TEST_F(AddressBookTest, BackupCopiesTheAddressBookFile)
{
    params_.addressBookFile = nullptr;
    ASSERT_TRUE(Open());
    EXPECT_EQ(api_.AB_BackupFile(), 0) << "no path";
    api_.DeInit();
    params_.addressBookFile = u"\\HDD\\USR\\AB\\book.abx";
    ASSERT_TRUE(Open());
    ASSERT_NE(Add(Item("Anna"), 0), 0u);
    WriteHost("HDD/USR/AB/book.abx.bak", "an older copy, longer than the file itself ...................");
    EXPECT_EQ(api_.AB_BackupFile(), 1);
    EXPECT_EQ(ReadHost("HDD/USR/AB/book.abx.bak"), File(0));
}

// The reader's entry record (mode 14) from one document.
TEST_F(AddressBookTest, TheReaderBuildsTheEntryRecord)
{
    ASSERT_TRUE(Open());
    const struct {
        std::string item;
        uint32_t special;
        uint8_t mdl;
        std::vector<std::u16string> phones;
        size_t addresses;
    } cases[] = {
        {Item("A", "", " active=\"true\" type=\"Home\""), 4, 0, {}, 0},
        {Item("A", "", " type=\"Home\""), 1, 0, {}, 0},
        {Item("A", "", " type=\"Mdl\""), 0, 1, {}, 0},
        {Item("A", "", " type=\"MST\" active=\"0\""), 5, 0, {}, 0},
        {Item("A",
              "<HomePhone>555</HomePhone><AbAddress><pos lat=\"1\" lon=\"2\"/><Phone>777</Phone></AbAddress>"
              "<MobilePhone></MobilePhone><Unknown><HomePhone>1</HomePhone></Unknown>"),
         0, 0, {u"H:555", u"A:777"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&Engine(), kXmlReaderAddressBook);
        ASSERT_TRUE(reader);
        AbEntryInfo info;
        info.subType = 2;
        const std::string doc = AbDocument(c.item);
        ASSERT_TRUE(reader->ReadAddressBookEntry(doc.data(), doc.size(), &info));
        EXPECT_EQ(info.special, c.special);
        EXPECT_EQ(info.mdl, c.mdl);
        EXPECT_EQ(info.phones, c.phones);
        EXPECT_EQ(info.addresses.size(), c.addresses);
        EXPECT_EQ(info.subType, 2u) << "the caller's record";
        EXPECT_EQ(info.textOffset, 70u);
        EXPECT_EQ(info.location & 0xFFFFF, c.item.size());
    }
    // Two entries in one document, or none, are no entry text.
    std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&Engine(), kXmlReaderAddressBook);
    AbEntryInfo info;
    const std::string two = AbDocument(Item("A") + Item("B"));
    EXPECT_FALSE(reader->ReadAddressBookEntry(two.data(), two.size(), &info));
    std::string nested = kAbHead + std::string("<AbItem>");
    for (int i = 0; i < 50; ++i)
        nested += "<x>";
    EXPECT_FALSE(reader->ReadAddressBookEntry(nested.data(), nested.size(), &info));
}

TEST_F(AddressBookTest, AddressesOffMakeNoAddressRecords)
{
    params_.addressIndexing = 0;
    ASSERT_TRUE(Open());
    std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&Engine(), kXmlReaderAddressBook);
    AbEntryInfo info;
    const std::string doc = AbDocument(Item("A", "<AbAddress><pos lat=\"1\" lon=\"2\"/></AbAddress>"));
    ASSERT_TRUE(reader->ReadAddressBookEntry(doc.data(), doc.size(), &info));
    EXPECT_TRUE(info.addresses.empty());
    const uint32_t id = Add(Item("A", "<AbAddress><pos lat=\"1\" lon=\"2\"/></AbAddress>"), 0);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Engine().AddU32(UgdsPointWords::kAddressPointCount), 0u);
}

TEST_F(AddressBookTest, CategoriesOfTheFilesJoinTheNameList)
{
    WriteHost("HDD/USR/AB/book.abx", AbDocument(Item("A", "<category>Friends</category>") + "\r\n" +
                                                Item("B", "<category>Friends</category>") + "\r\n" +
                                                Item("C", "<category>Work</category>")));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Engine().AddU32(kCounts[0]), 3u);
    EXPECT_EQ(ReadHost("HDD/USR/cats.txt"), "Friends\nWork\n");
    EXPECT_EQ(Engine().AddU32(244), 2u) << "two address-book categories";
    // Deleting a category forgets it in its entries, which can still be deleted.
    EXPECT_EQ(api_.CAT_Delete(u"Friends"), 1);
    EXPECT_EQ(Engine().AddU32(244), 1u);
    EXPECT_EQ(Engine().AddU32(1164), 1u);
    UgdsQueryResult* all = api_.Query(u"SEARCH(ADDRESSES),SORT_BY(NAME)");
    ASSERT_NE(all, nullptr);
    std::vector<uint32_t> ids(all->ids, all->ids + all->count);
    api_.FreeQueryResult();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(api_.AB_DeleteEntries(ids.data(), 3), 1);
    EXPECT_EQ(Engine().AddU32(kCounts[0]), 0u);
    EXPECT_EQ(Engine().AddU32(1164), 0u);
}

// A stored entry's category joins the name list as the list's own add does: once, saved at once;
// an entry without one adds no empty name.
TEST_F(AddressBookTest, AStoredEntrysCategoryIsListedOnceAndSaved)
{
    ASSERT_TRUE(Open());
    ASSERT_NE(Add(Item("A"), 0), 0u);
    ASSERT_NE(Add(Item("B", "<category>Hiking</category>"), 0), 0u);
    EXPECT_EQ(ReadHost("HDD/USR/cats.txt"), "Hiking\n");
    const uint32_t c = Add(Item("C", "<category>Hiking</category>"), 1);
    ASSERT_NE(c, 0u);
    ASSERT_EQ(api_.AB_UpdateEntry(c, AbDocument(Item("C", "<category>Work</category>")).c_str(), 1), c);
    EXPECT_EQ(ReadHost("HDD/USR/cats.txt"), "Hiking\nWork\n");
    std::vector<std::u16string> names;
    api_.CAT_Rewind();
    while (const char16_t* name = api_.CAT_GetNext())
        names.emplace_back(name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Hiking", u"Work"}));
}

// Each write of an update failing in turn, whole or after a few bytes: the update fails, the
// old entry stays live and the file is as before.
TEST_F(AddressBookTest, AFullMediumKeepsTheOldEntryAndTheFile)
{
    int storageFull = 0;
    params_.user = &storageFull;
    params_.storageFull = [](void* user) { ++*static_cast<int*>(user); };
    ASSERT_TRUE(Open());
    const std::string old = Item("Anna", "<AbAddress><pos lat=\"47\" lon=\"8\"/></AbAddress>");
    const uint32_t id = Add(old, 0);
    ASSERT_NE(id, 0u);
    ASSERT_NE(Add(Item("Bert"), 0), 0u);
    const std::string before = File(0);
    const std::string update = AbDocument(Item("Anna Maria", "<AbAddress><pos lat=\"48\" lon=\"9\"/></AbAddress>"));
    // How many writes an update makes, on the file and on its journal.
    size_t writes[2] = {};
    const char* suffixes[] = {"book.abx", "book.abx.undo~"};
    for (int which = 0; which < 2; ++which) {
        const std::string saved = File(0);
        {
            FileRecorder recorder(suffixes[which]);
            ASSERT_EQ(api_.AB_UpdateEntry(id, update.c_str(), 0), id);
            for (const auto& op : recorder.Operations())
                writes[which] += op.kind == cvnHost::FileOperation::Kind::Write ? 1 : 0;
        }
        // Undo that update for the next round: the old text back in place.
        api_.DeInit();
        WriteHost("HDD/USR/AB/book.abx", saved);
        ASSERT_TRUE(Rebuild());
    }
    ASSERT_GT(writes[0], 2u);
    ASSERT_GT(writes[1], 0u);
    for (int which = 0; which < 2; ++which) {
        for (size_t n = 1; n <= writes[which]; ++n) {
            for (uint32_t bytes : {0u, 7u}) {
                SCOPED_TRACE(std::string(suffixes[which]) + " write " + std::to_string(n) + " after " +
                             std::to_string(bytes));
                const int calls = storageFull;
                {
                    FileRecorder recorder(suffixes[which]);
                    recorder.FailWrite(static_cast<uint32_t>(n), bytes, 112);
                    EXPECT_EQ(api_.AB_UpdateEntry(id, update.c_str(), 0), 0u);
                }
                EXPECT_EQ(File(0), before);
                EXPECT_TRUE(Lints(0));
                EXPECT_EQ(Text(id), AbDocument(old));
                EXPECT_EQ(storageFull, calls + 1);
                EXPECT_FALSE(ExistsHost("HDD/USR/AB/book.abx.undo~"));
            }
        }
    }
    EXPECT_EQ(Engine().AddU32(UgdsPointWords::kAddressPointCount), 1u);
    ASSERT_EQ(api_.AB_UpdateEntry(id, update.c_str(), 0), id);
    EXPECT_EQ(Text(id), update);
}

// Registering a file says that its reader ran; how many entries it holds is the record's.
TEST_F(AddressBookTest, RegisteringAFileReportsThatItWasRead)
{
    ASSERT_TRUE(Open());
    WriteHost("HDD/USR/AB/prev.abx", AbDocument(Item("One") + "\r\n" + Item("Two")));
    EXPECT_EQ(AB_SwallowXmlFile(Engine(), u"\\HDD\\USR\\AB\\prev.abx", 0), 1);
    EXPECT_EQ(Engine().AddU32(kCounts[1]), 2u);
    UgdsXmlSlotAccess access(Engine(), Engine().Strips().XmlSlotFind(u"\\HDD\\USR\\AB\\prev.abx"), true);
    ASSERT_TRUE(access.Ok());
    EXPECT_EQ(UgdsDataFileRecord(access.Data()).U32(UgdsDataFileRecord::kLiveEntries), 2u);
}

TEST_F(AddressBookTest, TheSynchronisationReadsAndDropsTheFiles)
{
    WriteHost("HDD/USR/AB/prev.abx", AbDocument(Item("Dest", "<time>2009-05-10T10:00:00Z</time>")));
    WriteHost("HDD/USR/AB/log.abx", Scrambled(AbDocument(Item("Trip"))));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Engine().AddU32(kCounts[1]), 1u);
    EXPECT_EQ(Engine().AddU32(kCounts[3]), 1u);
    const uint32_t added = Add(Item("Anna"), 0);
    ASSERT_NE(added, 0u);
    // A restart keeps what it knows; the files are not read twice.
    api_.DeInit();
    ASSERT_TRUE(Open());
    EXPECT_EQ(Engine().AddU32(kCounts[0]), 1u);
    EXPECT_EQ(Engine().AddU32(kCounts[1]), 1u);
    EXPECT_EQ(Text(added), AbDocument(Item("Anna")));

    // Deleting a sub-type deletes its file and synchronises: its entries leave.
    EXPECT_EQ(AB_DeleteSubtype(Engine(), 1), 1);
    EXPECT_FALSE(ExistsHost(kAbHostFiles[1]));
    EXPECT_EQ(Engine().AddU32(kCounts[1]), 0u);
    EXPECT_EQ(Engine().AddU32(kCounts[3]), 1u);
    // The next previous destination makes the file anew.
    ASSERT_NE(Add(Item("Again"), 1), 0u);
    EXPECT_EQ(File(1), kAbHead + Item("Again") + "\r\n</cvnAddressBook>");

    // Deleting by kind: the address book's sub-types of the mask.
    EXPECT_EQ(api_.DeleteObjects(0x200, 0x9), 1);
    EXPECT_FALSE(ExistsHost(kAbHostFiles[0]));
    EXPECT_FALSE(ExistsHost(kAbHostFiles[3]));
    EXPECT_EQ(Engine().AddU32(kCounts[0]), 0u);
    EXPECT_EQ(Engine().AddU32(kCounts[3]), 0u);
    EXPECT_EQ(Engine().AddU32(kCounts[1]), 1u);
    EXPECT_EQ(api_.AB_IsEntryUsed(added), 0);
}

}  // namespace

namespace {

// Several texts in one write session, each as long as its length says (the buffers need not end
// there), replaced by id or added by 0; an id without an entry stops the batch with error 22.
TEST_F(AddressBookTest, UpdateEntriesTakesTextsByLength)
{
    ASSERT_TRUE(Open());
    const uint32_t first = Add(Item("First"), 0);
    ASSERT_NE(first, 0u);
    const std::string replaced = AbDocument(Item("Replaced"));
    const std::string added = AbDocument(Item("Added"));
    // Bytes after each text's length are not part of it.
    const std::string replacedBuffer = replaced + "<garbage";
    const std::string addedBuffer = added + "\xFF\xFE";
    const uint32_t ids[] = {first, 0};
    const char* const texts[] = {replacedBuffer.data(), addedBuffer.data()};
    const uint32_t lengths[] = {static_cast<uint32_t>(replaced.size()), static_cast<uint32_t>(added.size())};
    ASSERT_EQ(api_.AB_UpdateEntries(ids, texts, lengths, 2, 0), 1) << api_.GetLastError();
    EXPECT_EQ(Text(first), replaced);
    EXPECT_EQ(Engine().AddU32(kCounts[0]), 2u);
    EXPECT_TRUE(Lints(0));

    const uint32_t missing[] = {UgdsIds::Make(UGDS_Object_e::AddressEntry, 40)};
    EXPECT_EQ(api_.AB_UpdateEntries(missing, texts, lengths, 1, 0), 0);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_INCONSISTENT);
    EXPECT_EQ(api_.AB_UpdateEntries(nullptr, texts, lengths, 1, 0), 0);
    EXPECT_EQ(api_.AB_UpdateEntries(ids, texts, nullptr, 1, 0), 0);
}

}  // namespace
