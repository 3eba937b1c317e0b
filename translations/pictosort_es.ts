<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Ver: %1</source>
        <translation>Versión: %1</translation>
    </message>
    <message>
        <source>For more info, send E-mail to: %1</source>
        <translation>Para más información, escriba a: %1</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
</context>
<context>
    <name>AddTargetDialog</name>
    <message>
        <source>Add Target</source>
        <translation>Añadir destino</translation>
    </message>
    <message>
        <source>Please Enter The Name Of The New Target:</source>
        <translation>Escriba el nombre del nuevo destino:</translation>
    </message>
    <message>
        <source>New Target from Folder</source>
        <translation>Nuevo destino desde carpeta</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Carpeta: %1</translation>
    </message>
    <message>
        <source>Key: %1</source>
        <translation>Tecla: %1</translation>
    </message>
</context>
<context>
    <name>Browsing</name>
    <message>
        <source>Drive not ready!</source>
        <translation>¡La unidad no está lista!</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Licence: GPL-3.0-or-later (GNU General Public License, version 3 or later); no warranty.
</source>
        <translation>Licencia: GPL-3.0-or-later (Licencia Pública General de GNU, versión 3 o posterior); sin ninguna garantía.
</translation>
    </message>
    <message>
        <source>Show this help and end.</source>
        <translation>Muestra esta ayuda y termina.</translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation>Muestra la versión y termina.</translation>
    </message>
    <message>
        <source>Sort pictures into folders by hand.

Opens on FOLDER, or on the folder that holds PICTURE with PICTURE selected and shown.
With neither, opens on the folder it is started from; started from the home folder
(as from a desktop menu), on the folder used last.</source>
        <translation>Clasifica imágenes en carpetas a mano.

Abre FOLDER, o la carpeta que contiene PICTURE con PICTURE seleccionada y mostrada.
Sin ninguno de los dos, abre la carpeta desde la que se inicia; si se inicia desde la
carpeta personal (como desde un menú del escritorio), abre la última carpeta usada.</translation>
    </message>
    <message>
        <source>The folder to open, or a picture to show in its folder.</source>
        <translation>La carpeta que se abrirá, o una imagen que se mostrará en su carpeta.</translation>
    </message>
    <message>
        <source>%1 (pictosort --help lists the options)</source>
        <translation>%1 (pictosort --help muestra las opciones)</translation>
    </message>
    <message>
        <source>unknown option %1 (pictosort --help lists the options)</source>
        <translation>opción desconocida %1 (pictosort --help muestra las opciones)</translation>
    </message>
    <message>
        <source>give one folder or picture, not %1</source>
        <translation>indique una sola carpeta o imagen, no %1</translation>
    </message>
    <message>
        <source>an empty argument names no folder or picture</source>
        <translation>un argumento vacío no indica ninguna carpeta ni imagen</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>no se puede abrir %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a picture that Pictosort shows</source>
        <translation>%1 no es una imagen que Pictosort pueda mostrar</translation>
    </message>
</context>
<context>
    <name>DriveList</name>
    <message>
        <source>Drives</source>
        <translation>Unidades</translation>
    </message>
</context>
<context>
    <name>EditTargetDialog</name>
    <message>
        <source>Edit Target</source>
        <translation>Editar destino</translation>
    </message>
    <message>
        <source>Target Name:</source>
        <translation>Nombre del destino:</translation>
    </message>
    <message>
        <source>Target Dir:</source>
        <translation>Carpeta de destino:</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.
Create it now, or keep it for a drive or card that is not connected yet?</source>
        <translation>La carpeta %1 no existe.
¿Crearla ahora, o conservarla para una unidad o tarjeta que aún no está conectada?</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2.</source>
        <translation>No se pudo crear la carpeta %1: %2.</translation>
    </message>
    <message>
        <source>Target name</source>
        <translation>Nombre del destino</translation>
    </message>
    <message>
        <source>Target folder</source>
        <translation>Carpeta de destino</translation>
    </message>
    <message>
        <source>Type a folder, or choose one with Browse.</source>
        <translation>Escriba una carpeta o elija una con Examinar.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Examinar</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>Filed together with %1</source>
        <translation>Se clasifica junto con %1</translation>
    </message>
    <message>
        <source>Changes in 1 folder show only after a Refresh: the system allows no more folder watches.</source>
        <translation>Los cambios en 1 carpeta solo se verán tras Actualizar: el sistema no permite vigilar más carpetas.</translation>
    </message>
    <message numerus="yes">
        <source>Changes in %n folders show only after a Refresh: the system allows no more folder watches.</source>
        <translation>
            <numerusform>Los cambios en %n carpeta solo se verán tras Actualizar: el sistema no permite vigilar más carpetas.</numerusform>
            <numerusform>Los cambios en %n carpetas solo se verán tras Actualizar: el sistema no permite vigilar más carpetas.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileOpWords</name>
    <message>
        <source>Not a regular file</source>
        <translation>No es un archivo normal</translation>
    </message>
    <message>
        <source>It is already there</source>
        <translation>Ya está allí</translation>
    </message>
    <message>
        <source>It is no longer the file the preview showed</source>
        <translation>Ya no es el archivo que mostraba la vista previa</translation>
    </message>
    <message>
        <source>It changed while it was being copied</source>
        <translation>Cambió mientras se copiaba</translation>
    </message>
    <message>
        <source>It changed while it was being moved</source>
        <translation>Cambió mientras se movía</translation>
    </message>
    <message>
        <source>The file in the target folder changed meanwhile</source>
        <translation>El archivo de la carpeta de destino cambió mientras tanto</translation>
    </message>
    <message>
        <source>Another file has taken its name meanwhile</source>
        <translation>Otro archivo ha tomado su nombre mientras tanto</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Error desconocido</translation>
    </message>
    <message>
        <source>%1 already exists in the target folder and could not be moved to the trash. Nothing was filed.</source>
        <translation>%1 ya existe en la carpeta de destino y no se pudo mover a la papelera. No se clasificó nada.</translation>
    </message>
    <message>
        <source>%1 was copied to %2 but could not be removed from its folder: %3. The picture is now in both places.</source>
        <translation>%1 se copió a %2 pero no se pudo quitar de su carpeta: %3. La imagen está ahora en los dos sitios.</translation>
    </message>
    <message>
        <source>%1 was not copied to %2: %3</source>
        <translation>%1 no se copió a %2: %3</translation>
    </message>
    <message>
        <source>%1 was not moved to %2: %3</source>
        <translation>%1 no se movió a %2: %3</translation>
    </message>
