#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariantList>
#include <functional>

struct sqlite3_stmt;

// A column of a walk, named as its query names it (an AS name, else the
// column's own name), without regard to case; the first of that name when
// the query has several. Its position is looked up at its first read in
// each walk and kept, so reading by name costs a walk no more than reading
// by position. Made once, for instance beside the query's text.
class ColonneLue {
public:
    constexpr explicit ColonneLue(const char* nom) : m_nom(nom) {}

private:
    friend class LigneLue;
    const char* m_nom;
    mutable quint64 m_parcours = 0; // the walk m_position was found in
    mutable int m_position = -1;
};

// A forward walk over the rows of a read-only query, for the large reads
// that only look at each row once (the cellar tree): no row is kept and no
// variant is made, so a cellar of thousands of purchases is read at the
// engine's own pace. Everything that edits or moves back uses a Recordset.
class LigneLue {
public:
    // Columns by position, as the query lists them: for a query of one
    // column, or one whose text stands beside the walk.
    QString Texte(int colonne) const; // null gives ""
    int Entier(int colonne) const;    // null gives 0
    double Reel(int colonne) const;   // null gives 0
    bool EstNul(int colonne) const;
    // The text as the engine holds it (UTF-8), valid until the next row:
    // for a reader that keeps many texts without making a QString of each.
    QByteArrayView Octets(int colonne) const; // null gives an empty view

    // Columns by name. A name the query does not have stops the walk as a
    // query that cannot be run does (its box, ParcourtRequete gives 0).
    QString Texte(const ColonneLue& c) const { return Texte(position(c)); }
    int Entier(const ColonneLue& c) const { return Entier(position(c)); }
    double Reel(const ColonneLue& c) const { return Reel(position(c)); }
    bool EstNul(const ColonneLue& c) const { return EstNul(position(c)); }
    QByteArrayView Octets(const ColonneLue& c) const { return Octets(position(c)); }

private:
    friend int ParcourtRequete(const QString&, const QString&, const QVariantList&,
                               const std::function<void(const LigneLue&)>&);
    LigneLue(sqlite3_stmt* s, quint64 parcours) : m_stmt(s), m_parcours(parcours) {}
    int position(const ColonneLue& c) const { return c.m_parcours == m_parcours ? c.m_position : trouve(c); }
    int trouve(const ColonneLue& c) const;
    sqlite3_stmt* m_stmt;
    quint64 m_parcours;
};

// Runs the query on the open database and hands each row, in order, to f.
// When the query cannot be run, or its read fails part-way or f reads a
// column by a name the query does not have (the rows before have been
// handed on), shows the box of OuvreRequete with the caller's label and
// returns 0.
int ParcourtRequete(const QString& label, const QString& sql, const QVariantList& valeurs,
                    const std::function<void(const LigneLue&)>& f);
