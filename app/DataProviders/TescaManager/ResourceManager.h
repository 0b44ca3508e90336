// The application's drawing and sound resources that follow the settings: the map skin of the
// day or night mode with its colour table and the font engine of map texts, the skins of
// user-data and store symbols, cached pictures of skin images, the day or night decision
// (by hand or by the sun times) with the backlight that goes with it, key-click sounds, the
// compass background, and what a language switch means outside the interface proper (shell
// language, application font, voice file, map fonts, search folding table).
//
// Owned by the system manager; its settings arrive queued in the interface thread. The
// services of other subsystems it calls are handed in as ResourceServices; a member left
// empty is a service that does nothing (see each).
#pragma once

#include "CvnDataConsumer.h"
#include "IMapRenderer.h"

#include <QPixmap>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

struct ResourceServices {
    // The application ini file's value; empty function or null: missing.
    std::function<QString(const char* section, const char* key)> iniString;
    // The application manager: configured yet, the guidance sound configuration and its
    // sound identifier (-1 for none). Empty: not configured.
    std::function<bool()> managerConfigured;
    std::function<bool(const QString& soundFile)> configureGuidanceSound;
    std::function<int()> guidanceSoundId;
    // The map view's texts again, when the main map flow has a map view provider.
    std::function<void()> retranslateMapView;
    // The user-data manager re-indexes the store after the folding table changed.
    std::function<void()> requestReindex;
    // The backlight setting, and mute and volume of the system settings. Empty: the backlight
    // is left alone and keys do not beep.
    std::function<int()> getBrightness;
    std::function<void(int)> setBrightness;
    std::function<bool()> getMute;
    std::function<int()> getVolume;
    // The setting LANGUAGE as the bus holds it; empty: read from the bus.
    std::function<QString()> languageSetting;
    // The process-wide search folding table: load 65536 values, or back to the built-in one.
    std::function<void(const uint16_t* values)> loadSortTable;
    std::function<void()> resetSortTable;
};

// The picture of a skin image at a size, through the Qt pixmap cache; null when there is no
// cache, no such image, or the image's depth is not supported.
QPixmap CachedSkinImage(const ISkinCache* cache, int group, int identifier, int width, int height);
// The conversion alone (RGB 5-6-5 widened by shifting, alpha by the image's flags).
QPixmap SkinImageToPixmap(const SkinImageRecord& image);

class ResourceManager : public CvnDataConsumer {
    Q_OBJECT
public:
    static constexpr uint32_t kAutomaticDay = 0x1B000536;
    static constexpr uint32_t kNightMode = 0x1B001191;
    static constexpr uint32_t kBackground = 0x1B001185;
    static constexpr uint32_t kCompassBackground = 0x1B001186;
    static constexpr uint32_t kLanguage = 0x1B00113D;
    static constexpr uint32_t kButtonSounds = 0x1B001146;
    static constexpr uint32_t kSoundCommand = 0x06000002;

    static constexpr int kNoClickSound = 255;
    static constexpr int kDayBrightnessFloor = 50;
    static constexpr int kNightBrightnessCeiling = 30;
    static constexpr int kWidgetClick = 0x4001;
    static constexpr int kCloseClick = 0x4003;
    static constexpr int kPixmapCacheKb = 512;  // model kind 1
    static constexpr int kMaxColourWordBytes = 255;
    static constexpr qint64 kSortTableBytes = 131072;

    explicit ResourceManager(ResourceServices services = {});
    // The store's owner installs its re-index request once it exists.
    void SetRequestReindex(std::function<void()> request) { m_services.requestReindex = std::move(request); }
    ~ResourceManager() override;

    // Loads the user-data skin, then subscribes the settings; whether the skin loaded.
    bool Configure();
    bool LoadStoreSkin();
    bool LoadUserDataSkin();
    bool LoadMapSkinForMode(bool force);
    // The map skins the selected maps ask for (empty: the [SKIN] defaults); applied by
    // ReloadMapSkins, which loads the current mode's skin when it is another file.
    void SetMapSkinPaths(const QString& day, const QString& night);
    bool ReloadMapSkins();
    const ColourTable* GetColourTable() const { return m_colourTable.get(); }

