<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>Kestra2Keyboard_KORContainer</name>
    <message><source>ㅂ</source><translation>ㅂ.</translation></message>
    <message><source>ㅃ</source><translation>ㅃ.</translation></message>
    <message><source>ㅁ</source><translation>ㅁ.</translation></message>
    <message><source>1</source><translation>١</translation></message>
    <message><source>#</source><translation>＃</translation></message>
    <message><source>Symbol 1</source><translation>기호 1</translation></message>
    <message><source>Alpha</source><translation>한글</translation></message>
</context>
</TS>
