// The on-screen keyboards installed on the device and the choice of the one to load. Each
// keyboard is described by a small XML file below "\App\Keyboards\" (or one or two folder
// levels below it; a folder named after the screen size, "240x320", holds the keyboards of that
// size). The root element holds one element whose attributes "name", "type", "langID",
// "layout" and "translation" describe the keyboard; "layout" and "translation" are paths
// relative to the file's folder. A "type" of exactly "Coord" makes a coordinate keyboard, any
// other a text keyboard. The catalog only chooses: the hosting screen passes the chosen
// descriptor's paths to cvnKBContainer::loadKeyboard.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One installed keyboard; all texts empty when no keyboard fits.
struct KeyboardDescriptor {
    QString name;
    QString type;
    QString langID;
    // The file's folder (up to its last "\") followed by the attribute.
    QString layoutPath;
    QString translationPath;
    // The description file's own name.
    QString fileName;
    // The file's folder below the keyboard root, without "\" at either end; empty in the root.
    QString folder;

    bool IsEmpty() const { return layoutPath.isEmpty() && translationPath.isEmpty() && fileName.isEmpty(); }
};

class IKeyboardCatalog {
public:
    // The keyboard of the current language for the current screen size.
    virtual KeyboardDescriptor GetTextKeyboard() = 0;
    // The coordinate keyboard for the current screen size.
    virtual KeyboardDescriptor GetCoordKeyboard() = 0;
    virtual ~IKeyboardCatalog() = default;
};

class CKeyboardCatalog : public IKeyboardCatalog {
public:
    // Reads the description files below root (a device path ending "\") at once; files added
    // later are not seen.
    explicit CKeyboardCatalog(const QString& root);
    ~CKeyboardCatalog() override;

    // Over the resource manager's current language (its keyboard text) and screen size.
    KeyboardDescriptor GetTextKeyboard() override;
    KeyboardDescriptor GetCoordKeyboard() override;

    // The same choices for a given keyboard file name and screen-size folder ("240x320"),
    // letter case ignored. Text: that file in the size folder, that file in the root, an "EN"
    // keyboard in the size folder, an "EN" keyboard in the root. Coordinates: the size folder,
    // then the root.
    KeyboardDescriptor TextKeyboardFor(const QString& keyboardFile, const QString& sizeFolder) const;
    KeyboardDescriptor CoordKeyboardFor(const QString& sizeFolder) const;

    const QString& Root() const { return m_root; }
    // In the order their files were found.
    const std::vector<KeyboardDescriptor>& TextKeyboards() const { return m_textKeyboards; }
    const std::vector<KeyboardDescriptor>& CoordKeyboards() const { return m_coordKeyboards; }
    // Full device paths of the description files found, and of those read (not skipped), in
    // the order found.
    const QStringList& FoundFiles() const { return m_foundFiles; }
    const QStringList& ReadFiles() const { return m_readFiles; }

    // The folder name of a screen size: "%1x%2".
    static QString SizeFolder(int width, int height);

private:
    void Load();
    // False when the file is skipped.
    bool ParseKeyboardFile(const QString& path);

    QString m_root;
    std::vector<KeyboardDescriptor> m_textKeyboards;
    std::vector<KeyboardDescriptor> m_coordKeyboards;
    QStringList m_foundFiles;
    QStringList m_readFiles;
};

// The process's catalog over AppDirectory() + "\App\Keyboards\", read on the first call (not
// during static initialisation, when the device root and the program's path may not be known
// yet); never null.
CKeyboardCatalog* GetKeyboardCatalog();
// Tests only: the next GetKeyboardCatalog() reads the files again.
void ReloadKeyboardCatalogForTest();
