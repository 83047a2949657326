#pragma once

#include <QString>

// Whether a companion program is at work on a cellar file. While it works,
// the program holds an exclusive lock (flock) on a small file of the user's
// runtime folder named after the program and the cellar file's device and
// inode, so that every path to the same file names the same lock. The
// kernel lets go of the lock when the process ends, however it ends (a
// crash, a kill), so no stale lock is ever left behind to be cleaned up, and
// a process id that the system has given to another program fools no one.
namespace Verrou {

// The lock of one program on one cellar file, taken by the constructor
// when no one holds it, let go by the destructor.
class Travail {
public:
    Travail(const QString& programme, const QString& base);
    ~Travail();
    Travail(const Travail&) = delete;
    Travail& operator=(const Travail&) = delete;

    // Another process (or another Travail of this one) holds it: that
    // program is at work on this file already.
    bool Occupe() const { return m_occupe; }

private:
    int m_fd = -1;
    bool m_occupe = false;
};

// The program is at work on the file now. False too when that cannot be
// told (no runtime folder, no such file): the program itself then decides.
bool EnCours(const QString& programme, const QString& base);

// The lock file of that program and cellar file ("" when there is none).
QString Fichier(const QString& programme, const QString& base);

} // namespace Verrou
