<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Ver: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For more info, send E-mail to: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddTargetDialog</name>
    <message>
        <source>Add Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Enter The Name Of The New Target:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Target from Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Browsing</name>
    <message>
        <source>Drive not ready!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditTargetDialog</name>
    <message>
        <source>Edit Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Dir:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 does not exist.
Create it now, or keep it for a drive or card that is not connected yet?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>Filed together with %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes in 1 folder show only after a Refresh: the system allows no more folder watches.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Changes in %n folders show only after a Refresh: the system allows no more folder watches.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileOpWords</name>
    <message>
        <source>Not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is already there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is no longer the file the preview showed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It changed while it was being copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It changed while it was being moved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file in the target folder changed meanwhile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another file has taken its name meanwhile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already exists in the target folder and could not be moved to the trash. Nothing was filed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was copied to %2 but could not be removed from its folder: %3. The picture is now in both places.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not copied to %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not moved to %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilingCommands</name>
    <message>
        <source>The folder %1 could not be created: %2. %3 were not copied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2. %3 were not moved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2. %3 was not copied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2. %3 was not moved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Select A File To Place Into This Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This target has no folder. Choose one with Edit Target.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No picture is selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moving %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moving %1 to the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undoing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redoing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undoing %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redoing %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipping %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipping</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n waiting</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>1 waiting filing was cancelled; nothing of it was done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n waiting filings were cancelled; none of them was done.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>it is no longer the file the preview showed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder of the target %1 does not exist: %2
