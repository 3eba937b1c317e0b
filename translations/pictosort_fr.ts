<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Ver: %1</source>
        <translation>Version&#xa0;: %1</translation>
    </message>
    <message>
        <source>For more info, send E-mail to: %1</source>
        <translation>Pour en savoir plus, écrivez à&#xa0;: %1</translation>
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
        <translation>Ajouter une cible</translation>
    </message>
    <message>
        <source>Please Enter The Name Of The New Target:</source>
        <translation>Veuillez saisir le nom de la nouvelle cible&#xa0;:</translation>
    </message>
    <message>
        <source>New Target from Folder</source>
        <translation>Nouvelle cible depuis un dossier</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Dossier&#xa0;: %1</translation>
    </message>
    <message>
        <source>Key: %1</source>
        <translation>Touche&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>Browsing</name>
    <message>
        <source>Drive not ready!</source>
        <translation>Lecteur non prêt&#xa0;!</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Licence: GPL-3.0-or-later (GNU General Public License, version 3 or later); no warranty.
</source>
        <translation>Licence&#xa0;: GPL-3.0-or-later (GNU General Public License, version 3 ou ultérieure)&#xa0;; aucune garantie.
</translation>
    </message>
    <message>
        <source>Show this help and end.</source>
        <translation>Afficher cette aide et quitter.</translation>
    </message>
    <message>
        <source>Show the version and end.</source>
        <translation>Afficher la version et quitter.</translation>
    </message>
    <message>
        <source>Sort pictures into folders by hand.

Opens on FOLDER, or on the folder that holds PICTURE with PICTURE selected and shown.
With neither, opens on the folder it is started from; started from the home folder
(as from a desktop menu), on the folder used last.</source>
        <translation>Trier des images dans des dossiers, à la main.

S&apos;ouvre sur FOLDER, ou sur le dossier qui contient PICTURE en sélectionnant et affichant PICTURE.
Sans l&apos;un ni l&apos;autre, s&apos;ouvre sur le dossier d&apos;où il est lancé&#xa0;; lancé depuis le dossier personnel
(comme depuis un menu du bureau), sur le dernier dossier utilisé.</translation>
    </message>
    <message>
        <source>The folder to open, or a picture to show in its folder.</source>
        <translation>Le dossier à ouvrir, ou une image à afficher dans son dossier.</translation>
    </message>
    <message>
        <source>%1 (pictosort --help lists the options)</source>
        <translation>%1 (pictosort --help affiche la liste des options)</translation>
    </message>
    <message>
        <source>unknown option %1 (pictosort --help lists the options)</source>
        <translation>option inconnue %1 (pictosort --help affiche la liste des options)</translation>
    </message>
    <message>
        <source>give one folder or picture, not %1</source>
        <translation>indiquez un seul dossier ou une seule image, et non %1</translation>
    </message>
    <message>
        <source>an empty argument names no folder or picture</source>
        <translation>un argument vide ne désigne aucun dossier ni aucune image</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>impossible d&apos;ouvrir %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is not a picture that Pictosort shows</source>
        <translation>%1 n&apos;est pas une image que Pictosort sait afficher</translation>
    </message>
</context>
<context>
    <name>DriveList</name>
    <message>
        <source>Drives</source>
        <translation>Lecteurs</translation>
    </message>
</context>
<context>
    <name>EditTargetDialog</name>
    <message>
        <source>Edit Target</source>
        <translation>Modifier la cible</translation>
    </message>
    <message>
        <source>Target Name:</source>
        <translation>Nom de la cible&#xa0;:</translation>
    </message>
    <message>
        <source>Target Dir:</source>
        <translation>Dossier cible&#xa0;:</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.
Create it now, or keep it for a drive or card that is not connected yet?</source>
        <translation>Le dossier %1 n&apos;existe pas.
Le créer maintenant, ou le garder pour un disque ou une carte qui n&apos;est pas encore branché&#xa0;?</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2.</source>
        <translation>Impossible de créer le dossier %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Target name</source>
        <translation>Nom de la cible</translation>
    </message>
    <message>
        <source>Target folder</source>
        <translation>Dossier cible</translation>
    </message>
    <message>
        <source>Type a folder, or choose one with Browse.</source>
        <translation>Saisissez un dossier, ou choisissez-en un avec Parcourir.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Parcourir</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>Filed together with %1</source>
        <translation>Classé avec %1</translation>
    </message>
    <message>
        <source>Changes in 1 folder show only after a Refresh: the system allows no more folder watches.</source>
        <translation>Les modifications dans 1 dossier n&apos;apparaissent qu&apos;après Actualiser&#xa0;: le système ne permet plus de surveiller d&apos;autres dossiers.</translation>
    </message>
    <message numerus="yes">
        <source>Changes in %n folders show only after a Refresh: the system allows no more folder watches.</source>
        <translation>
            <numerusform>Les modifications dans %n dossier n&apos;apparaissent qu&apos;après Actualiser&#xa0;: le système ne permet plus de surveiller d&apos;autres dossiers.</numerusform>
            <numerusform>Les modifications dans %n dossiers n&apos;apparaissent qu&apos;après Actualiser&#xa0;: le système ne permet plus de surveiller d&apos;autres dossiers.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FileOpWords</name>
    <message>
        <source>Not a regular file</source>
        <translation>Ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>It is already there</source>
        <translation>Il y est déjà</translation>
    </message>
    <message>
        <source>It is no longer the file the preview showed</source>
        <translation>Ce n&apos;est plus le fichier affiché dans l&apos;aperçu</translation>
    </message>
    <message>
        <source>It changed while it was being copied</source>
        <translation>Il a changé pendant la copie</translation>
    </message>
    <message>
        <source>It changed while it was being moved</source>
        <translation>Il a changé pendant le déplacement</translation>
    </message>
    <message>
        <source>The file in the target folder changed meanwhile</source>
        <translation>Le fichier du dossier cible a changé entre-temps</translation>
    </message>
    <message>
        <source>Another file has taken its name meanwhile</source>
        <translation>Un autre fichier a pris son nom entre-temps</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>%1 already exists in the target folder and could not be moved to the trash. Nothing was filed.</source>
        <translation>%1 existe déjà dans le dossier cible et n&apos;a pas pu être mis à la corbeille. Rien n&apos;a été classé.</translation>
    </message>
    <message>
        <source>%1 was copied to %2 but could not be removed from its folder: %3. The picture is now in both places.</source>
        <translation>%1 a été copié vers %2 mais n&apos;a pas pu être retiré de son dossier&#xa0;: %3. L&apos;image est maintenant aux deux endroits.</translation>
    </message>
    <message>
        <source>%1 was not copied to %2: %3</source>
        <translation>%1 n&apos;a pas été copié vers %2&#xa0;: %3</translation>
    </message>
    <message>
        <source>%1 was not moved to %2: %3</source>
        <translation>%1 n&apos;a pas été déplacé vers %2&#xa0;: %3</translation>
    </message>
