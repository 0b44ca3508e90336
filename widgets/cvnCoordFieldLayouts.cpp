#include "cvnCoordFieldLayouts.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFont>
#include <QMetaObject>
#include <QWidget>

#include "cvnInputWidget.h"

namespace cvnCoordFieldLayouts {
namespace {

constexpr const char* kForms[] = {"CELatLongDD", "CELatLongDDMMMMM", "CELatLongDDMMSS",
                                  "CEZoneEN",    "CEMgrs",           "CENumeric"};
constexpr int kFormCount = 6;

const QString kSheetNormal = QStringLiteral("QLineEdit\n{ \n\tborder-style: none;\n\tbackground-color: rgba(0, 0, 0, 0);\n}\n");
const QString kSheetBoth = QStringLiteral("QLineEdit:focus\n{ \n\tborder-style: none;\n\tbackground-color: rgba(0, 0, 0, 0);\n}\n") +
                           kSheetNormal;
const QString kDegree = QString(QChar(0x02DA));

// One field of a table row.
struct Field {
    const char* name;
    InputType type;
    QSizePolicy::Policy horizontal;
    int maxWidth;  // 0: none
    bool minimum;  // minimum size 10 x 0
    int points;
    bool rightAligned;
    bool readOnly;
    QString superScript;  // set while building; translated ones come with the texts
};

cvnInputWidget* makeField(QWidget* target, const Field& f)
{
    auto* field = new cvnInputWidget(target);
    field->setObjectName(QString::fromLatin1(f.name));
    QSizePolicy policy(f.horizontal, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(field->sizePolicy().hasHeightForWidth());
    field->setSizePolicy(policy);
    if (f.minimum)
        field->setMinimumSize(10, 0);
    if (f.maxWidth > 0)
        field->setMaximumSize(f.maxWidth, 16777215);
    QFont font;
    font.setPointSize(f.points);
    field->setFont(font);
    if (f.rightAligned)
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setReadOnly(f.readOnly);
    field->setInputType(f.type);
    if (!f.superScript.isEmpty())
        field->setSuperScript(f.superScript);
    return field;
}

QHBoxLayout* makeRow(const char* name, int spacing)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

void setStretches(QBoxLayout* box, std::initializer_list<int> stretches)
{
    int i = 0;
    for (int s : stretches)
        box->setStretch(i++, s);
}

// Text pass: style sheet, empty mask and initial text of a field.
void texts(cvnInputWidget* field, const char* form, const QString& sheet, const char* initial)
{
    field->setStyleSheet(sheet);
    field->setInputMask(QString());
    field->setText(QCoreApplication::translate(form, initial));
}

void buildLatLongDD(QWidget* w)
{
    const char* form = kForms[0];
    auto* outer = new QVBoxLayout(w);
    outer->setSpacing(3);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setContentsMargins(3, 9, 1, 9);
    QHBoxLayout* lat = makeRow("horizontalLayout_3", 3);
    cvnInputWidget* latDD = makeField(w, {"latDD", cvnInputWidget::LAT_DEG, QSizePolicy::Preferred, 0, false, 18, true, false, kDegree});
    latDD->setAccuracy(0);
    lat->addWidget(latDD);
    cvnInputWidget* latSign = makeField(w, {"latSign", cvnInputWidget::NORTHING_SIGN, QSizePolicy::Expanding, 50, false, 16, false, false, {}});
    lat->addWidget(latSign);
    setStretches(lat, {4, 1});
    outer->addLayout(lat);
    QHBoxLayout* lon = makeRow("horizontalLayout_2", 3);
    cvnInputWidget* longDD = makeField(w, {"longDD", cvnInputWidget::LON_DEG, QSizePolicy::Preferred, 0, false, 18, true, false, kDegree});
    longDD->setAccuracy(0);
    lon->addWidget(longDD);
    cvnInputWidget* longSign = makeField(w, {"longSign", cvnInputWidget::EASTING_SIGN, QSizePolicy::Expanding, 50, false, 16, false, false, {}});
    lon->addWidget(longSign);
    setStretches(lon, {4, 1});
    outer->addLayout(lon);

    const struct {
        cvnInputWidget* field;
        const char* text;
    } rows[] = {{latDD, ""}, {latSign, "N"}, {longDD, ""}, {longSign, "W"}};
    for (const auto& r : rows) {
        texts(r.field, form, kSheetNormal, r.text);
        r.field->setNormalImage(QString());
        r.field->setFocusedImage(QString());
    }
}

// The degree-and-minute and degree-minute-second forms: rows of the same fields.
void buildLatLongMinutes(QWidget* w, bool seconds)
{
    const char* form = seconds ? kForms[2] : kForms[1];
    auto* outer = new QVBoxLayout(w);
    outer->setSpacing(3);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setContentsMargins(3, -1, 1, -1);
    const QSizePolicy::Policy policy = seconds ? QSizePolicy::MinimumExpanding : QSizePolicy::Expanding;
    const int spacing = seconds ? 0 : 3;
    const struct {
        const char* row;
        const char* names[4];
        InputType types[4];
        const char* sign;
    } groups[] = {
        {"horizontalLayout_3", {"latDD", "latMM", "latSS", "latSign"},
         {cvnInputWidget::LAT_DEG, cvnInputWidget::LAT_MIN, cvnInputWidget::LAT_SEC, cvnInputWidget::NORTHING_SIGN}, "N"},
        {"horizontalLayout_2", {"longDD", "longMM", "longSS", "longSign"},
         {cvnInputWidget::LON_DEG, cvnInputWidget::LON_MIN, cvnInputWidget::LON_SEC, cvnInputWidget::EASTING_SIGN}, "W"},
    };
    for (const auto& group : groups) {
        QHBoxLayout* row = makeRow(group.row, spacing);
        cvnInputWidget* degrees = makeField(w, {group.names[0], group.types[0], policy, seconds ? 48 : 0, seconds, 18, true, false, kDegree});
        row->addWidget(degrees);
        cvnInputWidget* minutes = makeField(w, {group.names[1], group.types[1], policy, seconds ? 44 : 0, seconds, 18, true, false, {}});
        row->addWidget(minutes);
        cvnInputWidget* secs = nullptr;
        if (seconds) {
            secs = makeField(w, {group.names[2], group.types[2], policy, 0, true, 18, true, false, {}});
            row->addWidget(secs);
        }
        cvnInputWidget* sign = makeField(w, {group.names[3], group.types[3], policy, seconds ? 40 : 50, seconds, 16, false, false, {}});
        row->addWidget(sign);
        if (seconds)
            setStretches(row, {2, 1, 2, 1});
        else
            setStretches(row, {1, 2, 1});
        outer->addLayout(row);

        texts(degrees, form, kSheetNormal, "");
        texts(minutes, form, kSheetNormal, "");
        minutes->setSuperScript(QCoreApplication::translate(form, "'"));
        if (secs) {
            texts(secs, form, kSheetNormal, "");
            secs->setSuperScript(QCoreApplication::translate(form, "\""));
        }
        texts(sign, form, kSheetNormal, group.sign);
    }
}

void buildZone(QWidget* w, bool mgrs)
{
    const char* form = mgrs ? kForms[4] : kForms[3];
    auto* outer = new QHBoxLayout(w);
    outer->setSpacing(1);
    outer->setObjectName(QStringLiteral("horizontalLayout_3"));
    outer->setContentsMargins(3, 9, 1, 9);
    cvnInputWidget* zone = makeField(w, {"zone", cvnInputWidget::ZONE, QSizePolicy::Preferred, 0, false, 16, false, false, {}});
    zone->setSSAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (mgrs) {
        zone->setStretchFont(90);
        zone->setScaleFontSize(70);
        zone->setBoldDataFont(true);
    }
    outer->addWidget(zone);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    QHBoxLayout* east = makeRow("horizontalLayout_2", 0);
    cvnInputWidget* longEntry = makeField(w, {"longEntry", cvnInputWidget::EASTING, QSizePolicy::Expanding, 0, false, 18, false, false, {}});
    east->addWidget(longEntry);
    cvnInputWidget* longSign = makeField(w, {"longSign", cvnInputWidget::EASTING_SIGN, QSizePolicy::Expanding, 50, false, 16, false, true, {}});
    east->addWidget(longSign);
    column->addLayout(east);
    QHBoxLayout* north = makeRow("horizontalLayout", 0);
    cvnInputWidget* latEntry = makeField(w, {"latEntry", cvnInputWidget::NORTHING, QSizePolicy::Expanding, 0, false, 18, false, false, {}});
    north->addWidget(latEntry);
    cvnInputWidget* latSign = makeField(w, {"latSign", cvnInputWidget::NORTHING_SIGN, QSizePolicy::Expanding, 50, false, 16, false, true, {}});
    north->addWidget(latSign);
    column->addLayout(north);
    outer->addLayout(column);
    setStretches(outer, {1, 3});

    const QString& sheet = mgrs ? kSheetBoth : kSheetNormal;
    const struct {
        cvnInputWidget* field;
        const char* text;
    } rows[] = {{zone, mgrs ? "00WWW" : "12J"}, {longEntry, "123.45678"}, {longSign, "E"},
                {latEntry, "34.12345"},        {latSign, "N"}};
    for (const auto& r : rows) {
        texts(r.field, form, sheet, r.text);
        r.field->setNormalImage(QString());
    }
    zone->setSuperScript(QCoreApplication::translate(form, "Zone"));
}

void buildNumeric(QWidget* w)
{
    const char* form = kForms[5];
    auto* outer = new QVBoxLayout(w);
    outer->setSpacing(3);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setContentsMargins(3, -1, 1, -1);
    cvnInputWidget* number = makeField(w, {"numEntry", cvnInputWidget::NUMERIC, QSizePolicy::Expanding, 0, false, 18, false, false, {}});
    outer->addWidget(number);
    texts(number, form, kSheetNormal, "34.12345");
    number->setNormalImage(QString());
}

}  // namespace

const char* FormName(int coordType)
{
    return coordType >= 0 && coordType < kFormCount ? kForms[coordType] : "";
}

bool Build(int coordType, QWidget* w)
{
    static const QSize kDesignSizes[kFormCount] = {{240, 120}, {241, 138}, {292, 138},
                                                   {240, 123}, {240, 123}, {240, 64}};
    if (!w || coordType < 0 || coordType >= kFormCount)
        return false;
    if (w->objectName().isEmpty())
        w->setObjectName(QString::fromLatin1(kForms[coordType]));
    w->resize(kDesignSizes[coordType]);
    switch (coordType) {
    case 0:
        buildLatLongDD(w);
        break;
    case 1:
    case 2:
        buildLatLongMinutes(w, coordType == 2);
        break;
    case 3:
    case 4:
        buildZone(w, coordType == 4);
        break;
    default:
        buildNumeric(w);
        break;
    }
    QMetaObject::connectSlotsByName(w);
    return true;
}

}  // namespace cvnCoordFieldLayouts
