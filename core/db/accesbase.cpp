#include "core/db/accesbase.h"

#include "core/db/schema.h"
#include "core/db/sqlinterne.h"
#include "core/services/boites.h"
#include "core/services/chaines.h"
#include "core/services/fichiers.h"
#include "core/services/programme.h"
#include "core/services/texte.h"
#include "core/services/trace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <sqlite3.h>

QString ParaDB;
CAccesBase* g_pAccesBase = nullptr;

namespace {

int g_delaiOccupeMs = 5000;

// PLIE(text): the name folded as Texte::Plie folds it, so that queries can
// compare names without regard to case for every letter, not only ASCII.
void FonctionPlie(sqlite3_context* ctx, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* texte = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const QByteArray plie = Texte::Plie(QString::fromUtf8(texte, sqlite3_value_bytes(args[0]))).toUtf8();
    sqlite3_result_text(ctx, plie.constData(), int(plie.size()), SQLITE_TRANSIENT);
}

void EnregistreFonctions(const QSqlDatabase& db)
{
    sqlite3* h = SqlInterne::Moteur(db);
    if (!h)
        return;
    sqlite3_create_function_v2(h, "PLIE", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, FonctionPlie, nullptr,
                               nullptr, nullptr);
}
const QString ColonneRowid = QStringLiteral("__rowid__");

QString cheminAffiche(const QString& chemin) { return QDir::toNativeSeparators(chemin); }

// A cellar holds the base tables; throws DbError::Nature::PasUneCave otherwise.
void verifieTablesDeBase(QSqlQuery& q)
{
    for (const Schema::Table& t : Schema::TablesBase()) {
        SqlInterne::Execute(
            q, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {t.nom});
        const bool existe = q.next();
        q.finish();
        if (!existe)
            throw DbError(
                DbError::Nature::PasUneCave,
                QStringLiteral("Ce fichier n'est pas une cave Tonnelix : il n'a pas de table %1.").arg(t.nom));
    }
}

// A file still in rollback journal needs the file to itself for an instant
// to go over to the write-ahead log, and the engine says "busy" at once
// then, without its busy wait: another program's short writes are waited
// for here, as long as for any other lock.
void passeEnJournalWal(QSqlQuery& q)
{
    QElapsedTimer attente;
    attente.start();
    for (;;) {
        try {
            SqlInterne::Execute(q, QStringLiteral("PRAGMA journal_mode=WAL"), {});
            return;
        } catch (const DbError& e) {
            if (e.codePrimaire() != SQLITE_BUSY || attente.elapsed() >= g_delaiOccupeMs)
                throw;
        }
        q.finish();
        QThread::msleep(10);
    }
}

} // namespace

// A file that could not be opened, told in French for the usual causes; the
// error's nature and the engine's code stay, for whoever has to look further.
// A cause is read from the engine's own code only: an error the program
// raised itself has none, and keeps its text.
DbError SqlInterne::ErreurOuverture(const DbError& e, const QString& chemin)
{
    if (e.nature() == DbError::Nature::PasUneCave)
        return e;
    const QFileInfo f(chemin);
    QString texte;
    if (!f.exists())
        texte = QStringLiteral("Le fichier de la base de données est introuvable.");
    else if (f.isDir())
        texte = QStringLiteral("Ce chemin est celui d'un dossier, pas d'un fichier de base de données.");
    else if (!f.isFile())
        texte = QStringLiteral("Ce chemin est celui d'un tube, d'un périphérique ou d'une prise, pas d'un fichier de "
                               "base de données.");
    else {
        switch (e.codePrimaire()) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            texte = QStringLiteral("La base de données est utilisée par un autre programme, qui la garde verrouillée.");
            break;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            // The engine writes its journal beside the file: a folder it
            // cannot write to is refused as well as a read-only file.
            if (e.codeMoteur() == SQLITE_READONLY_DIRECTORY
                || (f.isWritable() && !QFileInfo(f.absolutePath()).isWritable()))
                texte = QStringLiteral("Le dossier de la base de données est en lecture seule : Tonnelix doit pouvoir "
                                       "y écrire le journal de la base.");
            else if (e.codePrimaire() == SQLITE_READONLY || !f.isWritable())
                texte = QStringLiteral("Le fichier de la base de données est en lecture seule.");
            else
                texte = QStringLiteral(
                    "Le fichier de la base de données ne peut pas être ouvert : vérifiez ses droits d'accès.");
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            texte = QStringLiteral("Ce fichier n'est pas une base de données Tonnelix, ou il est endommagé.");
            break;
        default: return e;
        }
    }
    return e.AvecTexte(texte);
}

