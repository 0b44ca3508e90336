#include "UgdsCategories.h"

#include "LanguageSortTable.h"
#include "UGDS.h"
#include "UgdsDataFiles.h"
#include "UgdsSessionScope.h"
#include "UgdsStripWords.h"
#include "UgdsTrace.h"
#include "XmlText.h"
#include "cvnHost.h"
#include "cvnXml.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using UgdsManager::UgdsID_t;

// Table 28: parent -> child categories and items; table 29: name -> category.
constexpr int kChildren = 28, kNames = 29;
constexpr int kNameStrip = 52, kIdStrip = 53;
constexpr uint32_t kCategoryCount = 240;  // also the length of table 29
constexpr uint32_t kMembers = UgdsPointWords::kCategoryMembers;
// The address book's categories (table 31, name -> category; table 30, category -> entries).
constexpr int kAbNames = 31, kAbMembers = 30;
constexpr int kAbNameStrip = 56, kAbIdStrip = 57, kAbSectionStrip = 54, kAbMemberStrip = 55;
constexpr uint32_t kAbCategoryCount = 244, kAbMemberCount = 1164;

// A name-list piece: what the platform's wide text stream reads at most at a time.
constexpr size_t kPieceUnits = 119;
// Larger category files are not read: the list is a few names for the address-book screens.
constexpr uint32_t kMaxNamesFile = 1u << 20;

// Byte offsets in the 32-byte entry.
constexpr uint32_t kFlags = 16, kFirstSubs = 18, kFirstItems = 20, kTotalItems = 24, kTotalSubs = 28,
                   kMnemonic = 30;

void AddWord(UGDS& engine, uint32_t word, int delta)
{
    engine.SetAddU32(word, engine.AddU32(word) + static_cast<uint32_t>(delta));
}

uint16_t U16(const uint8_t* entry, uint32_t at)
{
    uint16_t v;
    std::memcpy(&v, entry + at, 2);
    return v;
}
void SetU16(uint8_t* entry, uint32_t at, uint16_t v) { std::memcpy(entry + at, &v, 2); }
int32_t I32(const uint8_t* entry, uint32_t at)
{
    int32_t v;
    std::memcpy(&v, entry + at, 4);
    return v;
}
void SetI32(uint8_t* entry, uint32_t at, int32_t v) { std::memcpy(entry + at, &v, 4); }

bool IsCategory(UgdsID_t id) { return UgdsIds::KindOf(id) == UGDS_Object_e::Category; }

UgdsCategoryNames& NamesOf(UGDS& engine)
{
    std::shared_ptr<UgdsCategoryNames>& names = engine.CategoryNames();
    if (!names)
        names = std::make_shared<UgdsCategoryNames>();
    return *names;
}

bool Ready(UGDS& engine)
{
    if (engine.Initialised())
        return true;
    engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
    return false;
}

// Removes an emptied category from its tables; its parent then loses a sub-category.
bool DeleteCategory(UGDS& engine, UgdsID_t id)
{
    char16_t name[kUgdsCpNameUnits] = {};
    UgdsID_t parent = 0;
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok() || entry.Word(0) == 0 || !engine.Strips().NameAt(entry.Word(0), name, kUgdsCpNameUnits))
            return false;
        parent = entry.Word(3);
    }
    UgdsStrips& strips = engine.Strips();
    if (strips.TM3_Remove(kNames, name, id) != 1 || strips.TM1_Remove(kChildren, parent, id) != 1) {
        UGDS_Trace("Error during delete category #1.");
        return false;
    }
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok())
            return false;
        entry.SetWord(0, 0);
        entry.MarkChanged();
    }
    AddWord(engine, kCategoryCount, -1);
    AddWord(engine, kMembers, -1);
    return CAT_UpdateCounts(engine, parent, -1, 0, true) == 1;
}

std::string Escaped(UGDS& engine, std::u16string text)
{
    XML_EscapeText(&engine, text);
    return cvnHost::ToUtf8(text);
}

}  // namespace

