<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Ver: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>For more info, send E-mail to: %1</source>
        <translation>Weitere Informationen per E-Mail an: %1</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>AddTargetDialog</name>
    <message>
        <source>Add Target</source>
        <translation>Ziel hinzufügen</translation>
    </message>
    <message>
        <source>Please Enter The Name Of The New Target:</source>
        <translation>Bitte geben Sie den Namen des neuen Ziels ein:</translation>
    </message>
    <message>
        <source>New Target from Folder</source>
        <translation>Neues Ziel aus Ordner</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Ordner: %1</translation>
    </message>
    <message>
        <source>Key: %1</source>
        <translation>Taste: %1</translation>
    </message>
</context>
<context>
    <name>Browsing</name>
    <message>
        <source>Drive not ready!</source>
        <translation>Laufwerk nicht bereit!</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Licence: GPL-3.0-or-later (GNU General Public License, version 3 or later); no warranty.
</source>
        <translation>Lizenz: GPL-3.0-or-later (GNU General Public License, Version 3 oder neuer); keine Gewährleistung.
</translation>
    </message>
    <message>
        <source>Show this help and end.</source>
        <translation>Diese Hilfe anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation>Die Version anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Sort pictures into folders by hand.

Opens on FOLDER, or on the folder that holds PICTURE with PICTURE selected and shown.
With neither, opens on the folder it is started from; started from the home folder
(as from a desktop menu), on the folder used last.</source>
        <translation>Bilder von Hand in Ordner sortieren.

Öffnet FOLDER oder den Ordner, der PICTURE enthält, mit PICTURE ausgewählt und angezeigt.
Ohne beides öffnet es den Ordner, aus dem es gestartet wird; beim Start aus dem
Persönlichen Ordner (wie aus einem Desktop-Menü) den zuletzt benutzten Ordner.</translation>
    </message>
    <message>
        <source>The folder to open, or a picture to show in its folder.</source>
        <translation>Der zu öffnende Ordner oder ein Bild, das in seinem Ordner angezeigt werden soll.</translation>
    </message>
    <message>
        <source>%1 (pictosort --help lists the options)</source>
        <translation>%1 (pictosort --help listet die Optionen auf)</translation>
    </message>
    <message>
        <source>unknown option %1 (pictosort --help lists the options)</source>
        <translation>unbekannte Option %1 (pictosort --help listet die Optionen auf)</translation>
    </message>
    <message>
        <source>give one folder or picture, not %1</source>
        <translation>bitte einen Ordner oder ein Bild angeben, nicht %1</translation>
    </message>
    <message>
        <source>an empty argument names no folder or picture</source>
        <translation>ein leeres Argument nennt weder einen Ordner noch ein Bild</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 is not a picture that Pictosort shows</source>
        <translation>%1 ist kein Bild, das Pictosort anzeigt</translation>
    </message>
</context>
<context>
    <name>DriveList</name>
    <message>
        <source>Drives</source>
        <translation>Laufwerke</translation>
    </message>
</context>
<context>
    <name>EditTargetDialog</name>
    <message>
        <source>Edit Target</source>
        <translation>Ziel bearbeiten</translation>
    </message>
    <message>
        <source>Target Name:</source>
        <translation>Zielname:</translation>
    </message>
    <message>
        <source>Target Dir:</source>
        <translation>Zielordner:</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.
Create it now, or keep it for a drive or card that is not connected yet?</source>
        <translation>Der Ordner %1 existiert nicht.
Jetzt anlegen, oder für ein Laufwerk oder eine Karte behalten, die noch nicht angeschlossen ist?</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>Target name</source>
        <translation>Zielname</translation>
    </message>
    <message>
        <source>Target folder</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>Type a folder, or choose one with Browse.</source>
        <translation>Geben Sie einen Ordner ein, oder wählen Sie einen mit „Durchsuchen“.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>Filed together with %1</source>
        <translation>Wird zusammen abgelegt mit %1</translation>
    </message>
    <message>
        <source>Changes in 1 folder show only after a Refresh: the system allows no more folder watches.</source>
        <translation>Änderungen in 1 Ordner erscheinen erst nach Aktualisieren: Das System erlaubt keine weiteren Ordnerüberwachungen.</translation>
    </message>
    <message numerus="yes">
        <source>Changes in %n folders show only after a Refresh: the system allows no more folder watches.</source>
        <translation>
            <numerusform>Änderungen in %n Ordner erscheinen erst nach Aktualisieren: Das System erlaubt keine weiteren Ordnerüberwachungen.</numerusform>
            <numerusform>Änderungen in %n Ordnern erscheinen erst nach Aktualisieren: Das System erlaubt keine weiteren Ordnerüberwachungen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileOpWords</name>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>It is already there</source>
        <translation>Sie ist bereits dort</translation>
    </message>
    <message>
        <source>It is no longer the file the preview showed</source>
        <translation>Sie ist nicht mehr die Datei, die die Vorschau zeigte</translation>
    </message>
    <message>
        <source>It changed while it was being copied</source>
        <translation>Sie hat sich beim Kopieren geändert</translation>
    </message>
    <message>
        <source>It changed while it was being moved</source>
        <translation>Sie hat sich beim Verschieben geändert</translation>
    </message>
    <message>
        <source>The file in the target folder changed meanwhile</source>
        <translation>Die Datei im Zielordner hat sich inzwischen geändert</translation>
    </message>
    <message>
        <source>Another file has taken its name meanwhile</source>
        <translation>Eine andere Datei trägt inzwischen ihren Namen</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>%1 already exists in the target folder and could not be moved to the trash. Nothing was filed.</source>
        <translation>%1 ist bereits im Zielordner vorhanden und konnte nicht in den Papierkorb verschoben werden. Es wurde nichts abgelegt.</translation>
    </message>
    <message>
        <source>%1 was copied to %2 but could not be removed from its folder: %3. The picture is now in both places.</source>
        <translation>%1 wurde nach %2 kopiert, konnte aber nicht aus seinem Ordner entfernt werden: %3. Das Bild ist jetzt an beiden Orten.</translation>
    </message>
    <message>
        <source>%1 was not copied to %2: %3</source>
        <translation>%1 wurde nicht nach %2 kopiert: %3</translation>
    </message>
    <message>
        <source>%1 was not moved to %2: %3</source>
        <translation>%1 wurde nicht nach %2 verschoben: %3</translation>
    </message>