namespace {

// The base table of a query that names exactly one table:
// SELECT list FROM table [WHERE ...] [ORDER BY ...] [LIMIT ...] [;]
// The list must hold no call or sub-query, nor DISTINCT.
QString tableUnique(const QString& sql)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b)([^()]*?)\\s+FROM\\s+(\\[[^\\]]+\\]|[A-Za-z_][A-Za-z0-9_]*)"
                       "\\s*((?:WHERE|ORDER\\s+BY|LIMIT)\\b.*|;)?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(sql);
    if (!m.hasMatch())
        return QString();
    static const QRegularExpression jointure(QStringLiteral("\\b(JOIN|UNION|GROUP\\s+BY|FROM)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (jointure.match(m.captured(3)).hasMatch())
        return QString();
    QString t = m.captured(2);
    if (t.startsWith(QLatin1Char('[')))
        t = t.mid(1, t.size() - 2);
    return t;
}

} // namespace

// --- internals shared with the record sets ---------------------------------

namespace SqlInterne {

sqlite3* Moteur(const QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

DbError Erreur(const QSqlError& e)
{
    const QString texte = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    if (!ok)
        return DbError(DbError::Nature::Autre, texte);
    return Erreur(code, texte);
}

DbError Erreur(int code, const QString& texte)
{
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        return DbError(DbError::Nature::ValeurEnDouble, texte, code);
    if (texte.startsWith(QLatin1String("duplicate column name"), Qt::CaseInsensitive))
        return DbError(DbError::Nature::ChampExisteDeja, texte, code);
    return DbError(code, texte);
}

void Execute(QSqlQuery& q, const QString& sql, const QVariantList& valeurs)
{
    if (!q.prepare(sql))
        throw Erreur(q.lastError());
    for (int i = 0; i < valeurs.size(); ++i)
        q.bindValue(i, valeurs.at(i));
    if (!q.exec())
        throw Erreur(q.lastError());
}

QString Crochets(const QString& nom)
{
    QString n = nom;
    n.remove(QLatin1Char(']'));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

} // namespace SqlInterne

// --- the access object -----------------------------------------------------

QString CAccesBase::ConnexionPour(const QString& chemin)
{
    static std::atomic<int> n{0};
    return QStringLiteral("tonnelix-%1-%2").arg(++n).arg(QFileInfo(chemin).fileName());
}

void CAccesBase::ouvre()
{
    if (m_chemin.isEmpty())
        throw DbError(DbError::Nature::CheminInvalide, QStringLiteral("Le chemin d'accès de la base est vide."));
    m_connexion = ConnexionPour(m_chemin);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connexion);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(g_delaiOccupeMs));
        // mode=rw: a missing file fails instead of being made empty.
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(m_chemin).absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=rw"));
        try {
            if (!db.open())
                throw SqlInterne::Erreur(db.lastError());
            EnregistreFonctions(db);
            QSqlQuery q(db);
            // A file that is not a database opens; its first read fails.
            SqlInterne::Execute(q, QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
            // Any other database (an empty file is one) is refused before
            // anything is written to it, the journal mode included.
            verifieTablesDeBase(q);
            // Read-only or locked files are refused now, not at the first write.
            SqlInterne::Execute(q, QStringLiteral("BEGIN IMMEDIATE"), {});
            SqlInterne::Execute(q, QStringLiteral("ROLLBACK"), {});
            passeEnJournalWal(q);
            // The indexes of the large reads, on a file known to be a cellar
            // and writable; one that cannot be made leaves the reads slower,
            // never the file unopened.
            for (const QString& index : Schema::IndexLecture()) {
                try {
                    SqlInterne::Execute(q, index, {});
                } catch (const DbError&) {
                }
            }
        } catch (const DbError& e) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connexion);
            throw SqlInterne::ErreurOuverture(e, m_chemin);
        }
    }
    m_ouverte = true;
    Fichiers::RetientBase(this, m_chemin);
}