</context>
<context>
    <name>FilingCommands</name>
    <message>
        <source>The folder %1 could not be created: %2. %3 were not copied.</source>
        <translation>No se pudo crear la carpeta %1: %2. %3 no se copiaron.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2. %3 were not moved.</source>
        <translation>No se pudo crear la carpeta %1: %2. %3 no se movieron.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2. %3 was not copied.</source>
        <translation>No se pudo crear la carpeta %1: %2. %3 no se copió.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2. %3 was not moved.</source>
        <translation>No se pudo crear la carpeta %1: %2. %3 no se movió.</translation>
    </message>
    <message>
        <source>Please Select A File To Place Into This Target</source>
        <translation>Seleccione un archivo para colocarlo en este destino</translation>
    </message>
    <message>
        <source>This target has no folder. Choose one with Edit Target.</source>
        <translation>Este destino no tiene carpeta. Elija una con Editar destino.</translation>
    </message>
    <message>
        <source>No picture is selected.</source>
        <translation>No hay ninguna imagen seleccionada.</translation>
    </message>
    <message>
        <source>No file selected!</source>
        <translation>¡No hay ningún archivo seleccionado!</translation>
    </message>
    <message>
        <source>Copying %1 to %2</source>
        <translation>Copiando %1 a %2</translation>
    </message>
    <message>
        <source>Moving %1 to %2</source>
        <translation>Moviendo %1 a %2</translation>
    </message>
    <message>
        <source>Moving %1 to the trash</source>
        <translation>Moviendo %1 a la papelera</translation>
    </message>
    <message>
        <source>Undoing</source>
        <translation>Deshaciendo</translation>
    </message>
    <message>
        <source>Redoing</source>
        <translation>Rehaciendo</translation>
    </message>
    <message>
        <source>Undoing %1</source>
        <translation>Deshaciendo: %1</translation>
    </message>
    <message>
        <source>Redoing %1</source>
        <translation>Rehaciendo: %1</translation>
    </message>
    <message>
        <source>Skipping %1</source>
        <translation>Omitiendo: %1</translation>
    </message>
    <message>
        <source>Skipping</source>
        <translation>Omitiendo</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting</source>
        <translation>
            <numerusform>%n en espera</numerusform>
            <numerusform>%n en espera</numerusform>
        </translation>
    </message>
    <message>
        <source>1 waiting filing was cancelled; nothing of it was done.</source>
        <translation>Se canceló 1 clasificación en espera; no se hizo nada de ella.</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting filings were cancelled; none of them was done.</source>
        <translation>
            <numerusform>Se canceló %n clasificación en espera; no se hizo nada de ella.</numerusform>
            <numerusform>Se cancelaron %n clasificaciones en espera; no se hizo ninguna.</numerusform>
        </translation>
    </message>
    <message>
        <source>it is no longer the file the preview showed</source>
        <translation>ya no es el archivo que mostraba la vista previa</translation>
    </message>
    <message>
        <source>The folder of the target %1 does not exist: %2
Create it and copy %3 there?</source>
        <translation>La carpeta del destino %1 no existe: %2
¿Crearla y copiar %3 allí?</translation>
    </message>
    <message>
        <source>The folder of the target %1 does not exist: %2
Create it and move %3 there?</source>
        <translation>La carpeta del destino %1 no existe: %2
