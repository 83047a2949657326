#include "core/services/fichiers.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace Fichiers {

namespace {

// How the names of the hidden files written beside a file named nom start.
QString prefixeCache(const QString& nom) { return QStringLiteral(".%1.Tonnelix-").arg(nom); }

// Opens a new hidden file in dossier whose name starts with prefixe, made as
// any new file of the user is (his umask applies), never over a name that
// is there.
bool ouvreCache(QFile& f, const QDir& dossier, const QString& prefixe)
{
    for (int essai = 0; essai < 100; ++essai) {
        f.setFileName(dossier.filePath(prefixe + QString::number(QRandomGenerator::global()->generate64(), 36)));
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!QFileInfo::exists(f.fileName()) && !QFileInfo(f.fileName()).isSymLink())
            return false;
    }
    return false;
}

// The file (device and inode) of each cellar open here, and its path, for
// its journal and shared memory.
using Identite = std::pair<dev_t, ino_t>;
struct BaseOuverte {
    Identite id;
    QString chemin;
};
std::map<const void*, BaseOuverte>& basesOuvertes()
{
    static std::map<const void*, BaseOuverte> b;
    return b;
}

bool identite(const QString& chemin, Identite* id)
{
    struct stat st {};
    if (::stat(QFile::encodeName(chemin).constData(), &st) != 0)
        return false;
    *id = {st.st_dev, st.st_ino};
    return true;
}

} // namespace

void RetientBase(const void* qui, const QString& chemin)
{
    Identite id;
    if (identite(chemin, &id))
        basesOuvertes()[qui] = {id, chemin};
}

void OublieBase(const void* qui) { basesOuvertes().erase(qui); }

bool EstUneBaseOuverte(const QString& chemin)
{
    Identite id;
    if (!identite(chemin, &id))
        return false;
    for (const auto& [qui, base] : basesOuvertes()) {
        if (base.id == id)
            return true;
        // Its journal and the engine's shared memory hold what the cellar
        // holds, and the engine's locks, as much as the file does.
        for (const char* suffixe : {"-wal", "-shm", "-journal"}) {
            Identite journal;
            if (identite(base.chemin + QLatin1String(suffixe), &journal) && journal == id)
                return true;
        }
    }
    return false;
}

bool VersLeDisque(const QString& chemin, bool dossier)
{
    const int fd =
        ::open(QFile::encodeName(chemin).constData(), (dossier ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

Refus OuvreEnLecture(QFile& f, const QString& chemin, qint64 tailleMax, qint64* taille)
{
    *taille = -1;
    // The cellar open in this program is never opened beside the engine:
    // closing that descriptor would let go of the engine's locks.
    if (EstUneBaseOuverte(chemin))
        return Refus::Illisible;
    // Never blocks: a pipe swapped in after a check is opened at once, then
    // refused by what it is.
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Refus::Absent : Refus::Illisible;
    struct stat st {};
    Refus refus = Refus::Aucun;
    if (::fstat(fd, &st) != 0)
        refus = Refus::Illisible;
    else if (S_ISDIR(st.st_mode))
        refus = Refus::Dossier;
    else if (!S_ISREG(st.st_mode))
        refus = Refus::PasOrdinaire;
    else {
        *taille = st.st_size;
        if (st.st_size > tailleMax)
            refus = Refus::TropGros;
    }
    if (refus == Refus::Aucun) {
        // A regular file never blocks: back to the usual reads.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return Refus::Aucun;
        refus = Refus::Illisible;
    }
    ::close(fd);
    return refus;
}

bool OuvreEnAjout(QFile& f, const QString& chemin)
{
    if (EstUneBaseOuverte(chemin))
        return false;
    const int fd =
        ::open(QFile::encodeName(chemin).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (f.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle))
            return true;
    }
    ::close(fd);
    return false;
}

QString TexteTaille(qint64 octets)
{
    const QLocale l;
    return QStringLiteral("%1 octets (%2 Mo)").arg(l.toString(octets), l.toString(octets / 1048576.0, 'f', 1));
}

Ecriture Cible(const QString& chemin)
{
    if (EstUneBaseOuverte(chemin))
        return Ecriture::BaseOuverte;
    const QFileInfo info(chemin);
    if (info.exists() && !info.isFile())
        return Ecriture::PasOrdinaire;
    return Ecriture::Faite;
}

QString TexteCible(Ecriture e, const QString& chemin, const QString& qui)
{
    if (e == Ecriture::BaseOuverte)
        return QStringLiteral("« %1 » est un fichier de votre cave, ouverte dans Tonnelix : %2 ne peut pas l'écrire à "
                              "sa place.")
            .arg(chemin, qui);
    return QStringLiteral(
               "« %1 » n'est pas un fichier ordinaire (c'est un dossier, un tube ou un périphérique) : %2 ne "
               "peut pas l'écrire.")
        .arg(chemin, qui);
}

Ecriture EcritEntier(const QString& chemin, const QByteArray& octets)
{
    const Ecriture possible = Cible(chemin);
    if (possible != Ecriture::Faite)
        return possible;
    const QFileInfo info(chemin);
    // A link keeps pointing at the file, which is written anew.
    const QFileInfo cible(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
    const QDir dossier = cible.absoluteDir();
    const QString prefixe = prefixeCache(cible.fileName());
    // Compared as a text, not as a pattern: a name may hold "[", "*" or
    // "?", and only its own case is its own.
    for (const QString& reste : dossier.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (reste.startsWith(prefixe))
            QFile::remove(dossier.filePath(reste));

    QFile f;
    if (!ouvreCache(f, dossier, prefixe))
        return Ecriture::Impossible;
    // The hidden file goes unless it took the name.
    struct Efface {
        QFile& f;
        bool garde = false;
        ~Efface()
        {
            if (!garde)
                QFile::remove(f.fileName());
        }
    } efface{f};
    if (f.write(octets) != octets.size() || !f.flush() || ::fsync(f.handle()) != 0)
        return Ecriture::Impossible;
    if (info.exists())
        f.setPermissions(cible.permissions());
    f.close();
    if (std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(cible.filePath()).constData()) != 0)
        return Ecriture::Impossible;
    efface.garde = true;
    VersLeDisque(dossier.path(), true);
    return Ecriture::Faite;
}

} // namespace Fichiers