</context>
<context>
    <name>FilingCommands</name>
    <message>
        <source>The folder %1 could not be created: %2. %3 were not copied.</source>
        <translation>Impossible de créer le dossier %1&#xa0;: %2. %3 n&apos;ont pas été copiés.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2. %3 were not moved.</source>
        <translation>Impossible de créer le dossier %1&#xa0;: %2. %3 n&apos;ont pas été déplacés.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2. %3 was not copied.</source>
        <translation>Impossible de créer le dossier %1&#xa0;: %2. %3 n&apos;a pas été copié.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2. %3 was not moved.</source>
        <translation>Impossible de créer le dossier %1&#xa0;: %2. %3 n&apos;a pas été déplacé.</translation>
    </message>
    <message>
        <source>Please Select A File To Place Into This Target</source>
        <translation>Veuillez sélectionner un fichier à placer dans cette cible</translation>
    </message>
    <message>
        <source>This target has no folder. Choose one with Edit Target.</source>
        <translation>Cette cible n&apos;a pas de dossier. Choisissez-en un avec Modifier la cible.</translation>
    </message>
    <message>
        <source>No picture is selected.</source>
        <translation>Aucune image sélectionnée.</translation>
    </message>
    <message>
        <source>No file selected!</source>
        <translation>Aucun fichier sélectionné&#xa0;!</translation>
    </message>
    <message>
        <source>Copying %1 to %2</source>
        <translation>Copie de %1 vers %2</translation>
    </message>
    <message>
        <source>Moving %1 to %2</source>
        <translation>Déplacement de %1 vers %2</translation>
    </message>
    <message>
        <source>Moving %1 to the trash</source>
        <translation>Mise à la corbeille de %1</translation>
    </message>
    <message>
        <source>Undoing</source>
        <translation>Annulation</translation>
    </message>
    <message>
        <source>Redoing</source>
        <translation>Rétablissement</translation>
    </message>
    <message>
        <source>Undoing %1</source>
        <translation>Annulation&#xa0;: %1</translation>
    </message>
    <message>
        <source>Redoing %1</source>
        <translation>Rétablissement&#xa0;: %1</translation>
    </message>
    <message>
        <source>Skipping %1</source>
        <translation>Mise de côté&#xa0;: %1</translation>
    </message>
    <message>
        <source>Skipping</source>
        <translation>Mise de côté</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting</source>
        <translation>
            <numerusform>%n en attente</numerusform>
            <numerusform>%n en attente</numerusform>
        </translation>
    </message>
    <message>
        <source>1 waiting filing was cancelled; nothing of it was done.</source>
        <translation>1 classement en attente a été annulé&#xa0;; rien n&apos;en a été fait.</translation>
    </message>
    <message numerus="yes">
        <source>%n waiting filings were cancelled; none of them was done.</source>
        <translation>
            <numerusform>%n classement en attente a été annulé&#xa0;; rien n&apos;en a été fait.</numerusform>
            <numerusform>%n classements en attente ont été annulés&#xa0;; aucun n&apos;a été fait.</numerusform>
        </translation>
    </message>
    <message>
        <source>it is no longer the file the preview showed</source>
        <translation>ce n&apos;est plus le fichier affiché dans l&apos;aperçu</translation>
    </message>
    <message>
        <source>The folder of the target %1 does not exist: %2
Create it and copy %3 there?</source>
        <translation>Le dossier de la cible %1 n&apos;existe pas&#xa0;: %2
Le créer et y copier %3&#xa0;?</translation>
    </message>
    <message>
        <source>The folder of the target %1 does not exist: %2
Create it and move %3 there?</source>
        <translation>Le dossier de la cible %1 n&apos;existe pas&#xa0;: %2
