#include "ResourceManager.h"

#include "AppEnvironment.h"
#include "CorvanaControls.h"
#include "FileUtils.h"
#include "ProductConfig.h"
#include "ShellManager.h"
#include "TescaMainFrame.h"
#include "UIFlowMngr.h"
#include "UIResourceManager.h"
#include "UiHelpers.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnCSettingValue.h"
#include "cvnDataIDs.h"
#include "cvnHostDevice.h"
#include "cvnHostFile.h"
#include "cvnSoundIdCommand.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPixmapCache>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using SettingItem = cvnCDataItem<cvnCSettingValue>;

constexpr char kContext[] = "ResourceManager";
constexpr int kColourRampKind = 4;
constexpr int kMapFonts[] = {0, 1, 2};
constexpr int kMapFontSizes[] = {14, 12, 12};
constexpr int kMapFontCount = 3;
// Conversions up to this many pixels need no allocation.
constexpr int kStackPixels = 2048;

bool g_nightModeReceived = false;

QString FromText(const char16_t* text)
{
    return text == nullptr ? QString() : QString::fromUtf16(text);
}

struct ClosingFile {
    std::FILE* file;
    explicit ClosingFile(const QString& path)
        : file(cvnHost::OpenStream(ToDeviceSeparators(path).toStdU16String(), u"rb"))
    {
    }
    ~ClosingFile()
    {
        if (file != nullptr)
            std::fclose(file);
    }
    ClosingFile(const ClosingFile&) = delete;
    ClosingFile& operator=(const ClosingFile&) = delete;
};

