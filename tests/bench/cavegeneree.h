#pragma once

// What the benchmarks share: the generated cellar (10,000 purchases, or as
// many as TONNELIX_BENCH_ACHATS says), the timing of a call, and the sqlite3
// command-line program running a query on the same file. Run by the
// "benchmark" target, never by ctest.

#include "commun/fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <algorithm>
#include <ctime>

namespace Banc {

// The number of purchases: TONNELIX_BENCH_ACHATS, 10,000 when it is not a
// positive number.
inline int NbAchats()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TONNELIX_BENCH_ACHATS", &ok);
    return ok && n > 0 ? n : 10000;
}
constexpr int NbPlats = 60;
constexpr int NbMesures = 15;
// The aim: within this factor of the engine alone.
constexpr double RapportVise = 3.0;

// The machine may be shared: the best run is the one least disturbed.
inline double Meilleur(const QList<double>& v) { return v.isEmpty() ? 0 : *std::min_element(v.begin(), v.end()); }

inline double Mediane(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Processor time of this thread in ms: on a shared machine it counts only
// the work done, as sqlite3's own "user" and "sys" times do.
inline double ProcesseurMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The process's resident memory now, and its peak since the last
// RemetPic(), in bytes (Linux's own counts; 0 where they cannot be read).
inline qint64 LigneStatut(const char* nom)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(nom))
            return l.mid(qstrlen(nom)).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}
inline qint64 Residente() { return LigneStatut("VmRSS:"); }
inline qint64 PicResidente() { return LigneStatut("VmHWM:"); }
// The peak is brought down to the resident memory of now.
inline void RemetPic()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Times the call NbMesures times: wall clock and processor time, in ms.
template <typename F> void Mesure(F f, QList<double>& horloge, QList<double>& processeur, int fois = NbMesures)
{
    for (int i = 0; i < fois; ++i) {
        QElapsedTimer chrono;
        const double debut = ProcesseurMs();
        chrono.start();
        f();
        horloge << chrono.nsecsElapsed() / 1e6;
        processeur << ProcesseurMs() - debut;
    }
}

// The cellar open as g_pAccesBase (the starter's) given countries on its
// wine types, dishes on them, growths, sizes and `nb` purchases of
// vintages 1970 to 2023. Always the same cellar for one number.
inline void GenereCave(int nb = NbAchats())
{
    const QStringList pays{"FR", "FR", "FR", "FR", "IT", "ES", "DE", "PT", "ZA", "AU", "CH", "US", ""};
    const QStringList crus{"", "", "", "Premier Cru", "Grand Cru", "Cru Bourgeois", "Cru d'exception"};
    const QStringList tailles{"0,75 L",        "0,75 L", "0,75 L", "1,5 L (Magnum)", "0,62 CL (le clavelin)",
                              "3 L (Jeroboan)"};
    QRandomGenerator alea(20240501);
    Transaction t;
    const QList<int> types = [] {
        QList<int> cles;
        auto rs = g_pAccesBase->OuvreRecordsetRequete(QStringLiteral("SELECT [Index] FROM TYPEVIN"));
        for (; !rs->IsEOF(); rs->MoveNext())
            cles << rs->Entier(QStringLiteral("Index"));
        return cles;
    }();
    for (int cle : types)
        g_pAccesBase->Execute(QStringLiteral("UPDATE TYPEVIN SET Nic = ? WHERE [Index] = ?"),
                              {pays[alea.bounded(int(pays.size()))], cle});
    for (int p = 1; p <= NbPlats; ++p)
        g_pAccesBase->Execute(QStringLiteral("INSERT INTO PLATS (Plat) VALUES (?)"),
                              {QStringLiteral("Plat %1").arg(p)});
    for (int cle : types) {
        QString plats;
        for (int n = alea.bounded(6); n > 0; --n)
            plats += QStringLiteral("*%1,").arg(1 + alea.bounded(NbPlats));
        g_pAccesBase->Execute(QStringLiteral("UPDATE TYPEVIN SET RelPlats = ? WHERE [Index] = ?"), {plats, cle});
    }
    for (int i = 0; i < nb; ++i) {
        Fixture::Achat a;
        a.nom = QStringLiteral("Achat %1").arg(i);
        a.relType = types[alea.bounded(int(types.size()))];
        a.millesime = 1970 + alea.bounded(54);
        a.cru = crus[alea.bounded(int(crus.size()))];
        a.contenance = tailles[alea.bounded(int(tailles.size()))];
        a.nbAchat = 1 + alea.bounded(24);
        a.stock = alea.bounded(int(a.nbAchat) + 1);
        a.prix = a.nbAchat * (5 + alea.bounded(120));
        a.cote = 2 + alea.bounded(30);
        Fixture::AjouteAchat(a);
    }
    t.Valide();
}

// The query with its values written in, for a program that binds nothing:
// texts quoted (their quotes doubled), numbers as they are. Our folding
// function is the engine's lower() there.
inline QString SansParametres(QString sql, const QVariantList& valeurs)
{
    for (const QVariant& v : valeurs) {
        const int i = sql.indexOf(QLatin1Char('?'));
        if (i < 0)
            break;
        const QString texte = v.typeId() == QMetaType::QString
            ? QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'')
            : v.toString();
        sql.replace(i, 1, texte);
    }
    return sql.replace(QStringLiteral("PLIE("), QStringLiteral("lower("));
}

// Runs each query `fois` times in the sqlite3 program on the file, its
// rows printed (to `sortie`, in the program's list form, each run writing
// the file anew); the engine's own time of each run (wall clock and
// processor), in ms. False when the program is not installed.
inline bool Sqlite3(const QString& fichier, const QStringList& requetes, int fois, QList<double>& horloge,
                    QList<double>& processeur, const QString& sortie = QStringLiteral("/dev/null"),
                    const QString& separateur = QStringLiteral("|"))
{
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty())
        return false;
    QString script = QStringLiteral(".timer on\n.separator \"%1\"\n").arg(separateur);
    for (int i = 0; i < fois; ++i) {
        script += QStringLiteral(".output %1\n").arg(sortie);
        for (const QString& r : requetes)
            script += r + QStringLiteral(";\n");
    }
    QProcess p;
    p.start(sqlite3, {QStringLiteral("-batch"), fichier});
    if (!p.waitForStarted())
        return false;
    p.write(script.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return false;
    static const QRegularExpression temps(QStringLiteral("Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+)"));
    for (auto it = temps.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        horloge << m.captured(1).toDouble() * 1000.0;
        processeur << (m.captured(2).toDouble() + m.captured(3).toDouble()) * 1000.0;
    }
    return horloge.size() == fois * requetes.size();
}

// The sums of each run of a batch of queries (n queries a run).
inline QList<double> ParLot(const QList<double>& v, int n)
{
    QList<double> lots;
    for (int i = 0; i + n <= v.size(); i += n) {
        double s = 0;
        for (int k = 0; k < n; ++k)
            s += v[i + k];
        lots << s;
    }
    return lots;
}

} // namespace Banc
