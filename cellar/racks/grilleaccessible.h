#pragma once

// What a screen reader reaches of a rack grid: the grid is a table whose
// children are the rack's cells, each named by its row and column with what
// stands there, and each with a press action that does what a click does.
namespace GrilleAccessible {

// Makes the program's rack grids known to the accessibility layer (once).
void Installe();

// Index of a cell among the grid's accessible children.
int IndexCase(int colonne, int rangee, int nbColonnes);

} // namespace GrilleAccessible
