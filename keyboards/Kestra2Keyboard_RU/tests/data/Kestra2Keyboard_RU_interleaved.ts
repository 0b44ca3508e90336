<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>ClassKClasseClasssClasstClassrClassaClass2ClassKClasseClassyClassbClassoClassaClassrClassdClass_ClassRClassUClassCClassoClassnClasstClassaClassiClassnClasseClassrClass</name>
    <message><source>1</source><translation>١</translation></message>
    <message><source>,</source><translation>،</translation></message>
    <message><source>q</source><translation>я</translation></message>
    <message><source>Q</source><translation>Я</translation></message>
    <message><source>e</source><translation>е</translation></message>
    <message><source>EÈÉÊË</source><translation>ЕЁ</translation></message>
    <message><source>eèéêë</source><translation>её</translation></message>
    <message><source>EN</source><translation>АН</translation></message>
    <message><source>RU</source><translation>РУ</translation></message>
    <message><source>Alpha_RU</source><translation>Nowhere</translation></message>
    <message><source>а</source><translation>a</translation></message>
    <message><source>А</source><translation>A</translation></message>
</context>
</TS>
