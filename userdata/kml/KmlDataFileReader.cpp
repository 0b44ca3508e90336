// The KML reader's custom-POI data-file mode (mode 3): the file becomes a category tree (the
// file, its named folders, a leaf category for the objects of each), its point placemarks custom
// points of interest registered in batches, its lines and polygons KML shapes; styles and style
// maps give the symbols through the symbol-lookup callback.
#include "KmlDialect.h"
#include "UGDS.h"
#include "UgdsCategories.h"
#include "UgdsKmlShapes.h"
#include "UgdsPointIndex.h"
#include "XmlFileReader.h"

#include "LanguageSortTable.h"

#include <algorithm>
#include <cstring>

using namespace KmlDialect;
using UgdsManager::UgdsID_t;

namespace {

constexpr int kBatch = 100;
constexpr char16_t kDefaultStyle[] = u"placepage_style";
// Points of one shape: the header's count field; a longer shape is refused whole.
constexpr size_t kMaxShapePoints = 0xFFFF;
constexpr size_t kMaxTupleUnits = 256;

bool HasDotDot(std::u16string_view name)
{
    size_t start = 0;
    for (;;) {
        const size_t end = name.find_first_of(u"/\\", start);
        if (name.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start) == u"..")
            return true;
        if (end == std::u16string_view::npos)
            return false;
        start = end + 1;
    }
}

}  // namespace

struct KmlFileReader::DataState {
    struct Style {
        std::u16string id, icon, lineColor, polyColor, lineWidth, polyFill;
    };
    struct Pair {
        std::u16string styleUrl, mapId, key;
    };
    struct Entry {
        UgdsID_t category = 0, leaf = 0;
        std::u16string name;
    };
    std::vector<Style> styles;
    Style style;
    std::vector<Pair> pairs;
    Pair pair;
    std::vector<Entry> entries;   // the file's own entry first
    std::vector<bool> openFolders;  // per open Folder element: it made an entry
    std::u16string folderName, folderStyle, drawOrder;
    std::u16string name, styleUrl;
    std::u16string pointText;
    // A shape's coordinates are taken tuple by tuple as their text arrives.
    std::u16string pending;
    std::vector<uint32_t> points;
    bool tooMany = false;
    bool tupleTooLong = false;
    std::vector<PointRecord> batch;
    int filled = 0;
    int64_t placemarkStart = 0;
    uint32_t geometryOffset = 0;
    bool documentOpen = false;
};

bool KmlFileReader::DataBegin()
{
    // Without an open store there is nothing to register into: the run only walks the
    // elements (the entry points refuse such a run before it starts).
    if (!engine_->Initialised())
        return true;
    data_ = std::make_shared<DataState>();
    data_->batch.assign(kBatch, PointRecord{});
    engine_->Progress().Begin(4, static_cast<double>(fileSize_));
    result_ = 0;
    return true;
}

uint16_t KmlFileReader::LookupSymbol(uint32_t kind, const std::u16string& text)
{
    const UgdsInitParams_t& params = engine_->Params();
    uint16_t symbol = 0;
    if (params.symbolLookup)
        params.symbolLookup(params.user, kind, text.c_str(), &symbol);
    return symbol;
}

const void* KmlFileReader::FindStyle(const std::u16string& reference) const
{
    std::u16string wanted = reference;
    for (const DataState::Pair& p : data_->pairs) {
        if (u"#" + p.mapId == wanted && (p.key.empty() || p.key == u"normal")) {
            wanted = p.styleUrl;
            break;
        }
    }
    for (const DataState::Style& s : data_->styles)
        if (u"#" + s.id == wanted)
            return &s;
    return nullptr;
}

// Icons may only name a member of the archive or a file in the KML file's folder: a reference
// that climbs out, is absolute or names a drive gives no icon.
void KmlFileReader::ResolveIconReference()
{
    std::u16string& icon = data_->style.icon;
    const bool web = icon.find(u"http://") != std::u16string::npos;
    if (web)
        icon = u"CommonIcons\\" + icon.substr(icon.rfind(u'/') + 1);
    const bool kmz = path_.size() > 4 &&
                     LanguageSortTable::Compare(LanguageSortTable::Default(), path_.c_str() + path_.size() - 4, u".kmz") == 0;
    const bool absolute = !icon.empty() && (icon[0] == u'/' || icon.compare(0, 2, u"\\\\") == 0);
    if (icon.empty() || absolute || icon.find(u':') != std::u16string::npos || HasDotDot(icon)) {
        icon.clear();
        return;
    }
    if (!web && kmz) {
        std::replace(icon.begin(), icon.end(), u'\\', u'/');
        if (icon[0] == u'/')
            icon.clear();
        return;
    }
    const size_t slash = path_.rfind(u'\\');
    if (slash == std::u16string::npos)
        return;
    std::replace(icon.begin(), icon.end(), u'/', u'\\');
    icon = path_.substr(0, icon[0] == u'\\' ? slash : slash + 1) + icon;
}