int CAT_CreateCategory(UGDS& engine, UgdsID_t id, const char16_t* name, UgdsID_t parent,
                       const UgdsTextPosition* source, uint32_t flags, uint16_t mnemonic)
{
    if (!IsCategory(id) || name == nullptr)
        return 0;
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok())
            return 0;
        std::memset(entry.Data(), 0, entry.Size());
        entry.MarkChanged();
    }
    UgdsStrips& strips = engine.Strips();
    if (strips.TM1_Add(kChildren, parent, id) < 0)
        return 0;
    AddWord(engine, kMembers, 1);
    const int position = strips.TM3_Add(kNames, name, id);
    if (position <= 0)
        return 0;
    AddWord(engine, kCategoryCount, 1);
    {
        CSmart_IDT_Entry entry(engine, id);
        if (!entry.Ok())
            return 0;
        entry.SetWord(0, static_cast<uint32_t>(position));
        entry.SetWord(3, parent);
        if (source != nullptr) {
            entry.SetWord(1, source->offset);
            entry.SetWord(2, source->location);
        }
        SetU16(entry.Data(), kFlags, static_cast<uint16_t>(flags & 3));
        SetU16(entry.Data(), kMnemonic, mnemonic);
        entry.MarkChanged();
    }
    return CAT_UpdateCounts(engine, parent, 1, 0, true);
}

UgdsID_t CAT_FindOrCreate(UGDS& engine, const char16_t* name, UgdsID_t parent, const UgdsTextPosition* source,
                          uint32_t flags, uint16_t mnemonic)
{
    if (name == nullptr)
        return 0;
    UgdsStrips& strips = engine.Strips();
    const int at = strips.TM3_Find(kNameStrip, name);
    if (at >= 0) {
        // Equal names follow each other; one of them may sit under this parent.
        std::vector<uint32_t> positions, ids;
        if (UgdsStripWords::Read(strips, kNameStrip, positions) && UgdsStripWords::Read(strips, kIdStrip, ids)) {
            const uint16_t* table = LanguageSortTable::Default();
            for (size_t i = static_cast<size_t>(at); i < positions.size() && i < ids.size(); ++i) {
                char16_t stored[kUgdsCpNameUnits];
                if (!strips.NameAt(positions[i], stored, kUgdsCpNameUnits) ||
                    LanguageSortTable::Compare(table, stored, name) != 0)
                    break;
                CSmart_IDT_Entry entry(engine, ids[i], true);
                if (entry.Ok() && entry.Word(3) == parent)
                    return ids[i];
            }
        }
    }
    UgdsID_t id = engine.IDTEntryCreate(UGDS_Object_e::Category);
    if (id == kUgdsRootCategory) {
        if (CAT_CreateCategory(engine, id, u"\\", 0, nullptr, 0, mnemonic) != 1)
            return 0;
        id = engine.IDTEntryCreate(UGDS_Object_e::Category);
    }
    if (id == 0 || CAT_CreateCategory(engine, id, name, parent, source, flags, mnemonic) != 1)
        return 0;
    return id;
}

int CAT_UpdateCounts(UGDS& engine, UgdsID_t category, int subCategories, int items, bool firstLevel)
{
    std::vector<UgdsID_t> emptied;
    bool first = firstLevel;
    for (UgdsID_t c = category; c != 0; first = false) {
        CSmart_IDT_Entry entry(engine, c);
        if (!entry.Ok() || !IsCategory(c))
            return 0;
        uint8_t* e = entry.Data();
        if (first) {
            SetU16(e, kFirstSubs, static_cast<uint16_t>(U16(e, kFirstSubs) + subCategories));
            SetI32(e, kFirstItems, I32(e, kFirstItems) + items);
        }
        SetI32(e, kTotalItems, I32(e, kTotalItems) + items);
        SetU16(e, kTotalSubs, static_cast<uint16_t>(U16(e, kTotalSubs) + subCategories));
        entry.MarkChanged();
        if (c != kUgdsRootCategory && I32(e, kTotalItems) == 0 && U16(e, kTotalSubs) == 0 && entry.Word(0) != 0)
            emptied.push_back(c);
        const UgdsID_t parent = entry.Word(3);
        if (parent == c)
            return 0;  // a damaged entry would loop
        c = parent;
    }
    // Emptied categories go once the counts above them are right; each takes its parent's
    // sub-category with it, which may empty the parent in turn.
    for (UgdsID_t id : emptied) {
        if (!DeleteCategory(engine, id)) {
            UGDS_Trace("Internal error during delete category %08X.", static_cast<unsigned>(id));
            return 0;
        }
    }
    return 1;
}

