#pragma once

class QPushButton;

/// Draws the button's face in exactly its palette's Button colour, with a raised edge that sinks while it is
/// pressed and a dark frame on the default button. The application's style (Fusion) shades a face with a
/// gradient made from that colour, so "Delete File" would show #FE8181…#FB6262 instead of its red and the grey
/// buttons #E0E0E0 instead of #C0C0C0. Everything but the face (text, focus, size) stays the style's.
void useSolidFace(QPushButton* button);
