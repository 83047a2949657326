/*
 * Implements a record set over an SQLite connection opened through QtSql, read lazily: the pending
 * query in m_requeteLignes is run on the first count, move or field read, and its rows are kept in
 * m_lignes with their rowid apart. Moves skip rows marked deleted, and m_pos may sit one before
 * the first or one past the last row, which IsBOF and IsEOF read as the ends. AddNew or Edit fill
 * the buffer m_tampon, SetFieldValue marks fields in m_modifie, and Update writes only the marked
 * ones, by INSERT or by UPDATE on the row's rowid, after checking the unique names. Delete removes
 * by rowid and leaves the row marked in place.
 */
#include "core/db/recordset.h"

#include "core/db/schema.h"
#include "core/db/sqlinterne.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

namespace {
DbError pasDeLigne()
{
    return DbError(DbError::Nature::PasEnregistrementCourant, QStringLiteral("Aucun enregistrement en cours."));
}
} // namespace

Recordset::~Recordset() = default;

// After Close the pending read is gone, so the set looks empty (moves throw
// PasEnregistrementCourant) and every write check fails on m_ouvert.
void Recordset::Close()
{
    m_ouvert = false;
    m_requeteLignes.clear();
    m_lignes.clear();
    m_pos = -1;
    m_mode = Mode::Lecture;
}

void Recordset::ajouteLignes(QSqlQuery& q) const
{
    const int nbChamps = q.record().count();
    while (q.next()) {
        Ligne l;
        l.valeurs.reserve(m_noms.size());
        for (int i = 0; i < nbChamps; ++i) {
            // The rowid column goes into rowid rather than valeurs, so the positions left line up
            // with the field indexes GetFieldValue uses, and Update and Delete can find the row by
            // it.
            if (i == m_colonneRowid)
                l.rowid = q.value(i).toLongLong();
            else
                l.valeurs << q.value(i);
        }
        m_lignes.push_back(std::move(l));
    }
}

void Recordset::litLignes() const
{
    if (m_requeteLignes.isEmpty())
        return;
    if (!m_ouvert)
        throw DbError(DbError::Nature::ObjetInvalide, QStringLiteral("L'objet n'est plus valide."));
    const QSqlDatabase db = QSqlDatabase::database(m_connexion, false);
    if (!db.isOpen())
        throw DbError(DbError::Nature::ObjetInvalide, QStringLiteral("La base n'est pas ouverte."));
    // The rows written through this set since it was opened are in the
    // table already: they come with the others, in their place.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    SqlInterne::Execute(q, m_requeteLignes, {});
    // Cleared once run, so the read happens at most once; later calls return at once and see the
    // rows as first read plus those Update appended.
    m_requeteLignes.clear();
    ajouteLignes(q);
}

int Recordset::suivant(int depuis, int pas) const
{
    // Steps by pas (+1 or -1) over rows marked deleted. Example: four rows with row 1 deleted,
    // suivant(0, +1) gives 2 and suivant(3, +1) gives 4, the end that IsEOF reports.
    int i = depuis + pas;
    while (i >= 0 && i < int(m_lignes.size()) && m_lignes[size_t(i)].supprimee)
        i += pas;
    return i;
}

int Recordset::GetRecordCount() const
{
    litLignes();
    // Deleted rows stay in m_lignes so that positions do not shift; the count leaves them out.
    return int(m_lignes.size()) - m_nbSupprimees;
}

bool Recordset::IsEOF() const { return GetRecordCount() == 0 || m_pos >= int(m_lignes.size()); }

bool Recordset::IsBOF() const { return GetRecordCount() == 0 || m_pos < 0; }

void Recordset::MoveFirst()
{
    // A set with at least one live row always has one for suivant to land on, so m_pos ends on a
    // real row.
    if (GetRecordCount() == 0)
        throw pasDeLigne();
    // A move drops an unfinished AddNew or Edit, as CancelUpdate does, so field reads go back to
    // the current row instead of the buffer.
    m_mode = Mode::Lecture;
    m_pos = suivant(-1, +1);
}

void Recordset::MoveLast()
{
    if (GetRecordCount() == 0)
        throw pasDeLigne();
    m_mode = Mode::Lecture;
    m_pos = suivant(int(m_lignes.size()), -1);
}

void Recordset::MoveNext()
{
    // From the last live row MoveNext lands on m_lignes.size(); a second MoveNext then throws.
    if (IsEOF())
        throw pasDeLigne();
    m_mode = Mode::Lecture;
    m_pos = suivant(m_pos, +1);
}

void Recordset::MovePrev()
{
    if (IsBOF())
        throw pasDeLigne();
    m_mode = Mode::Lecture;
    m_pos = suivant(m_pos, -1);
}

// Names match without regard to case because they are looked up lower-cased; an unknown name gives
// -1.
int Recordset::indexChamp(const QString& nom) const { return m_index.value(nom.toLower(), -1); }