¿Crearla y mover %3 allí?</translation>
    </message>
    <message>
        <source>Undone: %1</source>
        <translation>Deshecho: %1</translation>
    </message>
    <message>
        <source>Redone: %1</source>
        <translation>Rehecho: %1</translation>
    </message>
    <message>
        <source>1 filing is still waiting. Finish them before quitting?</source>
        <translation>Queda 1 clasificación en espera. ¿Terminarla antes de salir?</translation>
    </message>
    <message numerus="yes">
        <source>%n filings are still waiting. Finish them before quitting?</source>
        <translation>
            <numerusform>Queda %n clasificación en espera. ¿Terminarla antes de salir?</numerusform>
            <numerusform>Quedan %n clasificaciones en espera. ¿Terminarlas antes de salir?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FilingWords</name>
    <message numerus="yes">
        <source>%n pictures</source>
        <translation>
            <numerusform>%n imagen</numerusform>
            <numerusform>%n imágenes</numerusform>
        </translation>
    </message>
    <message>
        <source>the trash</source>
        <translation>la papelera</translation>
    </message>
    <message>
        <source>redoing the move of %1 to %2</source>
        <translation>rehaciendo el movimiento de %1 a %2</translation>
    </message>
    <message>
        <source>redoing the copy of %1 to %2</source>
        <translation>rehaciendo la copia de %1 a %2</translation>
    </message>
    <message>
        <source>redoing the delete of %1</source>
        <translation>rehaciendo la eliminación de %1</translation>
    </message>
    <message>
        <source>undoing the move of %1 to %2</source>
        <translation>deshaciendo el movimiento de %1 a %2</translation>
    </message>
    <message>
        <source>undoing the copy of %1 to %2</source>
        <translation>deshaciendo la copia de %1 a %2</translation>
    </message>
    <message>
        <source>undoing the delete of %1</source>
        <translation>deshaciendo la eliminación de %1</translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash again: %2.</source>
        <translation>%1 no se pudo volver a mover a la papelera: %2.</translation>
    </message>
    <message>
        <source>%1 in %2 could not be moved to the trash</source>
        <translation>%1 en %2 no se pudo mover a la papelera</translation>
    </message>
    <message>
        <source>the original could not be removed</source>
        <translation>no se pudo quitar el original</translation>
    </message>
    <message>
        <source>%1 could not be moved to %2 again.</source>
        <translation>%1 no se pudo volver a mover a %2.</translation>
    </message>
    <message>
        <source>%1 could not be copied to %2 again.</source>
        <translation>%1 no se pudo volver a copiar a %2.</translation>
    </message>
    <message>
        <source>%1 could not be moved to %2 again: %3.</source>
        <translation>%1 no se pudo volver a mover a %2: %3.</translation>
    </message>
    <message>
        <source>%1 could not be copied to %2 again: %3.</source>
        <translation>%1 no se pudo volver a copiar a %2: %3.</translation>
    </message>
    <message>
        <source>Move of %1 to %2</source>
        <translation>Mover %1 a %2</translation>
    </message>
    <message>
        <source>Copy of %1 to %2</source>
        <translation>Copiar %1 a %2</translation>
    </message>
    <message>
        <source>Delete of %1</source>
        <translation>Eliminar %1</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Deshacer: %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Rehacer: %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <source>The history changed since Undo named its step, so nothing was undone; Undo now names the step it takes.</source>
        <translation>El historial cambió desde que Deshacer nombró su paso, así que no se deshizo nada; Deshacer nombra ahora el paso que toma.</translation>
    </message>
    <message>
        <source>The history changed since Redo named its step, so nothing was redone; Redo now names the step it takes.</source>
        <translation>El historial cambió desde que Rehacer nombró su paso, así que no se rehízo nada; Rehacer nombra ahora el paso que toma.</translation>
    </message>
    <message>
        <source>Pictosort is %1 in another window; nothing was changed.</source>
        <translation>Pictosort está %1 en otra ventana; no se cambió nada.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the move cannot be undone; nothing was changed.</source>
        <translation>%1 ya no está en %2, así que el movimiento no se puede deshacer; no se cambió nada.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the copy cannot be undone; nothing was changed.</source>
        <translation>%1 ya no está en %2, así que la copia no se puede deshacer; no se cambió nada.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the delete cannot be undone; nothing was changed.</source>
        <translation>%1 ya no está en %2, así que la eliminación no se puede deshacer; no se cambió nada.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the move cannot be done again; nothing was changed.</source>
        <translation>%1 ya no está en %2, así que el movimiento no se puede rehacer; no se cambió nada.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the copy cannot be done again; nothing was changed.</source>
        <translation>%1 ya no está en %2, así que la copia no se puede rehacer; no se cambió nada.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the delete cannot be done again; nothing was changed.</source>
        <translation>%1 ya no está en %2, así que la eliminación no se puede rehacer; no se cambió nada.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since it was moved; it was left where it is.</source>
        <translation>%1 en %2 cambió desde que se movió; se dejó donde está.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since it was copied; it was left where it is.</source>
        <translation>%1 en %2 cambió desde que se copió; se dejó donde está.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since it was deleted; it was left where it is.</source>
        <translation>%1 en %2 cambió desde que se eliminó; se dejó donde está.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since its move was undone; it was left where it is.</source>
        <translation>%1 en %2 cambió desde que se deshizo su movimiento; se dejó donde está.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since its copy was undone; it was left where it is.</source>
        <translation>%1 en %2 cambió desde que se deshizo su copia; se dejó donde está.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since its delete was undone; it was left where it is.</source>
        <translation>%1 en %2 cambió desde que se deshizo su eliminación; se dejó donde está.</translation>
    </message>
    <message>
        <source>Something now stands at %1, where %2 in %3 would go back; it was left where it is.</source>
        <translation>Ahora hay algo en %1, adonde volvería %2 de %3; se dejó donde está.</translation>
    </message>
    <message>
        <source>Something now stands at %1, where %2 would go; it was left where it is.</source>
        <translation>Ahora hay algo en %1, adonde iría %2; se dejó donde está.</translation>
    </message>
    <message>
        <source>%1 could not be moved back to %2.</source>
        <translation>%1 no se pudo devolver a %2.</translation>
    </message>
    <message>
        <source>%1 could not be moved back to %2: %3.</source>
        <translation>%1 no se pudo devolver a %2: %3.</translation>
    </message>
    <message>
        <source>The copy of %1 in %2 could not be moved to the trash: %3.</source>
        <translation>La copia de %1 en %2 no se pudo mover a la papelera: %3.</translation>
    </message>
    <message>
        <source>%1 could not be taken back from the trash: %2.</source>
        <translation>%1 no se pudo recuperar de la papelera: %2.</translation>
    </message>
    <message>
        <source>The earlier %1 that was replaced in %2 is no longer in the trash, so it could not be put back.</source>
        <translation>El %1 anterior que se reemplazó en %2 ya no está en la papelera, así que no se pudo restaurar.</translation>
    </message>
    <message>
        <source>The earlier %1 that was replaced in %2 was changed in the trash, so it was left there.</source>
        <translation>El %1 anterior que se reemplazó en %2 cambió en la papelera, así que se dejó allí.</translation>
    </message>
    <message>
        <source>The earlier %1 that was replaced in %2 stays in the trash: %3.</source>
        <translation>El %1 anterior que se reemplazó en %2 se queda en la papelera: %3.</translation>
    </message>
    <message>
        <source>Skip This Step leaves it as it is for good, and Undo then takes the step before it.</source>
        <translation>Omitir este paso lo deja como está para siempre, y Deshacer toma entonces el paso anterior.</translation>
    </message>
    <message>
        <source>Skipped: %1. It stays as it is, and neither Undo nor Redo will take it again.</source>
        <translation>Omitido: %1. Se queda como está, y ni Deshacer ni Rehacer lo volverán a tomar.</translation>
    </message>
    <message>
        <source>The history changed since Undo named its step, so nothing was skipped; Undo now names the step it takes.</source>
        <translation>El historial cambió desde que Deshacer nombró su paso, así que no se omitió nada; Deshacer nombra ahora el paso que toma.</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 está %2</translation>
    </message>
    <message>
        <source>%1 are %2</source>
        <translation>%1 están %2</translation>
    </message>
    <message>
        <source>moving %1 to %2</source>
        <translation>moviendo %1 a %2</translation>
    </message>
    <message>
        <source>copying %1 to %2</source>
        <translation>copiando %1 a %2</translation>
    </message>
    <message>
        <source>deleting %1</source>
        <translation>eliminando %1</translation>
    </message>
    <message>
        <source>back in %1</source>
        <translation>de nuevo en %1</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>en %1</translation>
    </message>
    <message>
        <source>it could not be finished or rolled back for every file: %1.</source>
        <translation>no se pudo terminar ni revertir para todos los archivos: %1.</translation>
    </message>
    <message>
        <source>it has been finished.</source>
        <translation>se ha terminado.</translation>
    </message>
    <message>
        <source>it has been rolled back.</source>
        <translation>se ha revertido.</translation>
    </message>
    <message>
        <source>it has been finished, and %1.</source>
        <translation>se ha terminado, y %1.</translation>
    </message>
    <message>
        <source>it has been rolled back, and %1 as before.</source>
        <translation>se ha revertido, y %1 como antes.</translation>
    </message>
    <message>
        <source>Pictosort stopped while %1; %2</source>
        <translation>Pictosort se detuvo cuando estaba %1; %2</translation>
    </message>
    <message>
        <source>%1 could not be found where the step left it.</source>
        <translation>%1 no se encontró donde lo dejó el paso.</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>un enlace simbólico</translation>
    </message>
    <message>
        <source>shared with another name by a hard link</source>
        <translation>compartido con otro nombre mediante un enlace duro</translation>
    </message>
    <message>
        <source>owned by another user</source>
        <translation>propiedad de otro usuario</translation>
    </message>
    <message>
        <source>open to other users</source>
        <translation>abierto a otros usuarios</translation>
    </message>
    <message>
        <source>not a plain file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>not one it may use</source>
        <translation>no es uno que pueda usar</translation>
    </message>
    <message>
        <source>The history is kept for this session only: it cannot be kept in %1 (%2).</source>
        <translation>El historial solo se conserva para esta sesión: no se puede guardar en %1 (%2).</translation>
    </message>
    <message>
        <source>The history is kept for this session only: %1 is %2.</source>
        <translation>El historial solo se conserva para esta sesión: %1 es %2.</translation>
    </message>
    <message>
        <source>The history cannot be written to %1: %2. Undo after a restart will not reach the steps from now on.</source>
        <translation>No se puede escribir el historial en %1: %2. Tras reiniciar, Deshacer no llegará a los pasos de ahora en adelante.</translation>
    </message>
    <message>
        <source>The history file was larger than 64 MB; it was set aside as %1, and the history starts anew.</source>
        <translation>El archivo del historial superaba los 64 MB; se apartó como %1 y el historial empieza de nuevo.</translation>
    </message>
    <message>
        <source>The history file was not one Pictosort wrote; it was set aside as %1, and the history starts anew.</source>
        <translation>El archivo del historial no lo escribió Pictosort; se apartó como %1 y el historial empieza de nuevo.</translation>
    </message>
    <message>
        <source>1 damaged record of the history was skipped; Undo may not reach the step it held.</source>
        <translation>Se omitió 1 registro dañado del historial; puede que Deshacer no llegue al paso que contenía.</translation>
    </message>
    <message numerus="yes">
        <source>%n damaged records of the history were skipped; Undo may not reach the steps they held.</source>
        <translation>
            <numerusform>Se omitió %n registro dañado del historial; puede que Deshacer no llegue al paso que contenía.</numerusform>
            <numerusform>Se omitieron %n registros dañados del historial; puede que Deshacer no llegue a los pasos que contenían.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 y %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n files</source>
        <translation>
            <numerusform>%1 y %n archivo</numerusform>
            <numerusform>%1 y %n archivos</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 moved to the trash</source>
        <translation>%1 movido a la papelera</translation>
    </message>
    <message>
        <source>%1 moved to %2</source>
        <translation>%1 movido a %2</translation>
    </message>
    <message>
        <source>%1 copied to %2</source>
        <translation>%1 copiado a %2</translation>
    </message>
    <message>
        <source>%1; the %2 that was there is in the trash</source>
        <translation>%1; el %2 que había allí está en la papelera</translation>
    </message>
    <message>
        <source>%1; the %2 that were there are in the trash</source>
        <translation>%1; los %2 que había allí están en la papelera</translation>
    </message>
    <message>
        <source>%1 as %2; the %3 there was kept</source>
        <translation>%1 como %2; se conservó el %3 que había allí</translation>
    </message>
    <message>
        <source>%1 was not copied to %2: the %3 there was kept.</source>
        <translation>%1 no se copió a %2: se conservó el %3 que había allí.</translation>
    </message>
    <message>
        <source>%1 was not moved to %2: the %3 there was kept.</source>
        <translation>%1 no se movió a %2: se conservó el %3 que había allí.</translation>
    </message>
    <message>
        <source>%1 were not copied to %2: the %3 there was kept.</source>
        <translation>%1 no se copiaron a %2: se conservó el %3 que había allí.</translation>
    </message>
    <message>
        <source>%1 were not moved to %2: the %3 there was kept.</source>
        <translation>%1 no se movieron a %2: se conservó el %3 que había allí.</translation>
    </message>
    <message>
        <source>%1 (%2 bytes)</source>
        <translation>%1 (%2 bytes)</translation>
    </message>
    <message>
        <source>%1, modified %2</source>
        <translation>%1, modificado el %2</translation>
    </message>
    <message>
        <source>In %1: %2
