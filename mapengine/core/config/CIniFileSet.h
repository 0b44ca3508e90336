// The additional configuration file that the main configuration parser keeps for semantic
// types, and whether the set owns it: an owned file goes with the set.
#pragma once

class CIniFile;

class CIniFileSet {
public:
    CIniFileSet() = default;
    ~CIniFileSet();
    CIniFileSet(const CIniFileSet&) = delete;
    CIniFileSet& operator=(const CIniFileSet&) = delete;

    // Takes the file (destroying an owned previous one); owns tells whether it goes with the set.
    void SetFile(CIniFile* file, bool owns);
    CIniFile* GetFile() const { return m_file; }
    bool OwnsFile() const { return m_owns; }

private:
    CIniFile* m_file = nullptr;
    bool m_owns = false;
};
