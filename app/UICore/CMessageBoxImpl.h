// The message-box service main hands to the system manager: its boxes go through the
// message-box flow. Each question keeps its own asker, so that answers never cross when a
// second question comes before the first is answered, and an asker gone meanwhile is not
// called.
#pragma once

#include "IMessageBox.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>

class CMessageBoxImpl : public QObject, public IMessageBox {
    Q_OBJECT
public:
    explicit CMessageBoxImpl(QObject* parent = nullptr);
    ~CMessageBoxImpl() override;

    void Show(const QString& text, const QString& title) override;
    void Ask(const QString& text, const QString& title, int, int, QObject* receiver, const char* slot) override;

    // Questions not answered yet.
    int PendingQuestions() const { return static_cast<int>(m_questions.size()); }

public slots:
    // The box's result and the question's number.
    void OnResult(int result, const QVariant& question);

private:
    struct Asker {
        QPointer<QObject> receiver;
        QByteArray slot;
    };
    QMap<int, Asker> m_questions;
    int m_nextQuestion = 1;
};
