<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>kel::Sample</name>
    <message>
        <source>Files in queue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processed files</source>
        <translation></translation>
    </message>
    <message>
        <source>Amount of found emails is %1</source>
        <translation>Gefundene E-Mail-Adressen</translation>
    </message>
    <message>
        <source>List &amp;A:</source>
        <translation>Liste A:</translation>
    </message>
    <message>
        <source>Line one<byte value="xd"/>
two %1</source>
        <translation>Zeile eins<byte value="xd"/>
zwei %1</translation>
    </message>
</context>
</TS>
