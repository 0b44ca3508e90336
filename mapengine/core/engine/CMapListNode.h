// A map lent out by the engine: one caller's map context. The map service derives its map
// objects from it; destroying a lent map releases its context.
#pragma once

#include <cstddef>

class CMapContext;
class CMapEngine;

// What the map service keeps on a lent map (its sessions). Owned by the map; told before the
// map's context goes (released or replaced), since what was built on it must go first.
class IMapListNodeSessions {
public:
    virtual ~IMapListNodeSessions() = default;
    virtual void OnContextReleased() = 0;
    // A new context was attached in place of the released one.
    virtual void OnContextAttached() {}
};

// The text tables of a lent map (the map database's). Owned by the map and deleted with its
// context, since what they list belongs to that context.
class IMapListNodeTexts {
public:
    virtual ~IMapListNodeTexts() = default;
};

class CMapListNode {
public:
    CMapListNode() = default;
    virtual ~CMapListNode();
    CMapListNode(const CMapListNode&) = delete;
    CMapListNode& operator=(const CMapListNode&) = delete;
    // On the engine heap; null when it is exhausted.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Takes the context (owned from here on).
    static CMapListNode* Init(CMapListNode* node, CMapContext* context, CMapEngine* engine, bool plainClone);
    // Releases the current context and takes a new one.
    static void Attach(CMapListNode* node, CMapContext* context, bool plainClone);
    // Releases the context; the node stays.
    void ReleaseContext();

    CMapContext* Context() const { return m_context; }
    // Takes sessions (owned; the previous ones are deleted).
    void SetSessions(IMapListNodeSessions* sessions);
    IMapListNodeSessions* Sessions() const { return m_sessions; }
    // Takes text tables (owned; the previous ones are deleted).
    void SetTextTables(IMapListNodeTexts* texts);
    IMapListNodeTexts* TextTables() const { return m_texts; }
    // What makes a map's text tables each time it takes a context (Init, Attach); null: none
    // are made then. Installed by the map service before maps are lent.
    using TextTablesMaker = IMapListNodeTexts* (*)(CMapListNode& node);
    static void SetTextTablesMaker(TextTablesMaker maker);
    static TextTablesMaker GetTextTablesMaker();
    CMapEngine* Engine() const { return m_engine; }
    bool IsPlainClone() const { return m_plainClone; }

    CMapListNode* next = nullptr;   // the engine's circular list of lent maps

private:
    CMapContext* m_context = nullptr;
    CMapEngine* m_engine = nullptr;
    bool m_plainClone = false;
    IMapListNodeSessions* m_sessions = nullptr;
    IMapListNodeTexts* m_texts = nullptr;
};
