#include "core/db/copiebase.h"

#include "core/db/accesbase.h"
#include "core/db/schema.h"
#include "core/db/sqlinterne.h"
#include "core/services/codage.h"
#include "core/services/fichiers.h"
#include "core/services/horloge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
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

// The journal beside a database file that holds writes of the file's own,
// to be read with it: a "-wal" or a "-journal" that is not empty; "" when
// there is none.
QString journalPlein(const QString& chemin)
{
    for (const char* suffixe : {"-wal", "-journal"}) {
        const QFileInfo j(chemin + QLatin1String(suffixe));
        if (j.isFile() && j.size() > 0)
            return j.filePath();
    }
    return QString();
}

// Whether the header of the database file says it is in WAL mode (its
// read and write versions, bytes 18 and 19, at 2). The cellar open here is
// never opened beside the engine: a descriptor of it closed would let go
// of the engine's locks.
bool enModeWal(const QString& chemin)
{
    if (Fichiers::EstUneBaseOuverte(chemin))
        return false;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray entete = f.read(20);
    return entete.size() == 20 && (entete.at(18) == 2 || entete.at(19) == 2);
}

// A connection of our own to one file, apart from the access object's.
class Connexion {
public:
    enum class Acces { Lecture, Copie, Ecriture };
    // Lecture: read only, and nothing made beside the file. A file in WAL
    // mode read as usual gets a "-wal" and a "-shm" beside it that stay,
    // and cannot be read at all in a folder the engine cannot write: one
    // without a journal that holds writes (all it holds is then in the
    // file) is read as it stands, the engine looking for no journal.
    // A journal that holds writes of the file is read with it (journal()),
    // which needs the engine's shared memory beside it.
    // Copie: the same, to be copied (VACUUM INTO), for which the engine
    // takes three times as long from a file it opened read only: a file in
    // rollback mode without a journal is opened for writing, since the
    // engine then writes nothing to it or beside it while it only reads
    // it (a file the system lets no one write is still opened read only).
    Connexion(const QString& chemin, Acces acces)
    {
        QByteArray nom = QFile::encodeName(chemin);
        int drapeaux = SQLITE_OPEN_READWRITE;
        if (acces != Acces::Ecriture) {
            m_journal = journalPlein(chemin);
            const bool wal = enModeWal(chemin);
            const bool seul = m_journal.isEmpty() && !QFileInfo::exists(chemin + QLatin1String("-journal"));
            if (acces == Acces::Lecture || wal || !seul) {
                nom = (QUrl::fromLocalFile(QFileInfo(chemin).absoluteFilePath()).toString(QUrl::FullyEncoded)
                       + (wal && m_journal.isEmpty() ? QStringLiteral("?mode=ro&immutable=1")
                                                     : QStringLiteral("?mode=ro")))
                          .toUtf8();
                drapeaux = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            }
        }
        m_code = sqlite3_open_v2(nom.constData(), &m_h, drapeaux, nullptr);
        if (m_h)
            sqlite3_busy_timeout(m_h, CAccesBase::DelaiOccupe());
    }
    ~Connexion() { sqlite3_close_v2(m_h); }
    Connexion(const Connexion&) = delete;
    Connexion& operator=(const Connexion&) = delete;

    sqlite3* moteur() const { return m_h; }
    // The journal read with the file ("" when it is read alone).
    const QString& journal() const { return m_journal; }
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
    QString m_journal;
};