int Recordset::indexChampOuErreur(const QString& nom) const
{
    const int i = indexChamp(nom);
    if (i < 0)
        throw DbError(DbError::Nature::ChampInconnu,
                      QStringLiteral("Élément non trouvé dans cette collection : %1").arg(nom));
    return i;
}

const Recordset::Ligne& Recordset::ligneCourante() const
{
    litLignes();
    if (m_pos < 0 || m_pos >= int(m_lignes.size()))
        throw pasDeLigne();
    const Ligne& l = m_lignes[size_t(m_pos)];
    if (l.supprimee)
        throw DbError(DbError::Nature::EnregistrementSupprime, QStringLiteral("L'enregistrement est supprimé."));
    return l;
}

QVariant Recordset::GetFieldValue(int index) const
{
    if (index < 0 || index >= m_noms.size())
        throw DbError(DbError::Nature::ChampInconnu,
                      QStringLiteral("Élément non trouvé dans cette collection : %1").arg(index));
    // During AddNew or Edit the buffer is read, so a value just set reads back before Update;
    // after AddNew an unset field reads as null, except the key filled in by AddNew.
    if (m_mode != Mode::Lecture)
        return m_tampon.value(index);
    return ligneCourante().valeurs.value(index);
}

QVariant Recordset::GetFieldValue(const QString& nom) const { return GetFieldValue(indexChampOuErreur(nom)); }

QString Recordset::Texte(const QString& nom) const
{
    const QVariant v = GetFieldValue(nom);
    return v.isNull() ? QString() : v.toString();
}

int Recordset::Entier(const QString& nom) const
{
    const QVariant v = GetFieldValue(nom);
    bool ok = false;
    const int n = v.toInt(&ok);
    if (ok)
        return n;
    const double d = v.toDouble(&ok);
    return ok ? int(d) : 0;
}

double Recordset::Reel(const QString& nom) const
{
    bool ok = false;
    const double d = GetFieldValue(nom).toDouble(&ok);
    return ok ? d : 0.0;
}

void Recordset::verifieModifiable() const
{
    if (!m_ouvert)
        throw DbError(DbError::Nature::ObjetInvalide, QStringLiteral("L'objet n'est plus valide."));
    if (!CanUpdate())
        throw DbError(
            DbError::Nature::ObjetLectureSeule,
            QStringLiteral("Impossible de mettre à jour : la base de données ou l'objet est en lecture seule."));
}

void Recordset::AddNew()
{
    verifieModifiable();
    m_tampon = QVector<QVariant>(m_noms.size());
    m_modifie = QVector<bool>(m_noms.size(), false);
    m_cleNouvelle = -1;
    if (!m_colonneCle.isEmpty()) {
        // The key the row will get, known before it is written, as the
        // cellar code expects of an auto-numbered key.
        QSqlQuery q(QSqlDatabase::database(m_connexion, false));
        QString sql = QStringLiteral("SELECT max(%1) FROM %2")
                          .arg(SqlInterne::Crochets(m_colonneCle), SqlInterne::Crochets(m_table));
        SqlInterne::Execute(q, sql, {});
        // On an empty table max() gives null, read as 0, so the first key is 1.
        qint64 dernier = q.next() ? q.value(0).toLongLong() : 0;
        if (m_autoIncrement) {
            // An AUTOINCREMENT table never gives back a key it has already given. Example: max key
            // 41 but sqlite_sequence at 57 gives 58, the key SQLite would give too.
            SqlInterne::Execute(q, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {m_table});
            if (q.next())
                dernier = qMax(dernier, q.value(0).toLongLong());
        }
        // Keys are ints wherever the program carries them: none is given
        // past the last (nor wrapped round to another's).
        if (dernier >= Schema::EntierMax)
            throw DbError(SQLITE_FULL,
                          QStringLiteral("La table %1 n'a plus de clé libre pour une nouvelle ligne : sa "
                                         "dernière clé est %2, et Tonnelix n'en donne pas au-delà de %3.")
                              .arg(m_table)
                              .arg(dernier)
                              .arg(Schema::EntierMax));
        m_cleNouvelle = dernier + 1;
        const int i = indexChamp(m_colonneCle);
        if (i >= 0)
            m_tampon[i] = m_cleNouvelle;
    }
    m_mode = Mode::Ajout;
}

void Recordset::Edit()
{
    verifieModifiable();
    // Needs a current live row; the buffer starts as that row, so the local copy keeps unset
    // fields, while Update sends only the marked ones.
    const Ligne& l = ligneCourante();
    m_tampon = l.valeurs;
    m_modifie = QVector<bool>(m_noms.size(), false);
    m_mode = Mode::Edition;
}

void Recordset::SetFieldValue(const QString& nom, const QVariant& valeur)
{
    const int i = indexChampOuErreur(nom);
    if (m_mode == Mode::Lecture)
        throw DbError(DbError::Nature::PasEnEdition, QStringLiteral("Mise à jour sans AddNew ni Edit."));
    m_tampon[i] = valeur;
    m_modifie[i] = true;
}

