#include "UIResourceManager.h"

#include "AppEnvironment.h"
#include "AppScreen.h"
#include "ControlsLanguage.h"
#include "CorvanaControls.h"
#include "FileUtils.h"
#include "Qt4Values.h"
#include "TescaApplication.h"
#include "cvnHostFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPixmapCache>
#include <QResource>
#include <QScreen>
#include <QTextStream>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

UIResourceManager* g_instance = nullptr;

constexpr char kContext[] = "ResourceManager";
const QString kDefaultSoundFile = QStringLiteral("Eng_us_f.snd");

struct FontRow {
    QLocale::Language language;
    const char* file;
    const char* family;
};
// The languages whose glyphs the default font lacks; every other language uses the last row.
constexpr FontRow kFonts[] = {
    {QLocale::Chinese, "\\APP\\Fonts\\DFHEI5A.ttf", "DFHeiW5-A"},
    {QLocale::Japanese, "\\APP\\Fonts\\MS_UI_Gothic.ttf", "MS UI Gothic"},
    {QLocale::Korean, "\\APP\\Fonts\\malgun.ttf", "Malgun Gothic"},
    {QLocale::AnyLanguage, "\\APP\\Fonts\\BT_Bold.ttf", "Arial"},
};

const FontRow& FontRowOf(int qt4Language)
{
    const QLocale::Language language = Qt4::LanguageFromQt4(qt4Language);
    for (const FontRow& row : kFonts)
        if (row.language == language)
            return row;
    return kFonts[std::size(kFonts) - 1];
}

bool RegisterResource(const QString& path)
{
    const QString host = HostPathOf(path);
    return !host.isEmpty() && QResource::registerResource(host);
}

void UnregisterResource(const QString& path)
{
    const QString host = HostPathOf(path);
    if (!host.isEmpty())
        QResource::unregisterResource(host);
}

// The two names of a layout-set file, read as "%s : %s" would read them but bounded: false
// when the file cannot be opened or a word is too long.
bool ReadLayoutSetFile(const QString& path, std::string& library, std::string& images)
{
    std::FILE* file = cvnHost::OpenStream(ToDeviceSeparators(path).toStdU16String(), u"r");
    if (file == nullptr)
        return false;
    library.clear();
    images.clear();
    std::string separator;
    bool ok = ReadBoundedWord(file, library, UIResourceManager::kMaxSetWordBytes) &&
              ReadBoundedWord(file, separator, UIResourceManager::kMaxSetWordBytes);
    if (ok && !separator.empty() && separator[0] == ':') {
        images = separator.substr(1);
        if (images.empty())
            ok = ReadBoundedWord(file, images, UIResourceManager::kMaxSetWordBytes);
    }
    std::fclose(file);
    if (!ok) {
        library.clear();
        images.clear();
    }
    return ok;
}

bool ParseDecimal(const QString& text, int& value)
{
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    if (ok)
        value = number;
    return ok;
}

}  // namespace

DefaultScreenInfo::DefaultScreenInfo(QObject* parent) : QObject(parent)
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::geometryChanged, this, &DefaultScreenInfo::OnResized);
}

bool DefaultScreenInfo::ConnectScreenSizeChanged(QObject* receiver, const char* slot)
{
    if (!connect(this, SIGNAL(screenSizeChanged(int, int)), receiver, slot))
        return false;
    OnResized();
    return true;
}

void DefaultScreenInfo::OnResized()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen != nullptr ? screen->geometry().size() : QSize();
    emit screenSizeChanged(size.width(), size.height());
}

UIResourceManager::UIResourceManager()
    : m_fontFile(AppDirectory() + QStringLiteral("\\APP\\Fonts\\BT_Bold.ttf")),
      m_defaultBackgroundName(QStringLiteral("Default.png")),
      m_layoutSets(std::make_unique<LayoutSetMap>())
{
    m_current.copyright = QStringLiteral("Copyright.html");
    m_current.soundFile = kDefaultSoundFile;
}

UIResourceManager::~UIResourceManager()
{
    if (m_translator != nullptr)
        QCoreApplication::removeTranslator(m_translator.get());
    if (g_instance == this)
        g_instance = nullptr;
}

UIResourceManager* UIResourceManager::Create(const QString& commonImageResource, const QString& layoutsFolder,
                                             const QString&, const QString& backgroundsRoot,
                                             const QString& languageFolder, bool day, IUIScreenInfo* screenInfo)
{
    Destroy();
    g_instance = new UIResourceManager;
    g_instance->Initialize(commonImageResource, layoutsFolder, backgroundsRoot, languageFolder, day, screenInfo);
    return g_instance;
}

UIResourceManager* UIResourceManager::Instance() { return g_instance; }

void UIResourceManager::Destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

