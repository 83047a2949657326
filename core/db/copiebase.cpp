#include "core/db/copiebase.h"

#include "core/db/accesbase.h"
#include "core/db/schema.h"
#include "core/db/sqlinterne.h"
#include "core/services/fichiers.h"
#include "core/services/horloge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<void()>& crochet()
{
    static std::function<void()> f;
    return f;
}

QString affiche(const QString& chemin) { return QDir::toNativeSeparators(chemin); }

// A connection of our own to one file, apart from the access object's.
class Connexion {
public:
    Connexion(const QString& chemin, bool lectureSeule)
    {
        const QByteArray nom = QFile::encodeName(chemin);
        const int drapeaux = lectureSeule ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        m_code = sqlite3_open_v2(nom.constData(), &m_h, drapeaux, nullptr);
        if (m_h)
            sqlite3_busy_timeout(m_h, CAccesBase::DelaiOccupe());
    }
    ~Connexion() { sqlite3_close_v2(m_h); }
    Connexion(const Connexion&) = delete;
    Connexion& operator=(const Connexion&) = delete;

    bool ouverte() const { return m_code == SQLITE_OK; }
    int code() const { return m_code; }
    QString message() const { return m_h ? QString::fromUtf8(sqlite3_errmsg(m_h)) : QString(); }

    // Runs one statement with its text values bound, and gives the first
    // column of each row. Throws DbError (the engine's code and text).
    QStringList execute(const QString& sql, const QStringList& valeurs = {})
    {
        QStringList premiere;
        for (const QStringList& l : lignes(sql, valeurs))
            premiere << l.value(0);
        return premiere;
    }

    // The same, with every column of each row as text (a null text for NULL).
    QList<QStringList> lignes(const QString& sql, const QStringList& valeurs = {})
    {
        sqlite3_stmt* s = nullptr;
        const QByteArray texte = sql.toUtf8();
        int rc = sqlite3_prepare_v2(m_h, texte.constData(), int(texte.size()), &s, nullptr);
        if (rc != SQLITE_OK)
            throw DbError(sqlite3_extended_errcode(m_h), message());
        if (SqlInterne::Lie(s, QVariantList(valeurs.cbegin(), valeurs.cend())) != SQLITE_OK) {
            sqlite3_finalize(s);
            throw DbError(sqlite3_extended_errcode(m_h), message());
        }
        QList<QStringList> resultat;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            QStringList l;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                l << (t ? QString::fromUtf8(t, sqlite3_column_bytes(s, c)) : QString());
            }
            resultat << l;
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            throw DbError(sqlite3_extended_errcode(m_h), message());
        return resultat;
    }

private:
    sqlite3* m_h = nullptr;
    int m_code = SQLITE_OK;
};

// The usual causes of a failed copy, told in French; the engine's own text
// follows for the others.
DbError erreurCopie(const DbError& e, const QString& cible)
{
    QString texte;
    switch (e.numero() & 0xFF) {
    case SQLITE_FULL: texte = QStringLiteral("Le disque est plein."); break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
        texte = QStringLiteral("Le fichier %1 ne peut pas être écrit : vérifiez que son dossier existe et qu'il est "
                               "accessible en écriture.")
                    .arg(affiche(cible));
        break;
    case SQLITE_IOERR: texte = QStringLiteral("Erreur d'écriture sur le disque (%1).").arg(e.description()); break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        texte = QStringLiteral("La base est utilisée par un autre programme, qui la garde verrouillée.");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        texte = QStringLiteral("Le fichier à copier n'est pas une base de données, ou il est endommagé.");
        break;
    default:
        if (e.description().contains(QLatin1String("already exists")))
            texte = QStringLiteral("Le fichier %1 existe déjà.").arg(affiche(cible));
        else
            texte = e.description();
    }
    return DbError(e.numero(), texte);
}

// Opens the file of base again; false (and the reason) when it cannot.
bool rouvre(CAccesBase& base, CopieBase::Resultat& r)
{
    try {
        base.Rouvre();
        return true;
    } catch (const DbError& e) {
        r.ouverte = false;
        const QString raison = QStringLiteral("La base %1 n'a pas pu être rouverte :\n%2\nQuittez Tonnelix et "
                                              "relancez-le.")
                                   .arg(affiche(base.Chemin()), e.description());
        r.erreur = r.erreur.isEmpty() ? raison : r.erreur + QStringLiteral("\n\n") + raison;
        return false;
    }
}

