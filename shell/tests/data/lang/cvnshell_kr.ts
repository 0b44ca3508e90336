<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context><name>cvnShell</name>
<message><source>Copyright.html</source><translation>Copyright_kr.html</translation></message>
</context>
<context><name>ConnectedPCScreenClass</name>
<message><source>Waiting to Connect...</source><translation>[kr] Waiting to Connect...</translation></message>
<message><source>Press Back to Cancel</source><translation>[kr] Press Back to Cancel</translation></message>
<message><source>Connecting to PC</source><translation>[kr] Connecting to PC</translation></message>
</context>
<context><name>LowBatteryPopUp</name>
<message><source>Low Battery</source><translation>[kr] Low Battery</translation></message>
<message><source>Please Replace Batteries.</source><translation>[kr] Please Replace Batteries.</translation></message>
</context>
<context><name>LowBatteryScreen</name>
<message><source>Time to close: %1 sec</source><translation>[kr] Time to close: %1 sec</translation></message>
</context>
</TS>