// The usual causes of a failed copy, told in French; the engine's own text
// follows for the others.
DbError erreurCopie(const DbError& e, const QString& cible)
{
    QString texte;
    switch (e.codePrimaire()) {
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
    return e.AvecTexte(texte);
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
        Connexion c(chemin, Connexion::Acces::Ecriture);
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
        throw e.AvecTexte(QString(e.description()).replace(affiche(copie.nom()), affiche(cible)));
    }
    // The copy is the engine's own image of the file, whatever it holds: it
    // is checked whole, not as a cellar (a cellar that a restore would
    // refuse is saved all the same). Every page of it, but not its indexes
    // against its tables: the engine built them from its tables just now,
    // and that part of the check would cost as much as the copy.
    bool entiere = false;
    {
        Connexion c(copie.nom(), Connexion::Acces::Lecture);
        try {
            entiere = c.ouverte() && c.execute("PRAGMA quick_check") == QStringList{QStringLiteral("ok")};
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

// What a name to restore from is, told before anything opens it (a pipe
// would block the opening, a second name of the cellar open here would let
// go of the engine's locks on it when closed): "" for a regular file whose
// size the restore takes.
QString avantOuverture(const QString& chemin)
{
    const QString nom = affiche(chemin);
    qint64 taille = 0;
    const QString pasUnFichier = natureFichier(chemin, &taille);
    if (!pasUnFichier.isEmpty())
        return pasUnFichier;
    // Before the engine reads it whole.
    if (taille > CopieBase::TailleMax)
        return QStringLiteral("Le fichier %1 fait %2 octets : aucune copie de la base n'est aussi grande (Tonnelix "
                              "n'en restaure pas de plus de %3 octets).")
            .arg(nom, QLocale().toString(taille), QLocale().toString(CopieBase::TailleMax));
    if (Fichiers::EstUneBaseOuverte(chemin))
        return QStringLiteral("Le fichier %1 est la base de données ouverte elle-même, sous un autre nom : une base "
                              "ne peut pas être remplacée par elle-même.")
            .arg(nom);
    return QString();
}

// One word of a statement as the engine reads it.
struct Jeton {
    enum Genre { Nom, Texte, Signe } genre;
    QString texte;
    bool operator==(const Jeton&) const = default;
};

// The word at k of a statement's form is the keyword m.
bool mot(const QList<Jeton>& f, qsizetype k, const char* m)
{
    return k < f.size() && f.at(k).genre == Jeton::Nom && f.at(k).texte == QLatin1String(m);
}

bool lettreDeNom(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
}

// A name as the engine compares it: its ASCII letters in one case.
QString majuscules(QString nom)
{
    for (QChar& c : nom)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return nom;
}

// A statement in the form it is compared in, word by word as the engine
// reads it: comments and blanks dropped; names, bare or quoted ("", [],
// ``), without their quotes and in capitals; quoted texts and signs as they
// stand; without the "IF NOT EXISTS" that the engine does not keep, and with
// the name of what it makes as a name however it is quoted. The text is the
// file's own and may say anything the engine reads: two statements of the
// same form make the same object, whatever the text says around its words.
QList<Jeton> forme(const QString& sql)
{
    QList<Jeton> j;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r'))) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype fin = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            // A quote inside is doubled (never in brackets).
            const QChar fin = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString dedans;
            qsizetype k = i + 1;
            for (; k < n; ++k) {
                if (sql.at(k) == fin) {
                    if (fin == QLatin1Char(']') || k + 1 >= n || sql.at(k + 1) != fin)
                        break;
                    ++k;
                }
                dedans += sql.at(k);
            }
            i = k + 1;
            j << (c == QLatin1Char('\'') ? Jeton{Jeton::Texte, dedans} : Jeton{Jeton::Nom, majuscules(dedans)});
        } else if (lettreDeNom(c)) {
            qsizetype k = i;
            while (k < n && lettreDeNom(sql.at(k)))
                ++k;
            j << Jeton{Jeton::Nom, majuscules(sql.mid(i, k - i))};
            i = k;
        } else {
            j << Jeton{Jeton::Signe, QString(c)};
            ++i;
        }
    }
    // CREATE [UNIQUE | TEMP | VIRTUAL] TABLE | INDEX [IF NOT EXISTS] name
    qsizetype k = 1;
    while (k <= 3 && !mot(j, k, "TABLE") && !mot(j, k, "INDEX"))
        ++k;
    if (!mot(j, 0, "CREATE") || k > 3)
        return j;
    ++k;
    if (mot(j, k, "IF") && mot(j, k + 1, "NOT") && mot(j, k + 2, "EXISTS"))
        j.remove(k, 3);
    if (k < j.size() && j.at(k).genre == Jeton::Texte)
        j[k] = Jeton{Jeton::Nom, majuscules(j.at(k).texte)};
    return j;
}

// What a statement makes, read from its words as the engine reads them.
enum class Sorte { Table, Virtuelle, Vue, Declencheur, Index, Autre };

Sorte sorte(const QList<Jeton>& f)
{
    if (!mot(f, 0, "CREATE"))
        return Sorte::Autre;
    qsizetype k = 1;
    while (mot(f, k, "TEMP") || mot(f, k, "TEMPORARY") || mot(f, k, "UNIQUE"))
        ++k;
    if (mot(f, k, "TABLE"))
        return Sorte::Table;
    if (mot(f, k, "VIRTUAL"))
        return Sorte::Virtuelle;
    if (mot(f, k, "VIEW"))
        return Sorte::Vue;
    if (mot(f, k, "TRIGGER"))
        return Sorte::Declencheur;
    if (mot(f, k, "INDEX"))
        return Sorte::Index;
    return Sorte::Autre;
}

// One entry of a copy's schema, as sqlite_master gives it, with what its
// statement makes.
struct ObjetCopie {
    QString type;
    QString nom;
    QString table;
    qint64 racine = 0; // its first page; 0 for a virtual table (or a view, a trigger)
    QString sql;       // null for the engine's own indexes, those of a table's constraints
    QList<Jeton> forme;
    Sorte sorte = Sorte::Autre;
};

struct Contenu : QList<ObjetCopie> {
    // What the engine says each table of the file is ("table", "virtual",
    // "shadow", "view"), under its name in capitals.
    QHash<QString, QString> genres;
    // The table of that name, whatever the case of its letters.
    const ObjetCopie* table(const QString& nom) const
    {
        for (const ObjetCopie& o : *this)
            if ((o.sorte == Sorte::Table || o.sorte == Sorte::Virtuelle)
                && o.nom.compare(nom, Qt::CaseInsensitive) == 0)
                return &o;
        return nullptr;
    }
};

// The engine's statistics for its planner, which ANALYZE or PRAGMA optimize
// of any SQLite tool leaves in a file: sqlite_stat1 to sqlite_stat4.
const QStringList TablesStatistiques = {QStringLiteral("sqlite_stat1"), QStringLiteral("sqlite_stat2"),
                                        QStringLiteral("sqlite_stat3"), QStringLiteral("sqlite_stat4")};
bool statistique(const QString& nom) { return TablesStatistiques.contains(nom, Qt::CaseInsensitive); }

// The engine's own tables of every file: its schema and its key counters.
bool duMoteur(const QString& nom)
{
    return nom.compare(QLatin1String("sqlite_schema"), Qt::CaseInsensitive) == 0
        || nom.compare(QLatin1String("sqlite_master"), Qt::CaseInsensitive) == 0
        || nom.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0;
}

QStringList colonnes(Connexion& c, const QString& table)
{
    return c.execute("SELECT name FROM pragma_table_info(?)", {table});
}

// The file's schema as the engine reads it: each statement, and what the
// engine says each table is.
Contenu litContenu(Connexion& c)
{
    Contenu contenu;
    for (const QStringList& l :
         c.lignes("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master ORDER BY rowid")) {
        ObjetCopie o{l.at(0), l.at(1), l.at(2), l.at(3).toLongLong(), l.at(4), {}, Sorte::Autre};
        if (!o.sql.isNull()) {
            o.forme = forme(o.sql);
            o.sorte = sorte(o.forme);
        }
        contenu << o;
    }
    for (const QStringList& l : c.lignes("SELECT name, type FROM pragma_table_list WHERE schema = 'main'"))
        contenu.genres.insert(majuscules(l.at(0)), l.at(1));
    return contenu;
}

// A trigger, a view, a virtual table of any name (it needs a module of its
// own, and its shadow tables come with it), a table or an index the program
// does not make: told, "" when there is none. What each object is, the
// engine says; the statement's own words count too, the text as written
// never.
QString ecartObjets(const Contenu& contenu)
{
    // Triggers first, then views, each by name.
    QStringList declencheurs, vues;
    for (const ObjetCopie& o : contenu) {
        if (o.sorte == Sorte::Declencheur || o.type == QLatin1String("trigger"))
            declencheurs << o.nom;
        else if (o.sorte == Sorte::Vue || o.type == QLatin1String("view")
                 || contenu.genres.value(majuscules(o.nom)) == QLatin1String("view"))
            vues << o.nom;
    }
    std::sort(declencheurs.begin(), declencheurs.end());
    std::sort(vues.begin(), vues.end());
    if (!declencheurs.isEmpty())
        return QStringLiteral("il contient le déclencheur (trigger) « %1 », que Tonnelix ne crée pas.")
            .arg(declencheurs.first());
    if (!vues.isEmpty())
        return QStringLiteral("il contient la vue « %1 », que Tonnelix ne crée pas.").arg(vues.first());
    for (const ObjetCopie& o : contenu)
        if (contenu.genres.value(majuscules(o.nom)) == QLatin1String("virtual") || o.sorte == Sorte::Virtuelle
            || (o.sorte == Sorte::Table && o.racine == 0))
            return QStringLiteral("la table %1 est une table virtuelle, que Tonnelix ne crée pas.").arg(o.nom);

    QList<QList<Jeton>> siens;
    for (const QString& i : Schema::IndexProgramme())
        siens << forme(i);
    QStringList programme;
    for (const Schema::Table& t : Schema::TablesVers(Schema::Versions().constLast()))
        programme << majuscules(t.nom);
    for (const ObjetCopie& o : contenu) {
        // The engine's own indexes (of a UNIQUE or PRIMARY KEY constraint)
        // have no statement: their constraint is the table's.
        if (o.sql.isNull())
            continue;
        if (o.sorte == Sorte::Index && !siens.contains(o.forme))
            return QStringLiteral("il contient l'index « %1 » de la table %2, que Tonnelix ne crée pas.")
                .arg(o.nom, o.table);
        if (o.sorte != Sorte::Index && o.sorte != Sorte::Table)
            return QStringLiteral("il contient l'objet « %1 », que Tonnelix ne crée pas.").arg(o.nom);
    }
    // Every table, as its statement and as the engine names it: the
    // program's, or the engine's own.
    const auto etrangere = [&](const QString& nom) {
        const QString n = majuscules(nom);
        return !programme.contains(n) && !duMoteur(n) && !statistique(n);
    };
    for (const ObjetCopie& o : contenu)
        if (o.sorte == Sorte::Table && etrangere(o.nom))
            return QStringLiteral("il contient la table « %1 », que Tonnelix ne crée pas.").arg(o.nom);
    QStringList connues = contenu.genres.keys();
    std::sort(connues.begin(), connues.end());
    for (const QString& nom : std::as_const(connues))
        if (etrangere(nom))
            return QStringLiteral("il contient la table « %1 », que Tonnelix ne crée pas.").arg(nom);
    if (const ObjetCopie* s = contenu.table(QStringLiteral("sqlite_sequence"));
        s && s->forme != forme(QStringLiteral("CREATE TABLE sqlite_sequence(name,seq)")))
        return QStringLiteral("sa table sqlite_sequence, où le moteur tient les compteurs des clés, n'est pas celle "
                              "que le moteur crée.");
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

// The declarations of a CREATE TABLE in its compared form, each its words:
// those between its outer parentheses, split at their commas.
QList<QList<Jeton>> declarations(const QList<Jeton>& f)
{
    QList<QList<Jeton>> d;
    const Jeton ouvre{Jeton::Signe, QStringLiteral("(")}, ferme{Jeton::Signe, QStringLiteral(")")},
        virgule{Jeton::Signe, QStringLiteral(",")};
    qsizetype k = f.indexOf(ouvre);
    if (k < 0)
        return d;
    d << QList<Jeton>();
    for (int profondeur = 1; ++k < f.size();) {
        const Jeton& j = f.at(k);
        if (j == ouvre)
            ++profondeur;
        else if (j == ferme && --profondeur == 0)
            break;
        if (profondeur == 1 && j == virgule)
            d << QList<Jeton>();
        else
            d.last() << j;
    }
    return d;
}

// How the copy's table differs from the program's: "" when its statement
// has the same form.
QString ecartTable(Connexion& c, const ObjetCopie& copie, const Schema::Table& t)
{
    // (Virtual tables were refused before: see ecartObjets.)
    const QList<Jeton> attendu = forme(Schema::SqlCreeTable(t));
    if (copie.forme == attendu)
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
    const QList<QList<Jeton>> siennes = declarations(copie.forme);
    const QList<QList<Jeton>> attendues = declarations(attendu);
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
        if (siennes.value(i) != attendues.at(i))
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

// A number as the user reads it.
QString texteNombre(double v, int decimales)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return decimales < 0 ? l.toString(v, 'g', 15) : l.toString(v, 'f', decimales);
}

// What is wrong with one value of a column: what it holds, told before the
// row's number, and what the column takes, told after it; both "" when the
// value is sound. The check of every value of a file: it costs no more
// than reading it.
struct Ecart {
    QString contient;
    QString attend;
};

Ecart ecartValeur(const Schema::Champ& ch, sqlite3_value* v, bool utf8)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return {};
    const auto texte = [&] {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    };
    const auto autreGenre = [&] {
        QString attendu = QStringLiteral("du texte");
        if (ch.genre == Schema::Genre::Reel)
            attendu = QStringLiteral("des nombres");
        else if (ch.genre != Schema::Genre::Texte)
            attendu = QStringLiteral("des nombres entiers");
        return Ecart{type == SQLITE_BLOB ? QStringLiteral("contient des données binaires")
                                         : QStringLiteral("contient « %1 »").arg(texte().left(40)),
                     QStringLiteral(", quand elle n'attend que %1.").arg(attendu)};
    };
    switch (ch.genre) {
    case Schema::Genre::Texte: {
        if (type != SQLITE_TEXT)
            return autreGenre();
        // Its bytes, all of them (the engine's length() stops at a NUL), as
        // the file holds them when it holds UTF-8: asked for as a text, each
        // would be copied to be ended by a NUL.
        const auto* octets = static_cast<const unsigned char*>(utf8 ? sqlite3_value_blob(v) : sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        if (std::all_of(octets, octets + n, [](unsigned char o) { return o < 0x80; })) {
            if (ch.taille <= 0 || n <= ch.taille)
                return {};
        } else if (Codage::PremierNonUtf8(QByteArrayView(octets, n)) >= 0) {
            return {QStringLiteral("contient un texte qui n'est pas de l'UTF-8 valide"), QStringLiteral(".")};
        }
        const auto caracteres = std::count_if(octets, octets + n, [](unsigned char o) { return (o & 0xC0) != 0x80; });
        if (ch.taille <= 0 || caracteres <= ch.taille)
            return {};
        return {QStringLiteral("contient un texte de %1 caractères").arg(caracteres),
                QStringLiteral(", quand elle n'en prend que %1.").arg(ch.taille)};
    }
    case Schema::Genre::Cle:
    case Schema::Genre::Entier: {
        if (type != SQLITE_INTEGER)
            return autreGenre();
        const qint64 x = sqlite3_value_int64(v);
        if (double(x) >= ch.min && double(x) <= ch.max)
            return {};
        // A key, a reference to one or a count that the program would read
        // as another number.
        if (ch.min == double(Schema::EntierMin) && ch.max == double(Schema::EntierMax))
            return {QStringLiteral("contient %1").arg(x),
                    QStringLiteral(", hors des nombres entiers que Tonnelix garde (de %1 à %2).")
                        .arg(Schema::EntierMin)
                        .arg(Schema::EntierMax)};
        return {QStringLiteral("contient %1").arg(x),
                QStringLiteral(", hors des valeurs que Tonnelix y garde (de %1 à %2).")
                    .arg(qint64(ch.min))
                    .arg(qint64(ch.max))};
    }
    case Schema::Genre::Reel: {
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
            return autreGenre();
        const double x = sqlite3_value_double(v);
        const auto bornes = [&] {
            // An amount's bound with its cents, a whole one without.
            const auto borne = [](double b) { return texteNombre(b, b == std::trunc(b) ? 0 : 2); };
            return QStringLiteral(", hors des valeurs que Tonnelix y garde (de %1 à %2).")
                .arg(borne(ch.min), borne(ch.max));
        };
        if (!qIsFinite(x))
            return {QStringLiteral("contient un nombre infini"), bornes()};
        if (x < ch.min || x > ch.max)
            return {QStringLiteral("contient %1").arg(texteNombre(x, -1)), bornes()};
        if (ch.entiere && x != std::trunc(x))
            return {QStringLiteral("contient %1").arg(texteNombre(x, -1)),
                    QStringLiteral(", quand elle n'attend que des nombres entiers.")};
        return {};
    }
    }
    return {};
}

// The check of one table's values, as a function of the engine on each row:
// the first value that is wrong, with its column.
struct EcartLigne {
    const QVector<Schema::Champ>* champs = nullptr;
    bool utf8 = true; // the file's texts are held in UTF-8
    int colonne = -1;
    Ecart ecart;
};

void ecartLigne(sqlite3_context* contexte, int n, sqlite3_value** valeurs)
{
    auto* e = static_cast<EcartLigne*>(sqlite3_user_data(contexte));
    for (int i = 0; i < n && i < e->champs->size(); ++i) {
        Ecart ecart = ecartValeur(e->champs->at(i), valeurs[i], e->utf8);
        if (!ecart.contient.isEmpty()) {
            e->colonne = i;
            e->ecart = std::move(ecart);
            sqlite3_result_int(contexte, 1);
            return;
        }
    }
    sqlite3_result_null(contexte);
}

// A value the program could not read as its column's, one longer than the
// column takes or one beyond what the program's entry takes: told with its
// table, its row and its column, "" when there is none. One reading of the
// table.
QString ecartValeurs(Connexion& c, const Schema::Table& t)
{
    EcartLigne e;
    e.champs = &t.champs;
    e.utf8 = c.execute("PRAGMA encoding").value(0) == QLatin1String("UTF-8");
    // Only this check calls it, never the file's own statements; it goes
    // with the check.
    const auto enregistre = [&](void* donnees, void (*f)(sqlite3_context*, int, sqlite3_value**)) {
        return sqlite3_create_function_v2(c.moteur(), "tonnelix_ecart", -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, donnees, f,
                                          nullptr, nullptr, nullptr);
    };
    if (enregistre(&e, ecartLigne) != SQLITE_OK)
        throw DbError(sqlite3_extended_errcode(c.moteur()), c.message());
    QStringList noms;
    for (const Schema::Champ& ch : t.champs)
        noms << SqlInterne::Crochets(ch.nom);
    QStringList ligne;
    try {
        ligne = c.execute(QStringLiteral("SELECT rowid FROM %1 WHERE tonnelix_ecart(%2) LIMIT 1")
                              .arg(SqlInterne::Crochets(t.nom), noms.join(QStringLiteral(", "))));
    } catch (const DbError&) {
        enregistre(nullptr, nullptr);
        throw;
    }
    enregistre(nullptr, nullptr);
    if (ligne.isEmpty() || e.colonne < 0)
        return QString();
    return QStringLiteral("la colonne [%1] de la table %2 ").arg(t.champs.at(e.colonne).nom, t.nom) + e.ecart.contient
        + QStringLiteral(" (ligne %1)").arg(ligne.first()) + e.ecart.attend;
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

DbError pasUneBase(const QString& nom)
{
    return DbError(
        SQLITE_NOTADB,
        QStringLiteral("Le fichier %1 n'est pas une base de données Tonnelix, ou il est endommagé.").arg(nom));
}

// Why a file could not be read. One read with its journal needs the engine
// to write its shared memory beside it: a sound file is never called
// damaged for want of it.
DbError erreurLecture(const Connexion& c, const DbError& e, const QString& nom)
{
    const int code = e.codePrimaire();
    // A rollback journal left by an unfinished write: read only, the engine
    // never rolls it back, whatever the folder lets it do.
    if (!c.journal().isEmpty() && e.codeMoteur() != SQLITE_READONLY_ROLLBACK
        && (code == SQLITE_CANTOPEN || code == SQLITE_READONLY || code == SQLITE_IOERR || code == SQLITE_PERM
            || code == SQLITE_BUSY))
        return DbError(SQLITE_CANTOPEN,
                       QStringLiteral("Le fichier %1 se lit avec son journal, %2, et le moteur de base de données n'a "
                                      "pas pu écrire à côté de lui ce qu'il lui faut pour le lire : vérifiez que le "
                                      "dossier %3 est accessible en écriture, puis recommencez.")
                           .arg(nom, affiche(c.journal()), affiche(QFileInfo(c.journal()).absolutePath())));
    return pasUneBase(nom);
}

// What the check of a file's schema found: the version its INFO row says
// ("" without it), the version whose tables it has (its own or a later
// one), and whether it holds the engine's statistics.
struct Structure {
    QString version;
    QString semblable;
    Contenu contenu;
    bool statistiques = false;
};

// The schema of the file open in c, named nom in what is told: its base
// tables, no object the program does not make, a version the program knows,
// and the tables of that version. Reads no row of the program's tables but
// INFO's. Throws DbError with a French text.
Structure verifieStructure(Connexion& c, const QString& nom)
{
    Structure s;
    try {
        if (!c.ouverte())
            throw DbError(c.code(), c.message());
        s.contenu = litContenu(c);
    } catch (const DbError& e) {
        throw erreurLecture(c, e, nom);
    }
    const Contenu& contenu = s.contenu;
    const QString pasTonnelix = QStringLiteral("Le fichier %1 n'est pas une base Tonnelix : ").arg(nom);
    for (const Schema::Table& t : Schema::TablesBase())
        if (!contenu.table(t.nom))
            throw DbError(SQLITE_NOTADB, pasTonnelix + QStringLiteral("il n'a pas de table %1.").arg(t.nom));
    try {
        const QString ecart = ecartObjets(contenu);
        if (!ecart.isEmpty())
            throw DbError(SQLITE_NOTADB, pasTonnelix + ecart);
        // The version the file says it is at (the upgrade chain goes on
        // from it): the INFO row; a file without INFO, or without its row,
        // is of the first version.
        if (contenu.table(QStringLiteral("INFO"))) {
            if (!colonnes(c, QStringLiteral("INFO")).contains(QStringLiteral("Version Base"), Qt::CaseInsensitive))
                throw DbError(SQLITE_NOTADB,
                              pasTonnelix + QStringLiteral("la table INFO n'a pas de colonne [Version Base]."));
            const QStringList version = c.execute("SELECT [Version Base] FROM INFO ORDER BY rowid LIMIT 1");
            s.version = version.value(0).trimmed();
            if (!version.isEmpty() && (s.version == QLatin1String("base") || !Schema::Versions().contains(s.version)))
                throw DbError(SQLITE_NOTADB,
                              QStringLiteral("Le fichier %1 est d'une version de base que Tonnelix ne "
                                             "connaît pas (« %2 »).")
                                  .arg(nom, s.version));
        }
        // Its tables are those the program made at its version, or at a
        // later one (a file whose INFO row was not written by the last
        // step it went through): the same columns, declared the same way,
        // with the same constraints, of the same kind; told against its own
        // version when they are those of none.
        const QStringList versions = Schema::Versions();
        const QString sienne = s.version.isEmpty() ? QStringLiteral("base") : s.version;
        for (qsizetype i = versions.indexOf(sienne); i < versions.size() && s.semblable.isEmpty(); ++i)
            if (ecartTables(c, contenu, versions.at(i)).isEmpty())
                s.semblable = versions.at(i);
        if (s.semblable.isEmpty())
            throw DbError(SQLITE_NOTADB, pasTonnelix + ecartTables(c, contenu, sienne));
    } catch (const DbError& e) {
        if (e.numero() == SQLITE_NOTADB)
            throw;
        throw pasUneBase(nom);
    }
    const QStringList genres = contenu.genres.keys();
    s.statistiques = std::any_of(genres.cbegin(), genres.cend(), statistique);
    return s;
}

// The whole check of the file at chemin, named nom in what is told: the
// engine finds it whole, its schema is the program's, and so are its values
// and its key counters. Gives the version of its INFO row. Throws DbError
// with a French text; the file is only read.
QString verifieFichier(const QString& chemin, const QString& nom)
{
    Connexion c(chemin, Connexion::Acces::Lecture);
    QStringList controle;
    try {
        if (!c.ouverte())
            throw DbError(c.code(), c.message());
        controle = c.execute("PRAGMA integrity_check");
    } catch (const DbError& e) {
        throw erreurLecture(c, e, nom);
    }
    if (controle != QStringList{QStringLiteral("ok")})
        throw DbError(
            SQLITE_CORRUPT,
            QStringLiteral("Le fichier %1 est endommagé :\n%2").arg(nom, controle.mid(0, 3).join(QLatin1Char('\n'))));
    const Structure s = verifieStructure(c, nom);
    const QString pasTonnelix = QStringLiteral("Le fichier %1 n'est pas une base Tonnelix : ").arg(nom);
    try {
        // Every value is of the kind its column takes, within its size and
        // its bounds.
        for (const Schema::Table& t : Schema::TablesVers(s.semblable)) {
            const QString valeur = ecartValeurs(c, t);
            if (!valeur.isEmpty())
                throw DbError(SQLITE_NOTADB, pasTonnelix + valeur);
        }
        const QString compteurs = ecartCompteurs(c, s.contenu, s.semblable);
        if (!compteurs.isEmpty())
            throw DbError(SQLITE_NOTADB, pasTonnelix + compteurs);
    } catch (const DbError& e) {
        if (e.numero() == SQLITE_NOTADB)
            throw;
        throw pasUneBase(nom);
    }
    return s.version;
}

// The engine's statistics leave a copy before it goes live. The program
// never makes them; ANALYZE or PRAGMA optimize of any SQLite tool run on
// the cellar does, and every backup then carries them, so that a copy is
// not refused for them. Only the engine's planner reads them (rows there
// can make it choose a slow plan), and it makes them again when asked:
// without them it plans as in a cellar of the program's own. Their pages
// go too, so that the copy stays compacted.
void retireStatistiques(const QString& chemin)
{
    Connexion c(chemin, Connexion::Acces::Ecriture);
    if (!c.ouverte())
        throw DbError(c.code(), c.message());
    for (const QString& t : TablesStatistiques)
        c.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(t));
    c.execute("VACUUM");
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
        Connexion c(source, sourceLectureSeule ? Connexion::Acces::Copie : Connexion::Acces::Ecriture);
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
    const QString avant = avantOuverture(chemin);
    if (!avant.isEmpty())
        throw DbError(SQLITE_CANTOPEN, avant);
    return verifieFichier(chemin, affiche(chemin));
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
    const QString nom = affiche(source);
    r.erreur = avantOuverture(source);
    if (!r.erreur.isEmpty())
        return r;
    // Its schema first, which costs nothing to read: a file that is no
    // cellar is refused before it is copied.
    bool statistiques = false;
    try {
        Connexion c(source, Connexion::Acces::Lecture);
        statistiques = verifieStructure(c, nom).statistiques;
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
    } catch (const DbError& e) {
        const int code = e.codePrimaire();
        r.erreur = code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? pasUneBase(nom).description() : e.description();
        return r;
    }
    // The copy is checked whole, once: it is the file that goes live.
    try {
        if (statistiques)
            retireStatistiques(temporaire);
        r.version = verifieFichier(temporaire, nom);
    } catch (const DbError& e) {
        r.erreur = e.numero() == SQLITE_NOTADB || e.numero() == SQLITE_CORRUPT
            ? e.description()
            : erreurCopie(e, affiche(live)).description();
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