</context>
<context>
    <name>FilingCommands</name>
    <message>
        <source>The folder %1 could not be created: %2. %3 were not copied.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden: %2. %3 wurden nicht kopiert.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2. %3 were not moved.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden: %2. %3 wurden nicht verschoben.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2. %3 was not copied.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden: %2. %3 wurde nicht kopiert.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2. %3 was not moved.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden: %2. %3 wurde nicht verschoben.</translation>
    </message>
    <message>
        <source>Please Select A File To Place Into This Target</source>
        <translation>Bitte wählen Sie eine Datei aus, die in diesem Ziel abgelegt werden soll</translation>
    </message>
    <message>
        <source>This target has no folder. Choose one with Edit Target.</source>
        <translation>Dieses Ziel hat keinen Ordner. Wählen Sie einen mit „Ziel bearbeiten“.</translation>
    </message>
    <message>
        <source>No picture is selected.</source>
        <translation>Kein Bild ausgewählt.</translation>
    </message>
    <message>
        <source>No file selected!</source>
        <translation>Keine Datei ausgewählt!</translation>
    </message>
    <message>
        <source>Copying %1 to %2</source>
        <translation>%1 wird nach %2 kopiert</translation>
    </message>
    <message>
        <source>Moving %1 to %2</source>
        <translation>%1 wird nach %2 verschoben</translation>
    </message>
    <message>
        <source>Moving %1 to the trash</source>
        <translation>%1 wird in den Papierkorb verschoben</translation>
    </message>
    <message>
        <source>Undoing</source>
        <translation>Rückgängig machen</translation>
    </message>
    <message>
        <source>Redoing</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Undoing %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Redoing %1</source>
        <translation>Wiederholen: %1</translation>
    </message>
    <message>
        <source>Skipping %1</source>
        <translation>Überspringen: %1</translation>
    </message>
    <message>
        <source>Skipping</source>
        <translation>Überspringen</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting</source>
        <translation>
            <numerusform>%n wartet</numerusform>
            <numerusform>%n warten</numerusform>
        </translation>
    </message>
    <message>
        <source>1 waiting filing was cancelled; nothing of it was done.</source>
        <translation>1 wartende Ablage wurde abgebrochen; nichts davon wurde ausgeführt.</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting filings were cancelled; none of them was done.</source>
        <translation>
            <numerusform>%n wartende Ablage wurde abgebrochen; nichts davon wurde ausgeführt.</numerusform>
            <numerusform>%n wartende Ablagen wurden abgebrochen; keine davon wurde ausgeführt.</numerusform>
        </translation>
    </message>
    <message>
        <source>it is no longer the file the preview showed</source>
        <translation>sie ist nicht mehr die Datei, die die Vorschau zeigte</translation>
    </message>
    <message>
        <source>The folder of the target %1 does not exist: %2
Create it and copy %3 there?</source>
        <translation>Der Ordner des Ziels %1 existiert nicht: %2
Ihn anlegen und %3 dorthin kopieren?</translation>
    </message>
    <message>
        <source>The folder of the target %1 does not exist: %2
Create it and move %3 there?</source>
        <translation>Der Ordner des Ziels %1 existiert nicht: %2