Le créer et y déplacer %3&#xa0;?</translation>
    </message>
    <message>
        <source>Undone: %1</source>
        <translation>Annulé&#xa0;: %1</translation>
    </message>
    <message>
        <source>Redone: %1</source>
        <translation>Rétabli&#xa0;: %1</translation>
    </message>
    <message>
        <source>1 filing is still waiting. Finish them before quitting?</source>
        <translation>1 classement est encore en attente. Le terminer avant de quitter&#xa0;?</translation>
    </message>
    <message numerus="yes">
        <source>%n filings are still waiting. Finish them before quitting?</source>
        <translation>
            <numerusform>%n classement est encore en attente. Le terminer avant de quitter&#xa0;?</numerusform>
            <numerusform>%n classements sont encore en attente. Les terminer avant de quitter&#xa0;?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FilingWords</name>
    <message numerus="yes">
        <source>%n pictures</source>
        <translation>
            <numerusform>%n image</numerusform>
            <numerusform>%n images</numerusform>
        </translation>
    </message>
    <message>
        <source>the trash</source>
        <translation>la corbeille</translation>
    </message>
    <message>
        <source>redoing the move of %1 to %2</source>
        <translation>de rétablir le déplacement de %1 vers %2</translation>
    </message>
    <message>
        <source>redoing the copy of %1 to %2</source>
        <translation>de rétablir la copie de %1 vers %2</translation>
    </message>
    <message>
        <source>redoing the delete of %1</source>
        <translation>de rétablir la suppression de %1</translation>
    </message>
    <message>
        <source>undoing the move of %1 to %2</source>
        <translation>d&apos;annuler le déplacement de %1 vers %2</translation>
    </message>
    <message>
        <source>undoing the copy of %1 to %2</source>
        <translation>d&apos;annuler la copie de %1 vers %2</translation>
    </message>
    <message>
        <source>undoing the delete of %1</source>
        <translation>d&apos;annuler la suppression de %1</translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash again: %2.</source>
        <translation>%1 n&apos;a pas pu être remis à la corbeille&#xa0;: %2.</translation>
    </message>
    <message>
        <source>%1 in %2 could not be moved to the trash</source>
        <translation>%1 dans %2 n&apos;a pas pu être mis à la corbeille</translation>
    </message>
    <message>
        <source>the original could not be removed</source>
        <translation>l&apos;original n&apos;a pas pu être retiré</translation>
    </message>
    <message>
        <source>%1 could not be moved to %2 again.</source>
        <translation>%1 n&apos;a pas pu être de nouveau déplacé vers %2.</translation>
    </message>
    <message>
        <source>%1 could not be copied to %2 again.</source>
        <translation>%1 n&apos;a pas pu être de nouveau copié vers %2.</translation>
    </message>
    <message>
        <source>%1 could not be moved to %2 again: %3.</source>
        <translation>%1 n&apos;a pas pu être de nouveau déplacé vers %2&#xa0;: %3.</translation>
    </message>
    <message>
        <source>%1 could not be copied to %2 again: %3.</source>
        <translation>%1 n&apos;a pas pu être de nouveau copié vers %2&#xa0;: %3.</translation>
    </message>
    <message>
        <source>Move of %1 to %2</source>
        <translation>Déplacement de %1 vers %2</translation>
    </message>
    <message>
        <source>Copy of %1 to %2</source>
        <translation>Copie de %1 vers %2</translation>
    </message>
    <message>
        <source>Delete of %1</source>
        <translation>Suppression de %1</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Annuler&#xa0;: %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Rétablir&#xa0;: %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>The history changed since Undo named its step, so nothing was undone; Undo now names the step it takes.</source>
        <translation>L&apos;historique a changé depuis qu&apos;Annuler a nommé son étape, donc rien n&apos;a été annulé&#xa0;; Annuler nomme maintenant l&apos;étape qu&apos;il prend.</translation>
    </message>
    <message>
        <source>The history changed since Redo named its step, so nothing was redone; Redo now names the step it takes.</source>
        <translation>L&apos;historique a changé depuis que Rétablir a nommé son étape, donc rien n&apos;a été rétabli&#xa0;; Rétablir nomme maintenant l&apos;étape qu&apos;il prend.</translation>
    </message>
    <message>
        <source>Pictosort is %1 in another window; nothing was changed.</source>
        <translation>Pictosort est en train %1 dans une autre fenêtre&#xa0;; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the move cannot be undone; nothing was changed.</source>
        <translation>%1 n&apos;est plus dans %2, le déplacement ne peut donc pas être annulé&#xa0;; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the copy cannot be undone; nothing was changed.</source>
        <translation>%1 n&apos;est plus dans %2, la copie ne peut donc pas être annulée&#xa0;; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the delete cannot be undone; nothing was changed.</source>
        <translation>%1 n&apos;est plus dans %2, la suppression ne peut donc pas être annulée&#xa0;; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the move cannot be done again; nothing was changed.</source>
        <translation>%1 n&apos;est plus dans %2, le déplacement ne peut donc pas être refait&#xa0;; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the copy cannot be done again; nothing was changed.</source>
        <translation>%1 n&apos;est plus dans %2, la copie ne peut donc pas être refaite&#xa0;; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>%1 is no longer in %2, so the delete cannot be done again; nothing was changed.</source>
        <translation>%1 n&apos;est plus dans %2, la suppression ne peut donc pas être refaite&#xa0;; rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since it was moved; it was left where it is.</source>
        <translation>%1 dans %2 a été modifié depuis son déplacement&#xa0;; il a été laissé où il est.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since it was copied; it was left where it is.</source>
        <translation>%1 dans %2 a été modifié depuis sa copie&#xa0;; il a été laissé où il est.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since it was deleted; it was left where it is.</source>
        <translation>%1 dans %2 a été modifié depuis sa suppression&#xa0;; il a été laissé où il est.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since its move was undone; it was left where it is.</source>
        <translation>%1 dans %2 a été modifié depuis l&apos;annulation de son déplacement&#xa0;; il a été laissé où il est.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since its copy was undone; it was left where it is.</source>
        <translation>%1 dans %2 a été modifié depuis l&apos;annulation de sa copie&#xa0;; il a été laissé où il est.</translation>
    </message>
    <message>
        <source>%1 in %2 was changed since its delete was undone; it was left where it is.</source>
        <translation>%1 dans %2 a été modifié depuis l&apos;annulation de sa suppression&#xa0;; il a été laissé où il est.</translation>
    </message>
    <message>
        <source>Something now stands at %1, where %2 in %3 would go back; it was left where it is.</source>
        <translation>Quelque chose occupe maintenant %1, où %2 dans %3 reviendrait&#xa0;; il a été laissé où il est.</translation>
    </message>
    <message>
        <source>Something now stands at %1, where %2 would go; it was left where it is.</source>
        <translation>Quelque chose occupe maintenant %1, où %2 irait&#xa0;; il a été laissé où il est.</translation>
    </message>
    <message>
        <source>%1 could not be moved back to %2.</source>
        <translation>%1 n&apos;a pas pu être remis dans %2.</translation>
    </message>
    <message>
        <source>%1 could not be moved back to %2: %3.</source>
        <translation>%1 n&apos;a pas pu être remis dans %2&#xa0;: %3.</translation>
    </message>
    <message>
        <source>The copy of %1 in %2 could not be moved to the trash: %3.</source>
        <translation>La copie de %1 dans %2 n&apos;a pas pu être mise à la corbeille&#xa0;: %3.</translation>
    </message>
    <message>
        <source>%1 could not be taken back from the trash: %2.</source>
        <translation>%1 n&apos;a pas pu être récupéré de la corbeille&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The earlier %1 that was replaced in %2 is no longer in the trash, so it could not be put back.</source>
        <translation>L&apos;ancien %1 remplacé dans %2 n&apos;est plus dans la corbeille&#xa0;; il n&apos;a donc pas pu être remis en place.</translation>
    </message>
    <message>
        <source>The earlier %1 that was replaced in %2 was changed in the trash, so it was left there.</source>
        <translation>L&apos;ancien %1 remplacé dans %2 a été modifié dans la corbeille&#xa0;; il y a donc été laissé.</translation>
    </message>
    <message>
        <source>The earlier %1 that was replaced in %2 stays in the trash: %3.</source>
        <translation>L&apos;ancien %1 remplacé dans %2 reste dans la corbeille&#xa0;: %3.</translation>
    </message>
    <message>
        <source>Skip This Step leaves it as it is for good, and Undo then takes the step before it.</source>
        <translation>Ignorer cette étape la laisse telle quelle pour de bon, et Annuler prend alors l&apos;étape précédente.</translation>
    </message>
    <message>
        <source>Skipped: %1. It stays as it is, and neither Undo nor Redo will take it again.</source>
        <translation>Ignorée&#xa0;: %1. Elle reste telle quelle, et ni Annuler ni Rétablir ne la reprendront.</translation>
    </message>
    <message>
        <source>The history changed since Undo named its step, so nothing was skipped; Undo now names the step it takes.</source>
        <translation>L&apos;historique a changé depuis qu&apos;Annuler a nommé son étape, donc rien n&apos;a été ignoré&#xa0;; Annuler nomme maintenant l&apos;étape qu&apos;il prend.</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 est %2</translation>
    </message>
    <message>
        <source>%1 are %2</source>
        <translation>%1 sont %2</translation>
    </message>
    <message>
        <source>moving %1 to %2</source>
        <translation>de déplacer %1 vers %2</translation>
    </message>
    <message>
        <source>copying %1 to %2</source>
        <translation>de copier %1 vers %2</translation>
    </message>
    <message>
        <source>deleting %1</source>
        <translation>de supprimer %1</translation>
    </message>
    <message>
        <source>back in %1</source>
        <translation>de retour dans %1</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>dans %1</translation>
    </message>
    <message>
        <source>it could not be finished or rolled back for every file: %1.</source>
        <translation>elle n&apos;a pas pu être terminée ou défaite pour chaque fichier&#xa0;: %1.</translation>
    </message>
    <message>
        <source>it has been finished.</source>
        <translation>elle a été terminée.</translation>
    </message>
    <message>
        <source>it has been rolled back.</source>
        <translation>elle a été défaite.</translation>
    </message>
    <message>
        <source>it has been finished, and %1.</source>
        <translation>elle a été terminée, et %1.</translation>
    </message>
    <message>
        <source>it has been rolled back, and %1 as before.</source>
        <translation>elle a été défaite, et %1 comme avant.</translation>
    </message>
    <message>
        <source>Pictosort stopped while %1; %2</source>
        <translation>Pictosort s&apos;est arrêté alors qu&apos;il était en train %1&#xa0;; %2</translation>
    </message>
    <message>
        <source>%1 could not be found where the step left it.</source>
        <translation>%1 est introuvable là où l&apos;étape l&apos;a laissé.</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>un lien symbolique</translation>
    </message>
    <message>
        <source>shared with another name by a hard link</source>
        <translation>partagé avec un autre nom par un lien physique</translation>
    </message>
    <message>
        <source>owned by another user</source>
        <translation>la propriété d&apos;un autre utilisateur</translation>
    </message>
    <message>
        <source>open to other users</source>
        <translation>ouvert aux autres utilisateurs</translation>
    </message>
    <message>
        <source>not a plain file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>not one it may use</source>
        <translation>pas un fichier qu&apos;il peut utiliser</translation>
    </message>
    <message>
        <source>The history is kept for this session only: it cannot be kept in %1 (%2).</source>
        <translation>L&apos;historique n&apos;est conservé que pour cette session&#xa0;: il ne peut pas être conservé dans %1 (%2).</translation>
    </message>
    <message>
        <source>The history is kept for this session only: %1 is %2.</source>
        <translation>L&apos;historique n&apos;est conservé que pour cette session&#xa0;: %1 est %2.</translation>
    </message>
    <message>
        <source>The history cannot be written to %1: %2. Undo after a restart will not reach the steps from now on.</source>
        <translation>L&apos;historique ne peut pas être écrit dans %1&#xa0;: %2. Après un redémarrage, Annuler n&apos;atteindra pas les étapes à partir de maintenant.</translation>
    </message>
    <message>
        <source>The history file was larger than 64 MB; it was set aside as %1, and the history starts anew.</source>
        <translation>Le fichier d&apos;historique dépassait 64 Mo&#xa0;; il a été mis de côté sous %1, et l&apos;historique repart de zéro.</translation>
    </message>
    <message>
        <source>The history file was not one Pictosort wrote; it was set aside as %1, and the history starts anew.</source>
        <translation>Le fichier d&apos;historique n&apos;a pas été écrit par Pictosort&#xa0;; il a été mis de côté sous %1, et l&apos;historique repart de zéro.</translation>
    </message>
    <message>
        <source>1 damaged record of the history was skipped; Undo may not reach the step it held.</source>
        <translation>1 enregistrement endommagé de l&apos;historique a été ignoré&#xa0;; Annuler risque de ne pas atteindre l&apos;étape qu&apos;il contenait.</translation>
    </message>
    <message numerus="yes">
        <source>%n damaged records of the history were skipped; Undo may not reach the steps they held.</source>
        <translation>
            <numerusform>%n enregistrement endommagé de l&apos;historique a été ignoré&#xa0;; Annuler risque de ne pas atteindre l&apos;étape qu&apos;il contenait.</numerusform>
            <numerusform>%n enregistrements endommagés de l&apos;historique ont été ignorés&#xa0;; Annuler risque de ne pas atteindre les étapes qu&apos;ils contenaient.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 et %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n files</source>
        <translation>
            <numerusform>%1 et %n fichier</numerusform>
            <numerusform>%1 et %n fichiers</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 moved to the trash</source>
        <translation>%1 mis à la corbeille</translation>
    </message>
    <message>
        <source>%1 moved to %2</source>
        <translation>%1 déplacé vers %2</translation>
    </message>
    <message>
        <source>%1 copied to %2</source>
        <translation>%1 copié vers %2</translation>
    </message>
    <message>
        <source>%1; the %2 that was there is in the trash</source>
        <translation>%1&#xa0;; le %2 qui s&apos;y trouvait est dans la corbeille</translation>
    </message>
    <message>
        <source>%1; the %2 that were there are in the trash</source>
        <translation>%1&#xa0;; les %2 qui s&apos;y trouvaient sont dans la corbeille</translation>
    </message>
    <message>
        <source>%1 as %2; the %3 there was kept</source>
        <translation>%1 sous le nom %2&#xa0;; le %3 déjà présent a été gardé</translation>
    </message>
    <message>
        <source>%1 was not copied to %2: the %3 there was kept.</source>
        <translation>%1 n&apos;a pas été copié vers %2&#xa0;: le %3 déjà présent a été gardé.</translation>
    </message>
    <message>
        <source>%1 was not moved to %2: the %3 there was kept.</source>
        <translation>%1 n&apos;a pas été déplacé vers %2&#xa0;: le %3 déjà présent a été gardé.</translation>
    </message>
    <message>
        <source>%1 were not copied to %2: the %3 there was kept.</source>
        <translation>%1 n&apos;ont pas été copiés vers %2&#xa0;: le %3 déjà présent a été gardé.</translation>
    </message>
    <message>
        <source>%1 were not moved to %2: the %3 there was kept.</source>
        <translation>%1 n&apos;ont pas été déplacés vers %2&#xa0;: le %3 déjà présent a été gardé.</translation>
    </message>
    <message>
        <source>%1 (%2 bytes)</source>
        <translation>%1 (%2 octets)</translation>
    </message>
    <message>
        <source>%1, modified %2</source>
        <translation>%1, modifié le %2</translation>
    </message>
    <message>
        <source>In %1: %2
