#pragma once

// What the benchmarks share: the generated cellar (10,000 purchases, or as
// many as TONNELIX_BENCH_ACHATS says), the timing of a call, the engine alone
// doing the same work in this process, and the aims, each said held or
// missed at the end of a run.
//
// The engine's reference runs through SQLite's C API on a connection of its
// own to the same file, timed by the same clocks as our code: a ratio never
// rests on a coarser timer than ours (the sqlite3 program's reads whole
// milliseconds), and a reference that reads 0 gives no ratio at all.
//
// The "benchmark" target runs every bench at full size and judges the
// figures. ctest runs each bench once on a small cellar with
// TONNELIX_BENCH_ESSAI=1 (each measure taken once, the aims not judged), so
// that a bench that no longer runs through fails CI.

#include "commun/fixture.h"
#include "core/db/accesbase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <sqlite3.h>

namespace Banc {

// The number of purchases: TONNELIX_BENCH_ACHATS, 10,000 when it is not a
// positive number.
inline int NbAchats()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TONNELIX_BENCH_ACHATS", &ok);
    return ok && n > 0 ? n : 10000;
}

// At a million purchases a bench's function measures for longer than the
// five minutes Qt Test gives a test function: a bench gives each an hour,
// unless the environment says otherwise. Set before main, as Qt Test reads
// it when the first function starts.
inline const bool DelaiFonctions = qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")
    || qputenv("QTEST_FUNCTION_TIMEOUT", QByteArrayLiteral("3600000"));

// A trial run (ctest's): every measure taken once, the aims not judged.
inline bool Essai() { return qEnvironmentVariableIntValue("TONNELIX_BENCH_ESSAI") == 1; }
// How many times a measure is taken: `fois`, once in a trial run.
inline int Fois(int fois) { return Essai() ? 1 : fois; }

constexpr int NbPlats = 60;
constexpr int NbMesures = 15;
// The cellar tree's own aim: within this factor of the engine alone.
constexpr double RapportVise = 3.0;
// Every list of purchases, from 100,000 purchases on: within this factor of
// the engine printing the same rows.
constexpr double RapportListeVise = 1.5;
// Cost grows no faster than the rows: ten times the rows, at most this many
// times the time.
constexpr double CroissanceVisee = 11.0;

// The machine may be shared: the best run is the one least disturbed.
inline double Meilleur(const QList<double>& v) { return v.isEmpty() ? 0 : *std::min_element(v.begin(), v.end()); }