This one: %3</source>
        <translation>En %1: %2
Este: %3</translation>
    </message>
    <message>
        <source>Replace puts the one in %1 in the trash; Keep Both copies this one in as %2; Skip leaves both where they are.</source>
        <translation>Reemplazar mueve el de %1 a la papelera; Conservar ambos copia este allí como %2; Omitir deja los dos donde están.</translation>
    </message>
    <message>
        <source>Replace puts the one in %1 in the trash; Keep Both moves this one in as %2; Skip leaves both where they are.</source>
        <translation>Reemplazar mueve el de %1 a la papelera; Conservar ambos mueve este allí como %2; Omitir deja los dos donde están.</translation>
    </message>
    <message>
        <source>%1 already holds another %2.</source>
        <translation>%1 ya contiene otro %2.</translation>
    </message>
    <message>
        <source>a numbered name</source>
        <translation>un nombre numerado</translation>
    </message>
    <message>
        <source>Do this for the rest of this session</source>
        <translation>Hacer lo mismo durante el resto de esta sesión</translation>
    </message>
    <message>
        <source>%1 was not deleted: it is no longer the file the preview showed.</source>
        <translation>%1 no se eliminó: ya no es el archivo que mostraba la vista previa.</translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash, so it was not deleted.</source>
        <translation>%1 no se pudo mover a la papelera, así que no se eliminó.</translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash (%2), so it was not deleted.</source>
        <translation>%1 no se pudo mover a la papelera (%2), así que no se eliminó.</translation>
    </message>
    <message>
        <source>%1 were not moved to the trash</source>
        <translation>%1 no se movieron a la papelera</translation>
    </message>
    <message>
        <source>%1 were not moved to %2</source>
        <translation>%1 no se movieron a %2</translation>
    </message>
    <message>
        <source>%1 were not copied to %2</source>
        <translation>%1 no se copiaron a %2</translation>
    </message>
    <message>
        <source>%1: %2 could not be copied.</source>
        <translation>%1: %2 no se pudo copiar.</translation>
    </message>
    <message>
        <source>%1: %2 could not be moved.</source>
        <translation>%1: %2 no se pudo mover.</translation>
    </message>
    <message>
        <source>%1: %2 could not be copied (%3).</source>
        <translation>%1: %2 no se pudo copiar (%3).</translation>
    </message>
    <message>
        <source>%1: %2 could not be moved (%3).</source>
        <translation>%1: %2 no se pudo mover (%3).</translation>
    </message>
    <message>
        <source>The files already filed were taken back; all of them are where they were.</source>
        <translation>Los archivos ya clasificados se devolvieron; todos están donde estaban.</translation>
    </message>
    <message>
        <source>Some files could not be taken back and stay where they went.</source>
        <translation>Algunos archivos no se pudieron devolver y se quedan donde fueron.</translation>
    </message>
    <message numerus="yes">
        <source>%n pictures moved to the trash</source>
        <translation>
            <numerusform>%n imagen movida a la papelera</numerusform>
            <numerusform>%n imágenes movidas a la papelera</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pictures copied to %1</source>
        <translation>
            <numerusform>%n imagen copiada a %1</numerusform>
            <numerusform>%n imágenes copiadas a %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pictures moved to %1</source>
        <translation>
            <numerusform>%n imagen movida a %1</numerusform>
            <numerusform>%n imágenes movidas a %1</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; 1 file that was there is in the trash</source>
        <translation>%1; 1 archivo que había allí está en la papelera</translation>
    </message>
    <message numerus="yes">
        <source>%1; %n files that were there are in the trash</source>
        <translation>
            <numerusform>%1; %n archivo que había allí está en la papelera</numerusform>
            <numerusform>%1; %n archivos que había allí están en la papelera</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; 1 kept under a new name</source>
        <translation>%1; 1 conservada con un nombre nuevo</translation>
    </message>
    <message numerus="yes">
        <source>%1; %n kept under new names</source>
        <translation>
            <numerusform>%1; %n conservada con un nombre nuevo</numerusform>
            <numerusform>%1; %n conservadas con nombres nuevos</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of the %2 has a name that %3 already holds for another file: %4.</source>
        <translation>%1 de las %2 tiene un nombre que %3 ya contiene para otro archivo: %4.</translation>
    </message>
    <message>
        <source>%1 of the %2 have a name that %3 already holds for another file, the first %4.</source>
        <translation>%1 de las %2 tienen un nombre que %3 ya contiene para otro archivo; la primera, %4.</translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the one in %1 in the trash; Keep Both copies it in under a numbered name%2; Skip files none of the %3.</source>
        <translation>La respuesta vale para todas. Reemplazar mueve el de %1 a la papelera; Conservar ambos la copia allí con un nombre numerado%2; Omitir no clasifica ninguna de las %3.</translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the files in %1 in the trash; Keep Both copies each in under a numbered name%2; Skip files none of the %3.</source>
        <translation>La respuesta vale para todas. Reemplazar mueve los archivos de %1 a la papelera; Conservar ambos copia cada una allí con un nombre numerado%2; Omitir no clasifica ninguna de las %3.</translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the one in %1 in the trash; Keep Both moves it in under a numbered name%2; Skip files none of the %3.</source>
        <translation>La respuesta vale para todas. Reemplazar mueve el de %1 a la papelera; Conservar ambos la mueve allí con un nombre numerado%2; Omitir no clasifica ninguna de las %3.</translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the files in %1 in the trash; Keep Both moves each in under a numbered name%2; Skip files none of the %3.</source>
        <translation>La respuesta vale para todas. Reemplazar mueve los archivos de %1 a la papelera; Conservar ambos mueve cada una allí con un nombre numerado%2; Omitir no clasifica ninguna de las %3.</translation>
    </message>
    <message>
        <source> (this one as %1)</source>
        <translation> (esta como %1)</translation>
    </message>
    <message>
        <source>%1: the %2 there was kept.</source>
        <translation>%1: se conservó el %2 que había allí.</translation>
    </message>
    <message>
        <source>%1: %2 of their names are taken there (%3 the first); the files there were kept.</source>
        <translation>%1: %2 de sus nombres ya están ocupados allí (el primero, %3); se conservaron los archivos de allí.</translation>
    </message>
    <message numerus="yes">
        <source>Move the %n pictures selected, with the files that go along with them, to the trash?</source>
        <translation>
            <numerusform>¿Mover a la papelera %n imagen seleccionada, con los archivos que la acompañan?</numerusform>
            <numerusform>¿Mover a la papelera las %n imágenes seleccionadas, con los archivos que las acompañan?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FolderPickerDialog</name>
    <message>
        <source>Browser</source>
        <translation>Elegir carpeta</translation>
    </message>
    <message>
        <source>Drive/Directory</source>
        <translation>Unidad/Carpeta</translation>
    </message>
    <message>
        <source>New Folder (Ctrl+Shift+N)</source>
        <translation>Nueva carpeta (Ctrl+Mayús+N)</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Nueva carpeta</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Carpetas</translation>
    </message>
    <message>
        <source>Right or Ctrl+Down opens the highlighted folder, Left or Backspace its parent.</source>
        <translation>La flecha derecha o Ctrl+flecha abajo abre la carpeta resaltada; la flecha izquierda o Retroceso, la carpeta superior.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Makes a folder in the opened one (Ctrl+Shift+N)</source>
        <translation>Crea una carpeta dentro de la abierta (Ctrl+Mayús+N)</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>For help with Pictosort, send your questions and comments to :</source>
        <translation>Para obtener ayuda con Pictosort, envíe sus preguntas y comentarios a:</translation>
    </message>
    <message>
        <source>Z shows the picture at its actual size (100 %) and fitted again, as a double-click on it does; there, drag it or use Shift+arrow keys to move it, and Ctrl+plus, Ctrl+minus or Ctrl+wheel to zoom.
