#include "core/services/verrou.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens (makes) the lock file; -1 when it cannot.
int ouvre(const QString& chemin)
{
    if (chemin.isEmpty())
        return -1;
    return ::open(QFile::encodeName(chemin).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// Takes the lock without waiting: 0 taken, 1 held by someone else, -1 error.
int prend(int fd)
{
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r == 0)
        return 0;
    return errno == EWOULDBLOCK ? 1 : -1;
}

} // namespace

namespace Verrou {

QString Fichier(const QString& programme, const QString& base)
{
    struct stat st {};
    if (::stat(QFile::encodeName(base).constData(), &st) != 0)
        return QString();
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dossier.isEmpty())
        return QString();
    const QString sous = dossier + QStringLiteral("/Tonnelix");
    if (!QDir().mkpath(sous))
        return QString();
    return QStringLiteral("%1/%2-%3-%4.verrou")
        .arg(sous, programme)
        .arg(static_cast<qulonglong>(st.st_dev))
        .arg(static_cast<qulonglong>(st.st_ino));
}

Travail::Travail(const QString& programme, const QString& base)
{
    m_fd = ouvre(Fichier(programme, base));
    if (m_fd < 0)
        return; // no lock to be had: the work goes on unguarded
    const int r = prend(m_fd);
    m_occupe = r == 1;
    if (r != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

Travail::~Travail()
{
    // Closing the last descriptor lets the lock go.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool EnCours(const QString& programme, const QString& base)
{
    const int fd = ouvre(Fichier(programme, base));
    if (fd < 0)
        return false;
    const bool occupe = prend(fd) == 1;
    ::close(fd); // also lets go of the lock just taken
    return occupe;
}

} // namespace Verrou