// Brings back into the file whatever its write-ahead log still holds, and
// leaves it without "-wal" and "-shm": switching to the rollback journal
// needs the file to itself, so another program that has it open stops the
// restore here.
void soldeJournal(const QString& chemin)
{
    {
        Connexion c(chemin, false);
        if (!c.ouverte())
            throw DbError(c.code(), c.message());
        const QStringList mode = c.execute("PRAGMA journal_mode=DELETE");
        if (mode.value(0).compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            throw DbError(SQLITE_BUSY, QStringLiteral("journal %1").arg(mode.value(0)));
    }
    for (const char* suffixe : {"-wal", "-shm"})
        if (QFileInfo::exists(chemin + QLatin1String(suffixe)))
            throw DbError(SQLITE_BUSY, QStringLiteral("%1%2").arg(chemin, QLatin1String(suffixe)));
}

// The hidden names a copy is written under before it takes its own.
const QString PrefixeRestauration = QStringLiteral(".Tonnelix-restauration-");
const QString PrefixeSauvegarde = QStringLiteral(".Tonnelix-sauvegarde-");

// True when no program holds the lock of a hidden copy (it was left by a
// program that was killed).
bool abandonne(const QString& chemin)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno != EACCES;
    const bool libre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return libre;
}

// Removes from a folder the hidden copies (and their journals) of backups
// and restores that a kill left behind; those a running program holds stay.
void nettoie(const QString& dossier)
{
    const QDir d(dossier);
    const QStringList noms = d.entryList({PrefixeRestauration + QLatin1Char('*'), PrefixeSauvegarde + QLatin1Char('*')},
                                         QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nom : noms) {
        QString principal = nom;
        for (const char* suffixe : {"-journal", "-wal", "-shm"})
            if (principal.endsWith(QLatin1String(suffixe)))
                principal.chop(int(qstrlen(suffixe)));
        const QString chemin = d.filePath(principal);
        if ((QFileInfo::exists(chemin) || QFileInfo(chemin).isSymLink()) && !abandonne(chemin))
            continue;
        QFile::remove(d.filePath(nom));
    }
}

// A hidden file beside a file, where its copy is written before it takes
// the file's name; locked while this program works on it, so that the
// cleaning of another run leaves it alone. Removed at the end unless kept.
// Its descriptor is on the file that a restore makes the cellar: it is
// closed (ferme) before the cellar is opened again, since closing any
// descriptor of a file lets go of every POSIX lock the process holds on it,
// the engine's included, and another program would then take the cellar's
// journal away from under the connection. (QTemporaryFile is no help here:
// its close keeps the descriptor until the object goes.)
class Cachee {
public:
    Cachee(const QString& dossier, const QString& prefixe)
    {
        for (int essai = 0; essai < 100 && m_fd < 0; ++essai) {
            const QString nom =
                dossier + QLatin1Char('/') + prefixe + QString::number(QRandomGenerator::global()->generate64(), 36);
            m_fd = ::open(QFile::encodeName(nom).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (m_fd >= 0)
                m_nom = nom;
            else if (errno != EEXIST)
                break;
        }
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            ferme();
            QFile::remove(m_nom);
            m_nom.clear();
        }
    }
    ~Cachee()
    {
        ferme();
        if (!m_garde && !m_nom.isEmpty()) {
            QFile::remove(m_nom);
            QFile::remove(m_nom + QStringLiteral("-journal"));
        }
    }
    Cachee(const Cachee&) = delete;
    Cachee& operator=(const Cachee&) = delete;
    bool ouvert() const { return m_fd >= 0; }
    QString nom() const { return m_nom; }
    // It takes its new name: nothing is removed.
    void garde() { m_garde = true; }
    // It did not: removed at the end after all.
    void annule() { m_garde = false; }
    // Lets go of the descriptor (and of its lock) now.
    void ferme()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    QString m_nom;
    bool m_garde = false;
};

DbError dossierFerme(const QString& dossier)
{
    return DbError(SQLITE_CANTOPEN,
                   QStringLiteral("Le dossier %1 n'est pas accessible en écriture.").arg(affiche(dossier)));
}

