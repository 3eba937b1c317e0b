#pragma once

class QComboBox;
class QPushButton;

/// Draws the button's face in exactly its palette's Button colour, with a raised edge that sinks while it is
/// pressed and a dark frame on the default button. The application's style (Fusion) shades a face with a
/// gradient made from that colour, so "Delete File" would show #FE8181…#FB6262 instead of its red and the grey
/// buttons #E0E0E0 instead of #C0C0C0. Everything but the face (text, focus, size) stays the style's.
void useSolidFace(QPushButton* button);

/// Draws a drop-down list (not editable) as a field: a sunken edge around exactly its palette's Base colour,
/// with the drop-down button at its right a solid button in the Button colour. Fusion draws such a list as a
/// button, shaded from the Button colour, so the main window's white drive list showed a grey gradient
/// (#DDDDDD to #C6C6C6) and the folder pickers' #C0C0FF a lavender one. The text stays the style's.
void useSolidFace(QComboBox* list);
