#include "CMessageBoxImpl.h"

#include "ExecMessageBoxFlow.h"
#include "TescaMessageBox.h"
#include "UiHelpers.h"

CMessageBoxImpl::CMessageBoxImpl(QObject* parent) : QObject(parent) {}

CMessageBoxImpl::~CMessageBoxImpl() = default;

void CMessageBoxImpl::Show(const QString& text, const QString& title)
{
    ExecMessageBoxFlow(text, title, MessageBoxFlags::kWarningIcon | MessageBoxFlags::kKeyboardOk, QString(),
                       nullptr, nullptr, QVariant(), 0);
}

void CMessageBoxImpl::Ask(const QString& text, const QString& title, int, int, QObject* receiver, const char* slot)
{
    const int question = m_nextQuestion++;
    m_questions.insert(question, Asker {receiver, QByteArray(slot)});
    if (ExecMessageBoxFlow(text, title, MessageBoxFlags::kYes | MessageBoxFlags::kNo, QString(), this,
                           "1OnResult(int,QVariant)", QVariant(question), 0) == nullptr)
        m_questions.remove(question);  // no box: no answer will come
}

void CMessageBoxImpl::OnResult(int result, const QVariant& question)
{
    const auto it = m_questions.find(question.toInt());
    if (it == m_questions.end())
        return;
    const Asker asker = it.value();
    m_questions.erase(it);
    if (asker.receiver != nullptr && !asker.slot.isEmpty())
        InvokeBySignature(asker.receiver, asker.slot.constData(),
                          Q_ARG(bool, result == MessageBoxFlags::kResultYes));
}
