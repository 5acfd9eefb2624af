<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>kel::AboutWindow</name>
    <message>
        <source>Visit %1 for updates</source>
        <translation>Aktualisierungen finden Sie auf %1</translation>
    </message>
    <message>
        <source>For technical support: %1</source>
        <translation>Technische Unterstützung: %1</translation>
    </message>
    <message>
        <source>For feedback issues: %1</source>
        <translation>Rückmeldungen: %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>kel::CompareWindow</name>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Please Enter File!</source>
        <translation>Bitte eine Datei angeben!</translation>
    </message>
    <message>
        <source>Compare two lists</source>
        <translation>Zwei Listen vergleichen</translation>
    </message>
    <message>
        <source>Filter lists</source>
        <translation>Listen filtern</translation>
    </message>
    <message>
        <source>List A: the list to clean</source>
        <translation>Liste A: die zu bereinigende Liste</translation>
    </message>
    <message>
        <source>List B: the lines to take out</source>
        <translation>Liste B: die zu entfernenden Zeilen</translation>
    </message>
    <message>
        <source>List &amp;A:</source>
        <translation>Liste &amp;A:</translation>
    </message>
    <message>
        <source>List &amp;B:</source>
        <translation>Liste &amp;B:</translation>
    </message>
    <message>
        <source>Lines of A also in B</source>
        <translation>Zeilen aus A, die auch in B stehen</translation>
    </message>
    <message>
        <source>Lines of A not in B</source>
        <translation>Zeilen aus A, die nicht in B stehen</translation>
    </message>
    <message>
        <source>Select File A</source>
        <translation>Datei A wählen</translation>
    </message>
    <message>
        <source>Select File B</source>
        <translation>Datei B wählen</translation>
    </message>
    <message>
        <source>&gt; &gt; &gt; Duplicate Email Addresses, Removed from B &gt; &gt; &gt;</source>
        <translation>&gt; &gt; &gt; Doppelte E-Mail-Adressen, aus B entfernt &gt; &gt; &gt;</translation>
    </message>
    <message>
        <source>&gt; &gt; &gt; New Email list, no duplicates with A &gt; &gt; &gt;</source>
        <translation>&gt; &gt; &gt; Neue E-Mail-Liste, ohne Dubletten mit A &gt; &gt; &gt;</translation>
    </message>
    <message>
        <source>&gt; &gt; &gt; Choose Source Files &gt; &gt; &gt;</source>
        <translation>&gt; &gt; &gt; Quelldateien wählen &gt; &gt; &gt;</translation>
    </message>
    <message>
        <source>Text File|*.txt</source>
        <translation>Textdatei|*.txt</translation>
    </message>
    <message>
        <source>The comparison is still running: only the %1 lines of A not in B found so far will be saved. Save them anyway?</source>
        <translation>Der Vergleich läuft noch: Gespeichert werden nur die %1 bisher gefundenen Zeilen aus A, die nicht in B stehen. Trotzdem speichern?</translation>
    </message>
</context>
<context>
    <name>kel::EntryListModel</name>
    <message>
        <source>&lt;&lt; INTERNET TEMP FILES &gt;&gt;</source>
        <translation>&lt;&lt; TEMPORÄRE INTERNETDATEIEN &gt;&gt;</translation>
    </message>
</context>
<context>
    <name>kel::FileBrowserDialog</name>
    <message>
        <source>Up One Level</source>
        <translation>Eine Ebene höher</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>Aus&amp;wählen</translation>
    </message>
    <message>
        <source>Look &amp;in:</source>
        <translation>Su&amp;chen in:</translation>
    </message>
    <message>
        <source>&amp;Folder:</source>
        <translation>&amp;Ordner:</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>Datei&amp;name:</translation>
    </message>
    <message>
        <source>Files of &amp;type:</source>
        <translation>Datei&amp;typ:</translation>
    </message>
    <message>
        <source>: no such folder</source>
        <translation>: Ordner nicht vorhanden</translation>
    </message>
    <message>
        <source>: file not found</source>
        <translation>: Datei nicht gefunden</translation>
    </message>