void Recordset::CancelUpdate() { m_mode = Mode::Lecture; }

void Recordset::Update()
{
    if (m_mode == Mode::Lecture)
        throw DbError(DbError::Nature::PasEnEdition, QStringLiteral("Mise à jour sans AddNew ni Edit."));
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    QStringList colonnes;
    QVariantList valeurs;
    for (int i = 0; i < m_noms.size(); ++i) {
        // For AddNew the key column goes in with the precomputed key even when unset, so the row
        // gets the key that AddNew announced.
        if (m_modifie[i]
            || (m_mode == Mode::Ajout && m_noms[i].compare(m_colonneCle, Qt::CaseInsensitive) == 0
                && m_cleNouvelle > 0)) {
            colonnes << SqlInterne::Crochets(m_noms[i]);
            valeurs << m_tampon[i];
        }
    }
    verifieNomsUniques(q);
    if (m_mode == Mode::Ajout) {
        QString sql;
        // Nothing set and no key: the row takes the table's defaults.
        if (colonnes.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(SqlInterne::Crochets(m_table));
        else
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(SqlInterne::Crochets(m_table), colonnes.join(QLatin1Char(',')),
                           QStringList(colonnes.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        SqlInterne::Execute(q, sql, valeurs);
        // Rows not read yet are read with this one among them.
        if (m_requeteLignes.isEmpty()) {
            Ligne l;
            l.valeurs = m_tampon;
            l.rowid = q.lastInsertId().toLongLong();
            // A set past its end stays past its end, so IsEOF holds as before; otherwise the
            // current row does not change.
            const bool enFin = m_pos >= int(m_lignes.size());
            m_lignes.push_back(l);
            if (enFin)
                m_pos = int(m_lignes.size());
        }
    } else {
        // A move between Edit and Update ends the edit, so m_pos here is still the row Edit took.
        Ligne& l = m_lignes[size_t(m_pos)];
        if (!colonnes.isEmpty()) {
            QStringList affect;
            for (const QString& c : colonnes)
                affect << c + QStringLiteral(" = ?");
            valeurs << l.rowid;
            SqlInterne::Execute(q,
                                QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                    .arg(SqlInterne::Crochets(m_table), affect.join(QStringLiteral(", "))),
                                valeurs);
            // No row matched the rowid: it was removed by some other path since it was read.
            if (q.numRowsAffected() == 0)
                throw DbError(DbError::Nature::EnregistrementSupprime,
                              QStringLiteral("L'enregistrement est supprimé."));
        }
        l.valeurs = m_tampon;
    }
    m_mode = Mode::Lecture;
}

void Recordset::verifieNomsUniques(QSqlQuery& q) const
{
    // On Edit the row's own rowid is left out of the search, so keeping its own name is no
    // duplicate; on AddNew -1 is passed instead.
    const qint64 rowid = m_mode == Mode::Edition ? m_lignes[size_t(m_pos)].rowid : -1;
    for (const Schema::NomUnique& u : Schema::NomsUniques()) {
        if (m_table.compare(QLatin1String(u.table), Qt::CaseInsensitive) != 0)
            continue;
        const int i = indexChamp(QLatin1String(u.colonne));
        // Only values set in this edit and not null are checked; a column absent from this set is
        // skipped.
        if (i < 0 || !m_modifie[i] || m_tampon[i].isNull())
            continue;
        const QString colonne = SqlInterne::Crochets(QLatin1String(u.colonne));
        // Both sides pass through PLIE, so matching follows that function, case apart as the error
        // text says.
        SqlInterne::Execute(q,
                            QStringLiteral("SELECT 1 FROM %1 WHERE PLIE(%2) = PLIE(?) AND rowid <> ? LIMIT 1")
                                .arg(SqlInterne::Crochets(m_table), colonne),
                            {m_tampon[i].toString(), rowid});
        const bool double_ = q.next();
        // The read is closed before the next name is checked or the row is written through the
        // same query.
        q.finish();
        if (double_)
            throw DbError(DbError::Nature::ValeurEnDouble,
                          QStringLiteral("Valeur en double : « %1 » est déjà dans %2.%3, aux majuscules près.")
                              .arg(m_tampon[i].toString(), m_table, QLatin1String(u.colonne)));
    }
}

void Recordset::Delete()
{
    verifieModifiable();
    // The row is marked in place, hence the cast on the reference ligneCourante returns.
    Ligne& l = const_cast<Ligne&>(ligneCourante());
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    SqlInterne::Execute(q, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(SqlInterne::Crochets(m_table)),
                        {l.rowid});
    if (q.numRowsAffected() == 0)
        throw DbError(DbError::Nature::EnregistrementSupprime, QStringLiteral("L'enregistrement est supprimé."));
    // m_pos stays on the deleted row, so reading a field throws EnregistrementSupprime until the
    // next move, which skips it.
    l.supprimee = true;
    ++m_nbSupprimees;
    m_mode = Mode::Lecture;
}
