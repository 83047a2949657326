#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>
#include <functional>

struct sqlite3_stmt;

// A forward walk over the rows of a read-only query, for the large reads
// that only look at each row once (the cellar tree): no row is kept and no
// variant is made, so a cellar of thousands of purchases is read at the
// engine's own pace. Everything that edits or moves back uses a Recordset.
class LigneLue {
public:
    // Columns by position, as the query lists them.
    QString Texte(int colonne) const;  // null gives ""
    int Entier(int colonne) const;     // null gives 0
    double Reel(int colonne) const;    // null gives 0
    bool EstNul(int colonne) const;
    // The text as the engine holds it (UTF-8), valid until the next row:
    // for a reader that keeps many texts without making a QString of each.
    QByteArrayView Octets(int colonne) const; // null gives an empty view

private:
    friend int ParcourtRequete(const QString&, const QString&, const QVariantList&,
                               const std::function<void(const LigneLue&)>&);
    explicit LigneLue(sqlite3_stmt* s) : m_stmt(s) {}
    sqlite3_stmt* m_stmt;
};

// Runs the query on the open database and hands each row, in order, to f.
// When the query cannot be run, or its read fails part-way (the rows before
// have been handed on), shows the box of OuvreRequete with the caller's
// label and returns 0.
int ParcourtRequete(const QString& label, const QString& sql, const QVariantList& valeurs,
                    const std::function<void(const LigneLue&)>& f);
