<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context><name>cvnShell</name>
<message><source>Copyright.html</source><translation>Copyright_jp.html</translation></message>
</context>
<context><name>ConnectedPCScreenClass</name>
<message><source>Waiting to Connect...</source><translation>[jp] Waiting to Connect...</translation></message>
<message><source>Press Back to Cancel</source><translation>[jp] Press Back to Cancel</translation></message>
<message><source>Connecting to PC</source><translation>[jp] Connecting to PC</translation></message>
</context>
<context><name>LowBatteryPopUp</name>
<message><source>Low Battery</source><translation>[jp] Low Battery</translation></message>
<message><source>Please Replace Batteries.</source><translation>[jp] Please Replace Batteries.</translation></message>
</context>
<context><name>LowBatteryScreen</name>
<message><source>Time to close: %1 sec</source><translation>[jp] Time to close: %1 sec</translation></message>
</context>
</TS>
