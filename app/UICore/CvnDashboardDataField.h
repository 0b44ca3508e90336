// One navigation data field of the dashboards and the map: the title of its data type over the
// value the navigation-fields provider keeps current, on a background button that reports
// taps. Invalid values are shown in dark grey.
#pragma once

#include "AppScreen.h"

#include <QColor>
#include <QPointer>
#include <QString>

class CvnTextBox;
class INavFieldsProvider;

class CvnDashboardDataField : public AppScreen {
    Q_OBJECT
public:
    // The provider's slot text for the values (text and validity); the provider normalises it.
    static constexpr const char* kValueSlot = "1onDataSignalArrived(QString, bool)";
    // What a type above the last one is shown as (Accuracy).
    static constexpr int kFallbackType = 6;

    // Deletes itself when closed. Without a provider nothing is built or subscribed.
    CvnDashboardDataField(QWidget* parent, const QString& normalImage, const QString& pressedImage, int titleFontSize,
                          int dataFontSize, int type, INavFieldsProvider* provider);
    ~CvnDashboardDataField() override;

    void OnLayoutLoaded() override;

    void SetFontSizes(int titleSize, int dataSize);
    // The button's pictures, the field sized to them and the title and value laid out in it.
    void SetBackground(const QString& normal, const QString& pressed);
    void UpdateTitle();
    // Moves the subscription to the new type and clears the value.
    void SetType(int type);

    int Type() const { return m_type; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool on) { m_selected = on; }
    bool IsValid() const { return m_valid; }
    const QString& NormalImage() const { return m_normalImage; }
    const QString& DataText() const { return m_dataText; }
    int TitleFontSize() const { return m_titleFontSize; }
    int DataFontSize() const { return m_dataFontSize; }

signals:
    void clicked();

public slots:
    void onDataSignalArrived(QString text, bool valid);
    void onClick();

private:
    QString m_normalImage;
    QString m_pressedImage;
    int m_type;
    bool m_selected = false;
    INavFieldsProvider* m_provider;
    // Built by the layout: gone with an unload, found again by the next build.
    QPointer<CvnTextBox> m_dataBox;
    QString m_dataText;
    int m_dataFontSize;
    int m_titleFontSize;
    QColor m_activeTextColour;
    QColor m_inactiveTextColour;
    bool m_valid = true;
};