UgdsID_t KmlFileReader::MakeCategory(const std::u16string& name, UgdsID_t parent, uint16_t symbol)
{
    const UgdsTextPosition position{0, static_cast<uint32_t>(fileNumber_) << 20};
    const UgdsID_t id = CAT_FindOrCreate(*engine_, name.c_str(), parent, &position, static_cast<uint32_t>(storage_), symbol);
    ++result_;
    return id;
}

void KmlFileReader::CreatePendingFolder()
{
    DataState& d = *data_;
    if (d.folderName.empty())
        return;
    uint16_t symbol = 0;
    if (engine_->Params().symbolLookup) {
        auto style = static_cast<const DataState::Style*>(FindStyle(d.folderStyle));
        if (style == nullptr || style->icon.empty())
            style = static_cast<const DataState::Style*>(FindStyle(u"#" + d.folderName));
        if (style && !style->icon.empty())
            symbol = LookupSymbol(1024, style->icon);
    }
    const UgdsID_t category = MakeCategory(d.folderName, d.entries.back().category, symbol);
    d.entries.push_back({category, 0, d.folderName});
    if (!d.openFolders.empty())
        d.openFolders.back() = true;
    d.folderName.clear();
    d.folderStyle.clear();
}

UgdsID_t KmlFileReader::EnsureLeafCategory()
{
    DataState& d = *data_;
    DataState::Entry& e = d.entries.back();
    if (e.leaf == 0) {
        const std::u16string name = d.entries.size() == 1 ? KML_FileTitle(path_, false) : e.name;
        e.leaf = MakeCategory(name, e.category, 0);
    }
    return e.leaf;
}

void KmlFileReader::FlushBatch()
{
    DataState& d = *data_;
    if (d.filled == 0)
        return;
    const int registered = Point_IndexCPEverywhere(*engine_, d.batch.data(), d.filled);
    if (registered < 0) {
        d.filled = 0;
        errorReported_ = true;
        StopParse();
        return;
    }
    result_ += registered - d.filled;
    std::fill(d.batch.begin(), d.batch.end(), PointRecord{});
    d.filled = 0;
}

void KmlFileReader::AddPointObject()
{
    DataState& d = *data_;
    PointRecord& r = d.batch[static_cast<size_t>(d.filled)];
    const size_t n = std::min<size_t>(d.name.size(), kUgdsCpNameUnits - 1);
    std::memset(r.cp.name, 0, sizeof r.cp.name);
    std::copy_n(d.name.begin(), n, r.cp.name);
    d.name.clear();
    if (engine_->Params().symbolLookup) {
        auto style = static_cast<const DataState::Style*>(FindStyle(d.styleUrl));
        if (style && !style->icon.empty()) {
            std::u16string text = u"KMO|PT|" + style->icon;
            std::replace(text.begin(), text.end(), u'\\', u'/');
            r.cp.symbol = LookupSymbol(16, text);
        }
    }
    r.kind.customPoi.category = EnsureLeafCategory();
    r.cp.id = 4;
    r.textOffset = static_cast<uint32_t>(d.placemarkStart);
    const int64_t length = ByteIndex() - d.placemarkStart + (utf16_ ? 24 : 12);
    r.location = static_cast<uint32_t>(fileNumber_) << 20 | static_cast<uint32_t>(std::clamp<int64_t>(length, 0, 0xFFFFF));
    ++result_;
    engine_->Progress().Step(static_cast<double>(ByteIndex()));
    if (++d.filled == kBatch)
        FlushBatch();
}

