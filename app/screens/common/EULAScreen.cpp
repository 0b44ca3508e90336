#include "EULAScreen.h"

#include "CvnPushButton.h"
#include "CvnTextArea.h"
#include "StartupFlowMngr.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {

const QString kText = QStringLiteral("txt");

}  // namespace

EULAScreen::EULAScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, false) {}

EULAScreen::~EULAScreen() = default;

void EULAScreen::InstallMaker()
{
    SetEulaScreenMaker([](QWidget* parent, const QString& html) -> QWidget* {
        auto* screen = new EULAScreen(parent, parent);
        screen->SetText(html);
        return screen;
    });
}

void EULAScreen::SetText(const QString& html)
{
    m_text = html;
    if (!IsLayoutLoaded())
        return;
    if (auto* area = findChild<CvnTextArea*>(kText))
        area->setHtml(m_text);
}

void EULAScreen::OnLayoutLoaded()
{
    m_accept = findChild<CvnPushButton*>(QStringLiteral("btnAccept"));
    if (m_accept != nullptr)
        connect(m_accept, &QAbstractButton::clicked, this, &EULAScreen::EULAAccepted);
    if (auto* decline = findChild<QAbstractButton*>(QStringLiteral("btnDecline")))
        connect(decline, &QAbstractButton::clicked, this, &EULAScreen::EULADeclined);
    SetText(m_text);
}

void EULAScreen::RetranslateLayout()
{
    TescaBaseScreen::RetranslateLayout();
    SetText(m_text);
}

void EULAScreen::OnLayoutUnloading()
{
    m_accept = nullptr;
}

void EULAScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool plusMinus = key == Qt::Key_Plus || key == Qt::Key_Minus;
    if (!plusMinus && key != Qt::Key_Up && key != Qt::Key_Down) {
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    // Held "+" and "-" do nothing; held arrows keep scrolling.
    if (plusMinus && event->isAutoRepeat())
        return;
    auto* area = findChild<CvnTextArea*>(kText);
    QScrollBar* bar = area != nullptr ? area->verticalScrollBar() : nullptr;
    if (bar == nullptr)
        return;
    switch (key) {
    case Qt::Key_Plus: bar->setValue(0); break;
    case Qt::Key_Minus: bar->setValue(bar->maximum()); break;
    case Qt::Key_Up: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
    default: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
    }
}
