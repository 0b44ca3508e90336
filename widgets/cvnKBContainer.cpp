#include "cvnKBContainer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTranslator>
#include <QVBoxLayout>
#include <string>

#include "CorvanaControls.h"
#include "cvnCLayoutRegistry.h"
#include "cvnHost.h"
#include "cvnILayoutFactory.h"
#include "cvnKeyButton.h"
#include "cvnKeyExtWidget.h"
#include "cvnKeyboardLayoutName.h"
#include "cvnMultiPageKeyboard.h"

namespace {

std::u16string ToU16(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// A translation given in device form is read below the device root, as the library is.
QString HostPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) ||
        (!path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char(':'))))
        return path;
    const std::optional<std::string> host = cvnHost::ResolvePath(ToU16(path));
    return host ? QString::fromStdString(*host) : QString();
}

}  // namespace

cvnKBContainer::cvnKBContainer(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setLayout(m_layout);
}

cvnKBContainer::~cvnKBContainer()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
    // The built widgets may run code of the library: they go before it is released.
    m_built.reset();
    cvnLayouts::UnloadLibrary(ToU16(m_dllPath).c_str());
    delete m_popup.data();
}

void cvnKBContainer::loadKeyboard(const QString& dllPath, const QString& qmFile)
{
    cvnILayoutFactory* factory = nullptr;
    if (dllPath.compare(m_dllPath, Qt::CaseInsensitive) != 0) {
        const std::u16string path = ToU16(dllPath);
        if (cvnLayouts::LoadLibrary(path.c_str()) == 0)
            return;
        const std::string name = cvnLayouts::KeyboardLayoutName(path);
        factory = name.empty() ? nullptr : cvnLayouts::FindLayout(name.c_str());
        if (factory) {
            if (m_built)
                m_layout->removeWidget(m_built.get());
            m_built.reset();
            m_built = std::make_unique<QWidget>();
            factory->Create(0, m_built.get());
            m_keyboard = m_built->findChild<cvnMultiPageKeyboard*>();
            if (m_keyboard) {
                setSizePolicy(m_keyboard->sizePolicy());
                setMinimumSize(m_keyboard->minimumSize());
            }
            m_layout->addWidget(m_built.get());
            if (m_keyboard) {
                connect(m_keyboard, qOverload<const QString&>(&cvnMultiPageKeyboard::keypressed), this,
                        qOverload<const QString&>(&cvnKBContainer::keypressed));
                connect(m_keyboard, qOverload<int>(&cvnMultiPageKeyboard::keypressed), this,
                        qOverload<int>(&cvnKBContainer::keypressed));
                connect(m_keyboard, &cvnMultiPageKeyboard::extendedChars, this,
                        qOverload<const QString&>(&cvnKBContainer::popupExtChars));
            }
            cvnLayouts::UnloadLibrary(ToU16(m_dllPath).c_str());
            m_dllPath = dllPath;
        } else {
            // Nothing of it is used: keeping its reference would keep it loaded for good.
            cvnLayouts::UnloadLibrary(path.c_str());
        }
    }

    if (qmFile == m_qmFile)
        return;
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    // Removed means not installed: asking for the same file again must load it again.
    m_qmFile.clear();
    m_translator = std::make_unique<QTranslator>();
    const QString hostQm = HostPath(qmFile);
    if (hostQm.isEmpty() || !m_translator->load(hostQm, QString(), QString(), QString()))
        return;
    QCoreApplication::installTranslator(m_translator.get());
    // Only the factory of the library that built the widget may retranslate it; a call that
    // built nothing asks the registry for it again by the built library's name.
    if (!factory && m_built && !m_dllPath.isEmpty()) {
        const std::string name = cvnLayouts::KeyboardLayoutName(ToU16(m_dllPath));
        factory = name.empty() ? nullptr : cvnLayouts::FindLayout(name.c_str());
    }
    if (factory && m_built)
        factory->Retranslate(0, m_built.get());
    m_qmFile = qmFile;
}

