<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Kestra2Keyboard_JPContainer</name>
    <message>
        <source>Symbol 1</source>
        <translation>記号1</translation>
    </message>
    <message>
        <source>Symbol 2</source>
        <translation>記号2</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>英字</translation>
    </message>
    <message>
        <source>A</source>
        <translation>あ</translation>
    </message>
</context>
<context>
    <name>kestra2KanjiMatrix</name>
    <message>
        <source>Form</source>
        <translation>漢字</translation>
    </message>
</context>
</TS>
