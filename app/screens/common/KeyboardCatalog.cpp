#include "KeyboardCatalog.h"

#include "AppEnvironment.h"
#include "FileUtils.h"
#include "UIResourceManager.h"
#include "cvnXml.h"

#include <memory>

namespace {

// The root element ("KEYBOARDS_CONFIGURATION") and the keyboard element are taken by place, not name.
constexpr char16_t kAttributeName[] = u"name";
constexpr char16_t kAttributeType[] = u"type";
constexpr char16_t kAttributeLangId[] = u"langID";
constexpr char16_t kAttributeLayout[] = u"layout";
constexpr char16_t kAttributeTranslation[] = u"translation";
const QString kFileFilter = QStringLiteral("*.xml");
const QString kCoordType = QStringLiteral("Coord");
const QString kFallbackLanguage = QStringLiteral("EN");
// The root and two levels of folders below it.
constexpr int kFolderDepth = 2;

QString Attribute(const cvnXmlElement* element, const char16_t* name)
{
    const cvnXmlAttribute* attribute = cvnXmlElement_FindAttribute(element, name);
    const char16_t* value = attribute != nullptr ? cvnXmlAttribute_GetValue(attribute) : nullptr;
    return value != nullptr ? QString::fromUtf16(value) : QString();
}

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct ParserDeleter {
    void operator()(cvnXmlParser* parser) const { cvnXmlParser_Free(parser); }
};
struct DocumentDeleter {
    void operator()(cvnXmlDocument* document) const { cvnXmlDocument_Free(document); }
};

std::unique_ptr<CKeyboardCatalog>& Process()
{
    static std::unique_ptr<CKeyboardCatalog> catalog;
    return catalog;
}

}  // namespace

CKeyboardCatalog::CKeyboardCatalog(const QString& root) : m_root(WithTrailingBackslash(root))
{
    Load();
}

CKeyboardCatalog::~CKeyboardCatalog() = default;

QString CKeyboardCatalog::SizeFolder(int width, int height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height);
}

void CKeyboardCatalog::Load()
{
    FindFilesRecursive(m_root, {kFileFilter}, m_foundFiles, kFolderDepth, false, false);
    for (const QString& path : m_foundFiles) {
        if (ParseKeyboardFile(path))
            m_readFiles.append(path);
    }
}

bool CKeyboardCatalog::ParseKeyboardFile(const QString& path)
{
    std::unique_ptr<cvnXmlParser, ParserDeleter> parser(cvnXmlParser_New());
    if (!parser)
        return false;
    const std::u16string devicePath = path.toStdU16String();
    const int32_t parsed = cvnXmlParser_ParseFile(parser.get(), devicePath.c_str());
    // The parser keeps its document: it is freed here whether or not the parse succeeded.
    std::unique_ptr<cvnXmlDocument, DocumentDeleter> document(cvnXmlParser_GetDocument(parser.get()));
    if (parsed == 0 || !document)
        return false;
    const cvnXmlElement* root = cvnXmlDocument_GetRoot(document.get());
    const cvnXmlElement* keyboard = root != nullptr ? cvnXmlElement_NextChild(root, nullptr) : nullptr;
    if (keyboard == nullptr)
        return false;

    const qsizetype lastSeparator = path.lastIndexOf(QLatin1Char('\\'));
    const QString fileFolder = path.left(lastSeparator + 1);
    KeyboardDescriptor descriptor;
    descriptor.name = Attribute(keyboard, kAttributeName);
    descriptor.type = Attribute(keyboard, kAttributeType);
    descriptor.langID = Attribute(keyboard, kAttributeLangId);
    descriptor.layoutPath = fileFolder + Attribute(keyboard, kAttributeLayout);
    descriptor.translationPath = fileFolder + Attribute(keyboard, kAttributeTranslation);
    descriptor.fileName = path.mid(lastSeparator + 1);
    // Below the root: "240x320\\Name.xml" gives "240x320"; a file in the root none.
    const QString relative = path.mid(m_root.size());
    const qsizetype cut = relative.lastIndexOf(QLatin1Char('\\'));
    descriptor.folder = cut > 0 ? relative.left(cut) : QString();

    if (descriptor.type == kCoordType)
        m_coordKeyboards.push_back(descriptor);
    else
        m_textKeyboards.push_back(descriptor);
    return true;
}

KeyboardDescriptor CKeyboardCatalog::TextKeyboardFor(const QString& keyboardFile, const QString& sizeFolder) const
{
    const auto pass = [this](auto matches) -> const KeyboardDescriptor* {
        for (const KeyboardDescriptor& descriptor : m_textKeyboards) {
            if (matches(descriptor))
                return &descriptor;
        }
        return nullptr;
    };
    const KeyboardDescriptor* found = pass([&](const KeyboardDescriptor& d) {
        return Same(d.fileName, keyboardFile) && Same(d.folder, sizeFolder);
    });
    if (found == nullptr)
        found = pass([&](const KeyboardDescriptor& d) { return Same(d.fileName, keyboardFile) && d.folder.isEmpty(); });
    if (found == nullptr)
        found = pass([&](const KeyboardDescriptor& d) {
            return Same(d.langID, kFallbackLanguage) && Same(d.folder, sizeFolder);
        });
    if (found == nullptr)
        found = pass([&](const KeyboardDescriptor& d) { return Same(d.langID, kFallbackLanguage) && d.folder.isEmpty(); });
    return found != nullptr ? *found : KeyboardDescriptor();
}

KeyboardDescriptor CKeyboardCatalog::CoordKeyboardFor(const QString& sizeFolder) const
{
    for (const KeyboardDescriptor& descriptor : m_coordKeyboards) {
        if (Same(descriptor.folder, sizeFolder))
            return descriptor;
    }
    for (const KeyboardDescriptor& descriptor : m_coordKeyboards) {
        if (descriptor.folder.isEmpty())
            return descriptor;
    }
    return KeyboardDescriptor();
}

namespace {

QString CurrentSizeFolder()
{
    int width = 0;
    int height = 0;
    if (const UIResourceManager* resources = UIResourceManager::Instance())
        resources->GetScreenSize(width, height);
    return CKeyboardCatalog::SizeFolder(width, height);
}

}  // namespace

KeyboardDescriptor CKeyboardCatalog::GetTextKeyboard()
{
    const UIResourceManager* resources = UIResourceManager::Instance();
    const QString keyboardFile = resources != nullptr ? resources->CurrentLanguage().keyboard : QString();
    return TextKeyboardFor(keyboardFile, CurrentSizeFolder());
}

KeyboardDescriptor CKeyboardCatalog::GetCoordKeyboard()
{
    return CoordKeyboardFor(CurrentSizeFolder());
}

CKeyboardCatalog* GetKeyboardCatalog()
{
    std::unique_ptr<CKeyboardCatalog>& catalog = Process();
    if (!catalog)
        catalog = std::make_unique<CKeyboardCatalog>(AppDirectory() + QStringLiteral("\\App\\Keyboards\\"));
    return catalog.get();
}

void ReloadKeyboardCatalogForTest()
{
    Process().reset();
}
