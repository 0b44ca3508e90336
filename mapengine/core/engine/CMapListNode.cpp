#include "CMapListNode.h"

#include "CMapContext.h"
#include "EngMemory.h"

#include <atomic>

namespace {

std::atomic<CMapListNode::TextTablesMaker> g_textTablesMaker{nullptr};

}  // namespace

void* CMapListNode::operator new(size_t size) noexcept { return EngAlloc(size); }

void CMapListNode::operator delete(void* block) noexcept { EngFree(block); }

CMapListNode::~CMapListNode()
{
    ReleaseContext();
    SetTextTables(nullptr);
    delete m_sessions;
}

void CMapListNode::SetTextTables(IMapListNodeTexts* texts)
{
    if (texts != m_texts) {
        delete m_texts;
        m_texts = texts;
    }
}

void CMapListNode::SetSessions(IMapListNodeSessions* sessions)
{
    if (sessions != m_sessions) {
        delete m_sessions;
        m_sessions = sessions;
    }
}

CMapListNode* CMapListNode::Init(CMapListNode* node, CMapContext* context, CMapEngine* engine, bool plainClone)
{
    if (node == nullptr) {
        return nullptr;
    }
    node->m_engine = engine;
    Attach(node, context, plainClone);
    return node;
}

void CMapListNode::Attach(CMapListNode* node, CMapContext* context, bool plainClone)
{
    if (node == nullptr) {
        return;
    }
    node->ReleaseContext();
    node->m_context = context;
    node->m_plainClone = plainClone;
    // The text tables list what the new context holds.
    if (context != nullptr) {
        if (TextTablesMaker maker = g_textTablesMaker.load()) {
            node->SetTextTables(maker(*node));
        }
    }
    if (context != nullptr && node->m_sessions != nullptr) {
        node->m_sessions->OnContextAttached();
    }
}

void CMapListNode::ReleaseContext()
{
    if (m_context != nullptr) {
        if (m_sessions != nullptr) {
            m_sessions->OnContextReleased();
        }
        SetTextTables(nullptr);
        m_context->Release();
        delete m_context;
        m_context = nullptr;
    }
    m_plainClone = false;
}

void CMapListNode::SetTextTablesMaker(TextTablesMaker maker)
{
    g_textTablesMaker.store(maker);
}

CMapListNode::TextTablesMaker CMapListNode::GetTextTablesMaker()
{
    return g_textTablesMaker.load();
}
