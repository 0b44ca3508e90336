#include "CImageList.h"

#include "CIniFile.h"
#include "CObjectLayerWalker.h"
#include "CRefStrStd.h"
#include "CTokenizer.h"
#include "CVFileSystem.h"
#include "EngFileStream.h"
#include "EngPathFunctions.h"
#include "cvnHost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// ---- Streams and entries ----

CMediaStreamHandle::CMediaStreamHandle(std::unique_ptr<CMediaItem> item) : m_item(std::move(item)) {}

const char* CMediaStreamHandle::GetName() const
{
    return m_item != nullptr ? m_item->Name().c_str() : "";
}

const char* CMediaStreamHandle::GetText() const
{
    return m_item != nullptr ? m_item->Text().c_str() : "";
}

uint32_t CMediaStreamHandle::GetType() const
{
    return m_item != nullptr ? m_item->Category() : kMediaAnyCategory;
}

uint32_t CMediaStreamHandle::GetSize() const
{
    return m_item != nullptr ? m_item->Size() : 0;
}

uint32_t CMediaStreamHandle::Seek(int32_t offset, int origin)
{
    int64_t base = 0;
    if (origin == 1) {
        base = m_position;
    } else if (origin == 2) {
        base = GetSize();
    }
    const int64_t target = base + offset;
    m_position = static_cast<int32_t>(target);
    return target < 0 ? kNegativeSeek : 0;
}

uint32_t CMediaStreamHandle::Rewind()
{
    m_position = 0;
    return 0;
}

int32_t CMediaStreamHandle::Read(void* buffer, uint32_t count)
{
    const uint32_t size = GetSize();
    if (m_item == nullptr || static_cast<uint32_t>(m_position) >= size) {
        return 0;
    }
    m_item->Seek(0, m_position);
    const uint32_t left = size - static_cast<uint32_t>(m_position);
    const uint32_t read = m_item->Read(buffer, count < left ? count : left);
    m_position += static_cast<int32_t>(read);
    return static_cast<int32_t>(read);
}

bool CMediaStreamHandle::Open()
{
    m_position = 0;
    return m_item != nullptr;
}

int CMediaStreamHandle::Close()
{
    return 1;
}

CMediaEntryHandle::CMediaEntryHandle(std::unique_ptr<CMediaList> entry)
    : m_holder(std::make_shared<Holder>(Holder{std::move(entry), 0}))
{
}

uint32_t CMediaEntryHandle::GetItemCount() const
{
    return m_holder->entry != nullptr ? m_holder->entry->GetCount() : 0;
}

const char* CMediaEntryHandle::GetItemName(uint32_t index) const
{
    return m_holder->entry != nullptr ? m_holder->entry->GetName(index) : nullptr;
}

const char* CMediaEntryHandle::GetItemText(uint32_t index) const
{
    return m_holder->entry != nullptr ? m_holder->entry->GetText(index) : nullptr;
}

uint32_t CMediaEntryHandle::GetItemType(uint32_t index) const
{
    return m_holder->entry != nullptr ? m_holder->entry->GetCategory(index) : kMediaAnyCategory;
}

void CMediaEntryHandle::SetTag(int32_t value)
{
    m_holder->tag = value;
}

int32_t CMediaEntryHandle::GetTag() const
{
    return m_holder->tag;
}

