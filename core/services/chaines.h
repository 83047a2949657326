#pragma once

#include <QString>

// The program's string table: id -> French text, used exactly as written.
// An id that the table does not hold gives an empty text.
QString Chaine(int id);

// The first or second line of a command's string: the status-bar prompt
// (line 0) and the tool tip (line 1), as the class library splits them.
QString LigneChaine(int id, int ligne);