int CleLue(const QVariant& valeur)
{
    const bool entier = valeur.typeId() == QMetaType::Int || valeur.typeId() == QMetaType::LongLong;
    const qlonglong n = entier ? valeur.toLongLong() : 0;
    if (!entier || n < Schema::EntierMin || n > Schema::EntierMax)
        throw DbError(SQLITE_MISMATCH,
                      QStringLiteral("La clé « %1 » n'est pas un nombre entier de %2 à %3, les seuls "
                                     "que Tonnelix garde.")
                          .arg(valeur.toString())
                          .arg(Schema::EntierMin)
                          .arg(Schema::EntierMax));
    return int(n);
}

CAccesBase::CAccesBase()
{
    EcritTrace("Entre Base %s", qUtf8Printable(ParaDB));
    QString chemin;
    if (!ParaDB.isEmpty()) {
        EcritTrace("Base avant transfert dans ParaDB %s", qUtf8Printable(ParaDB));
        // A relative path is read from the current folder, once: the path
        // written back into the settings is the absolute one opened.
        chemin = QDir::cleanPath(QFileInfo(ParaDB).absoluteFilePath());
        ParaDB = chemin;
    } else {
        const QString programme = cheminAffiche(Programme::Chemin());
        EcritTrace("Base aprés GetModuleFileName %s", qUtf8Printable(programme));
        EcritTrace("ParaDB <- lpBuffer %s,%s", qUtf8Printable(programme), qUtf8Printable(programme));
        bool choisi = false;
        if (programme.isEmpty()) {
            const QString filtre = Chaine(116);
            EcritTrace("Base aprés le repace dans string %s", qUtf8Printable(filtre));
            Boites::DemandeFichier d;
            d.proprietaire = Boites::FenetreActive();
            d.titre = QStringLiteral("Ouverture de votre base de données ...");
            d.filtre = Boites::FiltreQt(filtre);
            const QString fichier = Boites::Fichier(d);
            if (!fichier.isEmpty()) {
                ParaDB = fichier;
                EcritTrace("Base aprés Boite d'ouverture %s", qUtf8Printable(ParaDB));
                chemin = fichier;
                choisi = true;
            } else {
                EcritTrace("Il à été imposible d'ouvrir la base %s", qUtf8Printable(ParaDB));
                Boites::Appli(QStringLiteral("Impossible d'ouvrir la database de plusieurs manières\n Erreur : "));
            }
        }
        if (!choisi) {
            EcritTrace("Base avant le découpage %s", qUtf8Printable(programme));
            const QString dossier =
                programme.isEmpty() ? QString() : cheminAffiche(QFileInfo(programme).absolutePath());
            EcritTrace("Base aprés découpage %s", qUtf8Printable(dossier));
            chemin = dossier + QDir::separator() + QStringLiteral("Tonnelix.mdb");
            EcritTrace("Base aprés rajout base %s", qUtf8Printable(chemin));
            ParaDB = chemin;
        }
    }
    EcritTrace("Base l'hors de l'ouverture %s", qUtf8Printable(chemin));
    m_chemin = chemin;
    try {
        ouvre();
        EcritTrace("Base ouverte ");
    } catch (const DbError& e) {
        Boites::Message(nullptr, cheminAffiche(chemin), QStringLiteral("ERREUR ouverture base"), QMessageBox::Ok);
        AfficheErreurDao(e);
        Programme::Termine(0);
    }
}