std::unique_ptr<CMediaStreamHandle> CMediaEntryHandle::OpenItemStream(uint32_t index) const
{
    if (m_holder->entry == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CMediaItem> item = m_holder->entry->OpenItem(index);
    if (item == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<CMediaStreamHandle>(new (std::nothrow) CMediaStreamHandle(std::move(item)));
}

// ---- Image list ----

namespace {

void CloseImageFile(CImageFile* file)
{
    if (file != nullptr) {
        EngFileCloseLocked(&file->stream);
    }
}

}  // namespace

uint32_t CImageList::LoadFromIni(uint32_t row, CIniFile& ini, const char* section)
{
    if (row >= m_rows.size()) {
        m_rows.resize(row + 1u);
    }
    std::vector<std::unique_ptr<CImageFile>>& files = m_rows[row];
    uint32_t status = (static_cast<uint32_t>(files.size()) & kCountMask) | kNoFileLoaded;
    char key[2] = {'0', '\0'};
    while (ini.HasKey(section, key)) {
        char path[260] = {};
        ini.GetPath(section, key, "", path, sizeof path);
        auto file = std::make_unique<CImageFile>();
        if (CImageFile::Open(*file, path) != 1) {
            CloseImageFile(file.get());
            status = (status & kCountMask) | kOpenFailed;
            break;
        }
        files.push_back(std::move(file));
        status &= kCountMask;
        if (static_cast<unsigned char>(key[0]) == 255) {
            break;
        }
        key[0] = static_cast<char>(static_cast<unsigned char>(key[0]) + 1);
    }
    return status;
}

int32_t CImageList::ParseIndex(const char* text)
{
    if (text == nullptr || *text == '\0') {
        return kNoImage;
    }
    const char* colon = std::strchr(text, ':');
    if (colon == nullptr) {
        return kNoImage;
    }
    const auto file = static_cast<uint32_t>(std::strtol(text, nullptr, 10));
    const auto index = static_cast<uint32_t>(std::strtol(colon + 1, nullptr, 10));
    return static_cast<int32_t>((file << kFileShift) ^ (index & 0x3FFFFFu));
}

std::unique_ptr<CMediaEntryHandle> CImageList::GetEntry(uint32_t row, int32_t reference) const
{
    if (reference == kNoImage || row >= m_rows.size()) {
        return nullptr;
    }
    const uint32_t file = static_cast<uint32_t>(reference) >> kFileShift;
    if (file >= m_rows[row].size() || m_rows[row][file] == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CMediaList> entry = CreateMediaList(*m_rows[row][file], static_cast<uint32_t>(reference) & 0x3FFFFFu);
    if (entry == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<CMediaEntryHandle>(new (std::nothrow) CMediaEntryHandle(std::move(entry)));
}

std::unique_ptr<CMediaEntryHandle> CImageList::FindImage(uint32_t row, const char* text) const
{
    if (text == nullptr || *text == '\0') {
        return nullptr;
    }
    return GetEntry(row, ParseIndex(text));
}

uint32_t CImageList::GetFileCount(uint32_t row) const
{
    return row < m_rows.size() ? static_cast<uint32_t>(m_rows[row].size()) : 0;
}

void CImageList::Clear()
{
    for (auto& files : m_rows) {
        for (auto& file : files) {
            CloseImageFile(file.get());
        }
    }
    m_rows.clear();
}

std::unique_ptr<CMediaEntryHandle> GetObjectImage(const CImageList& images, const CObjectRecord& object,
                                                  uint8_t slotKind, const ModelPackageTable* table, int texture)
{
    if (texture != 0 && slotKind != 12) {
        return nullptr;
    }
    uint32_t file = texture != 0 ? 1 : 0;
    if (table != nullptr) {
        const auto slot = static_cast<uint16_t>(object.layerSlot);
        file = object.layerSlot >= 0 && slot < table->count && table->files != nullptr
                   ? table->files[slot][texture != 0 ? 1 : 0]
                   : 255;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%u:%u", file, static_cast<uint32_t>(object.objectNumber));
    return images.FindImage(static_cast<uint16_t>(object.mapIndex), text);
}

std::unique_ptr<CMediaEntryHandle> GetMapImage(const CImageList& images, uint32_t mapIndex, uint32_t imageFlag)
{
    if (imageFlag == 0) {
        return nullptr;
    }
    char text[16];
    std::snprintf(text, sizeof text, "1:%u", 0u);
    return images.FindImage(mapIndex, text);
}

// ---- External images ----

namespace {

int LinkThroughFileSystem(const char* mapPath, const char* file)
{
    CVFileSystem* fs = CVFileSystem::Existing();
    return fs != nullptr ? fs->LinkContainers(mapPath, file, 0) : 0;
}

bool InsideDeviceRoot(const char* path)
{
    std::u16string wide;
    for (const char* p = path; *p != '\0'; ++p) {
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    }
    return cvnHost::ResolvePath(wide).has_value();
}

}  // namespace

int CMultimediaConfig::Load(CIniFile& ini, const char* mapPath, LinkFn link)
{
    std::string value(4096, '\0');
    ini.GetString("MULTIMEDIA_DATA", "EXTERNAL_IMAGE", "", value.data(), static_cast<uint32_t>(value.size()));
    value.resize(std::strlen(value.c_str()));
    // A value that filled the buffer may end in a cut name, which could name another file.
    const bool cut = value.size() + 1 >= 4096;
    if (value.empty() || mapPath == nullptr) {
        return 1;
    }
    if (link == nullptr) {
        link = &LinkThroughFileSystem;
    }
    CRefStrStd folder;
    EngPathFolder(mapPath, folder);
    CTokenizer tokens(value.data());
    for (;;) {
        tokens.SkipBlanks();
        const char* token = tokens.NextToken();
        if (token == nullptr || *token == '\0') {
            break;
        }
        if (cut && tokens.current != nullptr && *tokens.current == '\0' && tokens.overwritten == nullptr) {
            break;   // the last name of a cut value
        }
        if (std::strlen(token) >= kTokenSize) {
            continue;   // longer than its buffer: refused, not cut to another name
        }
        CRefStrStd joined;
        if (EngPathJoinToFolder(folder.c_str(), token, joined) != 1 || !InsideDeviceRoot(joined.c_str())) {
            continue;
        }
        link(mapPath, joined.c_str());
    }
    return 1;
}
