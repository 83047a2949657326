#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

class QSqlQuery;

// A record set: the rows of one query or one table, with a current row.
//
// A query's rows are read when the set is opened; a table-type set
// (OuvreTable) reads its rows only when it is first read or moved, so that
// a table opened to add rows reads none. A table-type set and a query on a
// single table (SELECT ... FROM table [WHERE ...] [ORDER BY ...])
// can be updated: AddNew, Edit, SetFieldValue, Update and Delete write
// through to the database at once. Queries over joins are read-only.
//
// Field names are compared without regard to case; a field of a join can
// also be named "TABLE.column". Errors are thrown as DbError.
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool IsOpen() const { return m_ouvert; }
    void Close();

    // Position. Empty set: both end markers are true.
    bool IsEOF() const;
    bool IsBOF() const;
    void MoveFirst(); // DbError 3021 on an empty set
    void MoveLast();  // DbError 3021 on an empty set
    void MoveNext();  // past the last row: IsEOF(); at the end already: 3021
    void MovePrev();  // before the first row: IsBOF(); at the start already: 3021
    int GetRecordCount() const;

    int GetFieldCount() const { return m_noms.size(); }
    QString GetFieldName(int i) const { return m_noms.value(i); }
    bool HasField(const QString& nom) const { return indexChamp(nom) >= 0; }

    // Values of the current row (or of the edit buffer during AddNew/Edit).
    QVariant GetFieldValue(const QString& nom) const;
    QVariant GetFieldValue(int index) const;
    QString Texte(const QString& nom) const; // null gives ""
    int Entier(const QString& nom) const;    // null or not a number gives 0
    double Reel(const QString& nom) const;   // null or not a number gives 0

    // Updating.
    bool CanUpdate() const { return !m_table.isEmpty(); }
    const QString& Table() const { return m_table; }
    // Starts a new row; the auto-numbered key (if the table has one) can be
    // read at once with GetFieldValue.
    void AddNew();
    void Edit();
    void SetFieldValue(const QString& nom, const QVariant& valeur);
    void Update();
    void CancelUpdate();
    void Delete();

private:
    friend class CAccesBase;
    Recordset() = default;

    struct Ligne {
        QVector<QVariant> valeurs;
        qint64 rowid = -1;
        bool supprimee = false;
    };
    enum class Mode { Lecture, Ajout, Edition };

    // Reads the rows a table-type set has not read yet (throws DbError).
    void litLignes() const;
    // The rows of q, from its next one on.
    void ajouteLignes(QSqlQuery& q) const;
    int indexChamp(const QString& nom) const;
    int indexChampOuErreur(const QString& nom) const;
    const Ligne& ligneCourante() const;
    void verifieModifiable() const;
    int suivant(int depuis, int pas) const;
    // A name that Schema::NomsUniques() holds once, already in another row
    // with other capitals: DbError 3022, as its unique index would say.
    void verifieNomsUniques(QSqlQuery& q) const;

    QString m_connexion;
    bool m_ouvert = false;
    QString m_table;      // base table of an updatable set
    QString m_colonneCle; // its INTEGER PRIMARY KEY column, if any
    bool m_autoIncrement = false;
    QStringList m_noms;
    QHash<QString, int> m_index;
    int m_colonneRowid = -1; // in the query's columns; -1 when it has none
    // Rows not read yet: the query that reads them, empty once it has run.
    mutable QString m_requeteLignes;
    mutable std::vector<Ligne> m_lignes;
    int m_pos = -1;
    int m_nbSupprimees = 0;

    Mode m_mode = Mode::Lecture;
    QVector<QVariant> m_tampon;
    QVector<bool> m_modifie;
    qint64 m_cleNouvelle = -1;
};
