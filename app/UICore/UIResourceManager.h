// The interface's resources that follow the screen size, day or night and the language: the
// layout library and image resource files of each screen size (from the "<W>x<H>.ini" set
// files), the widget library's three style sheets, the day or night image resources, the
// background picture every screen paints (a quarter as bright at night), and the languages
// found as translation files, with their fonts and locale.
//
// One instance, made by Create before any screen exists and reached through Instance; user
// interface thread only. A screen-size change reloads everything and hands the layout
// library to the layout host.
#pragma once

#include <QList>
#include <QLocale>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <memory>

class QTranslator;

// One language, as its translation file describes itself in the context "ResourceManager".
struct LanguageInfo {
    static constexpr int kEnglish = 31;        // Qt 4 number
    static constexpr int kUnitedStates = 225;  // Qt 4 number

    QString name;
    QString fileName;  // lower case: the value of the setting LANGUAGE
    QString icon;
    QString keyboard;
    QString shellLanguage;
    QString settingsFile;
    QString soundFile;
    QString copyright;
    QString eula;
    QString about;
    // Qt 4 numbers, as the translation files hold them (converted through Qt4Values).
    int qtLanguage = kEnglish;
    int qtCountry = kUnitedStates;
};

// The source of the screen size.
class IUIScreenInfo {
public:
    virtual ~IUIScreenInfo() = default;
    // Connects the size notification to the receiver's slot (Qt signature text, "1..."); when
    // connected, reports the current size to it at once.
    virtual bool ConnectScreenSizeChanged(QObject* receiver, const char* slot) = 0;
};

// The primary screen's size.
class DefaultScreenInfo : public QObject, public IUIScreenInfo {
    Q_OBJECT
public:
    explicit DefaultScreenInfo(QObject* parent);
    bool ConnectScreenSizeChanged(QObject* receiver, const char* slot) override;

signals:
    void screenSizeChanged(int width, int height);

public slots:
    void OnResized();
};

struct LayoutSet {
    QString layoutLibrary;  // full path
    QString imageBase;      // full path without extension
};

// Keys in upper case ("240X320"); a lookup of a missing key inserts an empty set.
struct LayoutSetMap {
    QMap<QString, LayoutSet> sets;
    QString currentKey;
    LayoutSet& Current() { return sets[currentKey]; }
};

class UIResourceManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxSetWordBytes = 255;

    // Deletes the instance there is, then makes and initialises a new one. The font ini file
    // is accepted and not used. Without screen info a DefaultScreenInfo child is made.
    static UIResourceManager* Create(const QString& commonImageResource, const QString& layoutsFolder,
                                     const QString& fontIniFile, const QString& backgroundsRoot,
                                     const QString& languageFolder, bool day, IUIScreenInfo* screenInfo);
    static UIResourceManager* Instance();
    // Test support and the end of the process: deletes the instance.
    static void Destroy();

    ~UIResourceManager() override;

    void SetDayMode(bool day);
    void SetBackground(const QString& name);
    bool LoadResources();
    void LoadBackground();
    void LoadLayoutSets();

    const QPixmap& Background() const { return m_background; }
    const QString& BackgroundName() const { return m_backgroundName; }
    const QString& BackgroundsFolder() const { return m_backgroundsFolder; }
    bool IsDay() const { return m_day; }
    int ResourceState() const { return m_resourceState; }
    const QString& RegisteredModeResource() const { return m_registeredModeResource; }
    const QString& RegisteredSetResource() const { return m_registeredSetResource; }
    const LayoutSetMap& LayoutSets() const { return *m_layoutSets; }
    void GetScreenSize(int& width, int& height) const;

    // Languages.
    static QString GetFontFile(int qt4Language);
    static QString GetFontFamily(int qt4Language);
    QList<LanguageInfo> GetLanguages();
    bool SetLanguage(const QString& fileName);
    bool SetLanguageByIndex(int index);
    const LanguageInfo& CurrentLanguage() const { return m_current; }
    const QString& LanguageFolder() const { return m_languageFolder; }
    const QString& FontFile() const { return m_fontFile; }
    bool LocaleApplied() const { return m_localeApplied; }

signals:
    void ResourcesCleaned();
    void ResourcesLoaded();
    void BackgroundLoaded();
    void LangDataRetranslated();

public slots:
    void OnLangDataRetranslated();
    void ReloadLayout(int width, int height);

private:
    UIResourceManager();
    void Initialize(const QString& commonImageResource, const QString& layoutsFolder, const QString& backgroundsRoot,
                    const QString& languageFolder, bool day, IUIScreenInfo* screenInfo);
    bool LoadPicture(const QString& path);
    void ReadLanguageInfo(const QTranslator& translator, LanguageInfo& record, const QString& fileName, bool current);

    LanguageInfo m_current;
    QList<LanguageInfo> m_languages;
    std::unique_ptr<QTranslator> m_translator;
    int m_resourceState = 0;
    QString m_registeredModeResource;
    QString m_fontFile;
    QString m_backgroundName;
    QString m_loadedBackground;
    QString m_defaultBackgroundName;
    QString m_backgroundsFolder;
    QString m_commonImageResource;
    QString m_registeredSetResource;
    QString m_layoutsFolder;
    QString m_backgroundsRoot;
    QString m_languageFolder;
    bool m_day = true;
    bool m_loadedInMode = false;
    QPixmap m_background;
    IUIScreenInfo* m_screenInfo = nullptr;
    std::unique_ptr<LayoutSetMap> m_layoutSets;
    bool m_localeApplied = false;
    QSize m_screenSize;
};
