// The on-screen keyboard a keyboard plug-in builds: a stack of pages holding keys. While it is
// shown its keys type through its three signals; paging keys switch pages, the shift key
// switches every key, and the screens enable keys by what they type. A page added with
// addPage on which no key is enabled leaves the stack and comes back at its end.
#pragma once

#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <vector>

class cvnKeyButton;

class cvnMultiPageKeyboard : public QStackedWidget {
    Q_OBJECT

public:
    explicit cvnMultiPageKeyboard(QWidget* parent = nullptr);
    ~cvnMultiPageKeyboard() override;

    // False when there is no page at the index.
    bool setPage(int index);
    // Whether the first widget of that name holds an enabled character or control key.
    bool isPageExists(const QString& name) const;
    // A page not shown stays out of the stack whatever its keys.
    void showPage(const QString& name, bool show);
    // Character keys typing the text (the space bar too for " ").
    void enableOneKey(const QString& text, bool enable);
    // Control keys sending the key code.
    void enableOneKey(Qt::Key code, bool enable);
    void enableKeys(const QList<QString>& texts, bool enable);
    void enableKeys(const QList<Qt::Key>& codes, bool enable);
    // Every character and control key; paging keys stay as they are.
    void enableAllKeys(bool enable);
    // Keys showing oldText show newText; character keys also type upper and lower.
    void replaceKeyString(const QString& oldText, const QString& newText, const QString& upper,
                          const QString& lower);

signals:
    void keypressed(int keyCode);
    void keypressed(const QString& text);
    void extendedChars(const QString& chars);

public slots:
    void addPage(QWidget* page);
    // A page inserted so is never taken out by key enabling.
    void insertPage(int index, QWidget* page);
    void removePage(int index);
    void nextPage();
    void prevPage();
    // The first widget of that name becomes current; nothing when none has it.
    void setPageByName(const QString& iPageName);
    // For a standard push button whose text names the page.
    void setPageByName();
    // Wires the keys; wired keys stay wired once, so a key never types twice.
    void makeConnections();
    void shiftKeyDown(bool checked);
    void setFocusByName(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Each walks the objects and, below each one that is not a key, its children.
    void setupConnections(const QObjectList& objects);
    void removeConnections(const QObjectList& objects);
    void setShiftState(const QObjectList& objects, bool on);
    void retranslateUi(const QObjectList& objects);
    void replaceKeyString(const QObjectList& objects, const QString& oldText, const QString& newText,
                          const QString& upper, const QString& lower);
    void enableOneKey(const QObjectList& objects, const QString& text, Qt::Key code, bool enable);
    void enableKeys(const QObjectList& objects, const QList<QString>& texts, const QList<Qt::Key>& codes,
                    bool enable);
    void enableAllKeys(const QObjectList& objects, bool enable);
    bool hasEnabledKey(const QObjectList& objects) const;
    // Takes out and brings back the pages as their keys say; the page chosen last stays current.
    void checkPages();

private:
    struct PageRecord {
        // Guarded: a page deleted by its owner is skipped, not touched.
        QPointer<QWidget> page;
        bool shown = true;
        bool hideWhenNoKey = true;
        bool operator==(const PageRecord& other) const
        {
            return page == other.page && shown == other.shown && hideWhenNoKey == other.hideWhenNoKey;
        }
    };

    QWidget* firstNamed(const QString& name) const;

    bool m_shiftState = false;
    std::vector<PageRecord> m_pages;
    QPointer<QWidget> m_currentPage;
};
