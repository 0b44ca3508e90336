// The map selection tree: the installed map files as four levels of nodes (map types, products,
// product file groups, files) with keys, display texts, order and check states, the rules that
// tie the states together (availability, exclusion between map types, one product file group at
// a time for world, detailed and OSM maps, propagation to the parents), the files a node hands
// over for deleting, and the information text and logo of a file. The selection model owns the
// tree; screens hold node pointers only while the model exists.
#pragma once

#include "CMapFileInfo.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ns_MapManager {

class IPresentation;
class CPresentationList;
class CTypePresentation;

// What the nodes need of the model that owns them.
class IMapSelectionTreeOwner {
public:
    virtual ~IMapSelectionTreeOwner() = default;
    // The map type nodes.
    virtual CPresentationList& GetTypes() = 0;
    // Path keys of the nodes whose state the user moved away from their default.
    virtual QStringList& ChangedKeys() = 0;
    // Emits the model's DataStateChanged().
    virtual void NotifyDataStateChanged() = 0;
    // The members of the default map collection: never deleted.
    virtual const QStringList& DefaultMapFiles() const = 0;
    // Hands files to the map manager's DeleteMaps.
    virtual void DeleteMaps(const QStringList& files) = 0;
};

enum PresentationKind : int { kFileNode = 0, kProductFileGroupNode = 1, kProductNode = 2, kMapTypeNode = 3 };

// Check states; groups take 0 and 1 only. 2 and 4 are unavailable: they ignore every change.
enum PresentationState : int { kUnchecked = 0, kChecked = 1, kNotLoadable = 2, kMissing = 4 };

// Storage flags.
enum StorageFlag : int { kOutsideMapData = 1, kInMapData = 2 };

// State-change flags and the combinations used.
enum StateFlag : int { kNotify = 1, kExclusion = 2, kPropagate = 4, kRemember = 8 };
constexpr int kUserFlags = kNotify | kExclusion | kPropagate | kRemember;
constexpr int kQuietFlags = kExclusion | kPropagate | kRemember;
constexpr int kRestoreFlags = kExclusion;
constexpr int kReapplyFlags = kExclusion | kRemember;

// One pilcrow: the separator of path keys.
constexpr char16_t kPathKeySeparator = u'\u00B6';

class IPresentation {
public:
    virtual ~IPresentation() = default;
    virtual QString GetKey() const = 0;
    virtual int GetKind() const = 0;
    virtual QString GetDisplayName() const = 0;
    virtual QString GetInfoText() = 0;
    virtual QPixmap GetIcon() = 0;
    virtual int GetState() = 0;
    virtual int GetSubtreeState(bool lowest) = 0;
    virtual int GetStorageFlags() const = 0;
    virtual bool IsProtected() const = 0;
    virtual void SetChecked(bool checked) = 0;
    virtual IPresentation* GetParent() const = 0;
    virtual CPresentationList* GetChildren() = 0;
    virtual CPresentationList* GetDisplayChildren() = 0;
    virtual CPresentationList* GetSiblings() = 0;
    virtual QStringList CollectFiles(bool withProtected) = 0;
    virtual bool DeleteFiles() = 0;
    virtual QString GetPathKey() const = 0;
    virtual IMapSelectionTreeOwner* GetModel() const = 0;
    virtual CPresentationList* GetHiddenChildren() = 0;
    virtual void Prune(bool recursive) = 0;
    virtual bool GetDefaultChecked() const = 0;
    virtual QStringList CollectChangedKeys() = 0;
    virtual void SetState(bool checked, int flags) = 0;
    virtual void SetCheckedQuiet(bool checked) = 0;
    virtual void ApplyExclusion(bool checked, int flags) = 0;
    virtual void PropagateToParent(bool checked, int flags) = 0;
    virtual void SetOwnState(bool checked) = 0;
    virtual bool CheckSelectedFiles(const QStringList& files, int flags) = 0;
    virtual void ApplyChangedKeys(const QStringList& keys, int flags) = 0;
    virtual bool AnySiblingChecked() = 0;
    virtual void RefreshFlags() = 0;
};

// An owning list of nodes: removing an entry or destroying the list deletes the nodes.
class CPresentationList {
public:
    CPresentationList() = default;
    ~CPresentationList();
    CPresentationList(const CPresentationList&) = delete;
    CPresentationList& operator=(const CPresentationList&) = delete;