const char* CAT_GetText(UGDS& engine, UgdsID_t id)
{
    if (!IsCategory(id)) {
        engine.SetError(UGDS_ERR_WRONG_ID, 0);
        return nullptr;
    }
    char16_t name[kUgdsCpNameUnits] = {};
    uint32_t location = 0, parent = 0;
    uint8_t e[32];
    {
        CSmart_IDT_Entry entry(engine, id, true);
        if (!entry.Ok() || entry.Word(0) == 0)
            return nullptr;
        std::memcpy(e, entry.Data(), sizeof e);
        location = entry.Word(2);
        parent = entry.Word(3);
    }
    uint32_t reference = 0;
    std::memcpy(&reference, e, 4);
    if (!engine.Strips().NameAt(reference, name, kUgdsCpNameUnits))
        return nullptr;
    std::u16string path;
    if (id != kUgdsRootCategory && (location >> 20) != 0) {
        UgdsXmlSlotAccess access(engine, location >> 20, true);
        if (!access.Ok())
            return nullptr;
        char16_t stored[UgdsDataFileRecord::kPathUnits];
        UgdsDataFileRecord(access.Data()).Path(stored);
        path = stored;
    }
    // The name and path are the user's: escaped, so "<" or "&" cannot break the text.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<category>\r\n    <id>" + std::to_string(static_cast<int>(id)) +
        "</id>\r\n    <name>" + Escaped(engine, name) + "</name>\r\n    <parent_category_id>" +
        std::to_string(static_cast<int>(parent)) + "</parent_category_id>\r\n    <categories_on_first_level_inside>" +
        std::to_string(U16(e, kFirstSubs)) + "</categories_on_first_level_inside>\r\n    <categories_total_inside>" +
        std::to_string(U16(e, kTotalSubs)) + "</categories_total_inside>\r\n    <items_on_first_level_inside>" +
        std::to_string(I32(e, kFirstItems)) + "</items_on_first_level_inside>\r\n    <items_total_inside>" +
        std::to_string(I32(e, kTotalItems)) + "</items_total_inside>\r\n    <mnemonic_id>" +
        std::to_string(U16(e, kMnemonic)) + "</mnemonic_id>\r\n    <xml_file_name>" + Escaped(engine, path) +
        "</xml_file_name>\r\n</category>";
    uint8_t* out = engine.GetOutputBuffer(std::max<size_t>(959, text.size() + 1));
    if (out == nullptr)
        return nullptr;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return reinterpret_cast<const char*>(out);
}

// ---- The name list ---------------------------------------------------------------------

int CAT_LoadNames(UGDS& engine)
{
    UgdsCategoryNames& list = NamesOf(engine);
    list.path = kUgdsCategoryNamesPath;
    list.names.clear();
    list.cursor = 0;
    cvnHANDLE file = cvnOS_CreateFile(list.path.c_str(), CVN_OPEN_READ);
    if (file == nullptr || file == CVN_INVALID_HANDLE_VALUE)
        return 1;
    uint32_t size = 0;
    std::string bytes;
    bool ok = cvnOS_GetFileSize(file, &size) == 1 && size <= kMaxNamesFile;
    if (ok && size != 0) {
        bytes.resize(size);
        ok = cvnOS_ReadFile(file, bytes.data(), size) == static_cast<int32_t>(size);
    }
    cvnOS_CloseFile(file);
    if (!ok) {
        UGDS_Trace("CAT_LoadNames: the names file is not read.");
        return 1;
    }
    const std::u16string text = cvnHost::ToUtf16(bytes);
    // As the wide stream hands it out: up to 119 characters, a line end ending the piece.
    for (size_t at = 0; at < text.size();) {
        size_t end = at;
        while (end < text.size() && end - at < kPieceUnits && text[end] != u'\n')
            ++end;
        if (end < text.size() && text[end] == u'\n' && end - at < kPieceUnits)
            ++end;
        const std::u16string_view piece(text.data() + at, end - at);
        const size_t stop = piece.find_first_of(u"\r\n");
        list.names.emplace_back(piece.substr(0, stop));
        at = end;
    }
    return 1;
}