This one: %3</source>
        <translation>Dans %1&#xa0;: %2
Celui-ci&#xa0;: %3</translation>
    </message>
    <message>
        <source>Replace puts the one in %1 in the trash; Keep Both copies this one in as %2; Skip leaves both where they are.</source>
        <translation>Remplacer met celui de %1 à la corbeille&#xa0;; Garder les deux y copie celui-ci sous %2&#xa0;; Ignorer laisse les deux où ils sont.</translation>
    </message>
    <message>
        <source>Replace puts the one in %1 in the trash; Keep Both moves this one in as %2; Skip leaves both where they are.</source>
        <translation>Remplacer met celui de %1 à la corbeille&#xa0;; Garder les deux y déplace celui-ci sous %2&#xa0;; Ignorer laisse les deux où ils sont.</translation>
    </message>
    <message>
        <source>%1 already holds another %2.</source>
        <translation>%1 contient déjà un autre %2.</translation>
    </message>
    <message>
        <source>a numbered name</source>
        <translation>un nom numéroté</translation>
    </message>
    <message>
        <source>Do this for the rest of this session</source>
        <translation>Faire de même pour le reste de cette session</translation>
    </message>
    <message>
        <source>%1 was not deleted: it is no longer the file the preview showed.</source>
        <translation>%1 n&apos;a pas été supprimé&#xa0;: ce n&apos;est plus le fichier affiché dans l&apos;aperçu.</translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash, so it was not deleted.</source>
        <translation>%1 n&apos;a pas pu être mis à la corbeille&#xa0;; il n&apos;a donc pas été supprimé.</translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash (%2), so it was not deleted.</source>
        <translation>%1 n&apos;a pas pu être mis à la corbeille (%2)&#xa0;; il n&apos;a donc pas été supprimé.</translation>
    </message>
    <message>
        <source>%1 were not moved to the trash</source>
        <translation>%1 n&apos;ont pas été mis à la corbeille</translation>
    </message>
    <message>
        <source>%1 were not moved to %2</source>
        <translation>%1 n&apos;ont pas été déplacés vers %2</translation>
    </message>
    <message>
        <source>%1 were not copied to %2</source>
        <translation>%1 n&apos;ont pas été copiés vers %2</translation>
    </message>
    <message>
        <source>%1: %2 could not be copied.</source>
        <translation>%1&#xa0;: %2 n&apos;a pas pu être copié.</translation>
    </message>
    <message>
        <source>%1: %2 could not be moved.</source>
        <translation>%1&#xa0;: %2 n&apos;a pas pu être déplacé.</translation>
    </message>
    <message>
        <source>%1: %2 could not be copied (%3).</source>
        <translation>%1&#xa0;: %2 n&apos;a pas pu être copié (%3).</translation>
    </message>
    <message>
        <source>%1: %2 could not be moved (%3).</source>
        <translation>%1&#xa0;: %2 n&apos;a pas pu être déplacé (%3).</translation>
    </message>
    <message>
        <source>The files already filed were taken back; all of them are where they were.</source>
        <translation>Les fichiers déjà classés ont été repris&#xa0;; tous sont là où ils étaient.</translation>
    </message>
    <message>
        <source>Some files could not be taken back and stay where they went.</source>
        <translation>Certains fichiers n&apos;ont pas pu être repris et restent là où ils sont allés.</translation>
    </message>
    <message numerus="yes">
        <source>%n pictures moved to the trash</source>
        <translation>
            <numerusform>%n image mise à la corbeille</numerusform>
            <numerusform>%n images mises à la corbeille</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pictures copied to %1</source>
        <translation>
            <numerusform>%n image copiée vers %1</numerusform>
            <numerusform>%n images copiées vers %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pictures moved to %1</source>
        <translation>
            <numerusform>%n image déplacée vers %1</numerusform>
            <numerusform>%n images déplacées vers %1</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; 1 file that was there is in the trash</source>
        <translation>%1&#xa0;; 1 fichier qui s&apos;y trouvait est dans la corbeille</translation>
    </message>
    <message numerus="yes">
        <source>%1; %n files that were there are in the trash</source>
        <translation>
            <numerusform>%1&#xa0;; %n fichier qui s&apos;y trouvait est dans la corbeille</numerusform>
            <numerusform>%1&#xa0;; %n fichiers qui s&apos;y trouvaient sont dans la corbeille</numerusform>
        </translation>
    </message>
    <message>
        <source>%1; 1 kept under a new name</source>
        <translation>%1&#xa0;; 1 gardée sous un nouveau nom</translation>
    </message>
    <message numerus="yes">
        <source>%1; %n kept under new names</source>
        <translation>
            <numerusform>%1&#xa0;; %n gardée sous un nouveau nom</numerusform>
            <numerusform>%1&#xa0;; %n gardées sous de nouveaux noms</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 of the %2 has a name that %3 already holds for another file: %4.</source>
        <translation>%1 des %2 porte un nom que %3 contient déjà pour un autre fichier&#xa0;: %4.</translation>
    </message>
    <message>
        <source>%1 of the %2 have a name that %3 already holds for another file, the first %4.</source>
        <translation>%1 des %2 portent un nom que %3 contient déjà pour un autre fichier, le premier étant %4.</translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the one in %1 in the trash; Keep Both copies it in under a numbered name%2; Skip files none of the %3.</source>
        <translation>La réponse vaut pour toutes. Remplacer met celui de %1 à la corbeille&#xa0;; Garder les deux l&apos;y copie sous un nom numéroté%2&#xa0;; Ignorer ne classe aucune des %3.</translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the files in %1 in the trash; Keep Both copies each in under a numbered name%2; Skip files none of the %3.</source>
        <translation>La réponse vaut pour toutes. Remplacer met les fichiers de %1 à la corbeille&#xa0;; Garder les deux y copie chacune sous un nom numéroté%2&#xa0;; Ignorer ne classe aucune des %3.</translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the one in %1 in the trash; Keep Both moves it in under a numbered name%2; Skip files none of the %3.</source>
        <translation>La réponse vaut pour toutes. Remplacer met celui de %1 à la corbeille&#xa0;; Garder les deux l&apos;y déplace sous un nom numéroté%2&#xa0;; Ignorer ne classe aucune des %3.</translation>
    </message>
    <message>
        <source>The answer is for all of them. Replace puts the files in %1 in the trash; Keep Both moves each in under a numbered name%2; Skip files none of the %3.</source>
        <translation>La réponse vaut pour toutes. Remplacer met les fichiers de %1 à la corbeille&#xa0;; Garder les deux y déplace chacune sous un nom numéroté%2&#xa0;; Ignorer ne classe aucune des %3.</translation>
    </message>
    <message>
        <source> (this one as %1)</source>
        <translation> (celle-ci sous %1)</translation>
    </message>
    <message>
        <source>%1: the %2 there was kept.</source>
        <translation>%1&#xa0;: le %2 déjà présent a été gardé.</translation>
    </message>
    <message>
        <source>%1: %2 of their names are taken there (%3 the first); the files there were kept.</source>
        <translation>%1&#xa0;: %2 de leurs noms y sont déjà pris (le premier&#xa0;: %3)&#xa0;; les fichiers présents ont été gardés.</translation>
    </message>
    <message numerus="yes">
        <source>Move the %n pictures selected, with the files that go along with them, to the trash?</source>
        <translation>
            <numerusform>Mettre à la corbeille %n image sélectionnée, avec les fichiers qui l&apos;accompagnent&#xa0;?</numerusform>
            <numerusform>Mettre à la corbeille les %n images sélectionnées, avec les fichiers qui les accompagnent&#xa0;?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FolderPickerDialog</name>
    <message>
        <source>Browser</source>
        <translation>Choix du dossier</translation>
    </message>
    <message>
        <source>Drive/Directory</source>
        <translation>Lecteur/Dossier</translation>
    </message>
    <message>
        <source>New Folder (Ctrl+Shift+N)</source>
        <translation>Nouveau dossier (Ctrl+Maj+N)</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Right or Ctrl+Down opens the highlighted folder, Left or Backspace its parent.</source>
        <translation>Flèche droite ou Ctrl+Flèche bas ouvre le dossier en surbrillance, Flèche gauche ou Retour arrière son dossier parent.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Makes a folder in the opened one (Ctrl+Shift+N)</source>
        <translation>Crée un dossier dans le dossier ouvert (Ctrl+Maj+N)</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>For help with Pictosort, send your questions and comments to :</source>
        <translation>Pour obtenir de l&apos;aide sur Pictosort, envoyez vos questions et remarques à&#xa0;:</translation>
    </message>
    <message>
        <source>Z shows the picture at its actual size (100 %) and fitted again, as a double-click on it does; there, drag it or use Shift+arrow keys to move it, and Ctrl+plus, Ctrl+minus or Ctrl+wheel to zoom.