    int Count() const { return static_cast<int>(m_nodes.size()); }
    IPresentation* At(int index) const;   // null outside the list
    // The first node with the key (exact); null when none.
    IPresentation* Find(const QString& key) const;
    void RemoveAt(int index);
    // Takes ownership.
    void Append(IPresentation* node);
    // Stable: equal keys keep their order.
    template <class Less>
    void Sort(Less less);

private:
    QList<IPresentation*> m_nodes;
};

class CProdFilePresentation;
class CProductPresentation;

class CFilePresentation final : public IPresentation {
public:
    // The record is not owned: an element of the model's copy of the installed files, which
    // must not move while the node lives.
    explicit CFilePresentation(CMapFileInfo& record);

    QString GetKey() const override;
    int GetKind() const override { return kFileNode; }
    QString GetDisplayName() const override;
    QString GetInfoText() override;
    QPixmap GetIcon() override;
    int GetState() override;
    int GetSubtreeState(bool lowest) override;
    int GetStorageFlags() const override { return m_storageFlags; }
    bool IsProtected() const override { return m_protected; }
    void SetChecked(bool checked) override { SetState(checked, kUserFlags); }
    IPresentation* GetParent() const override;
    CPresentationList* GetChildren() override { return nullptr; }
    CPresentationList* GetDisplayChildren() override { return nullptr; }
    CPresentationList* GetSiblings() override;
    QStringList CollectFiles(bool withProtected) override;
    bool DeleteFiles() override;
    QString GetPathKey() const override;
    IMapSelectionTreeOwner* GetModel() const override;
    CPresentationList* GetHiddenChildren() override { return nullptr; }
    void Prune(bool) override {}
    bool GetDefaultChecked() const override { return true; }
    QStringList CollectChangedKeys() override;
    void SetState(bool checked, int flags) override;
    void SetCheckedQuiet(bool checked) override { SetState(checked, kQuietFlags); }
    void ApplyExclusion(bool checked, int flags) override;
    void PropagateToParent(bool checked, int flags) override;
    void SetOwnState(bool checked) override;
    bool CheckSelectedFiles(const QStringList& files, int flags) override;
    void ApplyChangedKeys(const QStringList& keys, int flags) override;
    bool AnySiblingChecked() override;
    void RefreshFlags() override;

    QString GetGroupKey() const;
    QString GetProductNodeKey() const;
    QString GetTypeKey() const;
    void SetParent(CProdFilePresentation* parent) { m_parent = parent; }
    QString GetFileName() const;
    QString GetPath() const;
    bool IsMapDataFile() const;
    QString GetImageName() const;
    QString GetVersion() const;
    QString GetVendor() const;
    QString GetProductName() const;
    QString GetProvider() const;
    QString GetGroupDisplayName() const;
    QString GetProviderDisplayName() const;
    QString GetProductDisplayName() const;
    int GetType() const;
    int GetReadType() const;
    int GetProductLine() const;
    QString GetTypeDisplayName() const;
    QString GetDescription();
    // Whether SetState can reach the file: its state is read (not a chart without details)
    // and it is available.
    bool IsStateChangeable();

private:
    // Reads the record's details when they are not read yet.
    void EnsureDetails() const;

    static constexpr int kStateNotRead = -1;

    int m_storageFlags = 0;
    int m_state = kStateNotRead;
    CMapFileInfo* m_record;
    CProdFilePresentation* m_parent = nullptr;
    QString m_description;
    QString m_infoText;
    QPixmap m_logo;
    bool m_protected = false;
};

// The common part of the three group kinds.
class CGroupPresentation : public IPresentation {
public:
    QString GetKey() const override { return m_key; }
    QString GetInfoText() override { return QString(); }
    QPixmap GetIcon() override { return QPixmap(); }
    int GetState() override { return m_state; }
    int GetSubtreeState(bool lowest) override;
    int GetStorageFlags() const override { return m_storageFlags; }
    bool IsProtected() const override { return false; }
    void SetChecked(bool checked) override { SetState(checked, kUserFlags); }
    CPresentationList* GetDisplayChildren() override { return GetChildren(); }
    CPresentationList* GetSiblings() override;
    QStringList CollectFiles(bool withProtected) override;
    bool DeleteFiles() override;
    QString GetPathKey() const override;
    IMapSelectionTreeOwner* GetModel() const override;
    CPresentationList* GetHiddenChildren() override { return nullptr; }
    void Prune(bool recursive) override;
    bool GetDefaultChecked() const override { return false; }
    QStringList CollectChangedKeys() override;
    void SetState(bool checked, int flags) override;
    void SetCheckedQuiet(bool checked) override { SetState(checked, kQuietFlags); }
    void ApplyExclusion(bool checked, int flags) override;
    void PropagateToParent(bool checked, int flags) override;
    void SetOwnState(bool checked) override;
    bool CheckSelectedFiles(const QStringList& files, int flags) override;
    void ApplyChangedKeys(const QStringList& keys, int flags) override;
    bool AnySiblingChecked() override;
    void RefreshFlags() override;