// Gives the file ancien the name nouveau, which must not exist: a name
// that is there is never replaced.
bool renommeSansEcraser(const QString& ancien, const QString& nouveau)
{
    const QByteArray a = QFile::encodeName(ancien);
    const QByteArray n = QFile::encodeName(nouveau);
    if (::link(a.constData(), n.constData()) == 0) {
        // The hidden name goes; were it to stay, it is a second name of
        // the same file, which the next cleaning removes.
        ::unlink(a.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // A file system without hard links.
    if (QFileInfo::exists(nouveau) || QFileInfo(nouveau).isSymLink())
        return false;
    return std::rename(a.constData(), n.constData()) == 0;
}

// Copies the database file source into a new file cible, which appears
// only whole and checked: written under a hidden name beside it, checked,
// flushed, then renamed. Throws DbError with a French text.
void copieEntiere(const QString& source, const QString& cible, bool sourceLectureSeule)
{
    const QString dossier = QFileInfo(cible).absolutePath();
    if (QFileInfo::exists(cible) || QFileInfo(cible).isSymLink())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("Le fichier %1 existe déjà.").arg(affiche(cible)));
    if (!QFileInfo(dossier).isDir())
        throw erreurCopie(DbError(SQLITE_CANTOPEN, QString()), cible);
    nettoie(dossier);
    Cachee copie(dossier, PrefixeSauvegarde);
    if (!copie.ouvert())
        throw dossierFerme(dossier);
    try {
        CopieBase::Copie(source, copie.nom(), sourceLectureSeule);
    } catch (const DbError& e) {
        throw DbError(e.numero(), QString(e.description()).replace(affiche(copie.nom()), affiche(cible)));
    }
    // The copy is the engine's own image of the file, whatever it holds: it
    // is checked whole, not as a cellar (a cellar that a restore would
    // refuse is saved all the same).
    bool entiere = false;
    {
        Connexion c(copie.nom(), true);
        try {
            entiere = c.ouverte() && c.execute("PRAGMA integrity_check") == QStringList{QStringLiteral("ok")};
        } catch (const DbError&) {
        }
    }
    if (!entiere)
        throw DbError(
            SQLITE_CORRUPT,
            QStringLiteral("La copie écrite pour %1 est endommagée ; elle a été effacée.").arg(affiche(cible)));
    if (crochet())
        crochet()();
    QFile::setPermissions(copie.nom(), QFileInfo(source).permissions());
    if (!renommeSansEcraser(copie.nom(), cible))
        throw DbError(SQLITE_CANTOPEN,
                      QFileInfo::exists(cible)
                          ? QStringLiteral("Le fichier %1 existe déjà.").arg(affiche(cible))
                          : QStringLiteral("Le fichier %1 n'a pas pu être écrit.").arg(affiche(cible)));
    copie.garde();
    Fichiers::VersLeDisque(dossier, true);
}

const QString SuffixeGardee = QStringLiteral("-avant-restauration");

// The name under which a restore keeps the file it replaces: a saved copy
// of this minute that the restore dialog lists, never one that exists.
QString nomGardee(const QString& dossier, const QDateTime& maintenant)
{
    const QString debut =
        dossier + QStringLiteral("/Save") + maintenant.toString(QStringLiteral("yyyyMMddHHmm")) + SuffixeGardee;
    QString nom = debut + QStringLiteral(".mdb");
    for (int n = 2; QFileInfo::exists(nom) || QFileInfo(nom).isSymLink(); ++n)
        nom = debut + QStringLiteral("-%1.mdb").arg(n);
    return nom;
}

// What a name that is no regular file is, told in French ("" for a
// regular file, whose size goes into taille); links are followed, and
// nothing is opened.
QString natureFichier(const QString& chemin, qint64* taille)
{
    const QString nom = affiche(chemin);
    struct stat st {};
    if (::stat(QFile::encodeName(chemin).constData(), &st) != 0) {
        const int erreur = errno;
        return erreur == ENOENT || erreur == ENOTDIR ? QStringLiteral("Le fichier %1 est introuvable.").arg(nom)
                                                     : QStringLiteral("Le fichier %1 ne peut pas être lu (%2).")
                                                           .arg(nom, QString::fromLocal8Bit(std::strerror(erreur)));
    }
    QString quoi;
    if (S_ISREG(st.st_mode)) {
        *taille = qint64(st.st_size);
        return QString();
    }
    if (S_ISDIR(st.st_mode))
        quoi = QStringLiteral("un dossier");
    else if (S_ISFIFO(st.st_mode))
        quoi = QStringLiteral("un tube nommé");
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        quoi = QStringLiteral("un périphérique");
    else if (S_ISSOCK(st.st_mode))
        quoi = QStringLiteral("une prise (socket)");
    else
        quoi = QStringLiteral("autre chose qu'un fichier ordinaire");
    return QStringLiteral("%1 est %2, pas une copie de la base.").arg(nom, quoi);
}

// One entry of a copy's schema, as sqlite_master gives it.
struct ObjetCopie {
    QString type;
    QString nom;
    QString table;
    QString sql;
};

struct Contenu : QList<ObjetCopie> {
    // The table of that name, whatever the case of its letters.
    const ObjetCopie* table(const QString& nom) const
    {
        for (const ObjetCopie& o : *this)
            if (o.type == QLatin1String("table") && o.nom.compare(nom, Qt::CaseInsensitive) == 0)
                return &o;
        return nullptr;
    }
};

// A statement as it is compared: blanks folded, letters in one case, and
// without the "IF NOT EXISTS" that the engine does not keep.
QString forme(const QString& sql)
{
    return sql.simplified().toUpper().replace(QLatin1String(" IF NOT EXISTS "), QLatin1String(" "));
}

bool estVirtuelle(const ObjetCopie& o) { return forme(o.sql).startsWith(QLatin1String("CREATE VIRTUAL TABLE")); }

QStringList colonnes(Connexion& c, const QString& table)
{
    return c.execute("SELECT name FROM pragma_table_info(?)", {table});
}

// A virtual table of any name (it needs a module of its own, and its
// shadow tables come with it) or an index the program does not make:
// told, "" when there is none.
QString ecartObjets(const Contenu& contenu)
{
    QStringList siens;
    for (const QString& i : Schema::IndexProgramme())
        siens << forme(i);
    for (const ObjetCopie& o : contenu) {
        if (o.type == QLatin1String("table") && estVirtuelle(o))
            return QStringLiteral("la table %1 est une table virtuelle, que Tonnelix ne crée pas.").arg(o.nom);
        // The engine's own indexes (of a UNIQUE or PRIMARY KEY constraint)
        // have no statement: their constraint is the table's.
        if (o.type == QLatin1String("index") && !o.sql.isNull() && !siens.contains(forme(o.sql)))
            return QStringLiteral("il contient l'index « %1 » de la table %2, que Tonnelix ne crée pas.")
                .arg(o.nom, o.table);
    }
    return QString();
}

QString typeDeclare(Schema::Genre g)
{
    switch (g) {
    case Schema::Genre::Cle:
    case Schema::Genre::Entier: return QStringLiteral("INTEGER");
    case Schema::Genre::Reel: return QStringLiteral("DOUBLE");
    case Schema::Genre::Texte: break;
    }
    return QStringLiteral("TEXT");
}

// How the copy's table differs from the program's: "" when it is the same.
QString ecartTable(Connexion& c, const ObjetCopie& copie, const Schema::Table& t)
{
    // (Virtual tables were refused before: see ecartObjets.)
    // The columns: from the first "(" of the statement, the name aside
    // (its case and its quotes are the copy's).
    const QString attendu = forme(Schema::SqlCreeTable(t));
    const QString vu = forme(copie.sql);
    if (vu.mid(vu.indexOf(QLatin1Char('('))) == attendu.mid(attendu.indexOf(QLatin1Char('('))))
        return QString();
    const QList<QStringList> info =
        c.lignes("SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?)", {copie.nom});
    QStringList noms;
    for (const QStringList& l : info)
        noms << l.at(0);
    for (const Schema::Champ& ch : t.champs)
        if (!noms.contains(ch.nom, Qt::CaseInsensitive))
            return QStringLiteral("la table %1 n'a pas de colonne [%2].").arg(t.nom, ch.nom);
    for (const QString& n : noms) {
        const bool sienne = std::any_of(t.champs.cbegin(), t.champs.cend(), [&](const Schema::Champ& ch) {
            return ch.nom.compare(n, Qt::CaseInsensitive) == 0;
        });
        if (!sienne)
            return QStringLiteral("la table %1 a une colonne [%2], que Tonnelix ne lui donne pas à cette version.")
                .arg(t.nom, n);
    }
    // The copy's declarations, each after ", ".
    const QString liste = QStringLiteral(", ") + vu.mid(vu.indexOf(QLatin1Char('(')) + 1).trimmed();
    for (qsizetype i = 0; i < t.champs.size(); ++i) {
        const Schema::Champ& ch = t.champs.at(i);
        const QStringList& l = info.at(i);
        const QString col = QStringLiteral("la colonne [%1] de la table %2 ").arg(ch.nom, t.nom);
        if (l.at(0).compare(ch.nom, Qt::CaseInsensitive) != 0)
            return QStringLiteral("les colonnes de la table %1 ne sont pas dans l'ordre où Tonnelix les crée.")
                .arg(t.nom);
        if (l.at(1).compare(typeDeclare(ch.genre), Qt::CaseInsensitive) != 0)
            return col + QStringLiteral("est déclarée « %1 » au lieu de « %2 ».").arg(l.at(1), typeDeclare(ch.genre));
        const bool cle = ch.genre == Schema::Genre::Cle;
        if ((l.at(4) != QLatin1String("0")) != cle)
            return col
                + (cle ? QStringLiteral("n'est pas la clé de sa table.")
                       : QStringLiteral("est déclarée clé de sa table, ce que Tonnelix ne fait pas."));
        if (l.at(2) != QLatin1String("0"))
            return col + QStringLiteral("refuse les valeurs vides (NOT NULL).");
        if (!l.at(3).isNull())
            return col + QStringLiteral("a une valeur par défaut (%1).").arg(l.at(3));
        if (l.at(5) != QLatin1String("0"))
            return col + QStringLiteral("est calculée par la base (GENERATED).");
        // The rest of its declaration, as the program writes it.
        const QString def = forme(Schema::SqlCreeTable({t.nom, {ch}}));
        const QString sienne = def.mid(def.indexOf(QLatin1Char('(')) + 1).chopped(1);
        if (!liste.contains(QStringLiteral(", ") + sienne + QLatin1Char(','))
            && !liste.contains(QStringLiteral(", ") + sienne + QLatin1Char(')')))
            return col
                + QStringLiteral("ne porte pas les contraintes que Tonnelix lui donne (CHECK, UNIQUE, COLLATE, "
                                 "AUTOINCREMENT…).");
    }
    return QStringLiteral("la table %1 porte une contrainte ou une option que Tonnelix ne lui donne pas (CHECK, "
                          "UNIQUE, FOREIGN KEY, WITHOUT ROWID, STRICT…).")
        .arg(t.nom);
}

// How the copy's tables differ from those the program makes at version:
// a table of that version missing, one of a later version there, one that
// is not the program's; "" when they are the same.
QString ecartTables(Connexion& c, const Contenu& contenu, const QString& version)
{
    const QVector<Schema::Table> tables = Schema::TablesVers(version);
    for (const Schema::Table& t : tables)
        if (!contenu.table(t.nom))
            return QStringLiteral("il n'a pas de table %1, que sa version (%2) comporte.").arg(t.nom, version);
    for (const Schema::Table& t : Schema::TablesVers(Schema::Versions().constLast())) {
        const bool deSaVersion =
            std::any_of(tables.cbegin(), tables.cend(), [&](const Schema::Table& s) { return s.nom == t.nom; });
        if (!deSaVersion && contenu.table(t.nom))
            return QStringLiteral("il a une table %1, que sa version (%2) ne comporte pas.").arg(t.nom, version);
    }
    for (const Schema::Table& t : tables) {
        const QString e = ecartTable(c, *contenu.table(t.nom), t);
        if (!e.isEmpty())
            return e;
    }
    return QString();
}

// A value the program could not read as its column's, or one longer than
// the column takes: told, "" when there is none.
QString ecartValeurs(Connexion& c, const Schema::Table& t)
{
    QStringList cas;
    for (qsizetype i = 0; i < t.champs.size(); ++i) {
        const Schema::Champ& ch = t.champs.at(i);
        const QString n = SqlInterne::Crochets(ch.nom);
        QString faux;
        switch (ch.genre) {
        case Schema::Genre::Cle:
        case Schema::Genre::Entier:
            faux = QStringLiteral("typeof(%1) NOT IN ('integer', 'null') OR %1 NOT BETWEEN %2 AND %3")
                       .arg(n)
                       .arg(Schema::EntierMin)
                       .arg(Schema::EntierMax);
            break;
        case Schema::Genre::Reel: faux = QStringLiteral("typeof(%1) NOT IN ('integer', 'real', 'null')").arg(n); break;
        case Schema::Genre::Texte:
            faux = QStringLiteral("typeof(%1) NOT IN ('text', 'null')").arg(n);
            if (ch.taille > 0)
                faux += QStringLiteral(" OR length(%1) > %2").arg(n).arg(ch.taille);
            break;
        }
        cas << QStringLiteral("WHEN %1 THEN %2").arg(faux).arg(i);
    }
    const QString quelle = QStringLiteral("CASE %1 END").arg(cas.join(QLatin1Char(' ')));
    const QList<QStringList> l = c.lignes(QStringLiteral("SELECT rowid, k FROM (SELECT rowid, %1 AS k FROM %2) "
                                                         "WHERE k IS NOT NULL LIMIT 1")
                                              .arg(quelle, SqlInterne::Crochets(t.nom)));
    if (l.isEmpty())
        return QString();
    const QString ligne = l.at(0).at(0);
    const Schema::Champ& ch = t.champs.at(l.at(0).at(1).toInt());
    const QString n = SqlInterne::Crochets(ch.nom);
    const QStringList v = c.lignes(QStringLiteral("SELECT typeof(%1), CASE typeof(%1) WHEN 'blob' THEN NULL ELSE "
                                                  "CAST(%1 AS TEXT) END, length(%1) FROM %2 WHERE rowid = ?")
                                       .arg(n, SqlInterne::Crochets(t.nom)),
                                   {ligne})
                              .value(0);
    const QString col = QStringLiteral("la colonne [%1] de la table %2 ").arg(ch.nom, t.nom);
    // A key, a reference to one or a count that the program would read as
    // another number.
    if (ch.genre != Schema::Genre::Texte && v.value(0) == QLatin1String("integer"))
        return col
            + QStringLiteral("contient %1 (ligne %2), hors des nombres entiers que Tonnelix garde (de %3 à %4).")
                  .arg(v.value(1), ligne)
                  .arg(Schema::EntierMin)
                  .arg(Schema::EntierMax);
    if (ch.genre == Schema::Genre::Texte && v.value(0) == QLatin1String("text"))
        return col
            + QStringLiteral("contient un texte de %1 caractères (ligne %2), quand elle n'en prend que %3.")
                  .arg(v.value(2), ligne)
                  .arg(ch.taille);
    const QString contient = v.value(0) == QLatin1String("blob")
        ? QStringLiteral("contient des données binaires")
        : QStringLiteral("contient « %1 »").arg(v.value(1).left(40));
    QString attendu = QStringLiteral("du texte");
    if (ch.genre == Schema::Genre::Reel)
        attendu = QStringLiteral("des nombres");
    else if (ch.genre != Schema::Genre::Texte)
        attendu = QStringLiteral("des nombres entiers");
    return col + contient + QStringLiteral(" (ligne %1), quand elle n'attend que %2.").arg(ligne, attendu);
}

// The engine's key counters (sqlite_sequence): one for each of the
// program's tables with a numbered key, at most, under that table's name,
// each at a key the program can go on from (a counter at the last key
// leaves no key for a new row: no purchase could be recorded). Told, ""
// when they are sound.
QString ecartCompteurs(Connexion& c, const Contenu& contenu, const QString& version)
{
    if (!contenu.table(QStringLiteral("sqlite_sequence")))
        return QString();
    // The engine finds a table's counter under its name exactly as the
    // file spells it.
    QStringList tables;
    for (const Schema::Table& t : Schema::TablesVers(version))
        if (std::any_of(t.champs.cbegin(), t.champs.cend(),
                        [](const Schema::Champ& ch) { return ch.genre == Schema::Genre::Cle; }))
            tables << contenu.table(t.nom)->nom;
    QStringList vus;
    const QString compteur = QStringLiteral("le compteur des clés de la table %1 (sqlite_sequence) ");
    for (const QStringList& l :
         c.lignes("SELECT name, typeof(seq), CAST(seq AS TEXT) FROM sqlite_sequence ORDER BY rowid")) {
        const QString& nom = l.at(0);
        if (!tables.contains(nom))
            return QStringLiteral("il a un compteur de clés (sqlite_sequence) pour « %1 », qui n'est pas une table de "
                                  "Tonnelix à clé numérotée.")
                .arg(nom);
        if (vus.contains(nom))
            return compteur.arg(nom) + QStringLiteral("y figure deux fois.");
        vus << nom;
        if (l.at(1) != QLatin1String("integer"))
            return compteur.arg(nom) + QStringLiteral("contient autre chose qu'un nombre entier.");
        const qlonglong seq = l.at(2).toLongLong();
        if (seq < 0)
            return compteur.arg(nom)
                + QStringLiteral("est à %1, hors des clés que Tonnelix donne (de 1 à %2).")
                      .arg(l.at(2))
                      .arg(Schema::EntierMax);
        if (seq >= Schema::EntierMax)
            return compteur.arg(nom)
                + QStringLiteral("est à %1 : il ne reste aucune clé pour une nouvelle ligne "
                                 "(Tonnelix en donne de 1 à %2).")
                      .arg(l.at(2))
                      .arg(Schema::EntierMax);
    }
    return QString();
}

} // namespace

