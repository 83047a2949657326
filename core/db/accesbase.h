#pragma once

// Reading and writing the cellar database, which way when:
//
// - A row or a short list that is read, edited or added to, with the box of
//   a failed open: the current record set, OuvreRequete or OuvreTable with
//   the caller's label, and a FermeRequeteEnSortie made beside the open so
//   that no return or exception leaves it open; its Ferme() closes the set
//   sooner, once it is read. There is one current record set: an open closes
//   the one before, so a function that holds it calls nothing that opens
//   another. A box is such a call: while it waits for its user, its event
//   loop goes on serving the windows under it (a tool tip over a rack, a
//   repaint), and a handler that opened the current set would close the one
//   the function still holds. So the set is closed before any box.
// - A record set that must stay open while others are opened (a walk that
//   looks up each row elsewhere), or a read that shows no box of its own:
//   OuvreRecordsetRequete or OuvreRecordsetTable, owned by the caller.
// - A long list read once, row after row, without editing it (the cellar
//   tree, the search list, the printed lists, the exports): ParcourtRequete
//   (core/db/parcours.h), the fast path. Its columns are read by name
//   (ColonneLue) unless the query's text stands beside the walk.
// - One value (a count, a key, a setting): Valeur. A statement that returns
//   no rows: Execute; the same statement for many rows: Instruction. Writes
//   that go together: Transaction.
//
// Every value of a query is a bound parameter (the ? of its text); table and
// column names come from fixed lists only.

#include "core/db/dberreur.h"
#include "core/db/recordset.h"
#include "core/services/boites.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

// Full path of the cellar database file: read by the access object's
// constructor, left holding the path actually opened.
extern QString ParaDB;

// The one database access object of the program: the open cellar database
// and "the" current record set. Reached through g_pAccesBase.
class CAccesBase {
public:
    // Main program: finds the file (ParaDB, else Tonnelix.mdb beside the
    // program) and opens it; when that fails, shows the two error boxes and
    // ends the process with exit code 0.
    CAccesBase();
    // Companion programs: opens exactly this file; on failure the same two
    // boxes, then the process ends with the given exit code.
    CAccesBase(const QString& chemin, int codeSortieEchec);
    ~CAccesBase();
    CAccesBase(const CAccesBase&) = delete;
    CAccesBase& operator=(const CAccesBase&) = delete;

    // The current record set (table-type after OuvreTable, query after
    // OuvreRequete); null when none is open.
    std::unique_ptr<Recordset> m_pRecordset;

    const QString& Chemin() const { return m_chemin; }
    // Name of the Qt SQL connection of the open file (core/db only).
    const QString& Connexion() const { return m_connexion; }
    bool EstOuverte() const { return m_ouverte; }
    // Backup and restore close the file and open it again. While it is
    // closed every read and write throws DbError::Nature::ObjetInvalide, so no
    // caller can reach a file that is being replaced; record sets opened
    // before stay tied to the old connection and can no longer write.
    void Ferme();
    void Rouvre(); // throws DbError

    // Record sets (throw DbError). The routines below keep one of them as
    // the current record set; these give the caller its own.
    std::unique_ptr<Recordset> OuvreRecordsetTable(const QString& table);
    std::unique_ptr<Recordset> OuvreRecordsetRequete(const QString& sql, const QVariantList& valeurs = {});

    // Runs one statement that returns no rows (throws DbError); gives the
    // number of rows changed.
    int Execute(const QString& sql, const QVariantList& valeurs = {});
    // First column of the first row of a query, null when there is no row.
    QVariant Valeur(const QString& sql, const QVariantList& valeurs = {});

    bool TableExiste(const QString& table);
    QStringList Colonnes(const QString& table);
    // Column names compared without regard to case; false for a missing table.
    bool ColonneExiste(const QString& table, const QString& colonne);
    // For a select list: "TABLE.colonne", or an empty text under the
    // column's name when the file does not have that column yet.
    QString ColonneOuVide(const QString& table, const QString& colonne);

