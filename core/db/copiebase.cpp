#include "core/db/copiebase.h"

#include "core/db/accesbase.h"
#include "core/db/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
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
    QStringList execute(const char* sql, const QStringList& valeurs = {})
    {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(m_h, sql, -1, &s, nullptr);
        if (rc != SQLITE_OK)
            throw DbError(sqlite3_extended_errcode(m_h), message());
        for (int i = 0; i < valeurs.size(); ++i) {
            const QByteArray v = valeurs.at(i).toUtf8();
            sqlite3_bind_text(s, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        QStringList lignes;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            lignes << (t ? QString::fromUtf8(t, sqlite3_column_bytes(s, 0)) : QString());
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            throw DbError(sqlite3_extended_errcode(m_h), message());
        return lignes;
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

// Writes what the system still holds of a file (or of a folder's entries)
// to the disk.
bool versLeDisque(const QString& chemin, bool dossier)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), dossier ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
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

} // namespace

namespace CopieBase {

void FixeCrochetAvantRemplacement(std::function<void()> f) { crochet() = std::move(f); }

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
        if (!versLeDisque(cible, false) || !versLeDisque(QFileInfo(cible).absolutePath(), true))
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
    if (!QFileInfo(chemin).isFile())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("Le fichier %1 est introuvable.").arg(nom));
    const DbError pasUneBase(SQLITE_NOTADB,
                             QStringLiteral("Le fichier %1 n'est pas une base de données Tonnelix, ou il est endommagé.")
                                 .arg(nom));
    Connexion c(chemin, true);
    if (!c.ouverte())
        throw pasUneBase;
    QSet<QString> tables;
    QStringList controle;
    try {
        for (const QString& t : c.execute("SELECT name FROM sqlite_master WHERE type = 'table'"))
            tables << t.toUpper();
        controle = c.execute("PRAGMA integrity_check");
    } catch (const DbError&) {
        throw pasUneBase;
    }
    if (controle != QStringList{QStringLiteral("ok")})
        throw DbError(SQLITE_CORRUPT, QStringLiteral("Le fichier %1 est endommagé :\n%2")
                                          .arg(nom, controle.mid(0, 3).join(QLatin1Char('\n'))));
    for (const Schema::Table& t : Schema::TablesBase())
        if (!tables.contains(t.nom.toUpper()))
            throw DbError(SQLITE_NOTADB, QStringLiteral("Le fichier %1 n'est pas une base Tonnelix : il n'a pas de "
                                                        "table %2.")
                                             .arg(nom, t.nom));
    if (!tables.contains(QStringLiteral("INFO")))
        return QString();
    QStringList version;
    try {
        version = c.execute("SELECT [Version Base] FROM INFO ORDER BY rowid LIMIT 1");
    } catch (const DbError&) {
        throw pasUneBase;
    }
    if (version.isEmpty())
        return QString();
    const QString v = version.first().trimmed();
    if (v == QLatin1String("base") || !Schema::Versions().contains(v))
        throw DbError(SQLITE_NOTADB, QStringLiteral("Le fichier %1 est d'une version de base que Tonnelix ne connaît "
                                                    "pas (« %2 »).")
                                         .arg(nom, v));
    return v;
}

Resultat Sauvegarde(CAccesBase& base, const QString& cible)
{
    Resultat r;
    const QString live = base.Chemin();
    base.Ferme();
    try {
        Copie(live, cible);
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
    try {
        r.version = Verifie(source);
    } catch (const DbError& e) {
        r.erreur = e.description();
        return r;
    }

    // The copy goes beside the file, so that the rename stays on one file
    // system; its name is hidden and is no backup's.
    QTemporaryFile copie(QFileInfo(live).absolutePath() + QStringLiteral("/.Tonnelix-restauration-XXXXXX"));
    if (!copie.open()) {
        r.erreur = QStringLiteral("Le dossier %1 n'est pas accessible en écriture.")
                       .arg(affiche(QFileInfo(live).absolutePath()));
        return r;
    }
    copie.close();
    const QString temporaire = copie.fileName();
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
    // The restored file keeps the access rights the old one had.
    QFile::setPermissions(temporaire, QFileInfo(live).permissions());
    copie.setAutoRemove(false);
    if (std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(live).constData()) != 0) {
        copie.setAutoRemove(true);
        r.erreur = QStringLiteral("Le fichier %1 n'a pas pu être remplacé.").arg(affiche(live));
        rouvre(base, r);
        return r;
    }
    versLeDisque(QFileInfo(live).absolutePath(), true);
    r.fait = true;
    rouvre(base, r);
    return r;
}

} // namespace CopieBase