    // Takes ownership and sets the caller's pointer to null.
    virtual void AddFile(CFilePresentation*& file) = 0;
    virtual int GetSortKey() const = 0;

protected:
    explicit CGroupPresentation(QString key) : m_key(std::move(key)) {}

    int m_storageFlags = 0;
    int m_state = kUnchecked;
    QString m_key;
};

class CProdFilePresentation final : public CGroupPresentation {
public:
    CProdFilePresentation(QString key, CProductPresentation* parent);
    int GetKind() const override { return kProductFileGroupNode; }
    QString GetDisplayName() const override;
    QString GetInfoText() override { return QStringLiteral("TODO"); }
    IPresentation* GetParent() const override;
    CPresentationList* GetChildren() override { return &m_files; }
    CPresentationList* GetHiddenChildren() override { return &m_hidden; }
    void AddFile(CFilePresentation*& file) override;
    int GetSortKey() const override { return 1; }
    void SetOwnState(bool checked) override;
    void ApplyExclusion(bool checked, int flags) override;
    void RefreshFlags() override;
    QStringList CollectFiles(bool withProtected) override;
    CProductPresentation* Product() const { return m_parent; }

private:
    CPresentationList m_files;
    CPresentationList m_hidden;
    CProductPresentation* m_parent;
};

class CProductPresentation final : public CGroupPresentation {
public:
    CProductPresentation(QString key, CTypePresentation* parent);
    int GetKind() const override { return kProductNode; }
    QString GetDisplayName() const override { return m_displayName; }
    IPresentation* GetParent() const override;
    CPresentationList* GetChildren() override { return &m_groups; }
    void AddFile(CFilePresentation*& file) override;
    int GetSortKey() const override { return m_order; }
    CTypePresentation* Type() const { return m_parent; }

private:
    CPresentationList m_groups;
    QString m_displayName;
    int m_order = 100;
    CTypePresentation* m_parent;
};

class CTypePresentation : public CGroupPresentation {
public:
    CTypePresentation(QString key, IMapSelectionTreeOwner* model);
    int GetKind() const override { return kMapTypeNode; }
    QString GetDisplayName() const override;
    IPresentation* GetParent() const override { return nullptr; }
    CPresentationList* GetChildren() override { return &m_products; }
    CPresentationList* GetSiblings() override { return nullptr; }
    IMapSelectionTreeOwner* GetModel() const override { return m_model; }
    void AddFile(CFilePresentation*& file) override;
    int GetSortKey() const override { return m_typeNumber; }
    void ApplyExclusion(bool checked, int flags) override;
    int TypeNumber() const { return m_typeNumber; }
    uint32_t CompatibleTypes() const { return m_compatibleTypes; }

private:
    CPresentationList m_products;
    int m_typeNumber = 0;
    uint32_t m_compatibleTypes = 0;
    IMapSelectionTreeOwner* m_model;
};

// World maps, charts, OSM and KML files: the screens skip the product level.
class CSingleProductTypePresentation final : public CTypePresentation {
public:
    using CTypePresentation::CTypePresentation;
    CPresentationList* GetDisplayChildren() override;
};

// Texts equal by the language sorting table's weights (so without regard to letter case).
bool SameByLanguage(const QString& a, const QString& b);

// Adds a file node to the owner's tree (creating its map type when needed); takes ownership.
void AddFileToTree(IMapSelectionTreeOwner& owner, CFilePresentation*& file);

// The ini values the tree reads once per process (ShowTopoMapsInMapSelection, HddRoot) are
// read again at their next use; for tests that vary them.
void ForgetRememberedIniValues();

template <class Less>
void CPresentationList::Sort(Less less)
{
    std::stable_sort(m_nodes.begin(), m_nodes.end(), less);
}

}  // namespace ns_MapManager