C shows the picture beside the next one; the keys file the left one. H holds the left one: the arrow keys step the right one, which the keys file, until H again.</source>
        <translation>Z affiche l&apos;image à sa taille réelle (100 %) puis de nouveau ajustée, comme un double-clic dessus&#xa0;; à cette taille, faites-la glisser ou utilisez Maj+flèches pour la déplacer, et Ctrl+plus, Ctrl+moins ou Ctrl+molette pour zoomer.
C affiche l&apos;image à côté de la suivante&#xa0;; les touches classent celle de gauche. H retient celle de gauche&#xa0;: les flèches font défiler celle de droite, que les touches classent, jusqu&apos;à un nouvel appui sur H.</translation>
    </message>
    <message>
        <source>Support address</source>
        <translation>Adresse d&apos;assistance</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>The target keys go by their place on the keyboard, and each target shows what your layout prints on its key. Shift or Ctrl with a key files with the other of Copy and Move; where the key shown needs Shift (the digits of a French keyboard), only Ctrl does. Ctrl+Z, Ctrl+Y, Ctrl+A and Ctrl+plus or minus keep their own meaning.</source>
        <translation>Les touches des cibles suivent leur place sur le clavier, et chaque cible affiche ce que votre disposition de clavier inscrit sur sa touche. Avec Maj ou Ctrl, une touche classe selon l&apos;autre mode, Copier ou Déplacer&#xa0;; si la touche affichée demande Maj (les chiffres d&apos;un clavier français), seul Ctrl le fait. Ctrl+Z, Ctrl+Y, Ctrl+A et Ctrl+plus ou moins gardent leur propre rôle.</translation>
    </message>
    <message>
        <source>In a folder list, Right or Ctrl+Down opens the highlighted folder and Left or Backspace its parent; Alt with an underlined letter presses that button.</source>
        <translation>Dans une liste de dossiers, Flèche droite ou Ctrl+Flèche bas ouvre le dossier en surbrillance, et Flèche gauche ou Retour arrière son dossier parent&#xa0;; Alt avec une lettre soulignée actionne le bouton correspondant.</translation>
    </message>