Ihn anlegen und %3 dorthin verschieben?</translation>
    </message>
    <message>
        <source>Undone: %1</source>
        <translation>Rückgängig gemacht: %1</translation>
    </message>
    <message>
        <source>Redone: %1</source>
        <translation>Wiederholt: %1</translation>
    </message>
    <message>
        <source>1 filing is still waiting. Finish them before quitting?</source>
        <translation>1 Ablage wartet noch. Vor dem Beenden abschließen?</translation>
    </message>
    <message numerus="yes">
        <source>%n filings are still waiting. Finish them before quitting?</source>
        <translation>
            <numerusform>%n Ablage wartet noch. Vor dem Beenden abschließen?</numerusform>
            <numerusform>%n Ablagen warten noch. Vor dem Beenden abschließen?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FilingWords</name>
    <message numerus="yes">
        <source>%n pictures</source>
        <translation>
            <numerusform>%n Bild</numerusform>
            <numerusform>%n Bilder</numerusform>
        </translation>
    </message>
    <message>
        <source>the trash</source>
        <translation>dem Papierkorb</translation>
    </message>
    <message>
        <source>redoing the move of %1 to %2</source>
        <translation>dem Wiederholen des Verschiebens von %1 nach %2</translation>
    </message>
    <message>
        <source>redoing the copy of %1 to %2</source>
        <translation>dem Wiederholen des Kopierens von %1 nach %2</translation>
    </message>
    <message>
        <source>redoing the delete of %1</source>
        <translation>dem Wiederholen des Löschens von %1</translation>
    </message>
    <message>
        <source>undoing the move of %1 to %2</source>
        <translation>dem Rückgängigmachen des Verschiebens von %1 nach %2</translation>
    </message>
    <message>
        <source>undoing the copy of %1 to %2</source>
        <translation>dem Rückgängigmachen des Kopierens von %1 nach %2</translation>
    </message>
    <message>
        <source>undoing the delete of %1</source>
        <translation>dem Rückgängigmachen des Löschens von %1</translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash again: %2.</source>
        <translation>%1 konnte nicht erneut in den Papierkorb verschoben werden: %2.</translation>
    </message>
    <message>
        <source>%1 in %2 could not be moved to the trash</source>
        <translation>%1 in %2 konnte nicht in den Papierkorb verschoben werden</translation>
    </message>
    <message>
        <source>the original could not be removed</source>
        <translation>das Original konnte nicht entfernt werden</translation>
    </message>
    <message>
        <source>%1 could not be moved to %2 again.</source>
        <translation>%1 konnte nicht erneut nach %2 verschoben werden.</translation>
    </message>
    <message>
        <source>%1 could not be copied to %2 again.</source>
        <translation>%1 konnte nicht erneut nach %2 kopiert werden.</translation>
    </message>
    <message>
        <source>%1 could not be moved to %2 again: %3.</source>
        <translation>%1 konnte nicht erneut nach %2 verschoben werden: %3.</translation>
    </message>
    <message>
        <source>%1 could not be copied to %2 again: %3.</source>
        <translation>%1 konnte nicht erneut nach %2 kopiert werden: %3.</translation>
    </message>
    <message>
        <source>Move of %1 to %2</source>
        <translation>Verschieben von %1 nach %2</translation>
    </message>
    <message>
        <source>Copy of %1 to %2</source>
        <translation>Kopieren von %1 nach %2</translation>
    </message>
    <message>
        <source>Delete of %1</source>
        <translation>Löschen von %1</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Wiederholen: %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>The history changed since Undo named its step, so nothing was undone; Undo now names the step it takes.</source>
        <translation>Der Verlauf hat sich geändert, seit „Rückgängig“ seinen Schritt nannte; daher wurde nichts rückgängig gemacht. „Rückgängig“ nennt jetzt den Schritt, den es nimmt.</translation>
    </message>
    <message>
        <source>The history changed since Redo named its step, so nothing was redone; Redo now names the step it takes.</source>
        <translation>Der Verlauf hat sich geändert, seit „Wiederholen“ seinen Schritt nannte; daher wurde nichts wiederholt. „Wiederholen“ nennt jetzt den Schritt, den es nimmt.</translation>
    </message>
    <message>
        <source>Pictosort is %1 in another window; nothing was changed.</source>
        <translation>Pictosort ist in einem anderen Fenster mit %1 beschäftigt; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the move cannot be undone; nothing was changed.</source>
        <translation>%1 ist nicht mehr in %2, daher kann das Verschieben nicht rückgängig gemacht werden; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the copy cannot be undone; nothing was changed.</source>
        <translation>%1 ist nicht mehr in %2, daher kann das Kopieren nicht rückgängig gemacht werden; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the delete cannot be undone; nothing was changed.</source>
        <translation>%1 ist nicht mehr in %2, daher kann das Löschen nicht rückgängig gemacht werden; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the move cannot be done again; nothing was changed.</source>
        <translation>%1 ist nicht mehr in %2, daher kann das Verschieben nicht wiederholt werden; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the copy cannot be done again; nothing was changed.</source>
        <translation>%1 ist nicht mehr in %2, daher kann das Kopieren nicht wiederholt werden; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the delete cannot be done again; nothing was changed.</source>
        <translation>%1 ist nicht mehr in %2, daher kann das Löschen nicht wiederholt werden; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since it was moved; it was left where it is.</source>
        <translation>%1 in %2 wurde seit dem Verschieben geändert; die Datei blieb, wo sie ist.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since it was copied; it was left where it is.</source>
        <translation>%1 in %2 wurde seit dem Kopieren geändert; die Datei blieb, wo sie ist.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since it was deleted; it was left where it is.</source>
        <translation>%1 in %2 wurde seit dem Löschen geändert; die Datei blieb, wo sie ist.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since its move was undone; it was left where it is.</source>
        <translation>%1 in %2 wurde geändert, seit das Verschieben rückgängig gemacht wurde; die Datei blieb, wo sie ist.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since its copy was undone; it was left where it is.</source>
        <translation>%1 in %2 wurde geändert, seit das Kopieren rückgängig gemacht wurde; die Datei blieb, wo sie ist.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since its delete was undone; it was left where it is.</source>
        <translation>%1 in %2 wurde geändert, seit das Löschen rückgängig gemacht wurde; die Datei blieb, wo sie ist.</translation>
    </message>
    <message>
        <source>Something now stands at %1, where %2 in %3 would go back; it was left where it is.</source>
        <translation>An %1, wohin %2 in %3 zurückkehren würde, steht jetzt etwas anderes; die Datei blieb, wo sie ist.</translation>
    </message>
    <message>
        <source>Something now stands at %1, where %2 would go; it was left where it is.</source>
        <translation>An %1, wohin %2 käme, steht jetzt etwas anderes; die Datei blieb, wo sie ist.</translation>
    </message>
    <message>
        <source>%1 could not be moved back to %2.</source>
        <translation>%1 konnte nicht nach %2 zurückverschoben werden.</translation>
    </message>
    <message>
        <source>%1 could not be moved back to %2: %3.</source>
        <translation>%1 konnte nicht nach %2 zurückverschoben werden: %3.</translation>
    </message>
    <message>
        <source>The copy of %1 in %2 could not be moved to the trash: %3.</source>
        <translation>Die Kopie von %1 in %2 konnte nicht in den Papierkorb verschoben werden: %3.</translation>
    </message>
    <message>
        <source>%1 could not be taken back from the trash: %2.</source>
        <translation>%1 konnte nicht aus dem Papierkorb zurückgeholt werden: %2.</translation>
    </message>
    <message>
        <source>The earlier %1 that was replaced in %2 is no longer in the trash, so it could not be put back.</source>
        <translation>Die frühere Datei %1, die in %2 ersetzt wurde, ist nicht mehr im Papierkorb und konnte daher nicht zurückgelegt werden.</translation>
    </message>
    <message>
        <source>The earlier %1 that was replaced in %2 was changed in the trash, so it was left there.</source>
        <translation>Die frühere Datei %1, die in %2 ersetzt wurde, wurde im Papierkorb geändert und blieb daher dort.</translation>
    </message>
    <message>
        <source>The earlier %1 that was replaced in %2 stays in the trash: %3.</source>
        <translation>Die frühere Datei %1, die in %2 ersetzt wurde, bleibt im Papierkorb: %3.</translation>
    </message>
    <message>
        <source>Skip This Step leaves it as it is for good, and Undo then takes the step before it.</source>
        <translation>„Diesen Schritt überspringen“ lässt ihn endgültig, wie er ist, und „Rückgängig“ nimmt dann den Schritt davor.</translation>
    </message>
    <message>
        <source>Skipped: %1. It stays as it is, and neither Undo nor Redo will take it again.</source>
        <translation>Übersprungen: %1. Der Schritt bleibt, wie er ist, und weder „Rückgängig“ noch „Wiederholen“ nimmt ihn erneut.</translation>
    </message>
    <message>
        <source>The history changed since Undo named its step, so nothing was skipped; Undo now names the step it takes.</source>
        <translation>Der Verlauf hat sich geändert, seit „Rückgängig“ seinen Schritt nannte; daher wurde nichts übersprungen. „Rückgängig“ nennt jetzt den Schritt, den es nimmt.</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 ist %2</translation>
    </message>
    <message>
        <source>%1 are %2</source>
        <translation>%1 sind %2</translation>
    </message>
    <message>
        <source>moving %1 to %2</source>
        <translation>dem Verschieben von %1 nach %2</translation>
    </message>
    <message>
        <source>copying %1 to %2</source>
        <translation>dem Kopieren von %1 nach %2</translation>
    </message>
    <message>
        <source>deleting %1</source>
        <translation>dem Löschen von %1</translation>
    </message>
    <message>
        <source>back in %1</source>
        <translation>wieder in %1</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>in %1</translation>
    </message>
    <message>
        <source>it could not be finished or rolled back for every file: %1.</source>
        <translation>der Schritt konnte nicht für jede Datei abgeschlossen oder zurückgenommen werden: %1.</translation>
    </message>
    <message>
        <source>it has been finished.</source>
        <translation>der Schritt wurde abgeschlossen.</translation>
    </message>
    <message>
        <source>it has been rolled back.</source>
        <translation>der Schritt wurde zurückgenommen.</translation>
    </message>
    <message>
        <source>it has been finished, and %1.</source>
        <translation>der Schritt wurde abgeschlossen, und %1.</translation>
    </message>
    <message>
        <source>it has been rolled back, and %1 as before.</source>
        <translation>der Schritt wurde zurückgenommen, und %1 wie zuvor.</translation>
    </message>
    <message>
        <source>Pictosort stopped while %1; %2</source>
        <translation>Pictosort wurde bei %1 unterbrochen; %2</translation>
    </message>
    <message>
        <source>%1 could not be found where the step left it.</source>
        <translation>%1 wurde nicht dort gefunden, wo der Schritt es hinterließ.</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>shared with another name by a hard link</source>
        <translation>über einen harten Link mit einem anderen Namen geteilt</translation>
    </message>
    <message>
        <source>owned by another user</source>
        <translation>Eigentum eines anderen Benutzers</translation>
    </message>
    <message>
        <source>open to other users</source>
        <translation>für andere Benutzer offen</translation>
    </message>
    <message>
        <source>not a plain file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>not one it may use</source>
        <translation>keine, die es verwenden darf</translation>
    </message>
    <message>
        <source>The history is kept for this session only: it cannot be kept in %1 (%2).</source>
        <translation>Der Verlauf wird nur für diese Sitzung geführt: Er kann nicht in %1 gespeichert werden (%2).</translation>
    </message>
    <message>
        <source>The history is kept for this session only: %1 is %2.</source>
        <translation>Der Verlauf wird nur für diese Sitzung geführt: %1 ist %2.</translation>
    </message>
    <message>
        <source>The history cannot be written to %1: %2. Undo after a restart will not reach the steps from now on.</source>
        <translation>Der Verlauf kann nicht in %1 geschrieben werden: %2. Nach einem Neustart erreicht „Rückgängig“ die Schritte ab jetzt nicht.</translation>
    </message>
    <message>
        <source>The history file was larger than 64 MB; it was set aside as %1, and the history starts anew.</source>
        <translation>Die Verlaufsdatei war größer als 64 MB; sie wurde als %1 beiseitegelegt, und der Verlauf beginnt neu.</translation>
    </message>
    <message>
        <source>The history file was not one Pictosort wrote; it was set aside as %1, and the history starts anew.</source>
        <translation>Die Verlaufsdatei stammte nicht von Pictosort; sie wurde als %1 beiseitegelegt, und der Verlauf beginnt neu.</translation>
    </message>
    <message>
        <source>1 damaged record of the history was skipped; Undo may not reach the step it held.</source>
        <translation>1 beschädigter Eintrag des Verlaufs wurde übersprungen; „Rückgängig“ erreicht den Schritt darin womöglich nicht.</translation>
    </message>
    <message numerus="yes">
        <source>%n damaged records of the history were skipped; Undo may not reach the steps they held.</source>
        <translation>
            <numerusform>%n beschädigter Eintrag des Verlaufs wurde übersprungen; „Rückgängig“ erreicht den Schritt darin womöglich nicht.</numerusform>
            <numerusform>%n beschädigte Einträge des Verlaufs wurden übersprungen; „Rückgängig“ erreicht die Schritte darin womöglich nicht.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n files</source>
        <translation>
            <numerusform>%1 und %n Datei</numerusform>
            <numerusform>%1 und %n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 moved to the trash</source>
        <translation>%1 in den Papierkorb verschoben</translation>
    </message>
    <message>
        <source>%1 moved to %2</source>
        <translation>%1 nach %2 verschoben</translation>
    </message>
    <message>
        <source>%1 copied to %2</source>
        <translation>%1 nach %2 kopiert</translation>
    </message>
    <message>
        <source>%1; the %2 that was there is in the trash</source>
        <translation>%1; die dort vorhandene Datei %2 ist im Papierkorb</translation>
    </message>
    <message>
        <source>%1; the %2 that were there are in the trash</source>
        <translation>%1; die dort vorhandenen Dateien %2 sind im Papierkorb</translation>
    </message>
    <message>
        <source>%1 as %2; the %3 there was kept</source>
        <translation>%1 als %2; die dortige Datei %3 wurde behalten</translation>
    </message>
    <message>
        <source>%1 was not copied to %2: the %3 there was kept.</source>
        <translation>%1 wurde nicht nach %2 kopiert: Die dortige Datei %3 wurde behalten.</translation>
    </message>
    <message>
        <source>%1 was not moved to %2: the %3 there was kept.</source>
        <translation>%1 wurde nicht nach %2 verschoben: Die dortige Datei %3 wurde behalten.</translation>
    </message>
    <message>
        <source>%1 were not copied to %2: the %3 there was kept.</source>
        <translation>%1 wurden nicht nach %2 kopiert: Die dortige Datei %3 wurde behalten.</translation>
    </message>
    <message>
        <source>%1 were not moved to %2: the %3 there was kept.</source>
        <translation>%1 wurden nicht nach %2 verschoben: Die dortige Datei %3 wurde behalten.</translation>
    </message>
    <message>
        <source>%1 (%2 bytes)</source>
        <translation>%1 (%2 Bytes)</translation>
    </message>
    <message>
        <source>%1, modified %2</source>
        <translation>%1, geändert %2</translation>
    </message>
    <message>
        <source>In %1: %2