C shows the picture beside the next one; the keys file the left one. H holds the left one: the arrow keys step the right one, which the keys file, until H again.</source>
        <translation>Z muestra la imagen a su tamaño real (100 %) y de nuevo ajustada, como un doble clic sobre ella; a ese tamaño, arrástrela o use Mayús+flechas para moverla, y Ctrl+más, Ctrl+menos o Ctrl+rueda para hacer zoom.
C muestra la imagen junto a la siguiente; las teclas clasifican la de la izquierda. H retiene la de la izquierda: las flechas pasan la de la derecha, que es la que las teclas clasifican, hasta pulsar H otra vez.</translation>
    </message>
    <message>
        <source>Support address</source>
        <translation>Dirección de asistencia</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>The target keys go by their place on the keyboard, and each target shows what your layout prints on its key. Shift or Ctrl with a key files with the other of Copy and Move; where the key shown needs Shift (the digits of a French keyboard), only Ctrl does. Ctrl+Z, Ctrl+Y, Ctrl+A and Ctrl+plus or minus keep their own meaning.</source>
        <translation>Las teclas de los destinos se rigen por su posición en el teclado, y cada destino muestra lo que su distribución de teclado pone en esa tecla. Mayús o Ctrl con una tecla clasifica con la otra opción de Copiar y Mover; si la tecla mostrada necesita Mayús (las cifras de un teclado francés), solo lo hace Ctrl. Ctrl+Z, Ctrl+Y, Ctrl+A y Ctrl+más o Ctrl+menos conservan su función habitual.</translation>
    </message>
    <message>
        <source>In a folder list, Right or Ctrl+Down opens the highlighted folder and Left or Backspace its parent; Alt with an underlined letter presses that button.</source>
        <translation>En una lista de carpetas, la flecha derecha o Ctrl+flecha abajo abre la carpeta resaltada, y la flecha izquierda o Retroceso, la carpeta superior; Alt con una letra subrayada pulsa ese botón.</translation>
    </message>
