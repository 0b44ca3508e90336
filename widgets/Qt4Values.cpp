// The Qt 4.5 tables, one row per Qt 4 number in order. Rows marked as folded have no
// enumerator of their own in Qt 6: they give another language's (or none) and are skipped on
// the way back.
#include "Qt4Values.h"

#include "CorvanaControls.h"

#include <array>
#include <climits>
#include <cmath>

namespace Qt4 {
namespace {

struct LanguageRow {
    QLocale::Language language;
    bool folded;
};

constexpr std::array<LanguageRow, kLastLanguage + 1> kLanguages = {{
    {QLocale::AnyLanguage, false},  // 0
    {QLocale::C, false},  // 1
    {QLocale::Abkhazian, false},  // 2
    {QLocale::Oromo, false},  // 3 Afan
    {QLocale::Afar, false},  // 4
    {QLocale::Afrikaans, false},  // 5
    {QLocale::Albanian, false},  // 6
    {QLocale::Amharic, false},  // 7
    {QLocale::Arabic, false},  // 8
    {QLocale::Armenian, false},  // 9
    {QLocale::Assamese, false},  // 10
    {QLocale::Aymara, false},  // 11
    {QLocale::Azerbaijani, false},  // 12
    {QLocale::Bashkir, false},  // 13
    {QLocale::Basque, false},  // 14
    {QLocale::Bangla, false},  // 15 Bengali
    {QLocale::Dzongkha, false},  // 16 Bhutani
    {QLocale::AnyLanguage, true},  // 17 Bihari: no longer in Qt
    {QLocale::Bislama, false},  // 18
    {QLocale::Breton, false},  // 19
    {QLocale::Bulgarian, false},  // 20
    {QLocale::Burmese, false},  // 21
    {QLocale::Belarusian, false},  // 22 Byelorussian
    {QLocale::Khmer, false},  // 23 Cambodian
    {QLocale::Catalan, false},  // 24
    {QLocale::Chinese, false},  // 25
    {QLocale::Corsican, false},  // 26
    {QLocale::Croatian, false},  // 27
    {QLocale::Czech, false},  // 28
    {QLocale::Danish, false},  // 29
    {QLocale::Dutch, false},  // 30
    {QLocale::English, false},  // 31
    {QLocale::Esperanto, false},  // 32
    {QLocale::Estonian, false},  // 33
    {QLocale::Faroese, false},  // 34
    {QLocale::Fijian, false},  // 35 FijiLanguage
    {QLocale::Finnish, false},  // 36
    {QLocale::French, false},  // 37
    {QLocale::WesternFrisian, false},  // 38 Frisian
    {QLocale::Gaelic, false},  // 39
    {QLocale::Galician, false},  // 40
    {QLocale::Georgian, false},  // 41
    {QLocale::German, false},  // 42
    {QLocale::Greek, false},  // 43
    {QLocale::Kalaallisut, false},  // 44 Greenlandic
    {QLocale::Guarani, false},  // 45
    {QLocale::Gujarati, false},  // 46
    {QLocale::Hausa, false},  // 47
    {QLocale::Hebrew, false},  // 48
    {QLocale::Hindi, false},  // 49
    {QLocale::Hungarian, false},  // 50
    {QLocale::Icelandic, false},  // 51
    {QLocale::Indonesian, false},  // 52
    {QLocale::Interlingua, false},  // 53
    {QLocale::Interlingue, false},  // 54
    {QLocale::Inuktitut, false},  // 55
    {QLocale::Inupiaq, false},  // 56 Inupiak
    {QLocale::Irish, false},  // 57
    {QLocale::Italian, false},  // 58
    {QLocale::Japanese, false},  // 59
    {QLocale::Javanese, false},  // 60
    {QLocale::Kannada, false},  // 61
    {QLocale::Kashmiri, false},  // 62
    {QLocale::Kazakh, false},  // 63
    {QLocale::Kinyarwanda, false},  // 64
    {QLocale::Kyrgyz, false},  // 65 Kirghiz
    {QLocale::Korean, false},  // 66
    {QLocale::Kurdish, false},  // 67
    {QLocale::Rundi, false},  // 68 Kurundi
    {QLocale::Lao, false},  // 69 Laothian
    {QLocale::Latin, false},  // 70
    {QLocale::Latvian, false},  // 71
    {QLocale::Lingala, false},  // 72
    {QLocale::Lithuanian, false},  // 73
    {QLocale::Macedonian, false},  // 74
    {QLocale::Malagasy, false},  // 75
    {QLocale::Malay, false},  // 76
    {QLocale::Malayalam, false},  // 77
    {QLocale::Maltese, false},  // 78
    {QLocale::Maori, false},  // 79
    {QLocale::Marathi, false},  // 80
    {QLocale::Romanian, true},  // 81 Moldavian
    {QLocale::Mongolian, false},  // 82
    {QLocale::NauruLanguage, false},  // 83 NauruLanguage
    {QLocale::Nepali, false},  // 84
    {QLocale::NorwegianBokmal, false},  // 85 Norwegian
    {QLocale::Occitan, false},  // 86
    {QLocale::Odia, false},  // 87 Oriya
    {QLocale::Pashto, false},  // 88
    {QLocale::Persian, false},  // 89
    {QLocale::Polish, false},  // 90
    {QLocale::Portuguese, false},  // 91
    {QLocale::Punjabi, false},  // 92
    {QLocale::Quechua, false},  // 93
    {QLocale::Romansh, false},  // 94 RhaetoRomance
    {QLocale::Romanian, false},  // 95
    {QLocale::Russian, false},  // 96
    {QLocale::Samoan, false},  // 97
    {QLocale::Sango, false},  // 98 Sangho
    {QLocale::Sanskrit, false},  // 99
    {QLocale::Serbian, false},  // 100
    {QLocale::Serbian, true},  // 101 SerboCroatian
    {QLocale::SouthernSotho, false},  // 102 Sesotho
    {QLocale::Tswana, false},  // 103 Setswana
    {QLocale::Shona, false},  // 104
    {QLocale::Sindhi, false},  // 105
    {QLocale::Sinhala, false},  // 106 Singhalese
    {QLocale::Swati, false},  // 107 Siswati
    {QLocale::Slovak, false},  // 108
    {QLocale::Slovenian, false},  // 109
    {QLocale::Somali, false},  // 110
    {QLocale::Spanish, false},  // 111
    {QLocale::Sundanese, false},  // 112
    {QLocale::Swahili, false},  // 113
    {QLocale::Swedish, false},  // 114
    {QLocale::Filipino, false},  // 115 Tagalog
    {QLocale::Tajik, false},  // 116
    {QLocale::Tamil, false},  // 117
    {QLocale::Tatar, false},  // 118
    {QLocale::Telugu, false},  // 119
    {QLocale::Thai, false},  // 120
    {QLocale::Tibetan, false},  // 121
    {QLocale::Tigrinya, false},  // 122
    {QLocale::Tongan, false},  // 123 TongaLanguage
    {QLocale::Tsonga, false},  // 124
    {QLocale::Turkish, false},  // 125
    {QLocale::Turkmen, false},  // 126
    {QLocale::Akan, true},  // 127 Twi
    {QLocale::Uyghur, false},  // 128 Uigur
    {QLocale::Ukrainian, false},  // 129
    {QLocale::Urdu, false},  // 130
    {QLocale::Uzbek, false},  // 131
    {QLocale::Vietnamese, false},  // 132
    {QLocale::Volapuk, false},  // 133
    {QLocale::Welsh, false},  // 134
    {QLocale::Wolof, false},  // 135
    {QLocale::Xhosa, false},  // 136
    {QLocale::Yiddish, false},  // 137
    {QLocale::Yoruba, false},  // 138
    {QLocale::Zhuang, false},  // 139
    {QLocale::Zulu, false},  // 140
    {QLocale::NorwegianNynorsk, false},  // 141 Nynorsk
    {QLocale::Bosnian, false},  // 142
    {QLocale::Divehi, false},  // 143
    {QLocale::Manx, false},  // 144
    {QLocale::Cornish, false},  // 145
    {QLocale::Akan, false},  // 146
    {QLocale::Konkani, false},  // 147
    {QLocale::Ga, false},  // 148
    {QLocale::Igbo, false},  // 149
    {QLocale::Kamba, false},  // 150
    {QLocale::Syriac, false},  // 151
    {QLocale::Blin, false},  // 152
    {QLocale::Geez, false},  // 153
    {QLocale::Koro, false},  // 154
    {QLocale::Sidamo, false},  // 155
    {QLocale::Atsam, false},  // 156
    {QLocale::Tigre, false},  // 157
    {QLocale::Jju, false},  // 158
    {QLocale::Friulian, false},  // 159
    {QLocale::Venda, false},  // 160
    {QLocale::Ewe, false},  // 161
    {QLocale::Wolaytta, false},  // 162 Walamo
    {QLocale::Hawaiian, false},  // 163
    {QLocale::Tyap, false},  // 164
    {QLocale::Nyanja, false},  // 165 Chewa
}};

struct CountryRow {
    QLocale::Country country;
    bool folded;
};

constexpr std::array<CountryRow, kLastCountry + 1> kCountries = {{
    {QLocale::AnyTerritory, false},  // 0
    {QLocale::Afghanistan, false},  // 1
    {QLocale::Albania, false},  // 2
    {QLocale::Algeria, false},  // 3
    {QLocale::AmericanSamoa, false},  // 4
    {QLocale::Andorra, false},  // 5
    {QLocale::Angola, false},  // 6
    {QLocale::Anguilla, false},  // 7
    {QLocale::Antarctica, false},  // 8
    {QLocale::AntiguaAndBarbuda, false},  // 9
    {QLocale::Argentina, false},  // 10
    {QLocale::Armenia, false},  // 11
    {QLocale::Aruba, false},  // 12
    {QLocale::Australia, false},  // 13
    {QLocale::Austria, false},  // 14
    {QLocale::Azerbaijan, false},  // 15
    {QLocale::Bahamas, false},  // 16
    {QLocale::Bahrain, false},  // 17
    {QLocale::Bangladesh, false},  // 18
    {QLocale::Barbados, false},  // 19
    {QLocale::Belarus, false},  // 20
    {QLocale::Belgium, false},  // 21
    {QLocale::Belize, false},  // 22
    {QLocale::Benin, false},  // 23
    {QLocale::Bermuda, false},  // 24
    {QLocale::Bhutan, false},  // 25
    {QLocale::Bolivia, false},  // 26
    {QLocale::BosniaAndHerzegovina, false},  // 27
    {QLocale::Botswana, false},  // 28
    {QLocale::BouvetIsland, false},  // 29
    {QLocale::Brazil, false},  // 30
    {QLocale::BritishIndianOceanTerritory, false},  // 31
    {QLocale::Brunei, false},  // 32
    {QLocale::Bulgaria, false},  // 33
    {QLocale::BurkinaFaso, false},  // 34
    {QLocale::Burundi, false},  // 35
    {QLocale::Cambodia, false},  // 36
    {QLocale::Cameroon, false},  // 37
    {QLocale::Canada, false},  // 38
    {QLocale::CapeVerde, false},  // 39
    {QLocale::CaymanIslands, false},  // 40
    {QLocale::CentralAfricanRepublic, false},  // 41
    {QLocale::Chad, false},  // 42
    {QLocale::Chile, false},  // 43
    {QLocale::China, false},  // 44
    {QLocale::ChristmasIsland, false},  // 45
    {QLocale::CocosIslands, false},  // 46
    {QLocale::Colombia, false},  // 47
    {QLocale::Comoros, false},  // 48
    {QLocale::CongoKinshasa, false},  // 49
    {QLocale::CongoBrazzaville, false},  // 50
    {QLocale::CookIslands, false},  // 51
    {QLocale::CostaRica, false},  // 52
    {QLocale::IvoryCoast, false},  // 53
    {QLocale::Croatia, false},  // 54
    {QLocale::Cuba, false},  // 55
    {QLocale::Cyprus, false},  // 56
    {QLocale::Czechia, false},  // 57
    {QLocale::Denmark, false},  // 58
    {QLocale::Djibouti, false},  // 59
    {QLocale::Dominica, false},  // 60
    {QLocale::DominicanRepublic, false},  // 61
    {QLocale::TimorLeste, false},  // 62
    {QLocale::Ecuador, false},  // 63
    {QLocale::Egypt, false},  // 64
    {QLocale::ElSalvador, false},  // 65
    {QLocale::EquatorialGuinea, false},  // 66
    {QLocale::Eritrea, false},  // 67
    {QLocale::Estonia, false},  // 68
    {QLocale::Ethiopia, false},  // 69
    {QLocale::FalklandIslands, false},  // 70
    {QLocale::FaroeIslands, false},  // 71
    {QLocale::Fiji, false},  // 72
    {QLocale::Finland, false},  // 73
    {QLocale::France, false},  // 74
    {QLocale::AnyTerritory, true},  // 75 MetropolitanFrance: no longer in Qt
    {QLocale::FrenchGuiana, false},  // 76
    {QLocale::FrenchPolynesia, false},  // 77
    {QLocale::FrenchSouthernTerritories, false},  // 78
    {QLocale::Gabon, false},  // 79
    {QLocale::Gambia, false},  // 80
    {QLocale::Georgia, false},  // 81
    {QLocale::Germany, false},  // 82
    {QLocale::Ghana, false},  // 83
    {QLocale::Gibraltar, false},  // 84
    {QLocale::Greece, false},  // 85
    {QLocale::Greenland, false},  // 86
    {QLocale::Grenada, false},  // 87
    {QLocale::Guadeloupe, false},  // 88
    {QLocale::Guam, false},  // 89
    {QLocale::Guatemala, false},  // 90
    {QLocale::Guinea, false},  // 91
    {QLocale::GuineaBissau, false},  // 92
    {QLocale::Guyana, false},  // 93
    {QLocale::Haiti, false},  // 94
    {QLocale::HeardAndMcDonaldIslands, false},  // 95
    {QLocale::Honduras, false},  // 96
    {QLocale::HongKong, false},  // 97
    {QLocale::Hungary, false},  // 98
    {QLocale::Iceland, false},  // 99
    {QLocale::India, false},  // 100
    {QLocale::Indonesia, false},  // 101
    {QLocale::Iran, false},  // 102
    {QLocale::Iraq, false},  // 103
    {QLocale::Ireland, false},  // 104
    {QLocale::Israel, false},  // 105
    {QLocale::Italy, false},  // 106
    {QLocale::Jamaica, false},  // 107
    {QLocale::Japan, false},  // 108
    {QLocale::Jordan, false},  // 109
    {QLocale::Kazakhstan, false},  // 110
    {QLocale::Kenya, false},  // 111
    {QLocale::Kiribati, false},  // 112
    {QLocale::NorthKorea, false},  // 113
    {QLocale::SouthKorea, false},  // 114
    {QLocale::Kuwait, false},  // 115
    {QLocale::Kyrgyzstan, false},  // 116
    {QLocale::Laos, false},  // 117
    {QLocale::Latvia, false},  // 118
    {QLocale::Lebanon, false},  // 119
    {QLocale::Lesotho, false},  // 120
    {QLocale::Liberia, false},  // 121
    {QLocale::Libya, false},  // 122
    {QLocale::Liechtenstein, false},  // 123
    {QLocale::Lithuania, false},  // 124
    {QLocale::Luxembourg, false},  // 125
    {QLocale::Macao, false},  // 126
    {QLocale::Macedonia, false},  // 127
    {QLocale::Madagascar, false},  // 128
    {QLocale::Malawi, false},  // 129
    {QLocale::Malaysia, false},  // 130
    {QLocale::Maldives, false},  // 131
    {QLocale::Mali, false},  // 132
    {QLocale::Malta, false},  // 133
    {QLocale::MarshallIslands, false},  // 134
    {QLocale::Martinique, false},  // 135
    {QLocale::Mauritania, false},  // 136
    {QLocale::Mauritius, false},  // 137
    {QLocale::Mayotte, false},  // 138
    {QLocale::Mexico, false},  // 139
    {QLocale::Micronesia, false},  // 140
    {QLocale::Moldova, false},  // 141
    {QLocale::Monaco, false},  // 142
    {QLocale::Mongolia, false},  // 143
    {QLocale::Montserrat, false},  // 144
    {QLocale::Morocco, false},  // 145
    {QLocale::Mozambique, false},  // 146
    {QLocale::Myanmar, false},  // 147
    {QLocale::Namibia, false},  // 148
    {QLocale::NauruTerritory, false},  // 149
    {QLocale::Nepal, false},  // 150
    {QLocale::Netherlands, false},  // 151
    {QLocale::AnyTerritory, true},  // 152 NetherlandsAntilles: no longer in Qt
    {QLocale::NewCaledonia, false},  // 153
    {QLocale::NewZealand, false},  // 154
    {QLocale::Nicaragua, false},  // 155
    {QLocale::Niger, false},  // 156
    {QLocale::Nigeria, false},  // 157
    {QLocale::Niue, false},  // 158
    {QLocale::NorfolkIsland, false},  // 159
    {QLocale::NorthernMarianaIslands, false},  // 160
    {QLocale::Norway, false},  // 161
    {QLocale::Oman, false},  // 162
    {QLocale::Pakistan, false},  // 163
    {QLocale::Palau, false},  // 164
    {QLocale::PalestinianTerritories, false},  // 165
    {QLocale::Panama, false},  // 166
    {QLocale::PapuaNewGuinea, false},  // 167
    {QLocale::Paraguay, false},  // 168
    {QLocale::Peru, false},  // 169
    {QLocale::Philippines, false},  // 170
    {QLocale::Pitcairn, false},  // 171
    {QLocale::Poland, false},  // 172
    {QLocale::Portugal, false},  // 173
    {QLocale::PuertoRico, false},  // 174
    {QLocale::Qatar, false},  // 175
    {QLocale::Reunion, false},  // 176
    {QLocale::Romania, false},  // 177
    {QLocale::Russia, false},  // 178
    {QLocale::Rwanda, false},  // 179
    {QLocale::SaintKittsAndNevis, false},  // 180
    {QLocale::SaintLucia, false},  // 181
    {QLocale::SaintVincentAndGrenadines, false},  // 182
    {QLocale::Samoa, false},  // 183
    {QLocale::SanMarino, false},  // 184
    {QLocale::SaoTomeAndPrincipe, false},  // 185
    {QLocale::SaudiArabia, false},  // 186
    {QLocale::Senegal, false},  // 187
    {QLocale::Seychelles, false},  // 188
    {QLocale::SierraLeone, false},  // 189
    {QLocale::Singapore, false},  // 190
    {QLocale::Slovakia, false},  // 191
    {QLocale::Slovenia, false},  // 192
    {QLocale::SolomonIslands, false},  // 193
    {QLocale::Somalia, false},  // 194
    {QLocale::SouthAfrica, false},  // 195
    {QLocale::SouthGeorgiaAndSouthSandwichIslands, false},  // 196
    {QLocale::Spain, false},  // 197
    {QLocale::SriLanka, false},  // 198
    {QLocale::SaintHelena, false},  // 199
    {QLocale::SaintPierreAndMiquelon, false},  // 200
    {QLocale::Sudan, false},  // 201
    {QLocale::Suriname, false},  // 202
    {QLocale::SvalbardAndJanMayen, false},  // 203
    {QLocale::Eswatini, false},  // 204
    {QLocale::Sweden, false},  // 205
    {QLocale::Switzerland, false},  // 206
    {QLocale::Syria, false},  // 207
    {QLocale::Taiwan, false},  // 208
    {QLocale::Tajikistan, false},  // 209
    {QLocale::Tanzania, false},  // 210
    {QLocale::Thailand, false},  // 211
    {QLocale::Togo, false},  // 212
    {QLocale::TokelauTerritory, false},  // 213
    {QLocale::Tonga, false},  // 214
    {QLocale::TrinidadAndTobago, false},  // 215
    {QLocale::Tunisia, false},  // 216
    {QLocale::Turkey, false},  // 217
    {QLocale::Turkmenistan, false},  // 218
    {QLocale::TurksAndCaicosIslands, false},  // 219
    {QLocale::TuvaluTerritory, false},  // 220
    {QLocale::Uganda, false},  // 221
    {QLocale::Ukraine, false},  // 222
    {QLocale::UnitedArabEmirates, false},  // 223
    {QLocale::UnitedKingdom, false},  // 224
    {QLocale::UnitedStates, false},  // 225
    {QLocale::UnitedStatesOutlyingIslands, false},  // 226
    {QLocale::Uruguay, false},  // 227
    {QLocale::Uzbekistan, false},  // 228
    {QLocale::Vanuatu, false},  // 229
    {QLocale::VaticanCity, false},  // 230
    {QLocale::Venezuela, false},  // 231
    {QLocale::Vietnam, false},  // 232
    {QLocale::BritishVirginIslands, false},  // 233
    {QLocale::UnitedStatesVirginIslands, false},  // 234
    {QLocale::WallisAndFutuna, false},  // 235
    {QLocale::WesternSahara, false},  // 236
    {QLocale::Yemen, false},  // 237
    {QLocale::AnyTerritory, true},  // 238 Yugoslavia: no longer in Qt
    {QLocale::Zambia, false},  // 239
    {QLocale::Zimbabwe, false},  // 240
    {QLocale::AnyTerritory, true},  // 241 SerbiaAndMontenegro: no longer in Qt
}};

// Qt 4's named weights and Qt 6's for them.
struct WeightRow {
    int qt4;
    QFont::Weight weight;
};
constexpr WeightRow kWeights[] = {
    {25, QFont::Light}, {50, QFont::Normal}, {63, QFont::DemiBold}, {75, QFont::Bold}, {87, QFont::Black},
};

}  // namespace

QLocale::Language LanguageFromQt4(int number)
{
    if (number < 0 || number > kLastLanguage)
        return QLocale::AnyLanguage;
    return kLanguages[static_cast<std::size_t>(number)].language;
}

int LanguageToQt4(QLocale::Language language)
{
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        if (!kLanguages[i].folded && kLanguages[i].language == language)
            return static_cast<int>(i);
    }
    return 0;
}