This one: %3</source>
        <translation>In %1: %2
Diese: %3</translation>
    </message>
    <message>
        <source>Replace puts the one in %1 in the trash; Keep Both copies this one in as %2; Skip leaves both where they are.</source>
        <translation>„Ersetzen“ legt die Datei in %1 in den Papierkorb; „Beide behalten“ kopiert diese als %2 hinein; „Überspringen“ lässt beide, wo sie sind.</translation>
    </message>
    <message>
        <source>Replace puts the one in %1 in the trash; Keep Both moves this one in as %2; Skip leaves both where they are.</source>
        <translation>„Ersetzen“ legt die Datei in %1 in den Papierkorb; „Beide behalten“ verschiebt diese als %2 hinein; „Überspringen“ lässt beide, wo sie sind.</translation>
    </message>
    <message>
        <source>%1 already holds another %2.</source>
        <translation>%1 enthält bereits eine andere Datei %2.</translation>
    </message>
    <message>
        <source>a numbered name</source>
        <translation>einen nummerierten Namen</translation>
    </message>
    <message>
        <source>Do this for the rest of this session</source>
        <translation>Für den Rest dieser Sitzung so verfahren</translation>
    </message>
    <message>
        <source>%1 was not deleted: it is no longer the file the preview showed.</source>
        <translation>%1 wurde nicht gelöscht: Sie ist nicht mehr die Datei, die die Vorschau zeigte.</translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash, so it was not deleted.</source>
        <translation>%1 konnte nicht in den Papierkorb verschoben werden und wurde daher nicht gelöscht.</translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash (%2), so it was not deleted.</source>
        <translation>%1 konnte nicht in den Papierkorb verschoben werden (%2) und wurde daher nicht gelöscht.</translation>
    </message>
    <message>
        <source>%1 were not moved to the trash</source>
        <translation>%1 wurden nicht in den Papierkorb verschoben</translation>
    </message>
    <message>
        <source>%1 were not moved to %2</source>
        <translation>%1 wurden nicht nach %2 verschoben</translation>
    </message>
    <message>
        <source>%1 were not copied to %2</source>
        <translation>%1 wurden nicht nach %2 kopiert</translation>
    </message>
    <message>
        <source>%1: %2 could not be copied.</source>
        <translation>%1: %2 konnte nicht kopiert werden.</translation>
    </message>
    <message>
        <source>%1: %2 could not be moved.</source>
        <translation>%1: %2 konnte nicht verschoben werden.</translation>
    </message>
    <message>
        <source>%1: %2 could not be copied (%3).</source>
        <translation>%1: %2 konnte nicht kopiert werden (%3).</translation>
    </message>
    <message>
        <source>%1: %2 could not be moved (%3).</source>
        <translation>%1: %2 konnte nicht verschoben werden (%3).</translation>
    </message>
    <message>
        <source>The files already filed were taken back; all of them are where they were.</source>
        <translation>Die bereits abgelegten Dateien wurden zurückgeholt; alle sind, wo sie waren.</translation>
    </message>
    <message>
        <source>Some files could not be taken back and stay where they went.</source>
        <translation>Einige Dateien konnten nicht zurückgeholt werden und bleiben, wo sie hingelangt sind.</translation>
    </message>
    <message numerus="yes">
        <source>%n pictures moved to the trash</source>
        <translation>
            <numerusform>%n Bild in den Papierkorb verschoben</numerusform>
            <numerusform>%n Bilder in den Papierkorb verschoben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pictures copied to %1</source>
        <translation>
            <numerusform>%n Bild nach %1 kopiert</numerusform>
            <numerusform>%n Bilder nach %1 kopiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pictures moved to %1</source>
        <translation>
            <numerusform>%n Bild nach %1 verschoben</numerusform>
            <numerusform>%n Bilder nach %1 verschoben</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; 1 file that was there is in the trash</source>
        <translation>%1; 1 dort vorhandene Datei ist im Papierkorb</translation>
    </message>
    <message numerus="yes">
        <source>%1; %n files that were there are in the trash</source>
        <translation>
            <numerusform>%1; %n dort vorhandene Datei ist im Papierkorb</numerusform>
            <numerusform>%1; %n dort vorhandene Dateien sind im Papierkorb</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; 1 kept under a new name</source>
        <translation>%1; 1 unter neuem Namen behalten</translation>
    </message>
    <message numerus="yes">
        <source>%1; %n kept under new names</source>
        <translation>
            <numerusform>%1; %n unter neuem Namen behalten</numerusform>
            <numerusform>%1; %n unter neuen Namen behalten</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of the %2 has a name that %3 already holds for another file: %4.</source>
        <translation>%1 der %2 hat einen Namen, den %3 bereits für eine andere Datei enthält: %4.</translation>
    </message>
    <message>
        <source>%1 of the %2 have a name that %3 already holds for another file, the first %4.</source>
        <translation>%1 der %2 haben einen Namen, den %3 bereits für eine andere Datei enthält, als erstes %4.</translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the one in %1 in the trash; Keep Both copies it in under a numbered name%2; Skip files none of the %3.</source>
        <translation>Die Antwort gilt für alle. „Ersetzen“ legt die Datei in %1 in den Papierkorb; „Beide behalten“ kopiert es unter einem nummerierten Namen hinein%2; „Überspringen“ legt keines der %3 ab.</translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the files in %1 in the trash; Keep Both copies each in under a numbered name%2; Skip files none of the %3.</source>
        <translation>Die Antwort gilt für alle. „Ersetzen“ legt die Dateien in %1 in den Papierkorb; „Beide behalten“ kopiert jedes unter einem nummerierten Namen hinein%2; „Überspringen“ legt keines der %3 ab.</translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the one in %1 in the trash; Keep Both moves it in under a numbered name%2; Skip files none of the %3.</source>
        <translation>Die Antwort gilt für alle. „Ersetzen“ legt die Datei in %1 in den Papierkorb; „Beide behalten“ verschiebt es unter einem nummerierten Namen hinein%2; „Überspringen“ legt keines der %3 ab.</translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the files in %1 in the trash; Keep Both moves each in under a numbered name%2; Skip files none of the %3.</source>
        <translation>Die Antwort gilt für alle. „Ersetzen“ legt die Dateien in %1 in den Papierkorb; „Beide behalten“ verschiebt jedes unter einem nummerierten Namen hinein%2; „Überspringen“ legt keines der %3 ab.</translation>
    </message>
    <message>
        <source> (this one as %1)</source>
        <translation> (dieses als %1)</translation>
    </message>
    <message>
        <source>%1: the %2 there was kept.</source>
        <translation>%1: Die dortige Datei %2 wurde behalten.</translation>
    </message>
    <message>
        <source>%1: %2 of their names are taken there (%3 the first); the files there were kept.</source>
        <translation>%1: %2 ihrer Namen sind dort vergeben (als erstes %3); die dortigen Dateien wurden behalten.</translation>
    </message>
    <message numerus="yes">
        <source>Move the %n pictures selected, with the files that go along with them, to the trash?</source>
        <translation>
            <numerusform>Das %n ausgewählte Bild mit den zugehörigen Dateien in den Papierkorb verschieben?</numerusform>
            <numerusform>Die %n ausgewählten Bilder mit den zugehörigen Dateien in den Papierkorb verschieben?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FolderPickerDialog</name>
    <message>
        <source>Browser</source>
        <translation>Ordnerauswahl</translation>
    </message>
    <message>
        <source>Drive/Directory</source>
        <translation>Laufwerk/Ordner</translation>
    </message>
    <message>
        <source>New Folder (Ctrl+Shift+N)</source>
        <translation>Neuer Ordner (Strg+Umschalt+N)</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Right or Ctrl+Down opens the highlighted folder, Left or Backspace its parent.</source>
        <translation>Pfeil rechts oder Strg+Pfeil unten öffnet den markierten Ordner, Pfeil links oder die Rücktaste den übergeordneten.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Makes a folder in the opened one (Ctrl+Shift+N)</source>
        <translation>Legt im geöffneten Ordner einen neuen Ordner an (Strg+Umschalt+N)</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>For help with Pictosort, send your questions and comments to :</source>
        <translation>Für Hilfe zu Pictosort senden Sie Ihre Fragen und Anmerkungen an:</translation>
    </message>
    <message>
        <source>Z shows the picture at its actual size (100 %) and fitted again, as a double-click on it does; there, drag it or use Shift+arrow keys to move it, and Ctrl+plus, Ctrl+minus or Ctrl+wheel to zoom.