void KmlFileReader::TakeShapeTuples(bool final)
{
    DataState& d = *data_;
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    size_t start = 0;
    for (;;) {
        while (start < d.pending.size() && blank(d.pending[start]))
            ++start;
        size_t end = start;
        while (end < d.pending.size() && !blank(d.pending[end]))
            ++end;
        if (end == d.pending.size() && !final)
            break;
        if (start == end)
            break;
        const std::vector<std::u16string> values =
            KML_SplitAtCommas(std::u16string_view(d.pending).substr(start, end - start));
        if (values.size() >= 2) {
            if (d.points.size() / 2 >= kMaxShapePoints) {
                d.tooMany = true;
            } else {
                UgdsStorePoint_t p;
                d.points.push_back(UgdsApi::LonToStoreUnits(p, UGDS::WcsToDouble(values[0].c_str(), nullptr)));
                d.points.push_back(UgdsApi::LatToStoreUnits(p, UGDS::WcsToDouble(values[1].c_str(), nullptr)));
            }
        }
        start = end;
    }
    d.pending.erase(0, start);
    if (d.pending.size() > kMaxTupleUnits) {
        d.pending.clear();
        d.tupleTooLong = true;  // no coordinate is that long: skipped to the next blank
    }
}

void KmlFileReader::AddShapeObject(bool polygon)
{
    DataState& d = *data_;
    TakeShapeTuples(true);
    KmlShapeHeader h;
    if (engine_->Params().symbolLookup) {
        if (auto style = static_cast<const DataState::Style*>(FindStyle(d.styleUrl))) {
            h.symbol = polygon ? LookupSymbol(8192, u"KMO|PG|" + style->lineColor + u"|" + style->lineWidth + u"|" +
                                                        style->polyFill + u"|" + style->polyColor)
                               : LookupSymbol(4096, u"KMO|PL|" + style->lineColor + u"|" + style->lineWidth);
        }
    }
    h.category = EnsureLeafCategory();
    h.textOffset = static_cast<uint32_t>(d.placemarkStart);
    h.textWord = static_cast<uint32_t>(fileNumber_) << 20 | (d.geometryOffset & 0xFFFFF);
    uint32_t order = 0;
    for (char16_t c : d.drawOrder)
        order = order * 10 + static_cast<uint32_t>(c - u'0');
    h.drawOrder = static_cast<uint8_t>(order);
    std::copy_n(d.name.begin(), std::min<size_t>(d.name.size(), 119), h.name);
    if (!d.tooMany) {
        const uint32_t count = static_cast<uint32_t>(d.points.size() / 2);
        if (polygon)
            UGDS_PolygonAdd(*engine_, h, d.points.data(), count);
        else
            KMAP_AddPolyline1(*engine_, h, d.points.data(), count);
    } else {
        engine_->SetError(UGDS_ERR_XML, 0);  // refused whole; the file goes on
    }
    ++result_;
    d.points.clear();
    d.pending.clear();
    d.tooMany = d.tupleTooLong = false;
}

int KmlFileReader::OnDataFileStart(const char16_t** attributes)
{
    DataState& d = *data_;
    auto attribute = [&](std::u16string_view wanted) {
        for (int i = 0; attributes[i]; i += 2)
            if (attributes[i] == wanted && attributes[i + 1][0] != 0)
                return std::u16string(attributes[i + 1]);
        return std::u16string(kDefaultStyle);
    };
    switch (stack_.Top()) {
    case kKml: {
        const std::u16string title = KML_FileTitle(path_, true);
        const UgdsID_t category = MakeCategory(title, kUgdsRootCategory, 0);
        d.entries.assign(1, {category, 0, title});
        d.styles.clear();
        break;
    }
    case kDocument: d.documentOpen = true; break;
    case kStyle: d.style.id = attribute(u"id"); break;
    case kStyleMap: d.pair.mapId = attribute(u"id"); break;
    case kFolder:
        // A folder opening inside a named one that has no placemark yet: the outer one is
        // made first, so the tree keeps the nesting.
        if (!d.entries.empty())
            CreatePendingFolder();
        d.openFolders.push_back(false);
        d.drawOrder.clear();
        break;
    case kPlacemark:
        d.placemarkStart = ByteIndex();
        d.geometryOffset = 0;
        if (!d.entries.empty())
            CreatePendingFolder();
        d.name.clear();
        d.styleUrl.clear();
        break;
    case kLineString:
    case kPolygon:
    case kMultiGeometry:
        if (d.geometryOffset == 0)
            d.geometryOffset = static_cast<uint32_t>(std::max<int64_t>(0, ByteIndex() - d.placemarkStart));
        break;
    case kPointCoordinates: d.pointText.clear(); break;
    case kLineCoordinates:
    case kRingCoordinates:
        d.pending.clear();
        d.tupleTooLong = false;
        break;
    default: break;
    }
    return 0;
}

