<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ProfileEditMapOptionsScreenClass</name>
    <message>
        <source>Map Detail</source>
        <comment>ComboBox Caption</comment>
        <translation>Detail (caption)</translation>
    </message>
    <message>
        <source>Map Detail</source>
        <translation>Detail (plain)</translation>
    </message>
    <message>
        <source>Map Options</source>
        <comment>ComboBox Caption</comment>
        <translation>Options (caption)</translation>
    </message>
</context>
<context>
    <name>DashboardScrClass</name>
    <message>
        <source>N</source>
        <translation>Nord</translation>
    </message>
    <message>
        <source>S</source>
        <comment>Compass S/N/E/W</comment>
        <translation>Sud</translation>
    </message>
    <message>
        <source>W</source>
        <translation>Ouest</translation>
    </message>
    <message>
        <source>E</source>
        <translation>Est</translation>
    </message>
</context>
<context>
    <name>TescaMessageBoClassx320</name>
    <message>
        <source>Yes</source>
        <translation>Ja (odd context)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK (odd context)</translation>
    </message>
</context>
<context>
    <name>TescaMessageBoxClass</name>
    <message>
        <source>OK</source>
        <translation>OK (regular context)</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja (regular context)</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein (regular context)</translation>
    </message>
</context>
<context>
    <name>CoordEditorClass</name>
    <message>
        <source>
        QLineEdit
        {
        border-image: url(:/Bkgd/bkgd_KB_EntryField_01.mif);
        border-width: 10;
        };
       </source>
        <translation>
        QLineEdit
        {
        border-image: url(:/Bkgd/bkgd_KB_EntryField_02.mif);
        border-width: 12;
        };
       </translation>
    </message>
</context>
<context>
    <name>QuickInfoBarGeocacheClass</name>
    <message>
        <source>(Dif/Terr)</source>
        <translation>(Schw/Gel)</translation>
    </message>
    <message>
        <source>lat</source>
        <translation>Breite (placeholder, never asked)</translation>
    </message>
</context>
<context>
    <name>WaypointPopUpClass</name>
    <message>
        <source>Name</source>
        <translation>Nom (placeholder, never asked)</translation>
    </message>
</context>
<context>
    <name>QuickInfoBarWaypointClass</name>
    <message>
        <source>Name</source>
        <translation>Nom (placeholder, never asked)</translation>
    </message>
</context>
</TS>
