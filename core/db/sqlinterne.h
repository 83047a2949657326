#pragma once

// Shared by the access object, its record sets and its readers only.

#include "core/db/dberreur.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;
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

// Binds the values, in order, to the ? of a statement run on the engine
// itself: the one binder of every such statement (the writes of many rows,
// the forward walks, the checks of a copy). A null value, and a null text or
// byte array, is NULL (Qt 6 holds a null QString as a value that is not
// null); a byte array is a blob; whole numbers are integers, past int as
// well, an unsigned one beyond the engine's range its digits; floating
// numbers are reals; anything else is the text Qt SQL would write. Gives
// SQLITE_OK, or the engine's code of the first value refused.
int Lie(sqlite3_stmt* s, const QVariantList& valeurs);

// Why the file at chemin could not be opened, in French for the usual
// causes (missing, a folder, locked, a read-only file or folder, not a
// cellar); its nature and the engine's code stay.
DbError ErreurOuverture(const DbError& e, const QString& chemin);

// A table or column name written in brackets (only names from the code's
// fixed lists reach it).
QString Crochets(const QString& nom);

} // namespace SqlInterne
