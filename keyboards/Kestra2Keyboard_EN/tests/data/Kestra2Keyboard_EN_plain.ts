<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el">
<context>
    <name>Kestra2Keyboard_ENContainer</name>
    <message><source>b</source><translation>β</translation></message>
    <message><source>B</source><translation>Β</translation></message>
    <message><source>a</source><translation>α</translation></message>
    <message><source>AÀÁÂÃÄÅÆ</source><translation>ΑΆ</translation></message>
    <message><source>aàáâãäåæ</source><translation>αά</translation></message>
    <message><source>J_2</source><translation>K_2</translation></message>
    <message><source>Symbol 1</source><translation>Σύμβολα 1</translation></message>
    <message><source>1</source><translation>١</translation></message>
    <message><source>¥</source><translation>JPY</translation></message>
    <message><source>€</source><translation>EUR</translation></message>
</context>
</TS>
