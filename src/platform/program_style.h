#pragma once

/// Makes the application's style Fusion, with the two things of it that the main window uses and Fusion reads
/// from PNG files drawn in code instead: the menu bar's button for menus that do not fit, and the group box's
/// frame. Qt's image reader loads every image plugin before it tries its own PNG decoder, which costs a tenth
/// of the start-up; this way starting without a picture loads none. Call once, after the QApplication is made
/// and before the first window.
void useProgramStyle();
