// libFuzzer target of the address-book reader: the input is an entry document in memory (mode
// 14); a run that succeeds gives one entry whose texts and positions lie within the input.
#include "UGDS.h"
#include "UgdsAddressBook.h"
#include "XmlFileReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static UGDS engine;
    engine.SetError(0, 0);
    std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderAddressBook);
    if (!reader)
        std::abort();
    AbEntryInfo info;
    if (!reader->ReadAddressBookEntry(data, size, &info)) {
        const int error = engine.LastError();
        if (error != UGDS_ERR_XML && error != UGDS_ERR_WRONG_DATA && error != UGDS_OK)
            std::abort();
        return 0;
    }
    const auto inside = [size](uint32_t offset, uint32_t location) {
        return offset <= size && (location & 0xFFFFF) <= size - offset;
    };
    if (info.name.size() > kUgdsAbNameUnits || info.category.size() > kUgdsAbNameUnits ||
        !inside(info.textOffset, info.location) || info.special > 5 || info.addressCount != info.addresses.size())
        std::abort();
    for (const PointRecord& address : info.addresses)
        if (!inside(address.textOffset, address.location) || address.textOffset < info.textOffset)
            std::abort();
    return 0;
}
