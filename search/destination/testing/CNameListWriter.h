// Writes name-list files (".nlt", and the ".idx" of the keyed street files) for tests: letter
// trees over given names with either bitmap packing and the built-in or a stored alphabet, and
// mounts them in a map container held in memory.
#pragma once

#include "CContainerImageWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cvnNameListTesting {

struct NameListFormat {
    bool packed = true;
    int32_t flags = 0;
    int32_t alphabetKind = 1;   // 1 built in; other values store the alphabet
    // Stored alphabets: the characters (1 to 4 bytes each) and their code page. Empty: the
    // characters of the names.
    std::vector<std::string> alphabet;
    uint32_t codePage = 1252;
    bool markLeaves = true;   // false writes childless nodes with an empty child table
    std::string version;      // written in place of "1.<packed>.<flags>.<kind>" when not empty
};

// One whole-file list of the directory.
struct DirectoryList {
    int8_t kind = 1;   // 1 city names, 5 postal codes
    std::vector<std::string> names;
    int32_t key = -1;
    int32_t present = 1;
};

struct WrittenFile {
    std::string bytes;
    // The offset of the node of every prefix, per list (per area key for keyed files).
    std::map<int32_t, std::map<std::string, uint32_t>> nodes;
    std::string index;   // keyed files only
};

class CNameListWriter {
public:
    static WrittenFile BuildList(const NameListFormat& format, const std::vector<DirectoryList>& lists);
    // Keyed street file: one tree per area key (1 up); keys without names get a record whose
    // first word is not the key.
    static WrittenFile BuildKeyed(const NameListFormat& format, const std::map<int32_t, std::vector<std::string>>& areas);
    // The characters of a name in the code page.
    static std::vector<std::string> Characters(const std::string& name, uint32_t codePage);
};

// Mounts a container of the given files under its name; releases it when it goes.
class MountedNameLists {
public:
    MountedNameLists(const std::string& container, const std::vector<cvnMapTesting::ContainerFile>& files);
    ~MountedNameLists();
    MountedNameLists(const MountedNameLists&) = delete;
    MountedNameLists& operator=(const MountedNameLists&) = delete;

    bool IsMounted() const { return m_index >= 0; }
    // The virtual path of a file inside the container.
    std::string PathOf(const std::string& file) const;

private:
    std::string m_container;
    int m_index = -1;
};

}  // namespace cvnNameListTesting
