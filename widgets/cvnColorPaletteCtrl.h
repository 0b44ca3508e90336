// A grid of selectable colour swatches with one current colour. While a finger is down the
// tapped swatch shows the selection frame and the current one hides it; a release inside the
// tapped swatch makes it current and announces its index. The swatches are made only after
// the palette is first shown; before that the setters only store.
#pragma once

#include <QSize>
#include <QStringList>
#include <QVector>
#include <QWidget>

class CPaletteCache;
class cvnActiveColorIndicatorCtrl;

class cvnColorPaletteCtrl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(uint selectedColorIndex READ selectedColorIndex WRITE setSelectedColorIndex DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QSize dimensions READ dimensions WRITE setDimensions DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int indicatorSize READ indicatorSize WRITE setIndicatorSize DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int selectionSize READ selectionSize WRITE setSelectionSize DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(uint leftMargin READ leftMargin WRITE setLeftMargin DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(uint topMargin READ topMargin WRITE setTopMargin DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QStringList paletteValues READ paletteValues WRITE setPaletteValues DESIGNABLE true SCRIPTABLE true STORED true)

public:
    struct SPalleteInfo {
        int rows = 0;
        int cols = 0;
        uint leftMargin = 0;
        uint topMargin = 0;
        int indicatorSize = 0;
        QVector<uint> colors;
    };

    static const uint UPDATE_POSITION = 1;
    static const uint UPDATE_MARGIN = 2;

    // Without info the palette takes the default record.
    explicit cvnColorPaletteCtrl(QWidget* parent = nullptr, SPalleteInfo* info = nullptr);
    ~cvnColorPaletteCtrl() override;

    static SPalleteInfo GetDefaultPalleteInfo();

    int rowCount() const { return m_rows; }
    int colCount() const { return m_cols; }
    QSize dimensions() const { return QSize(m_cols, m_rows); }
    int indicatorSize() const { return m_indicatorSize; }
    int selectionSize() const { return m_selectionSize; }
    const QVector<uint> colors() const { return m_colors; }
    uint leftMargin() const { return m_leftMargin; }
    uint topMargin() const { return m_topMargin; }

    // The current swatch's index and colour; 0 when there is none.
    uint selectedColorIndex() const;
    uint selectedColorRGB() const;

    // Emits nothing; an index past the swatches is ignored, one asked before they exist is kept.
    void setSelectedColorIndex(uint index);
    void selectNearestColor(uint rgb);
    // The same cell count only moves the swatches; another count makes them again.
    void setDimensions(const QSize& size);
    void setIndicatorSize(int size);
    void setSelectionSize(int size);
    void setLeftMargin(uint margin);
    void setTopMargin(uint margin);
    // Six lower-case hexadecimal digits per colour, alpha left out.
    QStringList paletteValues() const;
    // A text that does not read as hexadecimal gives black; every colour is made opaque.
    void setPaletteValues(const QStringList& values);
    void setColors(const QVector<uint>& colors);

signals:
    void sigSelected(int nColorIndex);

protected slots:
    void OnBeginSelection(cvnActiveColorIndicatorCtrl* indicator);
    void OnFinishSelection(cvnActiveColorIndicatorCtrl* indicator, bool selected);

protected:
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QRect GetControlGeometry(int row, int col, int size) const;
    int GetNearestColorIndex(uint rgb) const;
    void SetupControlSizes(cvnActiveColorIndicatorCtrl* indicator, int row, int col);
    void UpdateControlsPosition();
    void ReCreateControls();
    void DestroyControls();

private:
    QVector<cvnActiveColorIndicatorCtrl*> m_swatches;
    bool m_shown = false;
    int m_rows = 0;
    int m_cols = 0;
    QVector<uint> m_colors;
    int m_pendingIndex = -1;
    CPaletteCache* m_cache = nullptr;
    int m_indicatorSize = 0;
    int m_selectionSize = 0;
    uint m_leftMargin = 0;
    uint m_topMargin = 0;
    cvnActiveColorIndicatorCtrl* m_current = nullptr;
};
