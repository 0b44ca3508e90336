// The widget base of every screen, pop-up, list item and flow, and the layout host: the one
// top-level window that builds each screen's widgets from the layout library, by the screen's
// layout name and the screen size ("RouteListScreen" + "240x320").
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class AppScreen : public QWidget {
    Q_OBJECT
public:
    explicit AppScreen(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~AppScreen() override;

    // After every build attempt (also a failed one): subclasses connect and fill their widgets.
    virtual void OnLayoutLoaded() {}
    // Before the built widgets go.
    virtual void OnLayoutUnloading() {}
    virtual void LoadLayout();
    virtual void UnloadLayout();
    // A layout for the current size exists afterwards (when the host can build one).
    virtual void EnsureLayout();

    bool IsLayoutLoaded() const { return m_loaded; }
    const QString& LayoutSuffix() const { return m_suffix; }
    // Empty until the first build, which fills in the class name; set it before that to share
    // one layout between classes.
    const QString& LayoutName() const { return m_layoutName; }
    void SetLayoutName(const QString& name) { m_layoutName = name; }
    // Posting an event of this type asks for a deferred EnsureLayout.
    int ReloadEventType() const { return m_reloadEventType; }
    // The root widget of the built layout: layout name + suffix + "_proxy".
    QString ProxyName() const { return m_layoutName + m_suffix + QStringLiteral("_proxy"); }

public slots:
    // Showing a hidden screen builds its layout first, then checks the screens below it.
    void setVisible(bool visible) override;

protected:
    void customEvent(QEvent* event) override;

    bool m_loaded = false;
    QString m_suffix;
    QString m_layoutName;

private:
    int m_reloadEventType;
};

class AppLayout : public QWidget {
    Q_OBJECT
public:
    // The host, made on first use: frameless, at (0, 0), deleted when closed.
    static AppLayout* Instance();
    // The host when one exists; never makes one.
    static AppLayout* Existing();
    ~AppLayout() override;

    // The library and the screen size (0 for no size: bare layout names). A change of library
    // unloads every screen and swaps the library once their widgets are gone. Always true: a
    // library that does not load leaves the host not ready (LayoutLibraryFailed) until the
    // next call.
    bool SetLayoutLibrary(const QString& libraryPath, int width, int height);
    // Builds the named layout for the current size into the screen; suffix gets that size.
    bool CreateLayout(QWidget* screen, const QByteArray& layoutName, QString* suffix);
    // Sets the texts again; true whenever the layout exists for the current size.
    bool RetranslateLayout(AppScreen* screen, const QByteArray& layoutName);
    bool SuffixEquals(const QString& suffix) const { return suffix == m_suffix; }
    bool SuffixDiffers(const QString& suffix) const { return suffix != m_suffix; }

    const QString& CurrentSuffix() const { return m_suffix; }
    const QString& LoadedLibrary() const { return m_loadedLibrary; }
    bool IsReady() const { return m_ready; }

signals:
    // The library asked for could not be loaded; LoadedLibrary names the one loaded again, and
    // nothing is built until the next SetLayoutLibrary.
    void LayoutLibraryFailed(const QString& libraryPath);

protected:
    void customEvent(QEvent* event) override;

private:
    AppLayout();
    void ReloadLibrary();
    void EnsureVisibleScreens();

    QString m_suffix;
    QString m_requestedLibrary;
    QString m_loadedLibrary;
    int m_reloadEventType;
    QSize m_size;
    bool m_ready = false;
    // A library swap is posted and waits for the old widgets to go.
    bool m_swapPending = false;
};