void UIResourceManager::Initialize(const QString& commonImageResource, const QString& layoutsFolder,
                                   const QString& backgroundsRoot, const QString& languageFolder, bool day,
                                   IUIScreenInfo* screenInfo)
{
    m_screenInfo = screenInfo != nullptr ? screenInfo : new DefaultScreenInfo(this);
    m_day = day;
    m_layoutsFolder = layoutsFolder;
    m_backgroundsRoot = backgroundsRoot;
    m_backgroundsFolder = backgroundsRoot;
    m_languageFolder = languageFolder;

    // The Chinese font is not registered: its family is left to the system's aliases.
    for (const int language : {LanguageInfo::kEnglish, 59, 66}) {
        const QString host = HostPathOf(GetFontFile(language));
        if (!host.isEmpty() && QFile::exists(host))
            QFontDatabase::addApplicationFont(host);
    }
    connect(this, &UIResourceManager::LangDataRetranslated, this, &UIResourceManager::OnLangDataRetranslated);

    m_commonImageResource = commonImageResource;
    if (FileExists(commonImageResource))
        RegisterResource(commonImageResource);
    m_resourceState = 1;
    LoadLayoutSets();
    m_screenInfo->ConnectScreenSizeChanged(this, "1ReloadLayout(int,int)");
    if (auto* application = qobject_cast<TescaApplication*>(QCoreApplication::instance()))
        connect(application, &TescaApplication::sigResized, this, &UIResourceManager::ReloadLayout);
}

void UIResourceManager::LoadLayoutSets()
{
    QStringList names;
    FindFilesRecursive(m_layoutsFolder, {QStringLiteral("*.ini")}, names, 0, false, true);
    if (names.isEmpty())
        return;
    m_layoutSets->sets.clear();
    for (const QString& name : names) {
        std::string library;
        std::string images;
        if (!ReadLayoutSetFile(m_layoutsFolder + name, library, images) || library.empty() || images.empty())
            continue;
        m_layoutSets->sets[name.left(name.size() - 4).toUpper()] =
            LayoutSet{m_layoutsFolder + QString::fromLocal8Bit(library.c_str()),
                      m_layoutsFolder + QString::fromLocal8Bit(images.c_str())};
    }
}

void UIResourceManager::GetScreenSize(int& width, int& height) const
{
    width = m_screenSize.width();
    height = m_screenSize.height();
}

void UIResourceManager::ReloadLayout(int width, int height)
{
    if (m_screenSize == QSize(width, height))
        return;
    AppLayout* host = AppLayout::Instance();
    host->setUpdatesEnabled(false);
    m_screenSize = QSize(width, height);
    m_layoutSets->currentKey = QStringLiteral("%1x%2").arg(width).arg(height).toUpper();

    const QString setResource = m_layoutSets->Current().imageBase + QStringLiteral(".bin");
    if (setResource != m_registeredSetResource) {
        if (m_registeredSetResource.size() > 4) {
            QPixmapCache::clear();
            UnregisterResource(m_registeredSetResource);
        }
        m_registeredSetResource = setResource;
        RegisterResource(setResource);
    }

    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    using Setter = void (*)(const QString&);
    const std::pair<const char*, Setter> sheets[] = {
        {"%2VerticalScrollBar_%1.css", &CorvanaControls::SetVerticalScrollBarStyleSheet},
        {"%2HorizontalScrollBar_%1.css", &CorvanaControls::SetHorizontalScrollBarStyleSheet},
        {"%2ProgressBar_%1.css", &CorvanaControls::SetProgressBarStyleSheet},
    };
    for (const auto& [format, setter] : sheets) {
        QFile file(HostPathOf(QString::fromLatin1(format).arg(size, m_layoutsFolder)));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            setter(QTextStream(&file).readAll());
    }

    LoadResources();
    LoadBackground();
    host->SetLayoutLibrary(m_layoutSets->Current().layoutLibrary, width, height);
    host->setUpdatesEnabled(true);
    host->repaint();
}

bool UIResourceManager::LoadResources()
{
    if ((m_day && m_resourceState == 3) || (!m_day && m_resourceState == 2))
        return true;
    if (m_resourceState != 1) {
        emit ResourcesCleaned();
        UnregisterResource(m_registeredModeResource);
        m_registeredModeResource.clear();
    }
    const QString file = m_layoutSets->Current().imageBase + (m_day ? QStringLiteral("Day.bin") : QStringLiteral("Night.bin"));
    const bool ok = RegisterResource(file);
    if (ok)
        QPixmapCache::clear();
    m_registeredModeResource = file;
    m_resourceState = m_day ? 3 : 2;
    emit ResourcesLoaded();
    return ok;
}

void UIResourceManager::SetDayMode(bool day)
{
    if (day == m_day)
        return;
    m_day = day;
    LoadResources();
    LoadBackground();
    if (AppLayout* host = AppLayout::Existing())
        host->update();
}

void UIResourceManager::SetBackground(const QString& name)
{
    m_backgroundName = name;
    LoadBackground();
}