int CAT_SaveNames(UGDS& engine)
{
    UgdsCategoryNames& list = NamesOf(engine);
    if (list.path.empty())
        return 0;
    std::string text;
    for (const std::u16string& name : list.names)
        text += cvnHost::ToUtf8(name) + "\n";
    return cvnXml_SafeWriteFile(list.path.c_str(), text.data(), text.size()) == 1 ? 1 : 0;
}

bool CAT_AddListedName(UGDS& engine, const std::u16string& name)
{
    UgdsCategoryNames& list = NamesOf(engine);
    if (name.empty() || std::find(list.names.begin(), list.names.end(), name) != list.names.end())
        return false;
    list.names.push_back(name);
    return true;
}

int CAT_Add(UGDS& engine, const char16_t* name)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine) || name == nullptr)
        return 0;
    UgdsCategoryNames& list = NamesOf(engine);
    if (std::find(list.names.begin(), list.names.end(), name) != list.names.end())
        return 1;
    list.names.emplace_back(name);
    return CAT_SaveNames(engine);
}

int CAT_Delete(UGDS& engine, const char16_t* name)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine) || name == nullptr)
        return 0;
    UgdsCategoryNames& list = NamesOf(engine);
    const auto listed = std::find(list.names.begin(), list.names.end(), name);
    if (listed != list.names.end())
        list.names.erase(listed);
    if (CAT_SaveNames(engine) != 1)
        return 0;
    UgdsStrips& strips = engine.Strips();
    const int at = strips.TM3_Find(kAbNameStrip, name);
    if (at < 0)
        return 1;
    std::vector<uint32_t> ids;
    if (!UgdsStripWords::Read(strips, kAbIdStrip, ids) || static_cast<size_t>(at) >= ids.size())
        return 1;
    const UgdsID_t category = ids[static_cast<size_t>(at)];
    UgdsSessionScope session(engine);
    if (!session.Ok())
        return 0;
    std::vector<uint32_t> members;
    if (strips.TM3_Remove(kAbNames, name, category) == 1) {
        AddWord(engine, kAbCategoryCount, -1);
        CSmart_IDT_Entry entry(engine, category);
        if (entry.Ok()) {
            entry.SetWord(0, 0);
            entry.MarkChanged();
        }
    }
    if (!UgdsStripWords::Section(strips, kAbSectionStrip, kAbMemberStrip, category, members))
        return 1;
    for (uint32_t member : members) {
        if (strips.TM1_Remove(kAbMembers, category, member) != 1)
            continue;
        AddWord(engine, kAbMemberCount, -1);
        // The entry forgets the category, or its later removal would miss the pair and fail.
        CSmart_IDT_Entry entry(engine, member);
        if (entry.Ok() && entry.Word(5) == category) {
            entry.SetWord(5, 0);
            entry.MarkChanged();
        }
    }
    return 1;
}

void CAT_Rewind(UGDS& engine)
{
    UgdsLock lock(engine.Lock());
    NamesOf(engine).cursor = 0;
}

const char16_t* CAT_GetNext(UGDS& engine)
{
    UgdsLock lock(engine.Lock());
    UgdsCategoryNames& list = NamesOf(engine);
    if (list.cursor >= list.names.size())
        return nullptr;
    return list.names[list.cursor++].c_str();
}

int CAT_DeleteAll(UGDS& engine)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    UgdsCategoryNames& list = NamesOf(engine);
    if (list.path.empty() || cvnOS_DeleteFile(list.path.c_str()) != 1)
        return 0;
    list.names.clear();
    list.cursor = 0;
    return 1;
}
