#include "GcAttributeCatalogue.h"

#include "FileUtils.h"
#include "cvnXml.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>
#include <limits>

namespace {

const char* const kTextContext = "Geocache attributes";

// Indexed by id; 16 has no text. Ids from 45 on have none either.
const std::array<const char*, 45> kBuiltInTexts = {
    QT_TRANSLATE_NOOP("Geocache attributes", "Unknown attribute"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Dogs"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Access or parking fee"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Climbing gear"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Boat"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Scuba gear"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Recommended for kids"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Takes less than an hour"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Scenic view"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Significant hike"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Difficult climbing"),
    QT_TRANSLATE_NOOP("Geocache attributes", "May require wading"),
    QT_TRANSLATE_NOOP("Geocache attributes", "May require swimming"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Available at all times"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Recommended at night"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Available during winter"),
    nullptr,
    QT_TRANSLATE_NOOP("Geocache attributes", "Poison plants"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Snakes"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Ticks"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Abandoned mines"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Cliff / falling rocks"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Hunting"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Dangerous area"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Wheelchair accessible"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Parking available"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Public transportation"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Drinking water nearby"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Public restrooms nearby"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Telephone nearby"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Picnic tables nearby"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Camping available"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Bicycles"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Motorcycles"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Quads"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Off-road vehicles"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Snowmobiles"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Horses"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Campfires"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Thorns"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Stealth required"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Stroller accessible"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Needs maintenance"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Watch for livestock"),
    QT_TRANSLATE_NOOP("Geocache attributes", "Flashlight required"),
};

// Decoded icons are bounded in bytes as well as in side length.
constexpr int kIconAllocationLimitMb = 16;

const char16_t* Utf16(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

QString TextOf(const cvnXmlElement* element)
{
    const char16_t* text = element != nullptr ? cvnXmlElement_GetText(element) : nullptr;
    return text != nullptr ? QString::fromUtf16(text) : QString();
}

QString ChildText(const cvnXmlElement* element, const char16_t* name)
{
    return TextOf(cvnXmlElement_FindChild(element, name));
}

// The folder of a device path: up to its last separator, with a separator at the end.
QString FolderOf(const QString& path)
{
    const QString trimmed = path.trimmed();
    const qsizetype at = std::max(trimmed.lastIndexOf(QLatin1Char('\\')), trimmed.lastIndexOf(QLatin1Char('/')));
    return (at < 0 ? QString() : trimmed.left(at)) + QLatin1Char('\\');
}

struct ParserDeleter {
    void operator()(cvnXmlParser* parser) const { cvnXmlParser_Free(parser); }
};
struct DocumentDeleter {
    void operator()(cvnXmlDocument* document) const { cvnXmlDocument_Free(document); }
};

}  // namespace

// ---- items ------------------------------------------------------------------------------------

CGcAttributeItem::CGcAttributeItem(CGcAttributeCatalogue* owner, int32_t id) : m_owner(owner), m_id(id) {}

QString CGcAttributeItem::GetText(bool yes) const
{
    if (yes) {
        if (!m_textYes.isEmpty())
            return m_textYes;
        return CGcAttributeCatalogue::BuiltInText(m_id);
    }
    // There are no built-in no-texts.
    if (!m_textNo.isEmpty())
        return m_textNo;
    return GetText(true);
}

QString CGcAttributeItem::GetIconPath(bool yes) const
{
    return yes ? m_iconYesPath : m_iconNoPath;
}

QPixmap CGcAttributeItem::GetIcon(bool yes)
{
    if (yes) {
        if (m_iconYes.isNull() && !m_iconYesPath.isEmpty())
            m_iconYes = CGcAttributeCatalogue::LoadIcon(m_iconYesPath);
        // The unknown attribute's own icon is reloaded after ReleaseIcons too (its path is kept
        // only when it loaded), so that the items falling back to it do not lose it for good.
        if (m_iconYes.isNull() && m_id != 0 && m_owner != nullptr) {
            CGcAttributeItem* unknown = m_owner->ItemAt(0);
            if (unknown != nullptr && unknown != this)
                m_iconYes = unknown->GetIcon(true);
        }
        return m_iconYes;
    }
    if (m_iconNo.isNull()) {
        if (!m_iconNoPath.isEmpty())
            m_iconNo = CGcAttributeCatalogue::LoadIcon(m_iconNoPath);
        if (m_iconNo.isNull()) {
            const QPixmap base = GetIcon(true);
            const QPixmap stencil = m_owner != nullptr ? m_owner->Stencil() : QPixmap();
            if (!base.isNull() && !stencil.isNull()) {
                QPixmap struck = base.copy();
                QPainter painter(&struck);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawPixmap(struck.rect(), stencil);
                painter.end();
                m_iconNo = struck;
            }
        }
    }
    return m_iconNo;
}

// ---- catalogue --------------------------------------------------------------------------------

CGcAttributeCatalogue::CGcAttributeCatalogue() = default;

CGcAttributeCatalogue::~CGcAttributeCatalogue() = default;

void CGcAttributeCatalogue::Clear()
{
    m_folder.clear();
    m_stencil = QPixmap();
    m_items.clear();
}

void CGcAttributeCatalogue::ReleaseIcons()
{
    for (const std::unique_ptr<CGcAttributeItem>& item : m_items) {
        item->m_iconYes = QPixmap();
        item->m_iconNo = QPixmap();
    }
}

CGcAttributeItem* CGcAttributeCatalogue::ItemAt(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

CGcAttributeItem* CGcAttributeCatalogue::FindItem(int32_t id)
{
    // |INT32_MIN| has no item: every id in the catalogue is at most INT32_MAX.
    if (id == std::numeric_limits<int32_t>::min())
        return nullptr;
    id = id < 0 ? -id : id;
    if (id < Count() && m_items[static_cast<size_t>(id)]->m_id == id)
        return m_items[static_cast<size_t>(id)].get();
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), id,
                                     [](const std::unique_ptr<CGcAttributeItem>& item, int32_t key) {
                                         return item->m_id < key;
                                     });
    if (it == m_items.end() || (*it)->m_id != id)
        return nullptr;
    return it->get();
}

QString CGcAttributeCatalogue::BuiltInText(int32_t id)
{
    if (id < 0 || id >= static_cast<int32_t>(kBuiltInTexts.size()) || kBuiltInTexts[static_cast<size_t>(id)] == nullptr)
        return QString();
    return QCoreApplication::translate(kTextContext, kBuiltInTexts[static_cast<size_t>(id)]);
}

QPixmap CGcAttributeCatalogue::LoadIcon(const QString& path)
{
    const QString host = HostPathOf(path);
    if (host.isEmpty())
        return QPixmap();
    QImageReader reader(host);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kIconAllocationLimitMb);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxIconSide || size.height() > kMaxIconSide))
        return QPixmap();
    const QImage image = reader.read();
    if (image.isNull() || image.width() > kMaxIconSide || image.height() > kMaxIconSide)
        return QPixmap();
    return QPixmap::fromImage(image);
}