void cvnKBContainer::enableOneKey(const QString& key, bool enable)
{
    if (m_keyboard)
        m_keyboard->enableOneKey(key, enable);
}

void cvnKBContainer::enableOneKey(Qt::Key key, bool enable)
{
    if (m_keyboard)
        m_keyboard->enableOneKey(key, enable);
}

void cvnKBContainer::enableKeys(const QList<QString>& keys, bool enable)
{
    if (m_keyboard)
        m_keyboard->enableKeys(keys, enable);
}

void cvnKBContainer::enableKeys(const QList<Qt::Key>& keys, bool enable)
{
    if (m_keyboard)
        m_keyboard->enableKeys(keys, enable);
}

void cvnKBContainer::enableAllKeys(bool enable)
{
    if (m_keyboard)
        m_keyboard->enableAllKeys(enable);
}

void cvnKBContainer::showPage(const QString& pageName, bool show)
{
    if (m_keyboard)
        m_keyboard->showPage(pageName, show);
}

cvnKeyExtWidget* cvnKBContainer::openPopup(const QString& chars, QWidget* parent)
{
    auto* popup = new cvnKeyExtWidget(parent);
    popup->setExtChars(chars);
    connect(popup, &cvnKeyExtWidget::clicked, this, qOverload<const QString&>(&cvnKBContainer::keypressed));
    connect(popup, &cvnKeyExtWidget::clicked, popup, &QWidget::close);
    if (m_keyboard) {
        connect(m_keyboard, qOverload<const QString&>(&cvnMultiPageKeyboard::keypressed), popup, &QWidget::close);
        connect(m_keyboard, qOverload<int>(&cvnMultiPageKeyboard::keypressed), popup, &QWidget::close);
    }
    // Closed means gone: a new pop-up may open before the closed one is deleted.
    connect(popup, &cvnKeyExtWidget::closing, this, [this, popup] {
        if (m_popup == popup)
            m_popup = nullptr;
    });
    m_popup = popup;
    return popup;
}

void cvnKBContainer::popupExtChars(const QString& iChars)
{
    if (iChars.isEmpty() || isPopupOpen())
        return;
    cvnKeyExtWidget* popup = openPopup(iChars, nullptr);
    m_layout->insertWidget(0, popup);
}

void cvnKBContainer::popupExtChars()
{
    if (isPopupOpen())
        return;
    cvnKeyButton* focused = nullptr;
    for (cvnKeyButton* key : findChildren<cvnKeyButton*>()) {
        if (key->isHasFocus()) {
            focused = key;
            break;
        }
    }
    if (!focused)
        return;
    const QString chars = focused->getExtChars();
    if (chars.isEmpty())
        return;
    const int n = static_cast<int>(chars.size());
    cvnKeyExtWidget* popup = openPopup(chars, this);
    popup->setNormalXBmp(QPixmap(QString::fromLatin1(kKeypadPopupImage)));
    // The pop-up is placed in this widget: the key's place in it, not in the key's own parent.
    const QPoint at = focused->mapTo(this, QPoint(0, 0));
    const int width = cvnKeyExtWidget::kKeypadKeyStep * n + 2 * cvnKeyExtWidget::kKeypadKeyLeft;
    const int x = kKeypadRight - width - at.x() >= 0 ? at.x() : kKeypadRight - width;
    popup->setGeometry(x, at.y(), width, kKeypadHeight);
    popup->show();
}

bool cvnKBContainer::processKeyEvent(QKeyEvent* event)
{
    if (!isPopupOpen())
        return false;
    if (!event->isAutoRepeat())
        m_popup->processKey(event->key());
    return true;
}

QSize cvnKBContainer::sizeHint() const
{
    return m_keyboard ? m_keyboard->sizeHint() : QSize(kEmptyWidth, kEmptyHeight);
}

void cvnKBContainer::paintEvent(QPaintEvent* event)
{
    if (!m_bkgdImage.isNull()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(rect(), QBrush(m_bkgdImage));
    }
    QWidget::paintEvent(event);
}