    const ISkinCache* MapSkin() const { return m_mapSkin.get(); }
    const ISkinCache* UserDataSkin() const { return m_userDataSkin.get(); }
    const ISkinCache* StoreSkin() const { return m_storeSkin.get(); }
    const QString& MapSkinFile() const { return m_mapSkinFile; }
    int MapSkinMode() const { return m_mapSkinMode; }
    bool IsDay() const { return m_day; }
    bool IsAutomaticDay() const { return m_automaticDay; }
    int NightMode() const { return m_nightMode; }
    int ClickSoundNumber() const { return m_clickSound; }
    bool VoiceLoaded() const { return m_voiceLoaded; }

    // Invokable: pop-ups reach it as the widgets' sound manager.
    Q_INVOKABLE void PlayClickSound(int code, bool widgetClick);
    // Hands this object to the widget library as its sound manager.
    void RegisterSoundManager();
    void ConnectLanguageData();
    void LoadCompassBackground();
    const QPixmap* CompassPicture() const { return m_compassPicture.get(); }
    bool IsStripCompass() const { return m_stripCompass; }
    const QString& LoadedCompassBackground() const { return m_loadedCompass; }
    const QString& DefaultCompassBackground() const { return m_defaultCompass; }
    void ReloadFonts();
    void LoadSearchTable();
    bool SearchTableLoaded() const { return m_searchTableLoaded; }
    bool SearchTableReady() const { return m_searchTableReady; }
    // The store's re-index clears it while it runs.
    void SetSearchTableLoaded(bool loaded)
    {
        m_searchTableLoaded = loaded;
        m_indexIdle = loaded;
    }
    // No map skin being loaded and no store re-index running.
    bool IsIdle() const { return m_skinIdle && m_indexIdle; }
    const QString& SearchTableFile() const { return m_searchTableFile; }

    static QString GetSettingsFilePath();
    static QString GetCopyrightPath();
    static QString GetEulaPath();
    static QString GetFaqPath();
    static QString GetGettingStartedPath();
    static QString GetGlossaryPath();
    static QString GetGcGettingStartedPath();
    static QString GetGcGlossaryPath();
    static QString GetGcTypesPath();
    static QString GetGcFaqPath();

    // Test support: whether NIGHT_MODE has been delivered in this process.
    static void ResetNightModeReceived();

signals:
    void MapSkinCleaned();
    void MapSkinLoaded();
    void UserDataSkinCleaned();
    void UserDataSkinLoaded();
    void CompassBkgndLoaded();
    void SwitchDayNightMode(bool day);

public slots:
    void OnDataArrived(int dataId, int index);
    void onPlayWidgetSound(const QString& name);
    void OnLangDataRetranslated();

private:
    void ApplyDayNight();
    bool LoadMapSkinIfModeChanged();
    bool LoadMapSkin(const QString& file, bool force);
    bool LoadColourTable(const QString& file);
    bool LoadSkinInto(std::unique_ptr<ISkinCache>& cache, QString& current, const QString& file, bool signal);
    QString MapSkinBase() const;

    ResourceServices m_services;
    QString m_mapSkinFile;
    QString m_dayMapSkin;
    QString m_nightMapSkin;
    std::unique_ptr<ISkinCache> m_mapSkin;
    QString m_userDataSkinFile;
    std::unique_ptr<ISkinCache> m_userDataSkin;
    QString m_storeSkinFile;
    std::unique_ptr<ISkinCache> m_storeSkin;
    std::unique_ptr<IFontEngine> m_fontEngine;
    std::unique_ptr<ColourTable> m_colourTable;
    int m_mapSkinMode = 0;
    int m_clickSound = kNoClickSound;
    int m_buttonSounds = 0;
    QString m_backgroundName;
    QString m_requestedCompass;
    QString m_loadedCompass;
    QString m_defaultCompass;
    bool m_stripCompass = false;
    int m_nightMode = 2;
    int m_appliedDay = -1;
    bool m_day = true;
    bool m_automaticDay = true;
    std::unique_ptr<QPixmap> m_compassPicture;
    bool m_voiceLoaded = false;
    QString m_searchTableFile;
    bool m_searchTableLoaded = false;
    bool m_skinIdle = true;
    bool m_indexIdle = true;
    bool m_searchTableReady = false;
};