int CGcAttributeCatalogue::Load(const QString& path)
{
    Clear();
    if (path.isEmpty())
        return 0;
    std::unique_ptr<cvnXmlParser, ParserDeleter> parser(cvnXmlParser_New());
    if (!parser)
        return 0;
    // A file that cannot be opened fails the parse as well.
    const int32_t parsed = cvnXmlParser_ParseFile(parser.get(), Utf16(path));
    std::unique_ptr<cvnXmlDocument, DocumentDeleter> document(cvnXmlParser_GetDocument(parser.get()));
    if (parsed == 0 || !document)
        return 0;

    m_folder = FolderOf(path);
    const cvnXmlElement* root = cvnXmlDocument_GetRoot(document.get());
    const char16_t* rootName = root != nullptr ? cvnXmlElement_GetName(root) : nullptr;
    if (rootName == nullptr || std::u16string_view(rootName) != u"GeocacheAttributes") {
        Clear();
        return 0;
    }
    const QString stencilName = ChildText(root, u"StrikeoutStencilIcon");
    if (stencilName.isEmpty() || (m_stencil = LoadIcon(m_folder + stencilName)).isNull()) {
        Clear();
        return 0;
    }

    auto unknown = std::make_unique<CGcAttributeItem>(this, 0);
    const QString unknownName = ChildText(root, u"UnknownAttributeIcon");
    if (!unknownName.isEmpty()) {
        unknown->m_iconYesPath = m_folder + unknownName;
        unknown->m_iconYes = LoadIcon(unknown->m_iconYesPath);
        if (unknown->m_iconYes.isNull())
            unknown->m_iconYesPath.clear();
    }
    const cvnXmlElement* list = cvnXmlElement_FindChild(root, u"AttributeList");
    if (list == nullptr) {
        Clear();
        return 0;
    }

    const QPixmap unknownIcon = unknown->m_iconYes;
    m_items.push_back(std::move(unknown));
    m_items.reserve(static_cast<size_t>(std::max(list->childCount, 0)) + 1);
    bool inPlace = true;
    for (const cvnXmlElement* element = cvnXmlElement_NextChild(list, nullptr); element != nullptr;
         element = cvnXmlElement_NextChild(list, element)) {
        const char16_t* name = cvnXmlElement_GetName(element);
        if (name == nullptr || std::u16string_view(name) != u"Attribute")
            continue;
        const cvnXmlAttribute* idAttribute = cvnXmlElement_FindAttribute(element, u"id");
        if (idAttribute == nullptr)
            continue;
        const char16_t* idText = cvnXmlAttribute_GetValue(idAttribute);
        const int32_t id = ParseGcAttributeId(idText != nullptr ? QString::fromUtf16(idText) : QString());
        if (id <= 0)
            continue;
        auto item = std::make_unique<CGcAttributeItem>(this, id);
        const QString iconYes = ChildText(element, u"IconYes");
        const QString iconNo = ChildText(element, u"IconNo");
        if (cvnXmlElement_FindChild(element, u"IconYes") != nullptr)
            item->m_iconYesPath = m_folder + iconYes;
        else
            item->m_iconYes = unknownIcon;
        if (cvnXmlElement_FindChild(element, u"IconNo") != nullptr)
            item->m_iconNoPath = m_folder + iconNo;
        item->m_textYes = ChildText(element, u"TextYes");
        item->m_textNo = ChildText(element, u"TextNo");
        if (static_cast<size_t>(id) != m_items.size())
            inPlace = false;
        m_items.push_back(std::move(item));
    }
    if (!inPlace) {
        // Stable, so that of duplicate ids the first in the file is found.
        std::stable_sort(m_items.begin(), m_items.end(),
                         [](const std::unique_ptr<CGcAttributeItem>& a, const std::unique_ptr<CGcAttributeItem>& b) {
                             return a->m_id < b->m_id;
                         });
    }
    m_items.shrink_to_fit();
    return Count();
}

std::unique_ptr<CGcAttributeCatalogue> CreateGcAttributeCatalogue(const QString& path, bool preloadYes,
                                                                  bool preloadNo)
{
    if (path.isEmpty())
        return nullptr;
    auto catalogue = std::make_unique<CGcAttributeCatalogue>();
    if (catalogue->Load(path) == 0)
        return nullptr;
    if (preloadYes) {
        for (int i = 0; i < catalogue->Count(); ++i) {
            CGcAttributeItem* item = catalogue->ItemAt(i);
            item->GetIcon(true);
            if (preloadNo)
                item->GetIcon(false);
        }
    }
    return catalogue;
}

int32_t ParseGcAttributeId(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r' ||
                     text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int64_t value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::numeric_limits<int32_t>::max())
            value = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;  // saturated below
    }
    if (negative)
        return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::min()
                                                            : static_cast<int32_t>(-value);
    return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                        : static_cast<int32_t>(value);
}