C shows the picture beside the next one; the keys file the left one. H holds the left one: the arrow keys step the right one, which the keys file, until H again.</source>
        <translation>Z zeigt das Bild in Originalgröße (100 %) und wieder eingepasst, wie ein Doppelklick darauf; dort verschieben Sie es durch Ziehen oder mit Umschalt+Pfeiltasten und zoomen mit Strg+Plus, Strg+Minus oder Strg+Mausrad.
C zeigt das Bild neben dem nächsten; die Tasten legen das linke ab. H hält das linke fest: Die Pfeiltasten blättern das rechte weiter, das die Tasten ablegen, bis erneut H.</translation>
    </message>
    <message>
        <source>Support address</source>
        <translation>Support-Adresse</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>The target keys go by their place on the keyboard, and each target shows what your layout prints on its key. Shift or Ctrl with a key files with the other of Copy and Move; where the key shown needs Shift (the digits of a French keyboard), only Ctrl does. Ctrl+Z, Ctrl+Y, Ctrl+A and Ctrl+plus or minus keep their own meaning.</source>
        <translation>Die Zieltasten richten sich nach ihrer Lage auf der Tastatur, und jedes Ziel zeigt, was Ihre Tastaturbelegung auf seiner Taste trägt. Umschalt oder Strg mit einer Taste legt mit der jeweils anderen Art ab, Kopieren statt Verschieben oder umgekehrt; wo die angezeigte Taste Umschalt braucht (die Ziffern einer französischen Tastatur), tut das nur Strg. Strg+Z, Strg+Y, Strg+A und Strg+Plus oder Minus behalten ihre eigene Bedeutung.</translation>
    </message>
    <message>
        <source>In a folder list, Right or Ctrl+Down opens the highlighted folder and Left or Backspace its parent; Alt with an underlined letter presses that button.</source>
        <translation>In einer Ordnerliste öffnet Pfeil rechts oder Strg+Pfeil unten den markierten Ordner und Pfeil links oder die Rücktaste den übergeordneten; Alt mit einem unterstrichenen Buchstaben betätigt die zugehörige Schaltfläche.</translation>
    </message>
