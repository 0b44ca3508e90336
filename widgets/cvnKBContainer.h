// Where a screen's on-screen keyboard goes: loads a keyboard library through the layout
// registry, builds its keyboard inside and re-emits its keys; installs the keyboard's
// translation; offers a key's extended characters in a pop-up (a row above the keyboard for
// touch, a strip over the focused key for the keypad).
#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QKeyEvent;
class QTranslator;
class QVBoxLayout;
class cvnKeyExtWidget;
class cvnMultiPageKeyboard;

class cvnKBContainer : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap bkgdImage READ bkgdImage WRITE setBkgdImage)

public:
    // Answered while no keyboard is loaded.
    static constexpr int kEmptyWidth = 240;
    static constexpr int kEmptyHeight = 240;
    // The keypad pop-up: its right edge stays at kKeypadRight, it is kKeypadHeight tall.
    static constexpr int kKeypadRight = 240;
    static constexpr int kKeypadHeight = 46;
    static constexpr char kKeypadPopupImage[] = ":/Bkgd/bkgd_KB_ExtendedCharacters.mif";

    explicit cvnKBContainer(QWidget* parent = nullptr);
    ~cvnKBContainer() override;

    // Library and translation in their device form ("\...\Name.dll") or as host paths. A
    // library already loaded (in any letter case) is not built again; a translation already
    // installed is not loaded again.
    void loadKeyboard(const QString& dllPath, const QString& qmFile);
    cvnMultiPageKeyboard* keyboard() const { return m_keyboard; }
    // The open pop-up, null when none.
    cvnKeyExtWidget* popup() const { return m_popup; }

    const QPixmap& bkgdImage() const { return m_bkgdImage; }
    void setBkgdImage(const QPixmap& image) { m_bkgdImage = image; }

    // Forwarded to the keyboard; nothing without one.
    void enableOneKey(const QString& key, bool enable);
    void enableOneKey(Qt::Key key, bool enable);
    void enableKeys(const QList<QString>& keys, bool enable);
    void enableKeys(const QList<Qt::Key>& keys, bool enable);
    void enableAllKeys(bool enable);
    void showPage(const QString& pageName, bool show);

    // Keypad style: the pop-up for the key that holds the keypad focus mark.
    void popupExtChars();
    // False when no pop-up is open; otherwise the pop-up takes the key (auto-repeats are
    // swallowed) and the caller stops handling it.
    bool processKeyEvent(QKeyEvent* event);

    QSize sizeHint() const override;

signals:
    void keypressed(int keyCode);
    void keypressed(const QString& text);

protected slots:
    // Touch style: a row of the characters above the keyboard.
    void popupExtChars(const QString& iChars);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Builds the pop-up with the characters and the connections that close it.
    cvnKeyExtWidget* openPopup(const QString& chars, QWidget* parent);
    bool isPopupOpen() const { return !m_popup.isNull(); }

    std::unique_ptr<QWidget> m_built;
    QPointer<cvnMultiPageKeyboard> m_keyboard;
    QPointer<QVBoxLayout> m_layout;
    QPixmap m_bkgdImage;
    QPointer<cvnKeyExtWidget> m_popup;
    QString m_dllPath;
    QString m_qmFile;
    std::unique_ptr<QTranslator> m_translator;
};