inline double Mediane(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Ours over the engine's; NaN when the engine's time did not read, so that
// no ratio is ever made over a reading of 0.
inline double Rapport(double nous, double moteur) { return moteur > 0 ? nous / moteur : std::nan(""); }

// Processor time of this thread in ms: on a shared machine it counts only
// the work done.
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

// Times the call `fois` times (once in a trial run): wall clock and
// processor time, in ms.
template <typename F> void Mesure(F f, QList<double>& horloge, QList<double>& processeur, int fois = NbMesures)
{
    for (int i = 0; i < Fois(fois); ++i) {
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
// vintages 1970 to 2023. Always the same cellar for one number; the first
// purchases of a larger one are those of a smaller one.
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
    // The rows of Fixture::AjouteAchat, through one statement made once: a
    // million purchases are written in seconds.
    Instruction ajout(QStringLiteral("INSERT INTO CAVE ([Nom vin], RelType, Proprietaire, Cru, Millesime, [Nbr Achat], "
                                     "Stock, [Prix Achat], [Date Achat], Cote, Contenance) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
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
        ajout.Execute({a.nom, a.relType, a.proprietaire, a.cru, a.millesime, a.nbAchat, a.stock, a.prix, a.date, a.cote,
                       a.contenance});
    }
    t.Valide();
}

// A query of the engine's reference and its values, bound as ours are.
struct Requete {
    QString sql;
    QVariantList valeurs;
};

// The engine alone: its own connection to a file, through SQLite's C API,
// in this process and on this thread.
class Moteur {
public:
    explicit Moteur(const QString& fichier, int drapeaux = SQLITE_OPEN_READONLY)
    {
        if (sqlite3_open_v2(QFile::encodeName(fichier).constData(), &m_h, drapeaux, nullptr) != SQLITE_OK) {
            qWarning("the engine cannot open %s: %s", qPrintable(fichier), sqlite3_errmsg(m_h));
            sqlite3_close(m_h);
            m_h = nullptr;
        }
    }
    ~Moteur() { sqlite3_close(m_h); }
    Moteur(const Moteur&) = delete;
    Moteur& operator=(const Moteur&) = delete;

    bool Ouvert() const { return m_h; }

    // Statements without rows; false (with the engine's message) when one
    // fails.
    bool Execute(const QString& sql) const
    {
        char* erreur = nullptr;
        if (m_h && sqlite3_exec(m_h, sql.toUtf8().constData(), nullptr, nullptr, &erreur) == SQLITE_OK)
            return true;
        qWarning("the engine refuses %s: %s", qPrintable(sql), erreur ? erreur : "not open");
        sqlite3_free(erreur);
        return false;
    }

    // Runs the queries and prints every row of each to the file `sortie`
    // (opened anew), as the sqlite3 program prints in its list mode: each
    // column's text, parted by `separateur`, a line a row. Our folding
    // function is the engine's lower() there. The rows printed; -1 (with
    // the engine's message) when a query fails.
    qint64 Imprime(const QList<Requete>& requetes, const QString& sortie = QStringLiteral("/dev/null"),
                   const char* separateur = "|") const
    {
        const std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(QFile::encodeName(sortie).constData(), "w"),
                                                      std::fclose);
        if (!f) {
            qWarning("%s cannot be written", qPrintable(sortie));
            return -1;
        }
        qint64 lignes = 0;
        for (const Requete& r : requetes) {
            sqlite3_stmt* s =
                prepare(QString(r.sql).replace(QStringLiteral("PLIE("), QStringLiteral("lower(")), r.valeurs);
            if (!s)
                return -1;
            const int n = sqlite3_column_count(s);
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                for (int i = 0; i < n; ++i) {
                    const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                    std::fputs(texte ? texte : "", f.get());
                    std::fputs(i + 1 < n ? separateur : "\n", f.get());
                }
                ++lignes;
            }
            sqlite3_finalize(s);
            if (rc != SQLITE_DONE) {
                qWarning("the engine stops in %s: %s", qPrintable(r.sql), sqlite3_errmsg(m_h));
                return -1;
            }
        }
        return lignes;
    }

    // What the sqlite3 program's ".import --csv" does: the lines of the file
    // (whose fields hold no comma and no quote) each added to the table as
    // texts, in one transaction. The rows added; -1 on a failure.
    qint64 Importe(const QString& csv, const QString& table, int colonnes) const
    {
        const std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(QFile::encodeName(csv).constData(), "r"), std::fclose);
        QStringList marques;
        for (int i = 0; i < colonnes; ++i)
            marques << QStringLiteral("?");
        sqlite3_stmt* s = f
            ? prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marques.join(QLatin1Char(','))), {})
            : nullptr;
        if (!s || !Execute(QStringLiteral("BEGIN"))) {
            sqlite3_finalize(s);
            return -1;
        }
        qint64 lignes = 0;
        char* ligne = nullptr;
        size_t taille = 0;
        bool ok = true;
        ssize_t lu;
        while (ok && (lu = getline(&ligne, &taille, f.get())) > 0) {
            if (ligne[lu - 1] == '\n')
                ligne[--lu] = '\0';
            const char* champ = ligne;
            for (int i = 1; i <= colonnes; ++i) {
                const char* fin = i < colonnes ? std::strchr(champ, ',') : nullptr;
                const int longueur = fin ? int(fin - champ) : int(std::strlen(champ));
                sqlite3_bind_text(s, i, champ, longueur, SQLITE_TRANSIENT);
                champ = fin ? fin + 1 : champ + longueur;
            }
            ok = sqlite3_step(s) == SQLITE_DONE && sqlite3_reset(s) == SQLITE_OK;
            ++lignes;
        }
        std::free(ligne);
        sqlite3_finalize(s);
        if (!ok)
            qWarning("the engine's import stops at line %lld: %s", lignes, sqlite3_errmsg(m_h));
        return Execute(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")) && ok ? lignes : -1;
    }

