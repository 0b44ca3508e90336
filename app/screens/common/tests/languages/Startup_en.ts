<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>ResourceManager</name>
    <message><source>LANG_NAME</source><translation>English</translation></message>
    <message><source>LANG_SETTINGS</source><translation>Settings_en.xml</translation></message>
    <message><source>LANG_EULA</source><translation>Eula_en.html</translation></message>
    <message><source>LANG_COPYRIGHT</source><translation>Copyright_en.html</translation></message>
</context>
</TS>