</context>
<context>
    <name>kel::FilterWindow</name>
    <message>
        <source>Results will be cleared. Are you sure to continue?</source>
        <translation>Die Ergebnisse werden gelöscht. Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Results will be cleared in order to start a new search. Are you sure to continue?</source>
        <translation>Für eine neue Suche werden die Ergebnisse gelöscht. Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Email list filter</source>
        <translation>E-Mail-Listenfilter</translation>
    </message>
    <message>
        <source>Compare two lists</source>
        <translation>Zwei Listen vergleichen</translation>
    </message>
    <message>
        <source>Files in queue</source>
        <translation>Dateien in der Warteschlange</translation>
    </message>
    <message>
        <source>Files processed</source>
        <translation>Verarbeitete Dateien</translation>
    </message>
    <message>
        <source>Email addresses found</source>
        <translation>Gefundene E-Mail-Adressen</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Delect Files</source>
        <translation>Dateien entfernen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>&gt; &gt; &gt; Files in Queue &gt; &gt; &gt;</source>
        <translation>&gt; &gt; &gt; Dateien in der Warteschlange &gt; &gt; &gt;</translation>
    </message>
    <message>
        <source>&gt; &gt; &gt; Files Processed &gt; &gt; &gt;</source>
        <translation>&gt; &gt; &gt; Verarbeitete Dateien &gt; &gt; &gt;</translation>
    </message>
    <message>
        <source>&gt; &gt; &gt; Email Addresses Found &gt; &gt; &gt;</source>
        <translation>&gt; &gt; &gt; Gefundene E-Mail-Adressen &gt; &gt; &gt;</translation>
    </message>
    <message>
        <source>Text File|*.txt</source>
        <translation>Textdatei|*.txt</translation>
    </message>
    <message>
        <source>&amp;STOP</source>
        <translation>&amp;STOPP</translation>
    </message>
    <message>
        <source>&amp;START</source>
        <translation>&amp;START</translation>
    </message>
    <message>
        <source>Emails Found:%1<byte value="xd"/>
Duplicate Emails:%2<byte value="xd"/>
Invalid Emails:%3</source>
        <translation>Gefundene E-Mails: %1<byte value="xd"/>
Doppelte E-Mails: %2<byte value="xd"/>
Ungültige E-Mails: %3</translation>
    </message>
    <message>
        <source><byte value="xd"/>
Unreadable Files:%1</source>
        <translation><byte value="xd"/>
Nicht lesbare Dateien: %1</translation>
    </message>
</context>
<context>
    <name>kel::IoMessage</name>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot create folder %1: %2</source>
        <translation>Ordner %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Not a regular file: %1</source>
        <translation>Keine gewöhnliche Datei: %1</translation>
    </message>
    <message>
        <source>Not open: %1</source>
        <translation>Nicht geöffnet: %1</translation>
    </message>
    <message>
        <source>Not a settings file: %1</source>
        <translation>Keine Einstellungsdatei: %1</translation>
    </message>
    <message>
        <source>Not a settings file (cut short): %1</source>
        <translation>Keine Einstellungsdatei (abgeschnitten): %1</translation>
    </message>
    <message>
        <source>Not a settings file (binary data): %1</source>
        <translation>Keine Einstellungsdatei (Binärdaten): %1</translation>
    </message>
    <message>
        <source>Cannot replace %1: %2</source>
        <translation>%1 kann nicht ersetzt werden: %2</translation>
    </message>
