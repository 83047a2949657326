#pragma once

#include <QString>
#include <QStringList>

// The data files of the companion programs: Windows-1252 text, one record a
// line. A line ends with LF or CR LF; the last one may have no line end.
namespace Csv {

// The lines of the file, line ends removed; false when it cannot be read.
bool LitLignes(const QString& chemin, QStringList* lignes);

// "first";"second" (the first ";" separates; each side between its quotes).
bool DeuxChampsEntreGuillemets(const QString& ligne, QString* premier, QString* second);
// "first"; followed by anything, which is ignored.
bool PremierChampEntreGuillemets(const QString& ligne, QString* premier);

// The fields between the ";" of a line, empty ones kept in their place.
QStringList Champs(const QString& ligne);

} // namespace Csv