CAccesBase::CAccesBase(const QString& chemin, int codeSortieEchec) : m_chemin(chemin)
{
    try {
        ouvre();
    } catch (const DbError& e) {
        Boites::Message(nullptr, cheminAffiche(chemin), QStringLiteral("ERREUR ouverture base"), QMessageBox::Ok);
        AfficheErreurDao(e);
        Programme::Termine(codeSortieEchec);
    }
}

CAccesBase::~CAccesBase()
{
    m_pRecordset.reset();
    Ferme();
}

void CAccesBase::FixeDelaiOccupe(int ms) { g_delaiOccupeMs = ms; }

int CAccesBase::DelaiOccupe() { return g_delaiOccupeMs; }

void CAccesBase::Ferme()
{
    if (!m_ouverte)
        return;
    m_pRecordset.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connexion, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connexion);
    Fichiers::OublieBase(this);
    m_ouverte = false;
    m_profondeur = 0;
}

void CAccesBase::Rouvre()
{
    Ferme();
    ouvre();
}

QString CAccesBase::nomTable(const QString& table)
{
    return Valeur(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                  {table})
        .toString();
}

std::unique_ptr<Recordset> CAccesBase::OuvreRecordsetTable(const QString& table)
{
    const QString nom = nomTable(table);
    if (nom.isEmpty())
        throw DbError(DbError::Nature::TableIntrouvable, QStringLiteral("La table « %1 » est introuvable.").arg(table));
    return ouvreJeu(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(SqlInterne::Crochets(nom)), {}, nom, true);
}

std::unique_ptr<Recordset> CAccesBase::OuvreRecordsetRequete(const QString& sql, const QVariantList& valeurs)
{
    const QString table = tableUnique(sql);
    return ouvreJeu(sql, valeurs, table.isEmpty() ? QString() : nomTable(table));
}

