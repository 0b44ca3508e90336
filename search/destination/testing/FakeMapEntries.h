// Map list entries for the destination search's tests: a map that is an identity (with the
// container and file name a test sets) and a map set that is its path and at most one map.
#pragma once

#include "CMapList.h"

#include <cstdint>
#include <string>
#include <utility>

namespace cvnDestinationTesting {

class FakeMap final : public CMapInfoEntry {
public:
    void GetBounds(double out[4]) const override { out[0] = out[1] = out[2] = out[3] = 0.0; }
    const char* GetName() const override { return "map"; }
    uint16_t GetLayerCount() const override { return 0; }
    const char* GetLayerId(uint16_t) const override { return nullptr; }
    const char* GetContainer() const override { return container.c_str(); }
    int32_t GetMapKind() const override { return 1; }
    const char* GetFileName() const override { return fileName.c_str(); }
    uint32_t GetVersionId() const override { return 0; }
    int32_t GetReserved() const override { return 0; }
    const char* GetVersionText() const override { return nullptr; }
    IMapCustomIcons** GetCustomIconsRef() override { return &m_icons; }
    bool HasZLevels() const override { return false; }
    uint16_t GetNumber() const override { return 0; }
    uint16_t GetFirstLayer() const override { return 0xFFFF; }

    std::string container;
    std::string fileName;

private:
    IMapCustomIcons* m_icons = nullptr;
};

// Without a descriptor; lists first when a test sets it.
class FakeMapSet : public CMapEntry {
public:
    explicit FakeMapSet(std::string name = "set") : m_name(std::move(name)) {}
    const char* GetName() override { return m_name.c_str(); }
    uint32_t GetLayerCount() const override { return 0; }
    uint16_t GetMapCount() const override { return first != nullptr ? 1 : 0; }
    CMapInfoEntry* GetMapAt(uint16_t index) const override { return index == 0 ? first : nullptr; }
    int32_t GetMapKind() const override { return 1; }
    CMapInfoEntry* FindMap(const char*) const override { return nullptr; }
    const char* GetVersionText() const override { return nullptr; }
    int32_t GetReserved8() const override { return 0; }
    uint32_t GetVersionId() const override { return 0; }
    int32_t GetReserved10() const override { return 0; }
    int32_t GetReserved11() const override { return 0; }
    const char* GetComment() const override { return ""; }
    const char* GetExtraText() const override { return nullptr; }
    int32_t GetReserved14() const override { return 0; }
    int32_t GetReserved15() const override { return 0; }
    int32_t GetMapType() override { return 0; }
    uint16_t GetLanguageCount() const override { return 0; }
    const int32_t* GetLanguages() const override { return nullptr; }
    CMapSetDescriptorRef** GetDescriptorRef() override { return &m_descriptor; }

    CMapInfoEntry* first = nullptr;

private:
    std::string m_name;
    CMapSetDescriptorRef* m_descriptor = nullptr;
};

}  // namespace cvnDestinationTesting