QLocale::Country CountryFromQt4(int number)
{
    if (number < 0 || number > kLastCountry)
        return QLocale::AnyTerritory;
    return kCountries[static_cast<std::size_t>(number)].country;
}

int CountryToQt4(QLocale::Country country)
{
    for (std::size_t i = 0; i < kCountries.size(); ++i) {
        if (!kCountries[i].folded && kCountries[i].country == country)
            return static_cast<int>(i);
    }
    return 0;
}

QFont::Weight FontWeightFromQt4(int weight)
{
    const WeightRow* nearest = &kWeights[0];
    for (const WeightRow& row : kWeights) {
        if (std::abs(row.qt4 - weight) < std::abs(nearest->qt4 - weight))
            nearest = &row;
    }
    return nearest->weight;
}

int Round(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::floor(value + 0.5);
    if (rounded <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (rounded >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(rounded);
}

QString ResourcePath(const QString& path)
{
    if (!path.startsWith(u':'))
        return path;
    QString body = path.mid(1);
    body.replace(u'\\', u'/');
    qsizetype start = 0;
    while (start < body.size() && body[start] == u'/')
        ++start;
    return QStringLiteral(":/") + body.mid(start);
}

bool KeypadNavigationEnabled()
{
    return CorvanaControls::IsKeypadNavigation();
}

QEasingCurve EasingCurveFromQt4CurveShape(int shape)
{
    switch (shape) {
    case 0:
        return QEasingCurve(QEasingCurve::InCurve);
    case 1:
        return QEasingCurve(QEasingCurve::OutCurve);
    case 3:
        return QEasingCurve(QEasingCurve::Linear);
    case 4:
        return QEasingCurve(QEasingCurve::SineCurve);
    case 5:
        return QEasingCurve(QEasingCurve::CosineCurve);
    default:
        return QEasingCurve(QEasingCurve::InOutSine);
    }
}

}  // namespace Qt4