</context>
<context>
    <name>ListingWords</name>
    <message numerus="yes">
        <source>Only the first %1 pictures are listed.</source>
        <translation>
            <numerusform>Seule %1 image, la première, est listée.</numerusform>
            <numerusform>Seules les %1 premières images sont listées.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Folders more than %n levels below this one are not listed.</source>
        <translation>
            <numerusform>Les dossiers situés à plus de %n niveau sous celui-ci ne sont pas listés.</numerusform>
            <numerusform>Les dossiers situés à plus de %n niveaux sous celui-ci ne sont pas listés.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>%1 is not listed by the pattern %2</source>
        <translation>%1 n&apos;est pas listé par le motif %2</translation>
    </message>
    <message>
        <source>Could not save the settings to %1: %2</source>
        <translation>Impossible d&apos;enregistrer les réglages dans %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Could not save the settings to %1</source>
        <translation>Impossible d&apos;enregistrer les réglages dans %1</translation>
    </message>
    <message>
        <source>Save the targets?</source>
        <translation>Enregistrer les cibles&#xa0;?</translation>
    </message>
    <message>
        <source>Drive/Directory</source>
        <translation>Lecteur/Dossier</translation>
    </message>
    <message>
        <source>Drive List</source>
        <translation>Liste des lecteurs</translation>
    </message>
    <message>
        <source>Directory List</source>
        <translation>Liste des dossiers</translation>
    </message>
    <message>
        <source>File List</source>
        <translation>Liste des fichiers</translation>
    </message>
    <message>
        <source>File List Criteria</source>
        <translation>Filtre de la liste des fichiers</translation>
    </message>
    <message>
        <source>Image Preview</source>
        <translation>Aperçu de l&apos;image</translation>
    </message>
    <message>
        <source>Transfer Method</source>
        <translation>Mode de transfert</translation>
    </message>
    <message>
        <source>If Selected, Files Will Be Copied To The Target Directory </source>
        <translation>Si sélectionné, les fichiers seront copiés dans le dossier cible </translation>
    </message>
    <message>
        <source>If Selected, Files Will Be Moved To The Target Directory</source>
        <translation>Si sélectionné, les fichiers seront déplacés dans le dossier cible</translation>
    </message>
    <message>
        <source>Deletes The Selected File</source>
        <translation>Supprime le fichier sélectionné</translation>
    </message>
    <message>
        <source>Targets</source>
        <translation>Cibles</translation>
    </message>
    <message>
        <source>Target List</source>
        <translation>Liste des cibles</translation>
    </message>
    <message>
        <source>Zoom %1</source>
        <translation>Zoom %1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>Sa&amp;ve Targets</source>
        <translation>&amp;Enregistrer les cibles</translation>
    </message>
    <message>
        <source>Delete Selected &amp;File</source>
        <translation>Supprimer le &amp;fichier sélectionné</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Actualiser</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>&amp;Skip This Step</source>
        <translation>&amp;Ignorer cette étape</translation>
    </message>
    <message>
        <source>&amp;Cancel Waiting Filings</source>
        <translation>Annuler les classements en a&amp;ttente</translation>
    </message>
    <message>
        <source>&amp;Targets</source>
        <translation>&amp;Cibles</translation>
    </message>
    <message>
        <source>&amp;Add Target</source>
        <translation>A&amp;jouter une cible</translation>
    </message>
    <message>
        <source>New Target from &amp;Folder…</source>
        <translation>Nouvelle cible depuis un &amp;dossier…</translation>
    </message>
    <message>
        <source>&amp;Delete Target</source>
        <translation>&amp;Supprimer la cible</translation>
    </message>
    <message>
        <source>When a &amp;Same-Name File Exists</source>
        <translation>Si un fichier du même &amp;nom existe</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Remplacer</translation>
    </message>
    <message>
        <source>&amp;Keep Both</source>
        <translation>&amp;Garder les deux</translation>
    </message>
    <message>
        <source>&amp;Ask</source>
        <translation>&amp;Demander</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>Sort &amp;Full Screen</source>
        <translation>Trier en &amp;plein écran</translation>
    </message>
    <message>
        <source>&amp;Enlarge Small Pictures</source>
        <translation>A&amp;grandir les petites images</translation>
    </message>
    <message>
        <source>File &amp;Companion Files Together</source>
        <translation>Classer les fichiers &amp;compagnons ensemble</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Taille réelle</translation>
    </message>
    <message>
        <source>&amp;Compare With Next</source>
        <translation>Comparer avec la &amp;suivante</translation>
    </message>
    <message>
        <source>&amp;Hold This Picture</source>
        <translation>&amp;Retenir cette image</translation>
    </message>
    <message>
        <source>&amp;Include Subfolders</source>
        <translation>&amp;Inclure les sous-dossiers</translation>
    </message>
    <message>
        <source>Order by &amp;Name</source>
        <translation>Trier par &amp;nom</translation>
    </message>
    <message>
        <source>Order by Date &amp;Taken</source>
        <translation>Trier par &amp;date de prise de vue</translation>
    </message>
    <message>
        <source>Film&amp;strip</source>
        <translation>P&amp;ellicule</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aid&amp;e</translation>
    </message>
    <message>
        <source>Hel&amp;p</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>About &amp;Pictosort</source>
        <translation>À propos de &amp;Pictosort</translation>
    </message>
    <message>
        <source>No picture is selected to hold</source>
        <translation>Aucune image sélectionnée à retenir</translation>
    </message>
    <message>
        <source>No picture follows %1 to compare it with</source>
        <translation>Aucune image ne suit %1 pour la comparer</translation>
    </message>
    <message>
        <source>Held %1  |  %2</source>
        <translation>Retenue %1  |  %2</translation>
    </message>
    <message>
        <source>Files Moved/Copied %1</source>
        <translation>Fichiers déplacés/copiés&#xa0;: %1</translation>
    </message>
    <message>
        <source>The targets file %1 could not be read at start-up. Replace it with the targets shown now?</source>
        <translation>Le fichier des cibles %1 n&apos;a pas pu être lu au démarrage. Le remplacer par les cibles affichées maintenant&#xa0;?</translation>
    </message>
    <message>
        <source>Targets saved to %1</source>
        <translation>Cibles enregistrées dans %1</translation>
    </message>
    <message>
        <source>End Pictosort without saving the targets?</source>
        <translation>Quitter Pictosort sans enregistrer les cibles&#xa0;?</translation>
    </message>
    <message>
        <source>No target has the key %1</source>
        <translation>Aucune cible n&apos;a la touche %1</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>Right or Ctrl+Down opens the highlighted folder, Left or Backspace its parent.</source>
        <translation>Flèche droite ou Ctrl+Flèche bas ouvre le dossier en surbrillance, Flèche gauche ou Retour arrière son dossier parent.</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>File pattern</source>
        <translation>Motif des fichiers</translation>
    </message>
    <message>
        <source>Which files the file list shows, such as *.jpg; patterns are separated by semicolons.</source>
        <translation>Les fichiers que montre la liste des fichiers, par exemple *.jpg&#xa0;; les motifs sont séparés par des points-virgules.</translation>
    </message>
    <message>
        <source>No picture</source>
        <translation>Aucune image</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>C&amp;opier</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Déplacer</translation>
    </message>
    <message>
        <source>&amp;Delete File</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>A target&apos;s key, or Space or Enter here, files the selected picture into it.</source>
        <translation>La touche d&apos;une cible, ou ici Espace ou Entrée, y classe l&apos;image sélectionnée.</translation>
    </message>
    <message>
        <source>Ed&amp;it Target</source>
        <translation>&amp;Modifier la cible</translation>
    </message>
    <message>
        <source>&amp;Remove Target</source>
        <translation>&amp;Retirer la cible</translation>
    </message>
    <message>
        <source>How many files were filed</source>
        <translation>Nombre de fichiers classés</translation>
    </message>
    <message>
        <source>What was done last</source>
        <translation>Dernière action</translation>
    </message>
    <message>
        <source>When the shown picture was taken</source>
        <translation>Date de prise de vue de l&apos;image affichée</translation>
    </message>
    <message>
        <source>The zoom</source>
        <translation>Le zoom</translation>
    </message>
    <message>
        <source>The pictures shown side by side</source>
        <translation>Les images affichées côte à côte</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Colonnes</translation>
    </message>
    <message>
        <source>Folder and file lists</source>
        <translation>Listes des dossiers et des fichiers</translation>
    </message>
    <message>
        <source>%1 × %2 pixels, %3</source>
        <translation>%1 × %2 pixels, %3</translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation>%1 × %2 pixels</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Create Folder</source>
        <translation>Créer le dossier</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Garder</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>Cancel Them</source>
        <translation>Les annuler</translation>
    </message>
    <message>
        <source>Don&apos;t Quit</source>
        <translation>Ne pas quitter</translation>
    </message>
    <message>
        <source>Skip This Step</source>
        <translation>Ignorer cette étape</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Keep Both</source>
        <translation>Garder les deux</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorer</translation>
    </message>
