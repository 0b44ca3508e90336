<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el">
<context>
    <name>ClassKClasseClasssClasstClassrClassaClass2ClassKClasseClassyClassbClassoClassaClassrClassdClass_ClassGClassRClassCClassoClassnClasstClassaClassiClassnClasseClassrClass</name>
    <message><source>1</source><translation>١</translation></message>
    <message><source>,</source><translation>،</translation></message>
    <message><source>q</source><translation>ς</translation></message>
    <message><source>Q</source><translation>Σ</translation></message>
    <message><source>e</source><translation>ε</translation></message>
    <message><source>EÈÉÊË</source><translation>ΕΈ</translation></message>
    <message><source>eèéêë</source><translation>εέ</translation></message>
    <message><source>EN</source><translation>ΑΓ</translation></message>
    <message><source>GR</source><translation>ΕΛ</translation></message>
    <message><source>Alpha_EN</source><translation>Nowhere</translation></message>
    <message><source>ω</source><translation>Ω!</translation></message>
    <message><source>σς</source><translation>σ</translation></message>
    <message><source>α</source><translation>a</translation></message>
    <message><source>Α</source><translation>A</translation></message>
</context>
</TS>
