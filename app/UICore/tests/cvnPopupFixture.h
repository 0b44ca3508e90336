// The pop-up tests' fixture: the main frame over the fixture layouts (which hold the pop-ups'
// layouts), a fake message-box flow registered under "MessageBoxFlow", taps and key releases.
#pragma once

#include "CvnPopup.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "SMessageBoxData.h"
#include "TescaMessageBoxScreen.h"
#include "UiHelpers.h"
#include "cvnScreenFixture.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QtTest/QTest>

#include <functional>

namespace cvnUICoreTesting {

// Queues the requests and shows one box at a time, the oldest first, as the real flow does.
class FakeMessageBoxFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}

    QList<SMessageBoxData> queue;
    QList<SMessageBoxData> received;
    QPointer<TescaMessageBoxScreen> box;
    int closedReports = 0;
    // When set, the flow deletes the box at once when told it closed.
    bool deleteBoxWhenClosed = false;

    Q_INVOKABLE void Exec(QString text, QString title, ushort buttons, QString iconPath, uint timeoutMs,
                          QObject* receiver, const char* resultSlot, QVariant userData)
    {
        SMessageBoxData request;
        request.text = text;
        request.title = title;
        request.buttons = buttons;
        request.iconPath = iconPath;
        request.timeoutMs = timeoutMs;
        request.receiver = receiver;
        request.resultSlot = resultSlot;
        request.userData = userData;
        queue.append(request);
        received.append(request);
        if (box == nullptr)
            ShowNext();
    }
    Q_INVOKABLE void QueryInterface(SMessageBoxData& data)
    {
        if (!queue.isEmpty())
            data = queue.first();
    }
    Q_INVOKABLE void OnMessageBoxClosed()
    {
        ++closedReports;
        if (deleteBoxWhenClosed)
            delete box.data();
        box = nullptr;
        if (!queue.isEmpty())
            queue.removeFirst();
        if (!queue.isEmpty())
            ShowNext();
    }

private:
    void ShowNext()
    {
        box = new TescaMessageBoxScreen(this, this);
        box->show();
    }
};

class PopupTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        UseLibraryA();
        frame_ = Frame();
        RegisterSignatureArgumentTypes();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            flow_ = new FakeMessageBoxFlow;
            return flow_.data();
        });
        ASSERT_TRUE(Activate());
    }

    static QAbstractButton* Button(QWidget* popup, const char* name)
    {
        return popup != nullptr ? popup->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
    }
    // A finger on the button: press and release at its centre.
    static void Tap(QWidget* popup, const char* name)
    {
        QAbstractButton* button = Button(popup, name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A tap on the pop-up itself, outside its panel (whose place the first paint fixes).
    static void TapOutside(QWidget* popup)
    {
        if (auto* frame = popup->findChild<CvnPopup*>())
            frame->repaint();
        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    }
    static void Release(QWidget* target, int key, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(target, &event);
    }
    static void Press(QWidget* target, int key, bool repeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(target, &event);
    }
    // Runs once the next loop handles events (the modal loops included).
    static void Later(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

    TescaMainFrame* frame_ = nullptr;
    QPointer<FakeMessageBoxFlow> flow_;
};

// Records the answers its slots get.
class Asker : public QObject {
    Q_OBJECT
public:
    QList<QVariantList> answers;
public slots:
    void OnAnswer(int answer) { answers.append(QVariantList {answer}); }
    void OnResult(int result, QVariant userData) { answers.append(QVariantList {result, userData}); }
};

}  // namespace cvnUICoreTesting