</context>
<context>
    <name>ListingWords</name>
    <message numerus="yes">
        <source>Only the first %1 pictures are listed.</source>
        <translation>
            <numerusform>Nur %1 Bild wird aufgeführt.</numerusform>
            <numerusform>Nur die ersten %1 Bilder werden aufgeführt.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Folders more than %n levels below this one are not listed.</source>
        <translation>
            <numerusform>Ordner, die mehr als %n Ebene unter diesem liegen, werden nicht aufgeführt.</numerusform>
            <numerusform>Ordner, die mehr als %n Ebenen unter diesem liegen, werden nicht aufgeführt.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>%1 is not listed by the pattern %2</source>
        <translation>%1 wird vom Muster %2 nicht aufgeführt</translation>
    </message>
    <message>
        <source>Could not save the settings to %1: %2</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Could not save the settings to %1</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden</translation>
    </message>
    <message>
        <source>Save the targets?</source>
        <translation>Die Ziele speichern?</translation>
    </message>
    <message>
        <source>Drive/Directory</source>
        <translation>Laufwerk/Ordner</translation>
    </message>
    <message>
        <source>Drive List</source>
        <translation>Laufwerksliste</translation>
    </message>
    <message>
        <source>Directory List</source>
        <translation>Ordnerliste</translation>
    </message>
    <message>
        <source>File List</source>
        <translation>Dateiliste</translation>
    </message>
    <message>
        <source>File List Criteria</source>
        <translation>Filter der Dateiliste</translation>
    </message>
    <message>
        <source>Image Preview</source>
        <translation>Bildvorschau</translation>
    </message>
    <message>
        <source>Transfer Method</source>
        <translation>Übertragungsart</translation>
    </message>
    <message>
        <source>If Selected, Files Will Be Copied To The Target Directory </source>
        <translation>Wenn ausgewählt, werden Dateien in den Zielordner kopiert </translation>
    </message>
    <message>
        <source>If Selected, Files Will Be Moved To The Target Directory</source>
        <translation>Wenn ausgewählt, werden Dateien in den Zielordner verschoben</translation>
    </message>
    <message>
        <source>Deletes The Selected File</source>
        <translation>Löscht die ausgewählte Datei</translation>
    </message>
    <message>
        <source>Targets</source>
        <translation>Ziele</translation>
    </message>
    <message>
        <source>Target List</source>
        <translation>Zielliste</translation>
    </message>
    <message>
        <source>Zoom %1</source>
        <translation>Zoom %1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Sa&amp;ve Targets</source>
        <translation>Ziele &amp;speichern</translation>
    </message>
    <message>
        <source>Delete Selected &amp;File</source>
        <translation>Ausgewählte &amp;Datei löschen</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>&amp;Skip This Step</source>
        <translation>Diesen Schritt ü&amp;berspringen</translation>
    </message>
    <message>
        <source>&amp;Cancel Waiting Filings</source>
        <translation>Wartende Ablagen &amp;abbrechen</translation>
    </message>
    <message>
        <source>&amp;Targets</source>
        <translation>&amp;Ziele</translation>
    </message>
    <message>
        <source>&amp;Add Target</source>
        <translation>Ziel h&amp;inzufügen</translation>
    </message>
    <message>
        <source>New Target from &amp;Folder…</source>
        <translation>Neues Ziel aus &amp;Ordner…</translation>
    </message>
    <message>
        <source>&amp;Delete Target</source>
        <translation>Ziel &amp;löschen</translation>
    </message>
    <message>
        <source>When a &amp;Same-Name File Exists</source>
        <translation>Wenn eine Datei &amp;gleichen Namens existiert</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Ersetzen</translation>
    </message>
    <message>
        <source>&amp;Keep Both</source>
        <translation>&amp;Beide behalten</translation>
    </message>
    <message>
        <source>&amp;Ask</source>
        <translation>&amp;Fragen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Sort &amp;Full Screen</source>
        <translation>&amp;Vollbild zum Sortieren</translation>
    </message>
    <message>
        <source>&amp;Enlarge Small Pictures</source>
        <translation>&amp;Kleine Bilder vergrößern</translation>
    </message>
    <message>
        <source>File &amp;Companion Files Together</source>
        <translation>&amp;Begleitdateien mit ablegen</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>&amp;Compare With Next</source>
        <translation>Mit dem nächsten v&amp;ergleichen</translation>
    </message>
    <message>
        <source>&amp;Hold This Picture</source>
        <translation>Dieses Bild &amp;festhalten</translation>
    </message>
    <message>
        <source>&amp;Include Subfolders</source>
        <translation>&amp;Unterordner einbeziehen</translation>
    </message>
    <message>
        <source>Order by &amp;Name</source>
        <translation>Nach &amp;Namen ordnen</translation>
    </message>
    <message>
        <source>Order by Date &amp;Taken</source>
        <translation>Nach &amp;Aufnahmedatum ordnen</translation>
    </message>
    <message>
        <source>Film&amp;strip</source>
        <translation>Film&amp;streifen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Hel&amp;p</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>About &amp;Pictosort</source>
        <translation>Über &amp;Pictosort</translation>
    </message>
    <message>
        <source>No picture is selected to hold</source>
        <translation>Kein Bild zum Festhalten ausgewählt</translation>
    </message>
    <message>
        <source>No picture follows %1 to compare it with</source>
        <translation>Auf %1 folgt kein Bild zum Vergleichen</translation>
    </message>
    <message>
        <source>Held %1  |  %2</source>
        <translation>Festgehalten %1  |  %2</translation>
    </message>
    <message>
        <source>Files Moved/Copied %1</source>
        <translation>Dateien verschoben/kopiert: %1</translation>
    </message>
    <message>
        <source>The targets file %1 could not be read at start-up. Replace it with the targets shown now?</source>
        <translation>Die Zieldatei %1 konnte beim Start nicht gelesen werden. Durch die jetzt angezeigten Ziele ersetzen?</translation>
    </message>
    <message>
        <source>Targets saved to %1</source>
        <translation>Ziele gespeichert in %1</translation>
    </message>
    <message>
        <source>End Pictosort without saving the targets?</source>
        <translation>Pictosort beenden, ohne die Ziele zu speichern?</translation>
    </message>
    <message>
        <source>No target has the key %1</source>
        <translation>Kein Ziel hat die Taste %1</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Right or Ctrl+Down opens the highlighted folder, Left or Backspace its parent.</source>
        <translation>Pfeil rechts oder Strg+Pfeil unten öffnet den markierten Ordner, Pfeil links oder die Rücktaste den übergeordneten.</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>File pattern</source>
        <translation>Dateimuster</translation>
    </message>
    <message>
        <source>Which files the file list shows, such as *.jpg; patterns are separated by semicolons.</source>
        <translation>Welche Dateien die Dateiliste zeigt, etwa *.jpg; mehrere Muster werden durch Semikolons getrennt.</translation>
    </message>
    <message>
        <source>No picture</source>
        <translation>Kein Bild</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Verschieben</translation>
    </message>
    <message>
        <source>&amp;Delete File</source>
        <translation>Datei &amp;löschen</translation>
    </message>
    <message>
        <source>A target&apos;s key, or Space or Enter here, files the selected picture into it.</source>
        <translation>Die Taste eines Ziels, oder hier die Leertaste oder Eingabe, legt das ausgewählte Bild in diesem Ziel ab.</translation>
    </message>
    <message>
        <source>Ed&amp;it Target</source>
        <translation>Ziel b&amp;earbeiten</translation>
    </message>
    <message>
        <source>&amp;Remove Target</source>
        <translation>Ziel entfe&amp;rnen</translation>
    </message>
    <message>
        <source>How many files were filed</source>
        <translation>Wie viele Dateien abgelegt wurden</translation>
    </message>
    <message>
        <source>What was done last</source>
        <translation>Was zuletzt getan wurde</translation>
    </message>
    <message>
        <source>When the shown picture was taken</source>
        <translation>Wann das angezeigte Bild aufgenommen wurde</translation>
    </message>
    <message>
        <source>The zoom</source>
        <translation>Die Zoomstufe</translation>
    </message>
    <message>
        <source>The pictures shown side by side</source>
        <translation>Die nebeneinander angezeigten Bilder</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>Folder and file lists</source>
        <translation>Ordner- und Dateiliste</translation>
    </message>
    <message>
        <source>%1 × %2 pixels, %3</source>
        <translation>%1 × %2 Pixel, %3</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 Pixel</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Create Folder</source>
        <translation>Ordner anlegen</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Behalten</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Abschließen</translation>
    </message>
    <message>
        <source>Cancel Them</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Don&apos;t Quit</source>
        <translation>Nicht beenden</translation>
    </message>
    <message>
        <source>Skip This Step</source>
        <translation>Diesen Schritt überspringen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Keep Both</source>
        <translation>Beide behalten</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