    // Nested transactions (the outermost takes the write lock at once, the
    // inner ones are savepoints); used through Transaction below.
    void DebutTransaction();
    void ValideTransaction();
    void AnnuleTransaction();

    // How long an open or a write waits for another program's lock (ms).
    static void FixeDelaiOccupe(int ms);
    static int DelaiOccupe();

private:
    // Opens m_chemin without boxes (throws DbError): the shared step of both
    // constructors, also used to reopen.
    void ouvre();
    static QString ConnexionPour(const QString& chemin);
    // The table's name as the file spells it; "" when the file has none.
    QString nomTable(const QString& table);
    // The rows of a query; updatable when tableReelle names its one table;
    // read when first needed with lignesALaDemande.
    std::unique_ptr<Recordset> ouvreJeu(const QString& sql, const QVariantList& valeurs, const QString& tableReelle,
                                        bool lignesALaDemande = false);
    QString m_chemin;
    QString m_connexion;
    bool m_ouverte = false;
    int m_profondeur = 0;
};

extern CAccesBase* g_pAccesBase;

// A key read from a row (a new row's, after AddNew, included) as the
// program carries it: an int. A value that is no whole number, or one
// outside int, throws DbError: it is never cut down to another row's key.
int CleLue(const QVariant& valeur);

struct sqlite3;
struct sqlite3_stmt;

// One statement that returns no rows, prepared once and run once per list
// of values: the writes of many rows (an import). It runs on the engine of
// the base's connection itself, without Qt SQL's work around each run (it
// costs more than the engine's own at 100,000 rows). Its values are bound
// as every statement on the engine binds them: a null value, or a null
// text, is written NULL, a byte array as a blob. Throws DbError.
class Instruction {
public:
    explicit Instruction(const QString& sql, CAccesBase* base = g_pAccesBase);
    ~Instruction();
    Instruction(const Instruction&) = delete;
    Instruction& operator=(const Instruction&) = delete;
    void Execute(const QVariantList& valeurs);

private:
    sqlite3* m_h = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

// All or nothing: writes made between the construction and Valide() are kept
// only when Valide() is called; otherwise the destructor takes them back.
class Transaction {
public:
    explicit Transaction(CAccesBase* base = g_pAccesBase);
    ~Transaction();
    void Valide();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    CAccesBase* m_base;
    bool m_fini = false;
};

// Where the box of a failed open goes: by default it is shown at once. A
// caller that must not wait on its user now (a companion program's fill,
// which holds the cellar's write lock until it is over) gives a list: the
// box is added to it, over that owner, for the caller to show later.
struct BoiteDifferee {
    QList<Boites::Demande>* boites = nullptr;
    QWidget* proprietaire = nullptr;
};

// The routines around the current record set. Each open takes the caller's
// label ("Class::Function"), shown in the error box when the open fails; a
// failed open shows the box (or defers it), leaves nothing open and
// returns 0.
int OuvreTable(const QString& label, const QString& table, const BoiteDifferee& differee = {});
void FermeTable();
int OuvreRequete(const QString& label, const QString& sql, const QVariantList& valeurs = {},
                 const BoiteDifferee& differee = {});
void FermeRequete();

// Closes the current record set when it goes out of scope, whichever
// return or exception leaves the scope, and at once with Ferme(): before a
// box, or before the next open of the same function. Made beside each
// OuvreRequete or OuvreTable of a function (the one guard of the function
// closes each set it opens); a function that leaves its record set open for
// its caller has none, its caller does.
struct FermeRequeteEnSortie {
    FermeRequeteEnSortie() = default;
    ~FermeRequeteEnSortie() { FermeRequete(); }
    FermeRequeteEnSortie(const FermeRequeteEnSortie&) = delete;
    FermeRequeteEnSortie& operator=(const FermeRequeteEnSortie&) = delete;
    void Ferme() { FermeRequete(); }
};

// The database error box.
void AfficheErreurDao(const DbError& e);