void UIResourceManager::LoadBackground()
{
    m_backgroundsFolder =
        QStringLiteral("%1%2x%3\\").arg(m_backgroundsRoot).arg(m_screenSize.width()).arg(m_screenSize.height());
    // Equal flags mean the mode changed since the last load.
    const bool modeChanged = m_loadedInMode == m_day;
    bool inUse = false;
    if (!m_backgroundName.isEmpty()) {
        const QString path = m_backgroundsFolder + m_backgroundName;
        if (path != m_loadedBackground || modeChanged) {
            m_loadedBackground = path;
            m_loadedInMode = !m_day;
            inUse = LoadPicture(path);
        } else {
            inUse = true;
        }
    }
    if (!inUse) {
        const QString path = m_backgroundsFolder + m_defaultBackgroundName;
        if (path != m_loadedBackground || m_loadedInMode == m_day) {
            m_backgroundName.clear();
            m_loadedBackground = path;
            m_loadedInMode = !m_day;
            LoadPicture(path);
        }
    }
    emit BackgroundLoaded();
}

bool UIResourceManager::LoadPicture(const QString& path)
{
    const QString host = HostPathOf(path);
    if (host.isEmpty())
        return false;
    if (m_day) {
        QPixmap picture;
        if (!QPixmapCache::find(path, &picture)) {
            if (!picture.load(host))
                return false;
            QPixmapCache::insert(path, picture);
        }
        m_background = picture;
        return true;
    }
    QImage image;
    if (!image.load(host))
        return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] = qRgba(qRed(pixel) >> 2, qGreen(pixel) >> 2, qBlue(pixel) >> 2, qAlpha(pixel));
        }
    }
    m_background = QPixmap::fromImage(image);
    return true;
}

QString UIResourceManager::GetFontFile(int qt4Language)
{
    return AppDirectory() + QString::fromLatin1(FontRowOf(qt4Language).file);
}

QString UIResourceManager::GetFontFamily(int qt4Language)
{
    return QString::fromLatin1(FontRowOf(qt4Language).family);
}

void UIResourceManager::ReadLanguageInfo(const QTranslator& translator, LanguageInfo& record, const QString& fileName,
                                         bool current)
{
    const auto text = [&translator](const char* entry) { return translator.translate(kContext, entry, nullptr); };
    record.fileName = fileName;
    record.name = text("LANG_NAME");
    record.icon = text("LANG_ICON");
    record.keyboard = text("LANG_KEYBOARD");
    record.shellLanguage = text("LANG_SHELL");
    record.settingsFile = text("LANG_SETTINGS");
    record.soundFile = text("LANG_SOUND");
    record.copyright = text("LANG_COPYRIGHT");
    record.eula = text("LANG_EULA");
    record.about = text("LANG_ABOUT");
    if (record.soundFile.isEmpty() || record.soundFile == QLatin1String("LANG_SOUND"))
        record.soundFile = kDefaultSoundFile;
    record.qtLanguage = LanguageInfo::kEnglish;
    record.qtCountry = LanguageInfo::kUnitedStates;
    if (ParseDecimal(text("LANG_QT_LANGID"), record.qtLanguage) && current) {
        CorvanaControls::ControlsLanguage::Instance()->SetCurrentLanguage(Qt4::LanguageFromQt4(record.qtLanguage));
        m_fontFile = GetFontFile(record.qtLanguage);
    }
    ParseDecimal(text("LANG_QT_COUNTRYID"), record.qtCountry);
}

QList<LanguageInfo> UIResourceManager::GetLanguages()
{
    if (!m_languages.isEmpty())
        return m_languages;
    QStringList names;
    FindFilesRecursive(m_languageFolder, {QStringLiteral("*.qm")}, names, 0, false, true);
    for (QString& name : names)
        name = name.toLower();
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        QTranslator translator;
        const QString host = HostPathOf(m_languageFolder + name);
        if (host.isEmpty() || !translator.load(host))
            continue;
        LanguageInfo record;
        ReadLanguageInfo(translator, record, name, false);
        m_languages.append(record);
    }
    return m_languages;
}

bool UIResourceManager::SetLanguage(const QString& fileName)
{
    const QString name = fileName.toLower();
    if (name == m_current.fileName) {
        if (!m_localeApplied)
            emit LangDataRetranslated();
        return true;
    }
    m_localeApplied = false;
    if (m_translator != nullptr) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    if (name.isEmpty())
        return false;
    auto translator = std::make_unique<QTranslator>();
    const QString host = HostPathOf(m_languageFolder + name);
    if (host.isEmpty() || !translator->load(host))
        return false;
    m_translator = std::move(translator);
    QCoreApplication::installTranslator(m_translator.get());
    ReadLanguageInfo(*m_translator, m_current, name, true);
    emit LangDataRetranslated();
    return true;
}

bool UIResourceManager::SetLanguageByIndex(int index)
{
    const QList<LanguageInfo> languages = GetLanguages();
    if (index < 0 || index >= languages.size())
        return false;
    return SetLanguage(languages.at(index).fileName);
}

void UIResourceManager::OnLangDataRetranslated()
{
    if (m_localeApplied)
        return;
    AppLayout::Instance()->setLocale(
        QLocale(Qt4::LanguageFromQt4(m_current.qtLanguage), Qt4::CountryFromQt4(m_current.qtCountry)));
    m_localeApplied = true;
}
