<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Kestra2CoordKeyboard_ENContainer</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Ku</translation>
    </message>
    <message>
        <source>a</source>
        <translation>ä</translation>
    </message>
    <message>
        <source>1</source>
        <translation>١</translation>
    </message>
    <message>
        <source>Numeric</source>
        <translation>Ziffern</translation>
    </message>
    <message>
        <source>Coordinate Entry Keyboard</source>
        <translation>Koordinatentastatur</translation>
    </message>
</context>
<context>
    <name>Keyboard</name>
    <message>
        <source>OK</source>
        <translation>Falscher Kontext</translation>
    </message>
</context>
</TS>