namespace CopieBase {

void FixeCrochetAvantRemplacement(std::function<void()> f) { crochet() = std::move(f); }

int RangGardee(const QString& nomFichier)
{
    static const QRegularExpression motif(QStringLiteral("^Save\\d{12}%1(?:-(\\d+))?\\.mdb$").arg(SuffixeGardee),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = motif.match(nomFichier);
    if (!m.hasMatch())
        return 0;
    return m.hasCaptured(1) ? m.captured(1).toInt() : 1;
}

void Copie(const QString& source, const QString& cible, bool sourceLectureSeule)
{
    const QFileInfo avant(cible);
    // A name that was there before is left alone whatever happens.
    const bool existait = avant.exists() || avant.isSymLink();
    try {
        Connexion c(source, sourceLectureSeule);
        if (!c.ouverte())
            throw DbError(c.code(), c.message());
        c.execute("VACUUM INTO ?", {QFileInfo(cible).absoluteFilePath()});
        // The engine does not flush the file it wrote.
        if (!Fichiers::VersLeDisque(cible, false) || !Fichiers::VersLeDisque(QFileInfo(cible).absolutePath(), true))
            throw DbError(SQLITE_IOERR, QStringLiteral("fsync"));
    } catch (const DbError& e) {
        if (!existait)
            QFile::remove(cible);
        throw erreurCopie(e, cible);
    }
}

QString Verifie(const QString& chemin)
{
    const QString nom = affiche(chemin);
    // What the name is, told without opening it: a pipe would block the
    // opening, and a link may lead to the cellar itself.
    qint64 taille = 0;
    const QString pasUnFichier = natureFichier(chemin, &taille);
    if (!pasUnFichier.isEmpty())
        throw DbError(SQLITE_CANTOPEN, pasUnFichier);
    // Before the engine reads it whole (its integrity check).
    if (taille > TailleMax)
        throw DbError(SQLITE_TOOBIG,
                      QStringLiteral("Le fichier %1 fait %2 octets : aucune copie de la base n'est aussi "
                                     "grande (Tonnelix n'en restaure pas de plus de %3 octets).")
                          .arg(nom, QLocale().toString(taille), QLocale().toString(TailleMax)));
    const DbError pasUneBase(
        SQLITE_NOTADB,
        QStringLiteral("Le fichier %1 n'est pas une base de données Tonnelix, ou il est endommagé.").arg(nom));
    Connexion c(chemin, true);
    if (!c.ouverte())
        throw pasUneBase;
    Contenu contenu;
    QStringList controle;
    QStringList etrangers; // triggers and views: the schema makes none
    try {
        for (const QStringList& l : c.lignes("SELECT type, name, tbl_name, sql FROM sqlite_master"))
            contenu << ObjetCopie{l.at(0), l.at(1), l.at(2), l.at(3)};
        etrangers = c.execute("SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('trigger', 'view') "
                              "ORDER BY type, name");
        controle = c.execute("PRAGMA integrity_check");
    } catch (const DbError&) {
        throw pasUneBase;
    }
    if (controle != QStringList{QStringLiteral("ok")})
        throw DbError(
            SQLITE_CORRUPT,
            QStringLiteral("Le fichier %1 est endommagé :\n%2").arg(nom, controle.mid(0, 3).join(QLatin1Char('\n'))));
    const QString pasTonnelix = QStringLiteral("Le fichier %1 n'est pas une base Tonnelix : ").arg(nom);
    for (const Schema::Table& t : Schema::TablesBase())
        if (!contenu.table(t.nom))
            throw DbError(SQLITE_NOTADB, pasTonnelix + QStringLiteral("il n'a pas de table %1.").arg(t.nom));
    if (!etrangers.isEmpty()) {
        const QString e = etrangers.first();
        const bool vue = e.startsWith(QLatin1String("view "));
        const QString quoi = e.mid(e.indexOf(QLatin1Char(' ')) + 1);
        throw DbError(SQLITE_NOTADB,
                      pasTonnelix
                          + (vue ? QStringLiteral("il contient la vue « %1 », que Tonnelix ne crée pas.")
                                 : QStringLiteral("il contient le déclencheur (trigger) « %1 », que "
                                                  "Tonnelix ne crée pas."))
                                .arg(quoi));
    }
    try {
        // The version the file says it is at (the upgrade chain goes on
        // from it): the INFO row; a file without INFO, or without its row,
        // is of the first version.
        QString v;
        if (contenu.table(QStringLiteral("INFO"))) {
            if (!colonnes(c, QStringLiteral("INFO")).contains(QStringLiteral("Version Base"), Qt::CaseInsensitive))
                throw DbError(SQLITE_NOTADB,
                              pasTonnelix + QStringLiteral("la table INFO n'a pas de colonne [Version Base]."));
            const QStringList version = c.execute("SELECT [Version Base] FROM INFO ORDER BY rowid LIMIT 1");
            v = version.value(0).trimmed();
            if (!version.isEmpty() && (v == QLatin1String("base") || !Schema::Versions().contains(v)))
                throw DbError(SQLITE_NOTADB,
                              QStringLiteral("Le fichier %1 est d'une version de base que Tonnelix ne "
                                             "connaît pas (« %2 »).")
                                  .arg(nom, v));
        }
        const QString ecart = ecartObjets(contenu);
        if (!ecart.isEmpty())
            throw DbError(SQLITE_NOTADB, pasTonnelix + ecart);
        // Its tables are those the program made at its version, or at a
        // later one (a file whose INFO row was not written by the last
        // step it went through): the same columns, declared the same way,
        // with the same constraints, of the same kind; told against its own
        // version when they are those of none.
        const QStringList versions = Schema::Versions();
        const QString sienne = v.isEmpty() ? QStringLiteral("base") : v;
        QString semblable;
        for (qsizetype i = versions.indexOf(sienne); i < versions.size() && semblable.isEmpty(); ++i)
            if (ecartTables(c, contenu, versions.at(i)).isEmpty())
                semblable = versions.at(i);
        if (semblable.isEmpty())
            throw DbError(SQLITE_NOTADB, pasTonnelix + ecartTables(c, contenu, sienne));
        // And every value is of the kind its column takes, within its size.
        for (const Schema::Table& t : Schema::TablesVers(semblable)) {
            const QString valeur = ecartValeurs(c, t);
            if (!valeur.isEmpty())
                throw DbError(SQLITE_NOTADB, pasTonnelix + valeur);
        }
        const QString compteurs = ecartCompteurs(c, contenu, semblable);
        if (!compteurs.isEmpty())
            throw DbError(SQLITE_NOTADB, pasTonnelix + compteurs);
        return v;
    } catch (const DbError& e) {
        if (e.numero() == SQLITE_NOTADB)
            throw;
        throw pasUneBase;
    }
}

Resultat Sauvegarde(CAccesBase& base, const QString& cible)
{
    Resultat r;
    const QString live = base.Chemin();
    base.Ferme();
    try {
        copieEntiere(live, cible, false);
        r.fait = true;
    } catch (const DbError& e) {
        r.erreur = e.description();
    }
    rouvre(base, r);
    return r;
}

Resultat Remplace(CAccesBase& base, const QString& source)
{
    Resultat r;
    const QString live = QFileInfo(base.Chemin()).absoluteFilePath();
    const QString dossier = QFileInfo(live).absolutePath();
    try {
        r.version = Verifie(source);
    } catch (const DbError& e) {
        r.erreur = e.description();
        return r;
    }

    // The copy goes beside the file, so that the rename stays on one file
    // system; its name is hidden and is no backup's.
    nettoie(dossier);
    Cachee copie(dossier, PrefixeRestauration);
    if (!copie.ouvert()) {
        r.erreur = dossierFerme(dossier).description();
        return r;
    }
    const QString temporaire = copie.nom();
    try {
        Copie(source, temporaire, true);
        Verifie(temporaire);
    } catch (const DbError& e) {
        r.erreur = e.description();
        return r;
    }

    if (crochet())
        crochet()();

    base.Ferme();
    try {
        soldeJournal(live);
    } catch (const DbError&) {
        r.erreur = QStringLiteral("La base est utilisée par un autre programme : elle ne peut pas être remplacée "
                                  "maintenant. Fermez les autres programmes qui l'utilisent, puis recommencez.");
        rouvre(base, r);
        return r;
    }
    // The file being replaced stays as a saved copy beside it, so that the
    // restore can be undone from the same dialog: a second name of the same
    // file, made before the rename (or a copy where the file system has no
    // such names).
    const QString gardee = nomGardee(dossier, Horloge::Maintenant());
    if (::link(QFile::encodeName(live).constData(), QFile::encodeName(gardee).constData()) != 0) {
        try {
            copieEntiere(live, gardee, true);
        } catch (const DbError& e) {
            r.erreur = QStringLiteral("La base %1 n'a pas pu être gardée sous %2 avant d'être remplacée :\n%3\nRien "
                                      "n'a été restauré.")
                           .arg(affiche(live), affiche(gardee), e.description());
            rouvre(base, r);
            return r;
        }
    }
    r.gardee = gardee;
    // The restored file keeps the access rights the old one had.
    QFile::setPermissions(temporaire, QFileInfo(live).permissions());
    copie.garde();
    if (std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(live).constData()) != 0) {
        copie.annule();
        QFile::remove(gardee);
        r.gardee.clear();
        r.erreur = QStringLiteral("Le fichier %1 n'a pas pu être remplacé.").arg(affiche(live));
        rouvre(base, r);
        return r;
    }
    // The copy is the cellar now: its descriptor goes before the cellar is
    // opened again, never after.
    copie.ferme();
    Fichiers::VersLeDisque(dossier, true);
    r.fait = true;
    rouvre(base, r);
    return r;
}

} // namespace CopieBase