</context>
<context>
    <name>NewFolderDialog</name>
    <message>
        <source>New Folder</source>
        <translation>Neuer Ordner</translation>
    </message>
    <message>
        <source>Please Enter The Name Of The New Folder:</source>
        <translation>Bitte geben Sie den Namen des neuen Ordners ein:</translation>
    </message>
    <message>
        <source>Please enter a name for the new folder.</source>
        <translation>Bitte geben Sie einen Namen für den neuen Ordner ein.</translation>
    </message>
    <message>
        <source>A folder name cannot contain &quot;/&quot;, which separates the folders of a path.</source>
        <translation>Ein Ordnername darf kein „/“ enthalten, das die Ordner eines Pfads trennt.</translation>
    </message>
    <message>
        <source>A folder name cannot contain a null character.</source>
        <translation>Ein Ordnername darf kein Nullzeichen enthalten.</translation>
    </message>
    <message>
        <source>&quot;.&quot; and &quot;..&quot; stand for the folder itself and the one above it; they cannot be the name of a new folder.</source>
        <translation>„.“ und „..“ stehen für den Ordner selbst und den darüber; sie können nicht der Name eines neuen Ordners sein.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden: %2.</translation>
    </message>
</context>
<context>
    <name>PaneSplitter</name>
    <message>
        <source>Column divider</source>
        <translation>Spaltentrenner</translation>
    </message>
    <message>
        <source>Divider between the lists</source>
        <translation>Trenner zwischen den Listen</translation>
    </message>
</context>
<context>
    <name>PictureFormats</name>
    <message>
        <source>Qt&apos;s JPEG image plugin</source>
        <translation>JPEG-Bildplugin von Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s PNG support</source>
        <translation>PNG-Unterstützung von Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s GIF image plugin</source>
        <translation>GIF-Bildplugin von Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s BMP support</source>
        <translation>BMP-Unterstützung von Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s ICO image plugin</source>
        <translation>ICO-Bildplugin von Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s WebP image plugin, from qt6-image-formats-plugins</source>
        <translation>WebP-Bildplugin von Qt, aus qt6-image-formats-plugins</translation>
    </message>
    <message>
        <source>Qt&apos;s TIFF image plugin, from qt6-image-formats-plugins</source>
        <translation>TIFF-Bildplugin von Qt, aus qt6-image-formats-plugins</translation>
    </message>
    <message>
        <source>libheif with an HEVC decoder</source>
        <translation>libheif mit einem HEVC-Decoder</translation>
    </message>
    <message>
        <source>libheif with an AV1 decoder</source>
        <translation>libheif mit einem AV1-Decoder</translation>
    </message>
    <message>
        <source>camera RAW</source>
        <translation>Kamera-RAW</translation>
    </message>
