// A store with the four address-book files in the address-book folder, and entry documents.
#pragma once

#include "UgdsAddressBook.h"
#include "UgdsDataFiles.h"
#include "UgdsPathText.h"
#include "UgdsTestStore.h"

#include <cstdlib>
#include <string>

namespace UgdsTesting {

constexpr char kAbHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<cvnAddressBook version=\"1\">\r\n";
constexpr char kAbEnd[] = "\r\n</cvnAddressBook>";
// Host paths of the four files, by sub-type.
constexpr const char* kAbHostFiles[] = {"HDD/USR/AB/book.abx", "HDD/USR/AB/prev.abx", "HDD/USR/AB/trips.abx",
                                        "HDD/USR/AB/log.abx"};

inline std::string AbDocument(const std::string& item) { return kAbHead + item + kAbEnd; }

class AddressBookStoreTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        paths_ = BuildMutablePaths(StandardPathKeys(), false);
        params_.mutablePaths = paths_.c_str();
        params_.mountedStorages = 1;
        params_.addressBookFile = u"\\HDD\\USR\\AB\\book.abx";
        params_.prevDestFile = u"\\HDD\\USR\\AB\\prev.abx";
        params_.itineraryFile = u"\\HDD\\USR\\AB\\trips.abx";
        params_.logBookFile = u"\\HDD\\USR\\AB\\log.abx";
    }
    void TearDown() override
    {
        if (api_.Engine() && (Engine().Flags() & UGDS::kFlagSession))
            Engine().EndSession();
        StoreTest::TearDown();
    }
    // A restart that rebuilds the index from the files: UGDS.BIN is gone.
    bool Rebuild()
    {
        api_.DeInit();
        std::filesystem::remove(Host(kBinHost));
        return Open();
    }
    uint32_t Add(const std::string& item, uint32_t subType)
    {
        return api_.AB_UpdateEntry(0, AbDocument(item).c_str(), subType);
    }
    std::string File(uint32_t subType) const { return ReadHost(kAbHostFiles[subType]); }
    bool Lints(uint32_t subType) const
    {
        return std::system(("xmllint --noout '" + Host(kAbHostFiles[subType]) + "' 2>/dev/null").c_str()) == 0;
    }
    std::string Text(uint32_t id)
    {
        const char* text = api_.AB_GetEntryText(id);
        return text ? text : "(null)";
    }

    std::u16string paths_;
};

}  // namespace UgdsTesting
