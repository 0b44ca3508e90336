// The descriptor of a map set: the text file "cvg_map.msf" inside the map set's container, read
// into memory once. Its key lines give the map type, the feature families, the image box, seven
// counters and 23 texts; whatever the file lacks keeps its default (type 0, box and counters 0,
// no features, empty texts).
//
// The texts point into the descriptor's own copy of the file and live exactly as long as the
// descriptor. After construction nothing changes, so any thread may read a descriptor it
// holds a use of (CMapSetDescriptorRef).
#pragma once

#include <cstddef>
#include <cstdint>

class CMapSetDescriptor {
public:
    static constexpr const char* kFileName = "cvg_map.msf";

    // Map types of MAP_TYPE.
    static constexpr int32_t kTypeNone = 0;
    static constexpr int32_t kTypeBase = 1;
    static constexpr int32_t kTypeDetailed = 2;
    static constexpr int32_t kTypePoi = 3;
    static constexpr int32_t kTypeLight = 4;
    static constexpr int32_t kTypeTopo = 6;
    static constexpr int32_t kTypeRaster = 7;

    // FEATURE_SET letters; a letter's bit is its position here.
    static constexpr const char* kFeatureAlphabet = "MTRPJSLACUWXNIFGZBDE";

    enum Counter : int {
        kMapCount,
        kLayerCount,
        kCategoryCount,
        kPoiCount,
        kSuggestedMemory,
        kRequiredMemory,
        kIsKovaMap,
        kCounterCount
    };

    enum Text : int {
        kImgName,
        kImgDate,
        kImgVersion,
        kKovaImgVersion,
        kDaySkin,
        kNightSkin,
        kKovaVersion,
        kVendorId,
        kRegionId,
        kCompilerVersion,
        kZantroLibVersion,
        kImgRegions,
        kAdditionalComments,
        kCompatibleLibVersion,
        kMsfVersion,
        kMsfCreationDate,
        kCopyRightInfo,
        kBuild,
        kProduct,
        kProvider,
        kCopyRightLocation,
        kBrandLogoLocation,
        kContactInfo,
        kTextCount
    };

    // Reads the descriptor of the container at containerPath (the container is mounted for the
    // read only). Never fails: a missing container or file, a short read or no memory leave
    // the defaults.
    explicit CMapSetDescriptor(const char* containerPath);
    ~CMapSetDescriptor();
    CMapSetDescriptor(const CMapSetDescriptor&) = delete;
    CMapSetDescriptor& operator=(const CMapSetDescriptor&) = delete;

    // On the engine heap; null when memory runs out.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Applies one key line; keys compare without case, unknown keys are ignored. A text value
    // is kept by pointer: it must live as long as the descriptor.
    void SetValue(const char* key, const char* value);

    int32_t GetMapType() const { return m_mapType; }
    uint32_t GetFeatureSet() const { return m_featureSet; }
    // The bit of a FEATURE_SET letter, -1 for any other character.
    static int FeatureBit(char letter);
    // The four IMAGE_BB numbers in file order.
    double GetImageBox(int index) const { return index >= 0 && index < 4 ? m_imageBox[index] : 0.0; }
    int32_t GetCounter(Counter counter) const;
    // Never null.
    const char* GetText(Text text) const;

private:
    void Read(const char* containerPath);

    const char* m_texts[kTextCount];
    int32_t m_counters[kCounterCount] = {};
    int32_t m_mapType = kTypeNone;
    double m_imageBox[4] = {0, 0, 0, 0};
    uint32_t m_featureSet = 0;
    char* m_buffer = nullptr;   // the file, cut into keys and values
};