</context>
<context>
    <name>ListingWords</name>
    <message numerus="yes">
        <source>Only the first %1 pictures are listed.</source>
        <translation>
            <numerusform>Solo aparece %1 imagen, la primera.</numerusform>
            <numerusform>Solo aparecen las primeras %1 imágenes.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Folders more than %n levels below this one are not listed.</source>
        <translation>
            <numerusform>No aparecen las carpetas a más de %n nivel por debajo de esta.</numerusform>
            <numerusform>No aparecen las carpetas a más de %n niveles por debajo de esta.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>%1 is not listed by the pattern %2</source>
        <translation>%1 no aparece con el patrón %2</translation>
    </message>
    <message>
        <source>Could not save the settings to %1: %2</source>
        <translation>No se pudo guardar la configuración en %1: %2</translation>
    </message>
    <message>
        <source>Could not save the settings to %1</source>
        <translation>No se pudo guardar la configuración en %1</translation>
    </message>
    <message>
        <source>Save the targets?</source>
        <translation>¿Guardar los destinos?</translation>
    </message>
    <message>
        <source>Drive/Directory</source>
        <translation>Unidad/Carpeta</translation>
    </message>
    <message>
        <source>Drive List</source>
        <translation>Lista de unidades</translation>
    </message>
    <message>
        <source>Directory List</source>
        <translation>Lista de carpetas</translation>
    </message>
    <message>
        <source>File List</source>
        <translation>Lista de archivos</translation>
    </message>
    <message>
        <source>File List Criteria</source>
        <translation>Filtro de la lista de archivos</translation>
    </message>
    <message>
        <source>Image Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Transfer Method</source>
        <translation>Modo de transferencia</translation>
    </message>
    <message>
        <source>If Selected, Files Will Be Copied To The Target Directory </source>
        <translation>Si se selecciona, los archivos se copiarán a la carpeta de destino </translation>
    </message>
    <message>
        <source>If Selected, Files Will Be Moved To The Target Directory</source>
        <translation>Si se selecciona, los archivos se moverán a la carpeta de destino</translation>
    </message>
    <message>
        <source>Deletes The Selected File</source>
        <translation>Elimina el archivo seleccionado</translation>
    </message>
    <message>
        <source>Targets</source>
        <translation>Destinos</translation>
    </message>
    <message>
        <source>Target List</source>
        <translation>Lista de destinos</translation>
    </message>
    <message>
        <source>Zoom %1</source>
        <translation>Zoom %1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>Sa&amp;ve Targets</source>
        <translation>&amp;Guardar destinos</translation>
    </message>
    <message>
        <source>Delete Selected &amp;File</source>
        <translation>Eliminar el &amp;archivo seleccionado</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>A&amp;ctualizar</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>&amp;Skip This Step</source>
        <translation>&amp;Omitir este paso</translation>
    </message>
    <message>
        <source>&amp;Cancel Waiting Filings</source>
        <translation>&amp;Cancelar las clasificaciones en espera</translation>
    </message>
    <message>
        <source>&amp;Targets</source>
        <translation>&amp;Destinos</translation>
    </message>
    <message>
        <source>&amp;Add Target</source>
        <translation>Añad&amp;ir destino</translation>
    </message>
    <message>
        <source>New Target from &amp;Folder…</source>
        <translation>Nuevo destino desde &amp;carpeta…</translation>
    </message>
    <message>
        <source>&amp;Delete Target</source>
        <translation>E&amp;liminar destino</translation>
    </message>
    <message>
        <source>When a &amp;Same-Name File Exists</source>
        <translation>Si existe un archivo con el mismo &amp;nombre</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Reemplazar</translation>
    </message>
    <message>
        <source>&amp;Keep Both</source>
        <translation>&amp;Conservar ambos</translation>
    </message>
    <message>
        <source>&amp;Ask</source>
        <translation>&amp;Preguntar</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>Sort &amp;Full Screen</source>
        <translation>Clasificar a &amp;pantalla completa</translation>
    </message>
    <message>
        <source>&amp;Enlarge Small Pictures</source>
        <translation>&amp;Ampliar las imágenes pequeñas</translation>
    </message>
    <message>
        <source>File &amp;Companion Files Together</source>
        <translation>Clasificar juntos los archivos &amp;complementarios</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Tamaño real</translation>
    </message>
    <message>
        <source>&amp;Compare With Next</source>
        <translation>Comparar con la &amp;siguiente</translation>
    </message>
    <message>
        <source>&amp;Hold This Picture</source>
        <translation>&amp;Retener esta imagen</translation>
    </message>
    <message>
        <source>&amp;Include Subfolders</source>
        <translation>&amp;Incluir subcarpetas</translation>
    </message>
    <message>
        <source>Order by &amp;Name</source>
        <translation>Ordenar por &amp;nombre</translation>
    </message>
    <message>
        <source>Order by Date &amp;Taken</source>
        <translation>Ordenar por &amp;fecha de captura</translation>
    </message>
    <message>
        <source>Film&amp;strip</source>
        <translation>Tira de i&amp;mágenes</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ay&amp;uda</translation>
    </message>
    <message>
        <source>Hel&amp;p</source>
        <translation>&amp;Ayuda</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>A&amp;cerca de</translation>
    </message>
    <message>
        <source>About &amp;Pictosort</source>
        <translation>Acerca de &amp;Pictosort</translation>
    </message>
    <message>
        <source>No picture is selected to hold</source>
        <translation>No hay ninguna imagen seleccionada para retener</translation>
    </message>
    <message>
        <source>No picture follows %1 to compare it with</source>
        <translation>No hay ninguna imagen después de %1 para compararla</translation>
    </message>
    <message>
        <source>Held %1  |  %2</source>
        <translation>Retenida %1  |  %2</translation>
    </message>
    <message>
        <source>Files Moved/Copied %1</source>
        <translation>Archivos movidos/copiados: %1</translation>
    </message>
    <message>
        <source>The targets file %1 could not be read at start-up. Replace it with the targets shown now?</source>
        <translation>El archivo de destinos %1 no se pudo leer al iniciar. ¿Reemplazarlo con los destinos que se muestran ahora?</translation>
    </message>
    <message>
        <source>Targets saved to %1</source>
        <translation>Destinos guardados en %1</translation>
    </message>
    <message>
        <source>End Pictosort without saving the targets?</source>
        <translation>¿Salir de Pictosort sin guardar los destinos?</translation>
    </message>
    <message>
        <source>No target has the key %1</source>
        <translation>Ningún destino tiene la tecla %1</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Carpetas</translation>
    </message>
    <message>
        <source>Right or Ctrl+Down opens the highlighted folder, Left or Backspace its parent.</source>
        <translation>La flecha derecha o Ctrl+flecha abajo abre la carpeta resaltada; la flecha izquierda o Retroceso, la carpeta superior.</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>File pattern</source>
        <translation>Patrón de archivos</translation>
    </message>
    <message>
        <source>Which files the file list shows, such as *.jpg; patterns are separated by semicolons.</source>
        <translation>Qué archivos muestra la lista de archivos, como *.jpg; los patrones se separan con punto y coma.</translation>
    </message>
    <message>
        <source>No picture</source>
        <translation>Sin imagen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>Co&amp;piar</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Mover</translation>
    </message>
    <message>
        <source>&amp;Delete File</source>
        <translation>E&amp;liminar archivo</translation>
    </message>
    <message>
        <source>A target&apos;s key, or Space or Enter here, files the selected picture into it.</source>
        <translation>La tecla de un destino, o Espacio o Intro aquí, clasifica en él la imagen seleccionada.</translation>
    </message>
    <message>
        <source>Ed&amp;it Target</source>
        <translation>Edi&amp;tar destino</translation>
    </message>
    <message>
        <source>&amp;Remove Target</source>
        <translation>&amp;Quitar destino</translation>
    </message>
    <message>
        <source>How many files were filed</source>
        <translation>Cuántos archivos se han clasificado</translation>
    </message>
    <message>
        <source>What was done last</source>
        <translation>Lo último que se hizo</translation>
    </message>
    <message>
        <source>When the shown picture was taken</source>
        <translation>Cuándo se tomó la imagen mostrada</translation>
    </message>
    <message>
        <source>The zoom</source>
        <translation>El zoom</translation>
    </message>
    <message>
        <source>The pictures shown side by side</source>
        <translation>Las imágenes mostradas una junto a otra</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Columnas</translation>
    </message>
    <message>
        <source>Folder and file lists</source>
        <translation>Listas de carpetas y archivos</translation>
    </message>
    <message>
        <source>%1 × %2 pixels, %3</source>
        <translation>%1 × %2 píxeles, %3</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 píxeles</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Create Folder</source>
        <translation>Crear carpeta</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Conservar</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminar</translation>
    </message>
    <message>
        <source>Cancel Them</source>
        <translation>Cancelarlas</translation>
    </message>
    <message>
        <source>Don&apos;t Quit</source>
        <translation>No salir</translation>
    </message>
    <message>
        <source>Skip This Step</source>
        <translation>Omitir este paso</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Reemplazar</translation>
    </message>
    <message>
        <source>Keep Both</source>
        <translation>Conservar ambos</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Omitir</translation>
    </message>