private:
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& valeurs) const
    {
        sqlite3_stmt* s = nullptr;
        const QByteArray texte = sql.toUtf8();
        if (!m_h || sqlite3_prepare_v2(m_h, texte.constData(), int(texte.size()), &s, nullptr) != SQLITE_OK) {
            qWarning("the engine refuses %s: %s", qPrintable(sql), m_h ? sqlite3_errmsg(m_h) : "not open");
            return nullptr;
        }
        // The benches give numbers and texts.
        for (int i = 0; i < valeurs.size(); ++i) {
            const QVariant& v = valeurs.at(i);
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(s, i + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(s, i + 1, v.toDouble());
            else
                sqlite3_bind_text(s, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        return s;
    }

    sqlite3* m_h = nullptr;
};

// The aims of a bench: each said at the end of its run, held or missed and
// by how much, and written to the file TONNELIX_BENCH_BILAN names (the
// "benchmark" target shows them all at its end). Said, never failed: the
// figures are what the run is for. A trial run judges none.
class Buts {
public:
    // `mesure` is to be at most `plafond`, in `unite`.
    void AuPlus(const QString& quoi, double mesure, double plafond, const QString& unite)
    {
        const QString texte =
            QStringLiteral("%1: %2 %3 (at most %4)").arg(quoi, nombre(mesure), unite, nombre(plafond));
        if (std::isnan(mesure))
            m_lignes << QStringLiteral("aim NOT MEASURED, its reference read 0: ") + quoi;
        else if (mesure <= plafond)
            m_lignes << QStringLiteral("aim held: ") + texte;
        else
            m_lignes << QStringLiteral("aim MISSED by %1 %: ").arg(qRound((mesure / plafond - 1) * 100)) + texte;
    }
    // A time the user waits (the best wall clock), at most `plafond` ms;
    // said with the processor time it took, which a loaded machine does not
    // stretch.
    void AuPlusMs(const QString& quoi, double ms, double processeur, double plafond)
    {
        AuPlus(quoi, ms, plafond, QStringLiteral("ms, processor %1 ms").arg(nombre(processeur)));
    }
    // A page, a dialog or a list of purchases: within 200 ms up to 10,000
    // purchases, within 1 s up to 100,000.
    void AuPlusMs(const QString& quoi, double ms, double processeur)
    {
        if (NbAchats() <= 100000)
            AuPlusMs(quoi, ms, processeur, NbAchats() <= 10000 ? 200 : 1000);
    }
    // A list of purchases beside the engine printing its rows, from 100,000
    // purchases on.
    void AuPlusListe(const QString& quoi, double rapport)
    {
        if (NbAchats() >= 100000)
            AuPlus(quoi, rapport, RapportListeVise, QStringLiteral("times the engine"));
    }

    void Dit() const
    {
        const QString banc = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        const QString entete = QStringLiteral("%1, %2 purchases").arg(banc).arg(NbAchats());
        if (Essai()) {
            qInfo("%s: a trial run, %d aims not judged", qPrintable(entete), int(m_lignes.size()));
            return;
        }
        QString bilan = QStringLiteral("== %1\n").arg(entete);
        for (const QString& l : m_lignes) {
            if (l.startsWith(QLatin1String("aim held")))
                qInfo("%s", qPrintable(l));
            else
                qWarning("%s", qPrintable(l));
            bilan += QStringLiteral("   ") + l + QLatin1Char('\n');
        }
        const QString fichier = qEnvironmentVariable("TONNELIX_BENCH_BILAN");
        QFile f(fichier);
        if (!fichier.isEmpty() && f.open(QIODevice::Append))
            f.write(bilan.toUtf8());
    }

private:
    static QString nombre(double v)
    {
        return QString::number(v, 'f', std::abs(v) < 10 ? 2 : std::abs(v) < 1000 ? 1 : 0);
    }
    QStringList m_lignes;
};

} // namespace Banc
