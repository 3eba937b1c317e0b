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