</context>
<context>
    <name>NewFolderDialog</name>
    <message>
        <source>New Folder</source>
        <translation>Nueva carpeta</translation>
    </message>
    <message>
        <source>Please Enter The Name Of The New Folder:</source>
        <translation>Escriba el nombre de la nueva carpeta:</translation>
    </message>
    <message>
        <source>Please enter a name for the new folder.</source>
        <translation>Escriba un nombre para la nueva carpeta.</translation>
    </message>
    <message>
        <source>A folder name cannot contain &quot;/&quot;, which separates the folders of a path.</source>
        <translation>Un nombre de carpeta no puede contener «/», que separa las carpetas de una ruta.</translation>
    </message>
    <message>
        <source>A folder name cannot contain a null character.</source>
        <translation>Un nombre de carpeta no puede contener un carácter nulo.</translation>
    </message>
    <message>
        <source>&quot;.&quot; and &quot;..&quot; stand for the folder itself and the one above it; they cannot be the name of a new folder.</source>
        <translation>«.» y «..» representan la propia carpeta y la superior; no pueden ser el nombre de una carpeta nueva.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2.</source>
        <translation>No se pudo crear la carpeta %1: %2.</translation>
    </message>
</context>
<context>
    <name>PaneSplitter</name>
    <message>
        <source>Column divider</source>
        <translation>Separador de columnas</translation>
    </message>
    <message>
        <source>Divider between the lists</source>
        <translation>Separador entre las listas</translation>
    </message>
</context>
<context>
    <name>PictureFormats</name>
    <message>
        <source>Qt&apos;s JPEG image plugin</source>
        <translation>complemento de imágenes JPEG de Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s PNG support</source>
        <translation>compatibilidad con PNG de Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s GIF image plugin</source>
        <translation>complemento de imágenes GIF de Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s BMP support</source>
        <translation>compatibilidad con BMP de Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s ICO image plugin</source>
        <translation>complemento de imágenes ICO de Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s WebP image plugin, from qt6-image-formats-plugins</source>
        <translation>complemento de imágenes WebP de Qt, del paquete qt6-image-formats-plugins</translation>
    </message>
    <message>
        <source>Qt&apos;s TIFF image plugin, from qt6-image-formats-plugins</source>
        <translation>complemento de imágenes TIFF de Qt, del paquete qt6-image-formats-plugins</translation>
    </message>
    <message>
        <source>libheif with an HEVC decoder</source>
        <translation>libheif con un decodificador HEVC</translation>
    </message>
    <message>
        <source>libheif with an AV1 decoder</source>
        <translation>libheif con un decodificador AV1</translation>
    </message>
    <message>
        <source>camera RAW</source>
        <translation>RAW de cámara</translation>
    </message>
