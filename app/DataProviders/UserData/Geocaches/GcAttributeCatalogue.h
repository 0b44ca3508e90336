// The geocache attribute catalogue: display texts and icons by attribute id, read once from the
// XML file that the ini key "GcAttributeListFile" names, with built-in English texts for the
// ids 0-44 and the unknown attribute's icon to fall back on.
//
// File: root "GeocacheAttributes" (names are case-sensitive) with "StrikeoutStencilIcon"
// (required), "UnknownAttributeIcon" (optional) and "AttributeList" (required) of "Attribute"
// elements (XML attribute "id" > 0; children "IconYes", "IconNo", "TextYes", "TextNo"). Icon
// names are relative to the catalogue's folder.
//
// Item 0 is the unknown attribute. Lookups index directly when the file lists 1, 2, 3, ... in
// order, else the items are sorted once at load and searched by id. Icons load on first use and
// stay until ReleaseIcons. Interface thread only (pixmaps).
#pragma once

#include <QPixmap>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CGcAttributeCatalogue;

class CGcAttributeItem {
public:
    CGcAttributeItem(CGcAttributeCatalogue* owner, int32_t id);
    virtual ~CGcAttributeItem() = default;

    // The file's text of the form; else the built-in text of the id (translated); the no form
    // falls back to the yes form. Null when there is none.
    virtual QString GetText(bool yes) const;
    virtual QString GetIconPath(bool yes) const;
    // Loaded on first use. Yes: the file's icon, else the unknown attribute's. No: the file's
    // icon, else the yes-icon with the strike-out stencil painted over it; null when either of
    // those two pictures is null.
    virtual QPixmap GetIcon(bool yes);

    int32_t GetId() const { return m_id; }

private:
    friend class CGcAttributeCatalogue;

    CGcAttributeCatalogue* m_owner = nullptr;
    int32_t m_id = 0;
    QString m_iconYesPath;
    QString m_iconNoPath;
    QString m_textYes;
    QString m_textNo;
    QPixmap m_iconYes;
    QPixmap m_iconNo;
};

class CGcAttributeCatalogue {
public:
    CGcAttributeCatalogue();
    virtual ~CGcAttributeCatalogue();
    CGcAttributeCatalogue(const CGcAttributeCatalogue&) = delete;
    CGcAttributeCatalogue& operator=(const CGcAttributeCatalogue&) = delete;

    // Both icons of every item become null; they load again on demand.
    virtual void ReleaseIcons();
    // The item of |id|; null when the catalogue has none.
    virtual CGcAttributeItem* FindItem(int32_t id);

    // Empties the catalogue and reads the file (device path). The number of items (item 0
    // included) on success; 0 on failure, which leaves the catalogue empty.
    int Load(const QString& path);

    int Count() const { return static_cast<int>(m_items.size()); }
    CGcAttributeItem* ItemAt(int index);
    const QString& Folder() const { return m_folder; }
    const QPixmap& Stencil() const { return m_stencil; }

    // A picture file (device path), the format taken from its content; null when it cannot be
    // read or is beyond the icon size bound.
    static QPixmap LoadIcon(const QString& path);
    // The built-in text of an id (translated); null for ids without one.
    static QString BuiltInText(int32_t id);

    // Icons larger than this are refused: a catalogue is user-editable and an icon is shown in
    // a list row.
    static constexpr int kMaxIconSide = 1024;

private:
    void Clear();

    QString m_folder;
    QPixmap m_stencil;
    std::vector<std::unique_ptr<CGcAttributeItem>> m_items;
};

// Null for an empty path or a file that does not load. preloadYes loads every yes-icon at once;
// with preloadNo as well, every no-icon too.
std::unique_ptr<CGcAttributeCatalogue> CreateGcAttributeCatalogue(const QString& path, bool preloadYes,
                                                                  bool preloadNo);

// The catalogue's id rule for the "id" attribute: optional blanks and sign, then decimal digits
// (saturated to 32 bits); 0 when there are no digits.
int32_t ParseGcAttributeId(const QString& text);