</context>
<context>
    <name>NewFolderDialog</name>
    <message>
        <source>New Folder</source>
        <translation>Nouveau dossier</translation>
    </message>
    <message>
        <source>Please Enter The Name Of The New Folder:</source>
        <translation>Veuillez saisir le nom du nouveau dossier&#xa0;:</translation>
    </message>
    <message>
        <source>Please enter a name for the new folder.</source>
        <translation>Veuillez saisir un nom pour le nouveau dossier.</translation>
    </message>
    <message>
        <source>A folder name cannot contain &quot;/&quot;, which separates the folders of a path.</source>
        <translation>Un nom de dossier ne peut pas contenir «&#xa0;/&#xa0;», qui sépare les dossiers d&apos;un chemin.</translation>
    </message>
    <message>
        <source>A folder name cannot contain a null character.</source>
        <translation>Un nom de dossier ne peut pas contenir de caractère nul.</translation>
    </message>
    <message>
        <source>&quot;.&quot; and &quot;..&quot; stand for the folder itself and the one above it; they cannot be the name of a new folder.</source>
        <translation>«&#xa0;.&#xa0;» et «&#xa0;..&#xa0;» désignent le dossier lui-même et celui du dessus&#xa0;; ils ne peuvent pas être le nom d&apos;un nouveau dossier.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created: %2.</source>
        <translation>Impossible de créer le dossier %1&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>PaneSplitter</name>
    <message>
        <source>Column divider</source>
        <translation>Séparateur de colonnes</translation>
    </message>
    <message>
        <source>Divider between the lists</source>
        <translation>Séparateur entre les listes</translation>
    </message>
</context>
<context>
    <name>PictureFormats</name>
    <message>
        <source>Qt&apos;s JPEG image plugin</source>
        <translation>greffon d&apos;images JPEG de Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s PNG support</source>
        <translation>prise en charge PNG de Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s GIF image plugin</source>
        <translation>greffon d&apos;images GIF de Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s BMP support</source>
        <translation>prise en charge BMP de Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s ICO image plugin</source>
        <translation>greffon d&apos;images ICO de Qt</translation>
    </message>
    <message>
        <source>Qt&apos;s WebP image plugin, from qt6-image-formats-plugins</source>
        <translation>greffon d&apos;images WebP de Qt, du paquet qt6-image-formats-plugins</translation>
    </message>
    <message>
        <source>Qt&apos;s TIFF image plugin, from qt6-image-formats-plugins</source>
        <translation>greffon d&apos;images TIFF de Qt, du paquet qt6-image-formats-plugins</translation>
    </message>
    <message>
        <source>libheif with an HEVC decoder</source>
        <translation>libheif avec un décodeur HEVC</translation>
    </message>
    <message>
        <source>libheif with an AV1 decoder</source>
        <translation>libheif avec un décodeur AV1</translation>
    </message>
    <message>
        <source>camera RAW</source>
        <translation>RAW d&apos;appareil photo</translation>
    </message>