</context>
<context>
    <name>kel::LinksWindow</name>
    <message>
        <source>Search the Internet for addresses:</source>
        <translation>Adressen im Internet suchen:</translation>
    </message>
    <message>
        <source>Extract addresses from your files:</source>
        <translation>Adressen aus Ihren Dateien gewinnen:</translation>
    </message>
    <message>
        <source>Home page:</source>
        <translation>Startseite:</translation>
    </message>
    <message>
        <source>Technical support:</source>
        <translation>Technische Unterstützung:</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b style=&quot;font-size:large&quot;&gt;Kelsieve 1.58&lt;/b&gt;&lt;br&gt;Released 05/28/2003&lt;/p&gt;&lt;p&gt;&lt;b&gt;Systems:&lt;/b&gt; Windows 95, 98, Me, XP, NT and 2000.&lt;br&gt;&lt;b&gt;Needs:&lt;/b&gt; 16 MB of memory, a 100 MHz Pentium and 10 MB of free disk space.&lt;/p&gt;&lt;p&gt;Kelsieve rebuilds your address-list files: it finds the duplicate addresses and removes them by itself.&lt;/p&gt;&lt;p&gt;It handles only files with one address on each line. Both of our other programs, Kelquest and Kelvane, export such files. Turn Word or Excel files into text files first.&lt;/p&gt;&lt;p&gt;Do you want to search for addresses directly on the Internet? Download &lt;b&gt;Kelquest&lt;/b&gt; with the button at the right.&lt;br&gt;Do you want to extract addresses from files of other formats? Download &lt;b&gt;Kelvane&lt;/b&gt; with the button at the right.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Technical support:&lt;/b&gt; %1&lt;br&gt;&lt;b&gt;Developer information:&lt;/b&gt; %2&lt;/p&gt;&lt;p&gt;&lt;b&gt;Home page:&lt;/b&gt; the button at the right always leads to our current site.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b style=&quot;font-size:large&quot;&gt;Kelsieve 1.58&lt;/b&gt;&lt;br&gt;Erschienen am 28.05.2003&lt;/p&gt;&lt;p&gt;&lt;b&gt;Systeme:&lt;/b&gt; Windows 95, 98, Me, XP, NT und 2000.&lt;br&gt;&lt;b&gt;Voraussetzungen:&lt;/b&gt; 16 MB Arbeitsspeicher, ein Pentium mit 100 MHz und 10 MB freier Speicherplatz.&lt;/p&gt;&lt;p&gt;Kelsieve baut Ihre Adresslisten neu auf: Es findet doppelte Adressen und entfernt sie selbstständig.&lt;/p&gt;&lt;p&gt;Es verarbeitet nur Dateien mit einer Adresse pro Zeile. Unsere beiden anderen Programme, Kelquest und Kelvane, exportieren solche Dateien. Wandeln Sie Word- oder Excel-Dateien zuerst in Textdateien um.&lt;/p&gt;&lt;p&gt;Möchten Sie Adressen direkt im Internet suchen? Laden Sie &lt;b&gt;Kelquest&lt;/b&gt; mit der Schaltfläche rechts herunter.&lt;br&gt;Möchten Sie Adressen aus Dateien anderer Formate gewinnen? Laden Sie &lt;b&gt;Kelvane&lt;/b&gt; mit der Schaltfläche rechts herunter.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Technische Unterstützung:&lt;/b&gt; %1&lt;br&gt;&lt;b&gt;Entwickler:&lt;/b&gt; %2&lt;/p&gt;&lt;p&gt;&lt;b&gt;Startseite:&lt;/b&gt; Die Schaltfläche rechts führt immer zu unserer aktuellen Website.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>kel::ListSaver</name>
    <message>
        <source>txtfile (*.txt)|*.txt</source>
        <translation>Textdatei (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>%1 already exists.<byte value="xd"/>
Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.<byte value="xd"/>
Möchten Sie die Datei ersetzen?</translation>
    </message>
</context>
<context>
    <name>kel::ListWindowBase</name>
    <message>
        <source>Clear Result</source>
        <translation>Ergebnis leeren</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>kel::MainWindow</name>
    <message>
        <source>Kelvane － Extract all email addresses from Internet Temporary Files.</source>
        <translation>Kelvane － Alle E-Mail-Adressen aus temporären Internetdateien gewinnen.</translation>
    </message>
    <message>
        <source>Are you sure to quit?</source>
        <translation>Wirklich beenden?</translation>
    </message>
    <message>
        <source>Saving ...</source>
        <translation>Wird gespeichert ...</translation>
    </message>
    <message>
        <source>The settings could not be saved.
%1

Quit anyway?</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden.
%1

Trotzdem beenden?</translation>
    </message>
    <message>
        <source>Keep only these domains</source>
        <translation>Nur diese Domains behalten</translation>
    </message>
    <message>
        <source>Remove these domains</source>
        <translation>Diese Domains entfernen</translation>
    </message>
    <message>
        <source>Keep only these names</source>
        <translation>Nur diese Namen behalten</translation>
    </message>
    <message>
        <source>Remove these names</source>
        <translation>Diese Namen entfernen</translation>
    </message>
    <message>
        <source>Total files:</source>
        <translation>Dateien gesamt:</translation>
    </message>
    <message>
        <source>Processed files:</source>
        <translation>Verarbeitet:</translation>
    </message>
    <message>
        <source>Files in queue:</source>
        <translation>In Warteschlange:</translation>
    </message>
    <message>
        <source>Emails found:</source>
        <translation>Gefundene E-Mails:</translation>
    </message>
    <message>
        <source>Duplicate finds:</source>
        <translation>Doppelte Funde:</translation>
    </message>
    <message>
        <source>Filtered out:</source>
        <translation>Ausgefiltert:</translation>
    </message>
    <message>
        <source>Started:</source>
        <translation>Gestartet:</translation>
    </message>
    <message>
        <source>Last start or end:</source>
        <translation>Letzter Start/Ende:</translation>
    </message>
    <message>
        <source>Elapsed time:</source>
        <translation>Verstrichene Zeit:</translation>
    </message>
    <message>
        <source>Found email addresses</source>
        <translation>Gefundene E-Mail-Adressen</translation>
    </message>
    <message>
        <source>Files in queue</source>
        <translation>Dateien in der Warteschlange</translation>
    </message>
    <message>
        <source>Processed files</source>
        <translation>Verarbeitete Dateien</translation>
    </message>
    <message>
        <source>Export the result...</source>
        <translation>Ergebnis exportieren ...</translation>
    </message>
    <message>
        <source>Export with counts and first files (CSV)...</source>
        <translation>Mit Anzahl und erster Fundstelle exportieren (CSV) ...</translation>
    </message>
    <message>
        <source>Add to the queue</source>
        <translation>Zur Warteschlange</translation>
    </message>
    <message>
        <source>File extensions to search</source>
        <translation>Zu durchsuchende Dateiendungen</translation>
    </message>
    <message>
        <source>File extensions to search, separated by commas</source>
        <translation>Zu durchsuchende Dateiendungen, durch Kommas getrennt</translation>
    </message>
    <message>
        <source>Kelvane - Extract all email addresses from Internet Temporary Files.</source>
        <translation>Kelvane - Alle E-Mail-Adressen aus temporären Internetdateien gewinnen.</translation>
    </message>
    <message>
        <source>General options</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Result filters</source>
        <translation>Ergebnisfilter</translation>
    </message>
    <message>
        <source>No Exportable Files.</source>
        <translation>Keine Dateien zum Exportieren.</translation>
    </message>
    <message>
        <source>Results will be cleared. Are you sure to continue?</source>
        <translation>Die Ergebnisse werden gelöscht. Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Only keep emails with these domains. e.g. &apos;s1.com,s2.com&apos;</source>
        <translation>Nur E-Mails mit diesen Domains behalten, z. B. &apos;s1.com,s2.com&apos;</translation>
    </message>
    <message>
        <source>Remove emails with these domains. e.g. &apos;s1.com,s2.com&apos;</source>
        <translation>E-Mails mit diesen Domains entfernen, z. B. &apos;s1.com,s2.com&apos;</translation>
    </message>
    <message>
        <source>Only keep emails with these names. e.g. &apos;sales,webmaster&apos;</source>
        <translation>Nur E-Mails mit diesen Namen behalten, z. B. &apos;sales,webmaster&apos;</translation>
    </message>
    <message>
        <source>Remove emails with these names. e.g. &apos;spam,subscribe&apos;</source>
        <translation>E-Mails mit diesen Namen entfernen, z. B. &apos;spam,subscribe&apos;</translation>
    </message>
    <message>
        <source>General search options.</source>
        <translation>Allgemeine Sucheinstellungen.</translation>
    </message>
    <message>
        <source>Result filter settings.</source>
        <translation>Einstellungen der Ergebnisfilter.</translation>
    </message>
    <message>
        <source>Separate file extension types with a comma (e.g. txt,html,htm,asp,php,mht,xml,eml)</source>
        <translation>Dateiendungen durch Kommas trennen (z. B. txt,html,htm,asp,php,mht,xml,eml)</translation>
    </message>
    <message>
        <source>The number of files in queue is %1</source>
        <translation>Dateien in der Warteschlange: %1</translation>
    </message>
    <message>
        <source>Amount of found emails is %1</source>
        <translation>Gefundene E-Mail-Adressen: %1</translation>
    </message>
    <message>
        <source>Amount of processed files is %1</source>
        <translation>Verarbeitete Dateien: %1</translation>
    </message>
    <message>
        <source>Drop addresses whose top-level domain is unknown, such as logo@2x.png or x@y.z.</source>
        <translation>Adressen mit unbekannter Top-Level-Domain verwerfen, etwa logo@2x.png oder x@y.z.</translation>
    </message>
    <message>
        <source>Known top-level domains only</source>
        <translation>Nur bekannte Top-Level-Domains</translation>
    </message>
    <message>
        <source>About Kelvane.</source>
        <translation>Über Kelvane.</translation>
    </message>
    <message>
        <source>The help page could not be found. It was looked for in:
%1</source>
        <translation>Die Hilfeseite wurde nicht gefunden. Gesucht wurde in:
%1</translation>
    </message>
    <message>
        <source>Results will be cleared in order to start a new search. Are you sure to continue?</source>
        <translation>Für eine neue Suche werden die Ergebnisse gelöscht. Wirklich fortfahren?</translation>
    </message>
    <message>
        <source>%1file (*%2)|*%2</source>
        <translation>%1-Datei (*%2)|*%2</translation>
    </message>
    <message>
        <source>No Exportable Email Address.</source>
        <translation>Keine E-Mail-Adressen zum Exportieren.</translation>
    </message>
</context>
<context>
    <name>kel::PathCheck</name>
    <message>
        <source>%1: is a folder</source>
        <translation>%1: ist ein Ordner</translation>
    </message>
    <message>
        <source>%1: not an ordinary file</source>
        <translation>%1: keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Not added to the queue:
</source>
        <translation>Nicht zur Warteschlange hinzugefügt:
</translation>
    </message>
</context>
<context>
    <name>kel::QtDialogHost</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.
Möchten Sie die Datei ersetzen?</translation>
    </message>
</context>
<context>
    <name>kel::QueueCommands</name>
    <message>
        <source>All Acceptable Files</source>
        <translation>Alle passenden Dateien</translation>
    </message>
    <message>
        <source>Add all files under the directory</source>
        <translation>Alle Dateien unter diesem Ordner hinzufügen</translation>
    </message>
    <message>
        <source>txtfile (*.txt)|*.txt</source>
        <translation>Textdatei (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>File route imported: %1
<byte value="xd"/>
<byte value="xd"/>Duplicate file route: %2
<byte value="xd"/>Invalid file route: %3
<byte value="xd"/>
<byte value="xd"/>Please click &apos;RESUME&apos; button to start searching.</source>
        <translation>Importierte Dateipfade: %1
<byte value="xd"/>
<byte value="xd"/>Doppelte Dateipfade: %2
<byte value="xd"/>Ungültige Dateipfade: %3
<byte value="xd"/>
<byte value="xd"/>Bitte klicken Sie auf &apos;FORTSETZEN&apos;, um die Suche zu starten.</translation>
    </message>
    <message>
        <source>No file route import.</source>
        <translation>Keine Dateipfade importiert.</translation>
    </message>
</context>
<context>
    <name>kel::ResultSourceTip</name>
    <message>
        <source>First found in %1
Found %2 times</source>
        <translation>Zuerst gefunden in %1
%2-mal gefunden</translation>
    </message>
</context>
<context>
    <name>kel::SearchControl</name>
    <message>
        <source>Specify at least one file extension type to start searching.</source>
        <translation>Geben Sie mindestens eine Dateiendung an, um die Suche zu starten.</translation>
    </message>
    <message>
        <source>Specify the directory to start with.</source>
        <translation>Geben Sie den Ordner an, mit dem begonnen werden soll.</translation>
    </message>
    <message>
        <source>Searching %1 (%2% read)</source>
        <translation>Durchsuche %1 (%2 % gelesen)</translation>
    </message>
    <message>
        <source>Searching %1 (%2 bytes read)</source>
        <translation>Durchsuche %1 (%2 Bytes gelesen)</translation>
    </message>
    <message>
        <source>Searching %1</source>
        <translation>Durchsuche %1</translation>
    </message>
    <message>
        <source>Search Completed.</source>
        <translation>Suche beendet.</translation>
    </message>
    <message>
        <source>Search Completed. Stopped inside %1, which stays in the queue; the addresses found in it so far are kept.</source>
        <translation>Suche beendet. Angehalten in %1; bleibt in der Warteschlange, die Funde daraus bleiben.</translation>
    </message>
</context>
<context>
    <name>kel::SelectionSplit</name>
    <message>
        <source>GetDlgSelectFileInfo函数执行错误！</source>
        <translation>Die Dateiauswahl konnte nicht gelesen werden (GetDlgSelectFileInfo).</translation>
    </message>
    <message>
        <source>自定义函数错误</source>
        <translation>Fehler in der Dateiauswahl</translation>
    </message>
</context>
<context>
    <name>kel::SiftApp</name>
    <message>
        <source>Are you sure to quit?</source>
        <translation>Wirklich beenden?</translation>
    </message>
</context>
<context>
    <name>kel::SplashArt</name>
    <message>
        <source>Extract all email addresses from Internet Temporary Files.</source>
        <translation>Alle E-Mail-Adressen aus temporären Internetdateien gewinnen.</translation>
    </message>
    <message>
        <source>Version 1.58  ·  © Kelvane Software  ·  kelvane.example</source>
        <translation>Version 1.58  ·  © Kelvane Software  ·  kelvane.example</translation>
    </message>
</context>
<context>
    <name>kel::Startup</name>
    <message>
        <source>Kelvane is running ...</source>
        <translation>Kelvane läuft bereits ...</translation>
    </message>
    <message>
        <source>Loading the saved search ...</source>
        <translation>Die gespeicherte Suche wird geladen ...</translation>
    </message>
</context>
<context>
    <name>kel::ToolbarButton</name>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>SEARCH</source>
        <translation>SUCHE</translation>
    </message>
    <message>
        <source>Export the list of processed files</source>
        <translation>Liste der verarbeiteten Dateien exportieren</translation>
    </message>
    <message>
        <source>Export the list of processed files.</source>
        <translation>Die Liste der verarbeiteten Dateien exportieren.</translation>
    </message>
    <message>
        <source>Arrange emails in alphabetical order</source>
        <translation>E-Mail-Adressen alphabetisch sortieren</translation>
    </message>
    <message>
        <source>Arrange emails in alphabetical order.</source>
        <translation>Die E-Mail-Adressen alphabetisch sortieren.</translation>
    </message>
    <message>
        <source>CONTACT US</source>
        <translation>KONTAKT</translation>
    </message>
    <message>
        <source>WEBSITE</source>
        <translation>WEBSEITE</translation>
    </message>
    <message>
        <source>HELP</source>
        <translation>HILFE</translation>
    </message>
    <message>
        <source>ABOUT</source>
        <translation>INFO</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>BEENDEN</translation>
    </message>
    <message>
        <source>START</source>
        <translation>START</translation>
    </message>
    <message>
        <source>Start searching with keywords...</source>
        <translation>Die Suche starten ...</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOPP</translation>
    </message>
    <message>
        <source>Stop searching...</source>
        <translation>Die Suche anhalten ...</translation>
    </message>
    <message>
        <source>EXPORT</source>
        <translation>EXPORT</translation>
    </message>
    <message>
        <source>Export the result...</source>
        <translation>Das Ergebnis exportieren ...</translation>
    </message>
    <message>
        <source>RESUME</source>
        <translation>FORTSETZEN</translation>
    </message>
    <message>
        <source>Resume the previous task.</source>
        <translation>Die vorige Suche fortsetzen.</translation>
    </message>
    <message>
        <source>Import file list</source>
        <translation>Dateiliste importieren</translation>
    </message>
    <message>
        <source>Import file list from txt files.</source>
        <translation>Eine Dateiliste aus Textdateien importieren.</translation>
    </message>
    <message>
        <source>CLEAR</source>
        <translation>LEEREN</translation>
    </message>
    <message>
        <source>Clear all results.</source>
        <translation>Alle Ergebnisse löschen.</translation>
    </message>
    <message>
        <source>ADD SINGLE FILES</source>
        <translation>EINZELNE DATEIEN</translation>
    </message>
    <message>
        <source>Add some single files into the queue.</source>
        <translation>Einzelne Dateien zur Warteschlange hinzufügen.</translation>
    </message>
    <message>
        <source>ADD A DIRECTORY</source>
        <translation>ORDNER HINZUFÜGEN</translation>
    </message>
    <message>
        <source>Add directories to the queue.</source>
        <translation>Ordner zur Warteschlange hinzufügen.</translation>
    </message>
    <message>
        <source>DELETE SELECTED</source>
        <translation>AUSWAHL ENTFERNEN</translation>
    </message>
    <message>
        <source>Delete selected directories/files from the queue.</source>
        <translation>Ausgewählte Ordner/Dateien aus der Warteschlange entfernen.</translation>
    </message>
    <message>
        <source>Import default file extension types</source>
        <translation>Standard-Dateiendungen übernehmen</translation>
    </message>
    <message>
        <source>Import default file extension types.</source>
        <translation>Die Standard-Dateiendungen übernehmen.</translation>
    </message>
    <message>
        <source>INTERNET TEMP FILES</source>
        <translation>INTERNET-CACHE</translation>
    </message>
    <message>
        <source>Add Internet Temporary Files into the queue.</source>
        <translation>Temporäre Internetdateien zur Warteschlange hinzufügen.</translation>
    </message>
</context>
<context>
    <name>kel::VendorLinks</name>
    <message>
        <source>Copyright © 2003 Kelvane Software. All rights reserved.</source>
        <translation>Copyright © 2003 Kelvane Software. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>kel::WindowArt</name>
    <message>
        <source>Email Extractor</source>
        <translation>E-Mail-Extraktor</translation>
    </message>
    <message>
        <source>Kelvane — find every email address in your files</source>
        <translation>Kelvane — jede E-Mail-Adresse in Ihren Dateien finden</translation>
    </message>
</context>
<context>
    <name>kel::WindowNotes</name>
    <message>
        <source> Unreadable files: %1</source>
        <translation> Nicht lesbare Dateien: %1</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>0 Second</source>
        <translation>0 Sekunden</translation>
    </message>
    <message>
        <source>%1 Seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
</context>
</TS>