</context>
<context>
    <name>PictureWords</name>
    <message>
        <source>%1; or %2</source>
        <comment>the last of a list of file name extensions</comment>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>; </source>
        <comment>between file name extensions</comment>
        <translation>; </translation>
    </message>
    <message>
        <source>This file type is not supported. Please select a file with the extension %1.</source>
        <translation>Dieser Dateityp wird nicht unterstützt. Bitte wählen Sie eine Datei mit der Endung %1.</translation>
    </message>
    <message>
        <source>The file changed while it was opened.</source>
        <translation>Die Datei hat sich beim Öffnen geändert.</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>Die Datei konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file could not be read: %1.</source>
        <translation>Die Datei konnte nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>This file is empty: it holds no picture.</source>
        <translation>Diese Datei ist leer: Sie enthält kein Bild.</translation>
    </message>
    <message>
        <source>This %1 picture is damaged and cannot be shown.</source>
        <translation>Dieses Bild im Format %1 ist beschädigt und kann nicht angezeigt werden.</translation>
    </message>
    <message>
        <source>This picture is in the %1 format, but its decoder (%2) is not installed.</source>
        <translation>Dieses Bild ist im Format %1, aber sein Decoder (%2) ist nicht installiert.</translation>
    </message>
    <message>
        <source>This picture is in the %1 format, but its decoder module is from another version of Pictosort.</source>
        <translation>Dieses Bild ist im Format %1, aber sein Decodermodul stammt aus einer anderen Version von Pictosort.</translation>
    </message>
    <message>
        <source>This picture cannot be shown: it needs more memory than a picture may take.</source>
        <translation>Dieses Bild kann nicht angezeigt werden: Es bräuchte mehr Speicher, als ein Bild belegen darf.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: it needs more memory than a picture may take.</source>
        <translation>%1 kann nicht angezeigt werden: Das Bild bräuchte mehr Speicher, als ein Bild belegen darf.</translation>
    </message>
    <message>
        <source>This picture cannot be shown: its decoding would take too long.</source>
        <translation>Dieses Bild kann nicht angezeigt werden: Das Decodieren würde zu lange dauern.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: its decoding would take too long.</source>
        <translation>%1 kann nicht angezeigt werden: Das Decodieren würde zu lange dauern.</translation>
    </message>
    <message>
        <source>This picture cannot be shown: its decoding took too long.</source>
        <translation>Dieses Bild kann nicht angezeigt werden: Das Decodieren hat zu lange gedauert.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: its decoding took too long.</source>
        <translation>%1 kann nicht angezeigt werden: Das Decodieren hat zu lange gedauert.</translation>
    </message>
    <message>
        <source>This picture cannot be shown: the decoder failed.</source>
        <translation>Dieses Bild kann nicht angezeigt werden: Der Decoder ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: the decoder failed.</source>
        <translation>%1 kann nicht angezeigt werden: Der Decoder ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Taken %1</source>
        <translation>Aufgenommen %1</translation>
    </message>
    <message>
        <source>Modified %1</source>
        <translation>Geändert %1</translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>The HEIF, JPEG XL and RAW decoder module (%1) is from another version; those pictures cannot be shown until Pictosort is installed again.</source>
        <translation>Das Decodermodul für HEIF, JPEG XL und RAW (%1) stammt aus einer anderen Version; diese Bilder können erst angezeigt werden, wenn Pictosort erneut installiert wird.</translation>
    </message>
</context>
<context>
    <name>SortingView</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>No picture</source>
        <translation>Kein Bild</translation>
    </message>
    <message>
        <source>Filmstrip</source>
        <translation>Filmstreifen</translation>
    </message>
    <message>
        <source>Full-screen view</source>
        <translation>Vollbildansicht</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>No targets</source>
        <translation>Keine Ziele</translation>
    </message>
    <message>
        <source>Targets: %1</source>
        <translation>Ziele: %1</translation>
    </message>
</context>
<context>
    <name>TargetCommands</name>
    <message>
        <source>There are no Targets to remove!</source>
        <translation>Es gibt keine Ziele zum Entfernen!</translation>
    </message>
    <message>
        <source>No Target Selected</source>
        <translation>Kein Ziel ausgewählt</translation>
    </message>
</context>
<context>
    <name>TargetDialogs</name>
    <message>
        <source>A target name or folder cannot contain a double quote or a line break.</source>
        <translation>Ein Zielname oder -ordner darf kein doppeltes Anführungszeichen und keinen Zeilenumbruch enthalten.</translation>
    </message>
    <message>
        <source>Sorry, this version only supports 25 targets.</source>
        <translation>Diese Version unterstützt leider nur 25 Ziele.</translation>
    </message>
    <message>
        <source>The target this folder was picked for has been removed meanwhile. Nothing was changed.</source>
        <translation>Das Ziel, für das dieser Ordner gewählt wurde, wurde inzwischen entfernt. Nichts wurde geändert.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TargetTable</name>
    <message>
        <source>%1, no folder</source>
        <translation>%1, kein Ordner</translation>
    </message>
    <message>
        <source>%1, %2, no folder</source>
        <translation>%1, %2, kein Ordner</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1, %2, %3</source>
        <translation>%1, %2, %3</translation>
    </message>
</context>
<context>
    <name>TargetsWords</name>
    <message>
        <source>the folder of target %1 is not UTF-8 text</source>
        <translation>der Ordner von Ziel %1 ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>the name of target %1 is not UTF-8 text</source>
        <translation>der Name von Ziel %1 ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>the folder of target %1 holds a double quote</source>
        <translation>der Ordner von Ziel %1 enthält ein doppeltes Anführungszeichen</translation>
    </message>
    <message>
        <source>the name of target %1 holds a double quote</source>
        <translation>der Name von Ziel %1 enthält ein doppeltes Anführungszeichen</translation>
    </message>
    <message>
        <source>the folder of target %1 is longer than %2 bytes</source>
        <translation>der Ordner von Ziel %1 ist länger als %2 Bytes</translation>
    </message>
    <message>
        <source>the name of target %1 is longer than %2 bytes</source>
        <translation>der Name von Ziel %1 ist länger als %2 Bytes</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>The targets file %1 could not be read: %2. It will not be overwritten.</source>
        <translation>Die Zieldatei %1 konnte nicht gelesen werden: %2. Sie wird nicht überschrieben.</translation>
    </message>
    <message numerus="yes">
        <source>The targets file %1 is too large to be read (%2 bytes). It will not be overwritten.</source>
        <translation>
            <numerusform>Die Zieldatei %1 ist zu groß zum Lesen (%2 Byte). Sie wird nicht überschrieben.</numerusform>
            <numerusform>Die Zieldatei %1 ist zu groß zum Lesen (%2 Bytes). Sie wird nicht überschrieben.</numerusform>
        </translation>
    </message>
    <message>
        <source>The targets file %1 holds text the program cannot show as it is: %2. The file keeps it as it is unless you edit those targets.</source>
        <translation>Die Zieldatei %1 enthält Text, den das Programm nicht unverändert anzeigen kann: %2. Die Datei behält ihn unverändert, solange Sie diese Ziele nicht bearbeiten.</translation>
    </message>
    <message>
        <source>; </source>
        <comment>between the fields named in a list</comment>
        <translation>; </translation>
    </message>
    <message>
        <source>The file could not be read when the program started, so it was not replaced</source>
        <translation>Die Datei konnte beim Programmstart nicht gelesen werden und wurde daher nicht ersetzt</translation>
    </message>
    <message>
        <source>Could not save the targets to %1: %2</source>
        <translation>Die Ziele konnten nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a file and why it could not be copied</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Your targets are saved in %1.</source>
        <translation>Ihre Ziele werden in %1 gespeichert.</translation>
    </message>
</context>
</TS>