</context>
<context>
    <name>PictureWords</name>
    <message>
        <source>%1; or %2</source>
        <comment>the last of a list of file name extensions</comment>
        <translation>%1&#xa0;; ou %2</translation>
    </message>
    <message>
        <source>; </source>
        <comment>between file name extensions</comment>
        <translation>&#xa0;; </translation>
    </message>
    <message>
        <source>This file type is not supported. Please select a file with the extension %1.</source>
        <translation>Ce type de fichier n&apos;est pas pris en charge. Veuillez sélectionner un fichier portant l&apos;extension %1.</translation>
    </message>
    <message>
        <source>The file changed while it was opened.</source>
        <translation>Le fichier a changé pendant son ouverture.</translation>
    </message>
    <message>
        <source>The file could not be read.</source>
        <translation>Impossible de lire le fichier.</translation>
    </message>
    <message>
        <source>The file could not be read: %1.</source>
        <translation>Impossible de lire le fichier&#xa0;: %1.</translation>
    </message>
    <message>
        <source>This file is empty: it holds no picture.</source>
        <translation>Ce fichier est vide&#xa0;: il ne contient aucune image.</translation>
    </message>
    <message>
        <source>This %1 picture is damaged and cannot be shown.</source>
        <translation>Cette image %1 est endommagée et ne peut pas être affichée.</translation>
    </message>
    <message>
        <source>This picture is in the %1 format, but its decoder (%2) is not installed.</source>
        <translation>Cette image est au format %1, mais son décodeur (%2) n&apos;est pas installé.</translation>
    </message>
    <message>
        <source>This picture is in the %1 format, but its decoder module is from another version of Pictosort.</source>
        <translation>Cette image est au format %1, mais son module de décodage provient d&apos;une autre version de Pictosort.</translation>
    </message>
    <message>
        <source>This picture cannot be shown: it needs more memory than a picture may take.</source>
        <translation>Impossible d&apos;afficher cette image&#xa0;: il faudrait plus de mémoire qu&apos;une image ne peut en prendre.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: it needs more memory than a picture may take.</source>
        <translation>Impossible d&apos;afficher %1&#xa0;: il faudrait plus de mémoire qu&apos;une image ne peut en prendre.</translation>
    </message>
    <message>
        <source>This picture cannot be shown: its decoding would take too long.</source>
        <translation>Impossible d&apos;afficher cette image&#xa0;: son décodage prendrait trop de temps.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: its decoding would take too long.</source>
        <translation>Impossible d&apos;afficher %1&#xa0;: son décodage prendrait trop de temps.</translation>
    </message>
    <message>
        <source>This picture cannot be shown: its decoding took too long.</source>
        <translation>Impossible d&apos;afficher cette image&#xa0;: son décodage a pris trop de temps.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: its decoding took too long.</source>
        <translation>Impossible d&apos;afficher %1&#xa0;: son décodage a pris trop de temps.</translation>
    </message>
    <message>
        <source>This picture cannot be shown: the decoder failed.</source>
        <translation>Impossible d&apos;afficher cette image&#xa0;: le décodeur a échoué.</translation>
    </message>
    <message>
        <source>%1 cannot be shown: the decoder failed.</source>
        <translation>Impossible d&apos;afficher %1&#xa0;: le décodeur a échoué.</translation>
    </message>
    <message>
        <source>Taken %1</source>
        <translation>Prise de vue le %1</translation>
    </message>
    <message>
        <source>Modified %1</source>
        <translation>Modifié le %1</translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>The HEIF, JPEG XL and RAW decoder module (%1) is from another version; those pictures cannot be shown until Pictosort is installed again.</source>
        <translation>Le module de décodage HEIF, JPEG XL et RAW (%1) provient d&apos;une autre version&#xa0;; ces images ne pourront pas être affichées tant que Pictosort n&apos;aura pas été réinstallé.</translation>
    </message>
</context>
<context>
    <name>SortingView</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>No picture</source>
        <translation>Aucune image</translation>
    </message>
    <message>
        <source>Filmstrip</source>
        <translation>Pellicule</translation>
    </message>
    <message>
        <source>Full-screen view</source>
        <translation>Vue plein écran</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>No targets</source>
        <translation>Aucune cible</translation>
    </message>
    <message>
        <source>Targets: %1</source>
        <translation>Cibles&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>TargetCommands</name>
    <message>
        <source>There are no Targets to remove!</source>
        <translation>Il n&apos;y a aucune cible à retirer&#xa0;!</translation>
    </message>
    <message>
        <source>No Target Selected</source>
        <translation>Aucune cible sélectionnée</translation>
    </message>
</context>
<context>
    <name>TargetDialogs</name>
    <message>
        <source>A target name or folder cannot contain a double quote or a line break.</source>
        <translation>Le nom ou le dossier d&apos;une cible ne peut contenir ni guillemet droit double ni saut de ligne.</translation>
    </message>
    <message>
        <source>Sorry, this version only supports 25 targets.</source>
        <translation>Désolé, cette version ne prend en charge que 25 cibles.</translation>
    </message>
    <message>
        <source>The target this folder was picked for has been removed meanwhile. Nothing was changed.</source>
        <translation>La cible pour laquelle ce dossier a été choisi a été retirée entre-temps. Rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>TargetTable</name>
    <message>
        <source>%1, no folder</source>
        <translation>%1, sans dossier</translation>
    </message>
    <message>
        <source>%1, %2, no folder</source>
        <translation>%1, %2, sans dossier</translation>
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
        <translation>le dossier de la cible %1 n&apos;est pas du texte UTF-8</translation>
    </message>
    <message>
        <source>the name of target %1 is not UTF-8 text</source>
        <translation>le nom de la cible %1 n&apos;est pas du texte UTF-8</translation>
    </message>
    <message>
        <source>the folder of target %1 holds a double quote</source>
        <translation>le dossier de la cible %1 contient un guillemet droit double</translation>
    </message>
    <message>
        <source>the name of target %1 holds a double quote</source>
        <translation>le nom de la cible %1 contient un guillemet droit double</translation>
    </message>
    <message>
        <source>the folder of target %1 is longer than %2 bytes</source>
        <translation>le dossier de la cible %1 dépasse %2 octets</translation>
    </message>
    <message>
        <source>the name of target %1 is longer than %2 bytes</source>
        <translation>le nom de la cible %1 dépasse %2 octets</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>The targets file %1 could not be read: %2. It will not be overwritten.</source>
        <translation>Le fichier des cibles %1 n&apos;a pas pu être lu&#xa0;: %2. Il ne sera pas écrasé.</translation>
    </message>
    <message numerus="yes">
        <source>The targets file %1 is too large to be read (%2 bytes). It will not be overwritten.</source>
        <translation>
            <numerusform>Le fichier des cibles %1 est trop volumineux pour être lu (%2 octet). Il ne sera pas écrasé.</numerusform>
            <numerusform>Le fichier des cibles %1 est trop volumineux pour être lu (%2 octets). Il ne sera pas écrasé.</numerusform>
        </translation>
    </message>
    <message>
        <source>The targets file %1 holds text the program cannot show as it is: %2. The file keeps it as it is unless you edit those targets.</source>
        <translation>Le fichier des cibles %1 contient du texte que le programme ne peut pas afficher tel quel&#xa0;: %2. Le fichier le garde tel quel, sauf si vous modifiez ces cibles.</translation>
    </message>
    <message>
        <source>; </source>
        <comment>between the fields named in a list</comment>
        <translation>&#xa0;; </translation>
    </message>
    <message>
        <source>The file could not be read when the program started, so it was not replaced</source>
        <translation>Le fichier n&apos;a pas pu être lu au démarrage du programme, il n&apos;a donc pas été remplacé</translation>
    </message>
    <message>
        <source>Could not save the targets to %1: %2</source>
        <translation>Impossible d&apos;enregistrer les cibles dans %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>a file and why it could not be copied</comment>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Your targets are saved in %1.</source>
        <translation>Vos cibles sont enregistrées dans %1.</translation>
    </message>
</context>
</TS>
