<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ResourceManager</name>
    <message><source>LANG_NAME</source><translation>日本語</translation></message>
    <message><source>LANG_QT_LANGID</source><translation>59</translation></message>
    <message><source>LANG_QT_COUNTRYID</source><translation>108</translation></message>
    <message><source>LANG_KEYBOARD</source><comment>DO NOT TRANSLATE: Name of the keyboard file in APP/Keyboards</comment><translation>Kestra2Keyboard_JP.xml</translation></message>
    <message><source>LANG_EULA</source><comment>DO NOT TRANSLATE: Name of EULA html placed in APP/Documents folder</comment><translation>EULA.html</translation></message>
    <message><source>LANG_COPYRIGHT</source><comment>DO NOT TRANSLATE: Name of Copyright html placed in APP/Documents folder</comment><translation>Copyright.html</translation></message>
    <message><source>LANG_SETTINGS</source><comment>DO NOT TRANSLATE: Name of settings .xml file in APP/Lang folder</comment><translation>Setting_English.xml</translation></message>
</context>
</TS>
