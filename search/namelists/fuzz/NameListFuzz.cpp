// libFuzzer target of the name-list reader: the input is a name-list file and its index (a
// 32-bit length of the first, then both), mounted in a memory container and walked as the
// keyboard screens walk it: opened as both directory lists and as a keyed street file, then
// asked for prefixes typed, deleted and changed, in several areas. Whatever the bytes, every
// read must stay in its buffers.
#include "CNameListFile.h"
#include "FuzzContainer.h"

#include <algorithm>
#include <cstring>

namespace {

class MountedPair {
public:
    MountedPair(const std::string& list, const std::string& index)
    {
        cvnMapTesting::ContainerImage image;
        image.files.push_back({"f.nlt", list});
        image.files.push_back({"f.idx", index});
        EngMountRecord record;
        record.path = "fuzz.img";
        record.stream = new cvnMapTesting::CMemoryContainerStream("fuzz.img",
                                                                  cvnMapTesting::CContainerImageWriter::Build(image));
        record.ownsStream = 1;
        m_index = CVFileSystem::MountImage(record, nullptr);
        cvnConfigFuzz::Check(m_index >= 0);
    }
    ~MountedPair() { EngReleaseContainer(m_index); }
    MountedPair(const MountedPair&) = delete;
    MountedPair& operator=(const MountedPair&) = delete;

private:
    int m_index = -1;
};

void Walk(CNameListFile& file, int32_t key)
{
    static const char* const prefixes[] = {"", "S", "SA", "SAN", "SA", "SE", "SAINT-", "PAR", "P", "",
                                           "E", "EL", "ELM", "ELM S", "\xC3\x9C", "9A", ";"};
    for (const char* prefix : prefixes) {
        CLetterList list;
        const int answered = key == 0 ? file.NextLetters(prefix, list) : file.NextLettersForKey(prefix, key, list);
        cvnConfigFuzz::Check(answered == 0 || answered == 1);
        cvnConfigFuzz::Check(list.Length() < list.Capacity() && list.Data()[list.Length()] == '\0');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cvnConfigFuzz::SetUpOnce();
    if (size < 4) {
        return 0;
    }
    uint32_t split = 0;
    std::memcpy(&split, data, 4);
    const size_t listBytes = std::min<size_t>(split, size - 4);
    const std::string list(reinterpret_cast<const char*>(data) + 4, listBytes);
    const std::string index(reinterpret_cast<const char*>(data) + 4 + listBytes, size - 4 - listBytes);
    MountedPair mounted(list, index);
    {
        CNameListFile file;
        for (int mode : {1, 5}) {
            const int opened = file.OpenList("\\\\.\\fuzz.img|f.nlt", 2, mode);
            cvnConfigFuzz::Check(opened == 0 || opened == 2 || opened == 3);
            Walk(file, 0);
            file.GetFlags();
        }
        const int keyed = file.OpenKeyed("\\\\.\\fuzz.img|f.nlt", 2);
        cvnConfigFuzz::Check(keyed >= 0 && keyed <= 3);
        for (int32_t key : {1, 2, 1, 3, 0x1FFFFFFE, 7}) {
            Walk(file, key);
        }
    }
    return 0;
}
