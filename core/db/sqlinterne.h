#pragma once

// Shared by the access object, its record sets and its readers only.

#include "core/db/dberreur.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

struct sqlite3;
class QSqlDatabase;

namespace SqlInterne {

// The engine's handle of a connection; null when it has none.
sqlite3* Moteur(const QSqlDatabase& db);

// A Qt SQL error as the program's database error.
DbError Erreur(const QSqlError& e);
// The same from the engine's own (extended) result code and message.
DbError Erreur(int code, const QString& texte);

// Prepares and runs a statement with bound values; throws DbError.
void Execute(QSqlQuery& q, const QString& sql, const QVariantList& valeurs);

// Why the file at chemin could not be opened, in French for the usual
// causes (missing, a folder, locked, a read-only file or folder, not a
// cellar); its nature and the engine's code stay.
DbError ErreurOuverture(const DbError& e, const QString& chemin);

// A table or column name written in brackets (only names from the code's
// fixed lists reach it).
QString Crochets(const QString& nom);

} // namespace SqlInterne
