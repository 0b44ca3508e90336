// Pictures by id, path or PNG bytes, turned into the device's bitmaps. Every operation defaults to
// "none", so a provider implements only what it has.
#pragma once

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace UserDataObjects {

struct DeviceBitmap;
struct BitmapElement;

class IPictureProvider {
public:
    using ElementArray = std::vector<std::unique_ptr<BitmapElement>>;

    virtual ~IPictureProvider() = default;

    // The drawing elements of a picture id; null when there is none.
    virtual const ElementArray* GetImageNode(int id)
    {
        (void)id;
        return nullptr;
    }
    virtual std::unique_ptr<DeviceBitmap> LoadPicture(const QString& path)
    {
        (void)path;
        return nullptr;
    }
    virtual std::unique_ptr<DeviceBitmap> LoadPictureFromMemory(const char* bytes, size_t length)
    {
        (void)bytes;
        (void)length;
        return nullptr;
    }
    virtual void ClearCache() {}
};

}  // namespace UserDataObjects