std::unique_ptr<Recordset> CAccesBase::ouvreJeu(const QString& sql, const QVariantList& valeurs,
                                                const QString& tableReelle, bool lignesALaDemande)
{
    if (!m_ouverte)
        throw DbError(DbError::Nature::ObjetInvalide, QStringLiteral("La base n'est pas ouverte."));
    std::unique_ptr<Recordset> rs(new Recordset);
    rs->m_connexion = m_connexion;

    QString requete = sql;
    if (!tableReelle.isEmpty()) {
        // Each row's rowid comes along, so that the row can be changed.
        static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = select.match(sql);
        requete = sql.left(m.capturedEnd()) + SqlInterne::Crochets(tableReelle) + QStringLiteral(".rowid AS ")
            + ColonneRowid + QStringLiteral(", ") + sql.mid(m.capturedEnd());
    }

    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    q.setForwardOnly(true);
    // A set read on demand reads its first row now, to know whether it has
    // any (an empty one is read whole at once).
    SqlInterne::Execute(q, lignesALaDemande ? requete + QStringLiteral(" LIMIT 1") : requete, valeurs);
    const QSqlRecord rec = q.record();
    int colRowid = -1;
    for (int i = 0; i < rec.count(); ++i) {
        const QString nom = rec.fieldName(i);
        if (!tableReelle.isEmpty() && nom == ColonneRowid) {
            colRowid = i;
            continue;
        }
        const int idx = rs->m_noms.size();
        rs->m_noms << nom;
        if (!rs->m_index.contains(nom.toLower()))
            rs->m_index.insert(nom.toLower(), idx);
        const QString origine = rec.field(i).tableName();
        if (!origine.isEmpty())
            rs->m_index.insert((origine + QLatin1Char('.') + nom).toLower(), idx);
    }
    rs->m_colonneRowid = colRowid;
    if (!lignesALaDemande)
        rs->ajouteLignes(q);
    else if (q.next())
        rs->m_requeteLignes = requete;
    if (colRowid >= 0) {
        rs->m_table = tableReelle;
        // The key column, when the table has an INTEGER PRIMARY KEY.
        QSqlQuery info(QSqlDatabase::database(m_connexion, false));
        SqlInterne::Execute(info, QStringLiteral("PRAGMA table_info(%1)").arg(SqlInterne::Crochets(tableReelle)), {});
        while (info.next()) {
            if (info.value(5).toInt() == 1
                && info.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                rs->m_colonneCle = info.value(1).toString();
        }
        rs->m_autoIncrement = !rs->m_colonneCle.isEmpty()
            && !Valeur(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isNull();
    }
    rs->m_ouvert = true;
    rs->m_pos = 0;
    return rs;
}

int CAccesBase::Execute(const QString& sql, const QVariantList& valeurs)
{
    if (!m_ouverte)
        throw DbError(DbError::Nature::ObjetInvalide, QStringLiteral("La base n'est pas ouverte."));
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    SqlInterne::Execute(q, sql, valeurs);
    return q.numRowsAffected();
}

QVariant CAccesBase::Valeur(const QString& sql, const QVariantList& valeurs)
{
    if (!m_ouverte)
        throw DbError(DbError::Nature::ObjetInvalide, QStringLiteral("La base n'est pas ouverte."));
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    q.setForwardOnly(true);
    SqlInterne::Execute(q, sql, valeurs);
    return q.next() ? q.value(0) : QVariant();
}

bool CAccesBase::TableExiste(const QString& table) { return !nomTable(table).isEmpty(); }

bool CAccesBase::ColonneExiste(const QString& table, const QString& colonne)
{
    try {
        return Colonnes(table).contains(colonne, Qt::CaseInsensitive);
    } catch (const DbError&) {
        return false;
    }
}

QString CAccesBase::ColonneOuVide(const QString& table, const QString& colonne)
{
    if (ColonneExiste(table, colonne))
        return SqlInterne::Crochets(table) + QLatin1Char('.') + SqlInterne::Crochets(colonne);
    return QStringLiteral("'' AS ") + SqlInterne::Crochets(colonne);
}

QStringList CAccesBase::Colonnes(const QString& table)
{
    if (!m_ouverte)
        throw DbError(DbError::Nature::ObjetInvalide, QStringLiteral("La base n'est pas ouverte."));
    QStringList noms;
    QSqlQuery q(QSqlDatabase::database(m_connexion, false));
    SqlInterne::Execute(q, QStringLiteral("PRAGMA table_info(%1)").arg(SqlInterne::Crochets(table)), {});
    while (q.next())
        noms << q.value(1).toString();
    return noms;
}

// The outermost level takes the write lock at once (waiting, like any write,
// for another program's): a transaction that reads before it writes could
// otherwise find, at its first write, that another program wrote since its
// read, and lose everything. Inner levels are savepoints.
void CAccesBase::DebutTransaction()
{
    Execute(m_profondeur == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                              : QStringLiteral("SAVEPOINT tonnelix%1").arg(m_profondeur + 1));
    ++m_profondeur;
}

void CAccesBase::ValideTransaction()
{
    if (m_profondeur <= 0)
        return;
    Execute(m_profondeur == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE tonnelix%1").arg(m_profondeur));
    --m_profondeur;
}

void CAccesBase::AnnuleTransaction()
{
    if (m_profondeur <= 0)
        return;
    // The level is left even when the engine refuses: it may have ended the
    // transaction itself after the error that brought us here.
    const int niveau = m_profondeur--;
    if (niveau == 1) {
        Execute(QStringLiteral("ROLLBACK"));
    } else {
        Execute(QStringLiteral("ROLLBACK TO tonnelix%1").arg(niveau));
        Execute(QStringLiteral("RELEASE tonnelix%1").arg(niveau));
    }
}

// --- prepared statements -----------------------------------------------------

namespace {

DbError erreurMoteur(sqlite3* h)
{
    return SqlInterne::Erreur(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
}

} // namespace

Instruction::Instruction(const QString& sql, CAccesBase* base)
{
    if (!base || !base->EstOuverte())
        throw DbError(DbError::Nature::ObjetInvalide, QStringLiteral("La base n'est pas ouverte."));
    m_h = SqlInterne::Moteur(QSqlDatabase::database(base->Connexion(), false));
    if (!m_h)
        throw DbError(DbError::Nature::ObjetInvalide, QStringLiteral("La base n'est pas ouverte."));
    const QByteArray texte = sql.toUtf8();
    if (sqlite3_prepare_v2(m_h, texte.constData(), int(texte.size()), &m_stmt, nullptr) != SQLITE_OK) {
        const DbError e = erreurMoteur(m_h);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw e;
    }
}

Instruction::~Instruction() { sqlite3_finalize(m_stmt); }

void Instruction::Execute(const QVariantList& valeurs)
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (SqlInterne::Lie(m_stmt, valeurs) != SQLITE_OK)
        throw erreurMoteur(m_h);
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const DbError e = erreurMoteur(m_h);
        sqlite3_reset(m_stmt);
        throw e;
    }
    sqlite3_reset(m_stmt);
}

// --- transactions ------------------------------------------------------------

Transaction::Transaction(CAccesBase* base) : m_base(base) { m_base->DebutTransaction(); }

Transaction::~Transaction()
{
    if (m_fini)
        return;
    try {
        m_base->AnnuleTransaction();
    } catch (const DbError&) {
        // Nothing more can be done: the engine keeps the file consistent.
    }
}

void Transaction::Valide()
{
    m_base->ValideTransaction();
    m_fini = true;
}

// --- the current record set -------------------------------------------------

namespace {

// The box of a failed open: the label after a line break, no text of the
// engine's; a table's has the caption "Erreur", a query's none.
int echecOuverture(const QString& label, const QString& titre, const BoiteDifferee& differee)
{
    Boites::Demande d{Boites::FenetreActive(), QStringLiteral("\n") + label, titre, QMessageBox::Ok,
                      QMessageBox::Warning};
    if (differee.boites) {
        d.proprietaire = differee.proprietaire;
        differee.boites->append(d);
    } else {
        Boites::Message(d.proprietaire, d.texte, d.titre, d.boutons, d.icone);
    }
    return 0;
}

} // namespace

int OuvreTable(const QString& label, const QString& table, const BoiteDifferee& differee)
{
    g_pAccesBase->m_pRecordset.reset();
    try {
        g_pAccesBase->m_pRecordset = g_pAccesBase->OuvreRecordsetTable(table);
        return 1;
    } catch (const DbError&) {
        return echecOuverture(label, QStringLiteral("Erreur"), differee);
    }
}

void FermeTable()
{
    if (g_pAccesBase)
        g_pAccesBase->m_pRecordset.reset();
}

int OuvreRequete(const QString& label, const QString& sql, const QVariantList& valeurs, const BoiteDifferee& differee)
{
    g_pAccesBase->m_pRecordset.reset();
    try {
        g_pAccesBase->m_pRecordset = g_pAccesBase->OuvreRecordsetRequete(sql, valeurs);
        return 1;
    } catch (const DbError&) {
        return echecOuverture(label, QString(), differee);
    }
}

void FermeRequete() { FermeTable(); }

void AfficheErreurDao(const DbError& e)
{
    if (e.aNumero()) {
        // The help file the engine names has no counterpart here: the box
        // keeps its question and both answers close it.
        Boites::Appli(
            QString::asprintf("%s   (%d)\n\nWould you like to see help?", qUtf8Printable(e.description()), e.numero()),
            QMessageBox::Yes | QMessageBox::No);
    } else {
        // An error without an engine number carries no status code of its
        // own: the box keeps its four fields, each 0.
        Boites::Appli(QStringLiteral("ERROR:CDaoException\n\nSCODE_CODE      =0\nSCODE_FACILITY  =0\nSCODE_SEVERITY  "
                                     "=0\nResultFromScode =0\n"),
                      QMessageBox::Ok);
    }
}
