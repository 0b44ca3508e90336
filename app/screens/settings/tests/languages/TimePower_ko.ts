<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>ResourceManager</name>
    <message><source>LANG_NAME</source><translation>한국어</translation></message>
    <message><source>LANG_QT_LANGID</source><translation>66</translation></message>
    <message><source>LANG_QT_COUNTRYID</source><translation>114</translation></message>
</context>
</TS>