</context>
<context>
    <name>PictureWords</name>
    <message>
        <source>%1; or %2</source>
        <comment>the last of a list of file name extensions</comment>
        <translation>%1; o %2</translation>
    </message>
    <message>
        <source>; </source>
        <comment>between file name extensions</comment>
        <translation>; </translation>
    </message>
    <message>
        <source>This file type is not supported. Please select a file with the extension %1.</source>
        <translation>Este tipo de archivo no es compatible. Seleccione un archivo con la extensión %1.</translation>
    </message>
    <message>
        <source>The file changed while it was opened.</source>
        <translation>El archivo cambió mientras se abría.</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>No se pudo leer el archivo.</translation>
    </message>
    <message>
        <source>The file could not be read: %1.</source>
        <translation>No se pudo leer el archivo: %1.</translation>
    </message>
    <message>
        <source>This file is empty: it holds no picture.</source>
        <translation>Este archivo está vacío: no contiene ninguna imagen.</translation>
    </message>
    <message>
        <source>This %1 picture is damaged and cannot be shown.</source>
        <translation>Esta imagen %1 está dañada y no se puede mostrar.</translation>
    </message>
    <message>
        <source>This picture is in the %1 format, but its decoder (%2) is not installed.</source>
        <translation>Esta imagen está en formato %1, pero su decodificador (%2) no está instalado.</translation>
    </message>
    <message>
        <source>This picture is in the %1 format, but its decoder module is from another version of Pictosort.</source>
        <translation>Esta imagen está en formato %1, pero su módulo decodificador es de otra versión de Pictosort.</translation>
    </message>
    <message>
        <source>This picture cannot be shown: it needs more memory than a picture may take.</source>
        <translation>Esta imagen no se puede mostrar: necesita más memoria de la que puede ocupar una imagen.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: it needs more memory than a picture may take.</source>
        <translation>%1 no se puede mostrar: necesita más memoria de la que puede ocupar una imagen.</translation>
    </message>
    <message>
        <source>This picture cannot be shown: its decoding would take too long.</source>
        <translation>Esta imagen no se puede mostrar: su decodificación tardaría demasiado.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: its decoding would take too long.</source>
        <translation>%1 no se puede mostrar: su decodificación tardaría demasiado.</translation>
    </message>
    <message>
        <source>This picture cannot be shown: its decoding took too long.</source>
        <translation>Esta imagen no se puede mostrar: su decodificación tardó demasiado.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: its decoding took too long.</source>
        <translation>%1 no se puede mostrar: su decodificación tardó demasiado.</translation>
    </message>
    <message>
        <source>This picture cannot be shown: the decoder failed.</source>
        <translation>Esta imagen no se puede mostrar: falló el decodificador.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: the decoder failed.</source>
        <translation>%1 no se puede mostrar: falló el decodificador.</translation>
    </message>
    <message>
        <source>Taken %1</source>
        <translation>Tomada el %1</translation>
    </message>
    <message>
        <source>Modified %1</source>
        <translation>Modificada el %1</translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>The HEIF, JPEG XL and RAW decoder module (%1) is from another version; those pictures cannot be shown until Pictosort is installed again.</source>
        <translation>El módulo decodificador de HEIF, JPEG XL y RAW (%1) es de otra versión; esas imágenes no se podrán mostrar hasta que se vuelva a instalar Pictosort.</translation>
    </message>
</context>
<context>
    <name>SortingView</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>No picture</source>
        <translation>Sin imagen</translation>
    </message>
    <message>
        <source>Filmstrip</source>
        <translation>Tira de imágenes</translation>
    </message>
    <message>
        <source>Full-screen view</source>
        <translation>Vista a pantalla completa</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>No targets</source>
        <translation>Sin destinos</translation>
    </message>
    <message>
        <source>Targets: %1</source>
        <translation>Destinos: %1</translation>
    </message>
</context>
<context>
    <name>TargetCommands</name>
    <message>
        <source>There are no Targets to remove!</source>
        <translation>¡No hay destinos que quitar!</translation>
    </message>
    <message>
        <source>No Target Selected</source>
        <translation>No hay ningún destino seleccionado</translation>
    </message>
</context>
<context>
    <name>TargetDialogs</name>
    <message>
        <source>A target name or folder cannot contain a double quote or a line break.</source>
        <translation>El nombre o la carpeta de un destino no puede contener comillas dobles ni saltos de línea.</translation>
    </message>
    <message>
        <source>Sorry, this version only supports 25 targets.</source>
        <translation>Lo sentimos, esta versión solo admite 25 destinos.</translation>
    </message>
    <message>
        <source>The target this folder was picked for has been removed meanwhile. Nothing was changed.</source>
        <translation>El destino para el que se eligió esta carpeta se ha quitado mientras tanto. No se cambió nada.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
</context>
<context>
    <name>TargetTable</name>
    <message>
        <source>%1, no folder</source>
        <translation>%1, sin carpeta</translation>
    </message>
    <message>
        <source>%1, %2, no folder</source>
        <translation>%1, %2, sin carpeta</translation>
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
        <translation>la carpeta del destino %1 no es texto UTF-8</translation>
    </message>
    <message>
        <source>the name of target %1 is not UTF-8 text</source>
        <translation>el nombre del destino %1 no es texto UTF-8</translation>
    </message>
    <message>
        <source>the folder of target %1 holds a double quote</source>
        <translation>la carpeta del destino %1 contiene comillas dobles</translation>
    </message>
    <message>
        <source>the name of target %1 holds a double quote</source>
        <translation>el nombre del destino %1 contiene comillas dobles</translation>
    </message>
    <message>
        <source>the folder of target %1 is longer than %2 bytes</source>
        <translation>la carpeta del destino %1 ocupa más de %2 bytes</translation>
    </message>
    <message>
        <source>the name of target %1 is longer than %2 bytes</source>
        <translation>el nombre del destino %1 ocupa más de %2 bytes</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>No es un archivo normal</translation>
    </message>
    <message>
        <source>The targets file %1 could not be read: %2. It will not be overwritten.</source>
        <translation>No se pudo leer el archivo de destinos %1: %2. No se sobrescribirá.</translation>
    </message>
    <message numerus="yes">
        <source>The targets file %1 is too large to be read (%2 bytes). It will not be overwritten.</source>
        <translation>
            <numerusform>El archivo de destinos %1 es demasiado grande para leerlo (%2 byte). No se sobrescribirá.</numerusform>
            <numerusform>El archivo de destinos %1 es demasiado grande para leerlo (%2 bytes). No se sobrescribirá.</numerusform>
        </translation>
    </message>
    <message>
        <source>The targets file %1 holds text the program cannot show as it is: %2. The file keeps it as it is unless you edit those targets.</source>
        <translation>El archivo de destinos %1 contiene texto que el programa no puede mostrar tal cual: %2. El archivo lo conserva tal cual a menos que edite esos destinos.</translation>
    </message>
    <message>
        <source>; </source>
        <comment>between the fields named in a list</comment>
        <translation>; </translation>
    </message>
    <message>
        <source>The file could not be read when the program started, so it was not replaced</source>
        <translation>El archivo no se pudo leer al iniciarse el programa, así que no se reemplazó</translation>
    </message>
    <message>
        <source>Could not save the targets to %1: %2</source>
        <translation>No se pudieron guardar los destinos en %1: %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a file and why it could not be copied</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Your targets are saved in %1.</source>
        <translation>Sus destinos se guardan en %1.</translation>
    </message>
</context>
</TS>