bool ToInteger(const std::string& word, long& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(word.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

// One colour file: false when its entries cannot be reached (not opened, a word of the head
// over the bound); otherwise the complete entries up to the first incomplete or malformed one.
bool ReadColourFile(const QString& path, std::vector<ColourRampEntry>& entries)
{
    ClosingFile in(path);
    if (in.file == nullptr)
        return false;
    std::string word;
    for (int i = 0; i < 3; ++i)
        if (!ReadBoundedWord(in.file, word, ResourceManager::kMaxColourWordBytes))
            return false;
    for (;;) {
        if (!ReadBoundedWord(in.file, word, ResourceManager::kMaxColourWordBytes) || word.empty())
            return true;
        char* end = nullptr;
        const float value = std::strtof(word.c_str(), &end);
        if (*end != '\0')
            return true;
        ColourRampEntry entry;
        entry.value = value;
        uint8_t* components[] = {&entry.red, &entry.green, &entry.blue};
        for (uint8_t* component : components) {
            long number = 0;
            // Components are written with at most three digits.
            if (!ReadBoundedWord(in.file, word, 3) || !ToInteger(word, number) || number < 0 || number > 255)
                return true;
            *component = static_cast<uint8_t>(number);
        }
        entries.push_back(entry);
    }
}

// A skin file as the model kind reads it: kind 0 maps it as a document, the others only
// remember the path and leave the reading to the cache.
class SkinFile {
public:
    bool Open(const QString& file)
    {
        m_path = ToDeviceSeparators(file).toStdU16String();
        if (!FileExists(file))
            return false;
        if (ProductConfig::GetModelKind() != 0)
            return true;
        m_document = MapRenderer().CreateSkinDocument();
        return m_document->Load(m_path);
    }
    bool FillInto(ISkinCache& cache, IFontEngine* fonts)
    {
        return m_document != nullptr ? cache.Fill(*m_document, fonts) : cache.Fill(m_path, fonts);
    }

private:
    std::u16string m_path;
    std::unique_ptr<ISkinDocument> m_document;
};

QString DocumentsFolder() { return AppDirectory() + QStringLiteral("\\APP\\Documents\\"); }

QString Translated(const char* entry, const char* comment)
{
    return QCoreApplication::translate(kContext, entry, comment);
}

}  // namespace

QPixmap SkinImageToPixmap(const SkinImageRecord& image)
{
    if (image.pixels == nullptr || image.width == 0 || image.height == 0)
        return QPixmap();
    const bool alphaPixels = image.bitsPerPixel == 32 && (image.flags & SkinImageRecord::kAlphaInTopByte) != 0;
    if (!alphaPixels && image.bitsPerPixel != 16)
        return QPixmap();
    const int count = image.width * image.height;
    uint32_t stackBuffer[kStackPixels];
    std::vector<uint32_t> heapBuffer;
    uint32_t* argb = stackBuffer;
    if (count > kStackPixels) {
        heapBuffer.resize(static_cast<size_t>(count));
        argb = heapBuffer.data();
    }
    const bool keyed = (image.flags & SkinImageRecord::kKeyIsTransparent) != 0;
    for (int i = 0; i < count; ++i) {
        uint32_t pixel = 0;
        uint32_t alpha = 0xFF;
        if (alphaPixels) {
            pixel = static_cast<const uint32_t*>(image.pixels)[i];
            alpha = pixel >> 24;
        } else {
            pixel = static_cast<const uint16_t*>(image.pixels)[i];
            if (keyed && pixel == image.colourKey)
                alpha = 0;
        }
        const uint32_t red = ((pixel >> 11) & 0x1F) << 3;
        const uint32_t green = ((pixel >> 5) & 0x3F) << 2;
        const uint32_t blue = (pixel & 0x1F) << 3;
        argb[i] = (alpha << 24) | (red << 16) | (green << 8) | blue;
    }
    const QImage picture(reinterpret_cast<const uchar*>(argb), image.width, image.height, image.width * 4,
                         QImage::Format_ARGB32);
    // fromImage copies the pixels, so the buffer may go.
    return QPixmap::fromImage(picture);
}

QPixmap CachedSkinImage(const ISkinCache* cache, int group, int identifier, int width, int height)
{
    if (cache == nullptr)
        return QPixmap();
    const QString key = QString::asprintf("0x%p_%i_%i_%hix%hi", static_cast<const void*>(cache), group, identifier,
                                          static_cast<short>(width), static_cast<short>(height));
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    const SkinImageRecord* image = cache->FindImage(group, identifier, width, height);
    if (image == nullptr)
        return QPixmap();
    picture = SkinImageToPixmap(*image);
    if (!picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}

ResourceManager::ResourceManager(ResourceServices services)
    : CvnDataConsumer(6, new SettingItem(kAutomaticDay, true), new SettingItem(kNightMode, true),
                      new SettingItem(kBackground, true), new SettingItem(kCompassBackground, true),
                      new SettingItem(kLanguage, true), new SettingItem(kButtonSounds, true)),
      m_services(std::move(services)),
      m_defaultCompass(QStringLiteral(":/Bkgd/bkgd_Compass_1.mif"))
{
}

ResourceManager::~ResourceManager()
{
    UnsubscribeAll();
    if (CorvanaControls::GetSoundManager() == this)
        CorvanaControls::SetSoundManager(nullptr);
}

void ResourceManager::ResetNightModeReceived() { g_nightModeReceived = false; }

bool ResourceManager::Configure()
{
    const bool loaded = LoadUserDataSkin();
    SubscribeAll();
    return loaded;
}

void ResourceManager::OnDataArrived(int dataId, int index)
{
    cvnCSettingValue value;
    if (auto* item = dynamic_cast<SettingItem*>(FindData(static_cast<uint32_t>(dataId), index));
        item != nullptr && item->Lock() == 0) {
        value = item->Record();
        item->Unlock();
    }
    switch (static_cast<uint32_t>(dataId)) {
    case kAutomaticDay:
        m_automaticDay = value.GetInt() != 0;
        if (g_nightModeReceived)
            ApplyDayNight();
        break;
    case kNightMode:
        m_nightMode = value.GetInt();
        ApplyDayNight();
        g_nightModeReceived = true;
        break;
    case kBackground:
        m_backgroundName = FromText(value.GetText());
        if (UIResourceManager* ui = UIResourceManager::Instance())
            ui->SetBackground(m_backgroundName);
        break;
    case kCompassBackground:
        m_requestedCompass = FromText(value.GetText());
        LoadCompassBackground();
        break;
    case kLanguage:
        if (UIResourceManager* ui = UIResourceManager::Instance(); ui != nullptr && ui->SetLanguage(FromText(value.GetText()))) {
            if (m_mapSkin != nullptr)
                ReloadFonts();
            else
                LoadMapSkinForMode(true);
        }
        LoadSearchTable();
        break;
    case kButtonSounds:
        m_buttonSounds = value.GetInt();
        break;
    default:
        break;
    }
}

void ResourceManager::ApplyDayNight()
{
    const bool day = m_nightMode == 2 ? m_automaticDay : m_nightMode == 0;
    m_day = day;
    if (m_appliedDay >= 0 && static_cast<int>(day) == m_appliedDay)
        return;
    LoadMapSkinIfModeChanged();
    if (UIResourceManager* ui = UIResourceManager::Instance())
        ui->SetDayMode(day);
    if (UIFlowMngr* map = FindFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow")))
        InvokeBySignature(map, "1UpdateMap()");
    if (TescaMainFrame* frame = TescaMainFrame::Existing())
        TescaMainFrame::UpdateVisibleScreens(frame);
    // The first mode of a run keeps the backlight the user left.
    if (m_appliedDay != -1 && m_services.getBrightness && m_services.setBrightness) {
        const int brightness = m_services.getBrightness();
        if (day && brightness < kDayBrightnessFloor)
            m_services.setBrightness(kDayBrightnessFloor);
        else if (!day && brightness > kNightBrightnessCeiling)
            m_services.setBrightness(kNightBrightnessCeiling);
    }
    m_appliedDay = day ? 1 : 0;
    emit SwitchDayNightMode(day);
}

bool ResourceManager::LoadMapSkinIfModeChanged()
{
    if ((m_day && m_mapSkinMode == 3) || (!m_day && m_mapSkinMode == 2))
        return true;
    const bool loaded = LoadMapSkinForMode(false);
    m_mapSkinMode = m_day ? 3 : 2;
    return loaded;
}

QString ResourceManager::MapSkinBase() const
{
    const auto ini = [this](const char* key) {
        return m_services.iniString ? m_services.iniString("SKIN", key) : QString();
    };
    QString name = ini(m_day ? "DefaultDaySkin" : "DefaultNightSkin");
    if (name.isEmpty())
        name = m_day ? QStringLiteral("TescaDay") : QStringLiteral("TescaNight");
    return QStringLiteral("%1%2").arg(ini("DefaultSkinPath"), name);
}

void ResourceManager::SetMapSkinPaths(const QString& day, const QString& night)
{
    m_dayMapSkin = day;
    m_nightMapSkin = night;
}

bool ResourceManager::ReloadMapSkins()
{
    return LoadMapSkinForMode(false);
}

bool ResourceManager::LoadMapSkinForMode(bool force)
{
    // A map's own skin brings its colour table beside it, under the same base name.
    const QString handed = m_day ? m_dayMapSkin : m_nightMapSkin;
    const int dot = handed.lastIndexOf(QLatin1Char('.'));
    const QString base = handed.isEmpty() ? MapSkinBase() : (dot > handed.lastIndexOf(QLatin1Char('\\')) ? handed.left(dot) : handed);
    const bool skin = LoadMapSkin(handed.isEmpty() ? base + QStringLiteral(".msd") : handed, force);
    const bool colours = LoadColourTable(base + QStringLiteral(".clr"));
    emit MapSkinLoaded();
    return skin && colours;
}

bool ResourceManager::LoadMapSkin(const QString& file, bool force)
{
    if (file == m_mapSkinFile && !force)
        return false;
    SkinFile skin;
    if (!skin.Open(file))
        return false;
    if (m_mapSkin == nullptr)
        m_mapSkin = MapRenderer().CreateSkinCache();
    m_skinIdle = false;
    emit MapSkinCleaned();
    m_mapSkin->Clear();
    m_fontEngine.reset();
    const std::string fontFile = UIResourceManager::Instance() != nullptr
                                     ? UIResourceManager::Instance()->FontFile().toLocal8Bit().toStdString()
                                     : std::string();
    m_fontEngine = MapRenderer().CreateFontEngine(fontFile, kMapFonts, kMapFontSizes, kMapFontCount);
    skin.FillInto(*m_mapSkin, m_fontEngine.get());
    m_mapSkinFile = file;
    QPixmapCache::clear();
    m_skinIdle = true;
    return true;
}

bool ResourceManager::LoadColourTable(const QString& file)
{
    m_colourTable.reset();
    if (!FileExists(file))
        return false;
    // A file that cannot be read gives a table without entries, like an empty one.
    std::vector<ColourRampEntry> entries;
    if (!ReadColourFile(file, entries))
        entries.clear();
    m_colourTable = std::make_unique<ColourTable>();
    m_colourTable->push_back(MapRenderer().CreateColourRamp(kColourRampKind, std::move(entries)));
    return true;
}

bool ResourceManager::LoadSkinInto(std::unique_ptr<ISkinCache>& cache, QString& current, const QString& file,
                                   bool signal)
{
    SkinFile skin;
    if (file == current || !skin.Open(file))
        return false;
    if (cache == nullptr)
        cache = MapRenderer().CreateSkinCache();
    if (signal)
        emit UserDataSkinCleaned();
    cache->Clear();
    // The font engine of this moment: none before the first map skin.
    skin.FillInto(*cache, m_fontEngine.get());
    current = file;
    if (signal)
        emit UserDataSkinLoaded();
    return true;
}

bool ResourceManager::LoadUserDataSkin()
{
    return LoadSkinInto(m_userDataSkin, m_userDataSkinFile, AppDirectory() + QStringLiteral("\\APP\\Skins\\usr_attributes.msd"),
                        true);
}

bool ResourceManager::LoadStoreSkin()
{
    return LoadSkinInto(m_storeSkin, m_storeSkinFile, AppDirectory() + QStringLiteral("\\USR\\UGDS.msd"), false);
}

void ResourceManager::PlayClickSound(int code, bool widgetClick)
{
    if (ProductConfig::GetModelKind() != 0) {
        if (widgetClick)
            return;
        const bool muted = m_services.getMute ? m_services.getMute() : true;
        const int volume = m_services.getVolume ? m_services.getVolume() : 0;
        if (!muted && volume != 0)
            ShellManager::singleton_t::Instance()->SendValue(volume);
        return;
    }
    if (widgetClick && m_buttonSounds == 0)
        return;
    if (m_clickSound != kNoClickSound) {
        cvnCDataItem<cvnSoundIdCommand> item(CVN_ID_SOUND_PLAY, true);
        item.Record().m_sounds.Add(code, m_clickSound);
        item.Record().m_sounds.SetParameter(0);
        item.Record().m_value = -1;
        // No component owns the sound items: the send fails quietly.
        cvnCManager::SendDataTo(CVN_ID_SOUND_PLAY, &item);
    } else if (widgetClick) {
        cvnHost::PlaySoundFile((AppDirectory() + QStringLiteral("\\APP\\Media\\click.wav")).toStdU16String());
    }
}

void ResourceManager::onPlayWidgetSound(const QString& name)
{
    if (m_buttonSounds == 0)
        return;
    const bool close = name == QLatin1String("btnBack") || name == QLatin1String("btnClose");
    PlayClickSound(close ? kCloseClick : kWidgetClick, true);
}

void ResourceManager::RegisterSoundManager() { CorvanaControls::SetSoundManager(this); }

void ResourceManager::ConnectLanguageData()
{
    if (ProductConfig::GetModelKind() == 1)
        QPixmapCache::setCacheLimit(kPixmapCacheKb);
    if (UIResourceManager* ui = UIResourceManager::Instance())
        connect(ui, &UIResourceManager::LangDataRetranslated, this, &ResourceManager::OnLangDataRetranslated,
                Qt::UniqueConnection);
}

void ResourceManager::LoadCompassBackground()
{
    if (m_compassPicture == nullptr)
        m_compassPicture = std::make_unique<QPixmap>();
    bool loaded = false;
    if (!m_requestedCompass.isEmpty() && m_requestedCompass != m_loadedCompass) {
        if (m_compassPicture->load(HostPathOf(m_requestedCompass))) {
            loaded = true;
            m_loadedCompass = m_requestedCompass;
            m_stripCompass = m_requestedCompass.contains(QLatin1String("Compass_Strip"), Qt::CaseInsensitive);
        } else {
            m_loadedCompass.clear();
        }
    }
    if (!loaded && m_loadedCompass.isEmpty() && !m_defaultCompass.isEmpty()) {
        m_requestedCompass = m_defaultCompass;
        m_loadedCompass = m_defaultCompass;
        m_compassPicture->load(HostPathOf(m_defaultCompass));
        m_stripCompass = false;
    }
    emit CompassBkgndLoaded();
}

void ResourceManager::OnLangDataRetranslated()
{
    UIResourceManager* ui = UIResourceManager::Instance();
    if (ui == nullptr)
        return;
    const LanguageInfo& language = ui->CurrentLanguage();
    ShellManager::singleton_t::Instance()->SetLanguage(language.shellLanguage);

    QFont font(UIResourceManager::GetFontFamily(language.qtLanguage));
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);

    if (m_services.managerConfigured && m_services.managerConfigured()) {
        if (m_services.configureGuidanceSound)
            m_services.configureGuidanceSound(AppDirectory() + QStringLiteral("\\APP\\Sounds\\") + language.soundFile);
        if (m_services.guidanceSoundId) {
            const int id = m_services.guidanceSoundId();
            if (id >= 0)
                m_clickSound = id;
        }
        m_voiceLoaded = true;
    }
    if (FindFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow")) != nullptr && m_services.retranslateMapView)
        m_services.retranslateMapView();
}

void ResourceManager::ReloadFonts()
{
    if (m_fontEngine == nullptr)
        return;
    const std::string file = UIResourceManager::Instance() != nullptr
                                 ? UIResourceManager::Instance()->FontFile().toLocal8Bit().toStdString()
                                 : std::string();
    m_fontEngine->SetFontFile(file, kMapFonts, kMapFontCount);
    m_fontEngine->SetPixelSizes(kMapFonts, kMapFontSizes, kMapFontCount);
}

void ResourceManager::LoadSearchTable()
{
    QString language;
    if (m_services.languageSetting) {
        language = m_services.languageSetting();
    } else {
        SettingItem item(kLanguage, true);
        if (cvnCManager::GetData(&item) == 0 && item.Lock() == 0) {
            language = FromText(item.Record().GetText());
            item.Unlock();
        }
    }
    const QString folder = UIResourceManager::Instance() != nullptr ? UIResourceManager::Instance()->LanguageFolder()
                                                                    : QString();
    QString path = (folder + language).toLower();
    if (path.endsWith(QLatin1String(".qm")))
        path = path.left(path.size() - 3) + QStringLiteral(".mst");

    ClosingFile in(path);
    if (in.file != nullptr) {
        if (path != m_searchTableFile) {
            m_searchTableReady = false;
            const ShellWaitScreen::Token wait = ShellWaitScreen::Show();
            std::vector<uint16_t> values(kSortTableBytes / 2, 0);
            if (std::fread(values.data(), 2, values.size(), in.file) == values.size() && m_services.loadSortTable)
                m_services.loadSortTable(values.data());
            ShellWaitScreen::Hide(wait);
        }
    } else {
        path = QStringLiteral("default");
        if (path != m_searchTableFile && !m_searchTableFile.isEmpty()) {
            m_searchTableReady = false;
            const ShellWaitScreen::Token wait = ShellWaitScreen::Show();
            if (m_services.resetSortTable)
                m_services.resetSortTable();
            ShellWaitScreen::Hide(wait);
        }
    }
    m_searchTableReady = true;
    if (path != m_searchTableFile) {
        if (!m_searchTableFile.isEmpty() && m_services.requestReindex)
            m_services.requestReindex();
        m_searchTableFile = path;
    }
    m_searchTableLoaded = true;
}

// The three file names a language names: spelt out, so that lupdate lists them for the
// translators.
QString ResourceManager::GetSettingsFilePath()
{
    const QString folder =
        UIResourceManager::Instance() != nullptr ? UIResourceManager::Instance()->LanguageFolder() : QString();
    return folder + QCoreApplication::translate("ResourceManager", "LANG_SETTINGS",
                                                "DO NOT TRANSLATE: Name of settings .xml file in APP/Lang folder");
}

QString ResourceManager::GetCopyrightPath()
{
    return DocumentsFolder() +
           QCoreApplication::translate("ResourceManager", "LANG_COPYRIGHT",
                                      "DO NOT TRANSLATE: Name of Copyright html placed in APP/Documents folder");
}

QString ResourceManager::GetEulaPath()
{
    return DocumentsFolder() + QCoreApplication::translate("ResourceManager", "LANG_EULA",
                                                         "DO NOT TRANSLATE: Name of EULA html placed in APP/Documents folder");
}

QString ResourceManager::GetFaqPath()
{
    return DocumentsFolder() + Translated("LANG_FAQ", "DO NOT TRANSLATE: Name of FAQ html placed in APP/Documents folder");
}

QString ResourceManager::GetGettingStartedPath()
{
    return DocumentsFolder() + Translated("LANG_GETTING_STARTED",
                                          "DO NOT TRANSLATE: Name of Getting Started html placed in APP/Documents folder");
}

QString ResourceManager::GetGlossaryPath()
{
    return DocumentsFolder() +
           Translated("LANG_GLOSSARY", "DO NOT TRANSLATE: Name of Glossary of Terms html placed in APP/Documents folder");
}

QString ResourceManager::GetGcGettingStartedPath()
{
    return DocumentsFolder() +
           Translated("LANG_GC_GETTING_STARTED",
                      "DO NOT TRANSLATE: Name of Geocaching Getting Started html placed in APP/Documents folder");
}

QString ResourceManager::GetGcGlossaryPath()
{
    return DocumentsFolder() +
           Translated("LANG_GC_GLOSSARY",
                      "DO NOT TRANSLATE: Name of Geocaching Glossary of Terms html placed in APP/Documents folder");
}

QString ResourceManager::GetGcTypesPath()
{
    return DocumentsFolder() +
           Translated("LANG_GC_TYPES", "DO NOT TRANSLATE: Name of Geocaching Types html placed in APP/Documents folder");
}

QString ResourceManager::GetGcFaqPath()
{
    return DocumentsFolder() +
           Translated("LANG_GC_FAQ", "DO NOT TRANSLATE: Name of Geocaching FAQs html placed in APP/Documents folder");
}