void KmlFileReader::OnDataFileText(const char16_t* text, int length)
{
    DataState& d = *data_;
    switch (stack_.Top()) {
    case kPairKey: AppendText(d.pair.key, text, length); break;
    case kPairStyleUrl: AppendText(d.pair.styleUrl, text, length); break;
    case kIconHref: AppendText(d.style.icon, text, length); break;
    case kLineColor: AppendText(d.style.lineColor, text, length); break;
    case kLineWidth: AppendText(d.style.lineWidth, text, length); break;
    case kPolyColor: AppendText(d.style.polyColor, text, length); break;
    case kPolyFill: AppendText(d.style.polyFill, text, length); break;
    case kFolderName:
        if (d.documentOpen)
            AppendText(d.folderName, text, length);
        break;
    case kFolderStyleUrl: AppendText(d.folderStyle, text, length); break;
    case kFolderDrawOrder: AppendText(d.drawOrder, text, length); break;
    case kPlacemarkName: AppendText(d.name, text, length); break;
    case kPlacemarkStyleUrl: AppendText(d.styleUrl, text, length); break;
    case kPointCoordinates:
        if (d.pointText.size() + static_cast<size_t>(length) <= kMaxTupleUnits)
            d.pointText.append(text, static_cast<size_t>(length));
        break;
    case kLineCoordinates:
    case kRingCoordinates:
        if (d.tupleTooLong) {
            int i = 0;
            while (i < length && text[i] != u' ' && text[i] != u'\t' && text[i] != u'\r' && text[i] != u'\n')
                ++i;
            if (i == length)
                break;
            d.tupleTooLong = false;
            text += i;
            length -= i;
        }
        d.pending.append(text, static_cast<size_t>(length));
        TakeShapeTuples(false);
        break;
    default: break;
    }
}

void KmlFileReader::OnDataFileEnd()
{
    DataState& d = *data_;
    switch (stack_.Top()) {
    case kDocument: d.documentOpen = false; break;
    case kStyle:
        std::erase_if(d.styles, [&](const DataState::Style& s) { return s.id == d.style.id; });
        d.styles.push_back(std::move(d.style));
        d.style = {};
        break;
    case kPair:
        std::erase_if(d.pairs, [&](const DataState::Pair& p) { return p.mapId == d.pair.mapId && p.key == d.pair.key; });
        if (d.pair.styleUrl.empty())
            d.pair.styleUrl = u"#placepage_style";
        d.pairs.push_back(d.pair);
        d.pair.key.clear();
        d.pair.styleUrl.clear();
        break;
    case kIconHref: ResolveIconReference(); break;
    case kFolder:
        // Each folder keeps its own name and style reference: a folder without a placemark
        // still gets its category, and its end removes only the entry it made.
        if (!d.entries.empty())
            CreatePendingFolder();
        if (!d.openFolders.empty()) {
            if (d.openFolders.back() && d.entries.size() > 1)
                d.entries.pop_back();
            d.openFolders.pop_back();
        }
        d.folderName.clear();
        d.folderStyle.clear();
        d.drawOrder.clear();
        break;
    case kPoint:
        if (!d.entries.empty())
            AddPointObject();
        break;
    case kPointCoordinates: {
        const std::vector<std::u16string> values = KML_SplitAtCommas(d.pointText);
        PointRecord& r = d.batch[static_cast<size_t>(d.filled)];
        if (values.size() >= 2) {
            UgdsStorePoint_t p;
            r.cp.lon = UgdsApi::LonToStoreUnits(p, UGDS::WcsToDouble(values[0].c_str(), nullptr));
            r.cp.lat = UgdsApi::LatToStoreUnits(p, UGDS::WcsToDouble(values[1].c_str(), nullptr));
        }
        d.pointText.clear();
        break;
    }
    case kLineString:
    case kPolygon:
        if (!d.entries.empty())
            AddShapeObject(stack_.Top() == kPolygon);
        break;
    default: break;
    }
}

void KmlFileReader::DataFinish()
{
    if (data_)
        FlushBatch();
    engine_->Progress().End();
    data_.reset();
}
