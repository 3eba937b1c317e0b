#pragma once

#include <QString>

class QWidget;
class SortingView;

/// Gives the program's own painted widgets the roles a screen reader needs: the preview and the full-screen
/// view's picture are graphics, the status bar's texts are status bars whose name is the whole text (not the cut
/// one shown). Installed once for the process; later calls do nothing.
void useProgramAccessibility();

/// Marks a widget that only decorates (a line, a background): a screen reader passes over it as over empty room.
void markDecoration(QWidget* widget);

/// Says that the full-screen view's picture or line changed (their names and descriptions follow).
void announcePartsChanged(SortingView* view);

/// Raises the accessibility event for a change of `widget`'s accessible name, as QWidget::setAccessibleName()
/// does, for a widget whose name comes from elsewhere (a StatusText's whole text). AT-SPI sends it as
/// object:property-change:accessible-name, which screen readers speak for a status bar.
void announceNameChange(QWidget* widget);