Create it and copy %3 there?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder of the target %1 does not exist: %2
Create it and move %3 there?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undone: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redone: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 filing is still waiting. Finish them before quitting?</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n filings are still waiting. Finish them before quitting?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FilingWords</name>
    <message numerus="yes">
        <source>%n pictures</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>redoing the move of %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>redoing the copy of %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>redoing the delete of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>undoing the move of %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>undoing the copy of %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>undoing the delete of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash again: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2 could not be moved to the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the original could not be removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be moved to %2 again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be copied to %2 again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be moved to %2 again: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be copied to %2 again: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move of %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy of %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history changed since Undo named its step, so nothing was undone; Undo now names the step it takes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history changed since Redo named its step, so nothing was redone; Redo now names the step it takes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictosort is %1 in another window; nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the move cannot be undone; nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the copy cannot be undone; nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the delete cannot be undone; nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the move cannot be done again; nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the copy cannot be done again; nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the delete cannot be done again; nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2 was changed since it was moved; it was left where it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2 was changed since it was copied; it was left where it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2 was changed since it was deleted; it was left where it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2 was changed since its move was undone; it was left where it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2 was changed since its copy was undone; it was left where it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2 was changed since its delete was undone; it was left where it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Something now stands at %1, where %2 in %3 would go back; it was left where it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Something now stands at %1, where %2 would go; it was left where it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be moved back to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be moved back to %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy of %1 in %2 could not be moved to the trash: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be taken back from the trash: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The earlier %1 that was replaced in %2 is no longer in the trash, so it could not be put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The earlier %1 that was replaced in %2 was changed in the trash, so it was left there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The earlier %1 that was replaced in %2 stays in the trash: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip This Step leaves it as it is for good, and Undo then takes the step before it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped: %1. It stays as it is, and neither Undo nor Redo will take it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history changed since Undo named its step, so nothing was skipped; Undo now names the step it takes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 are %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>moving %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>copying %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deleting %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>back in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it could not be finished or rolled back for every file: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has been finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has been rolled back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has been finished, and %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has been rolled back, and %1 as before.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictosort stopped while %1; %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be found where the step left it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>shared with another name by a hard link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>owned by another user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>open to other users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a plain file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not one it may use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history is kept for this session only: it cannot be kept in %1 (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history is kept for this session only: %1 is %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history cannot be written to %1: %2. Undo after a restart will not reach the steps from now on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history file was larger than 64 MB; it was set aside as %1, and the history starts anew.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history file was not one Pictosort wrote; it was set aside as %1, and the history starts anew.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 damaged record of the history was skipped; Undo may not reach the step it held.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n damaged records of the history were skipped; Undo may not reach the steps they held.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n files</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 moved to the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 moved to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 copied to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; the %2 that was there is in the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; the %2 that were there are in the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 as %2; the %3 there was kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not copied to %2: the %3 there was kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not moved to %2: the %3 there was kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 were not copied to %2: the %3 there was kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 were not moved to %2: the %3 there was kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, modified %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In %1: %2
This one: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace puts the one in %1 in the trash; Keep Both copies this one in as %2; Skip leaves both where they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace puts the one in %1 in the trash; Keep Both moves this one in as %2; Skip leaves both where they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already holds another %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a numbered name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do this for the rest of this session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not deleted: it is no longer the file the preview showed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash, so it was not deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash (%2), so it was not deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 were not moved to the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 were not moved to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 were not copied to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 could not be copied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 could not be moved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 could not be copied (%3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 could not be moved (%3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The files already filed were taken back; all of them are where they were.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some files could not be taken back and stay where they went.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n pictures moved to the trash</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pictures copied to %1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pictures moved to %1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1; 1 file that was there is in the trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1; %n files that were there are in the trash</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1; 1 kept under a new name</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1; %n kept under new names</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of the %2 has a name that %3 already holds for another file: %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of the %2 have a name that %3 already holds for another file, the first %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the one in %1 in the trash; Keep Both copies it in under a numbered name%2; Skip files none of the %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the files in %1 in the trash; Keep Both copies each in under a numbered name%2; Skip files none of the %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the one in %1 in the trash; Keep Both moves it in under a numbered name%2; Skip files none of the %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the files in %1 in the trash; Keep Both moves each in under a numbered name%2; Skip files none of the %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (this one as %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the %2 there was kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 of their names are taken there (%3 the first); the files there were kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Move the %n pictures selected, with the files that go along with them, to the trash?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FolderPickerDialog</name>
    <message>
        <source>Browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drive/Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Folder (Ctrl+Shift+N)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For help with Pictosort, send your questions and comments to :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z shows the picture at its actual size (100 %) and fitted again, as a double-click on it does; there, drag it or use Shift+arrow keys to move it, and Ctrl+plus, Ctrl+minus or Ctrl+wheel to zoom.
C shows the picture beside the next one; the keys file the left one. H holds the left one: the arrow keys step the right one, which the keys file, until H again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>%1 is not listed by the pattern %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the settings to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the settings to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the targets?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drive/Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drive List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directory List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File List Criteria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer Method</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If Selected, Files Will Be Copied To The Target Directory </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If Selected, Files Will Be Moved To The Target Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deletes The Selected File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Targets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sa&amp;ve Targets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Selected &amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Skip This Step</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel Waiting Filings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Targets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Target from &amp;Folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When a &amp;Same-Name File Exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keep Both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort &amp;Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Enlarge Small Pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File &amp;Companion Files Together</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Compare With Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hold This Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Include Subfolders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order by &amp;Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order by Date &amp;Taken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Film&amp;strip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hel&amp;p</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About &amp;Pictosort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No picture is selected to hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No picture follows %1 to compare it with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Held %1  |  %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files Moved/Copied %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The targets file %1 could not be read at start-up. Replace it with the targets shown now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Targets saved to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End Pictosort without saving the targets?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No target has the key %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Create Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip This Step</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Both</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewFolderDialog</name>
    <message>
        <source>New Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Enter The Name Of The New Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a name for the new folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A folder name cannot contain &quot;/&quot;, which separates the folders of a path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A folder name cannot contain a null character.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;.&quot; and &quot;..&quot; stand for the folder itself and the one above it; they cannot be the name of a new folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SortingView</name>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TargetCommands</name>
    <message>
        <source>There are no Targets to remove!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Target Selected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TargetDialogs</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A target name or folder cannot contain a double quote or a line break.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry, this version only supports 25 targets.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The target this folder was picked for has been removed meanwhile. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
