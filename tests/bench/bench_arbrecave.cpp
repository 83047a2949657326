// How long the cellar tree takes to fill from a cellar of 10,000 purchases,
// beside the time the sqlite3 command-line program takes for the same query
// on the same file. Run by the "benchmark" target, never by ctest.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/app/arbrecave.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTreeWidget>
#include <algorithm>
#include <ctime>
#include <memory>

namespace {

constexpr int NbAchats = 10000;
constexpr int NbMesures = 15;
// The aim: within this factor of the engine alone.
constexpr double RapportVise = 3.0;

// The machine may be shared: the best run is the one least disturbed.
double meilleur(const QList<double>& v) { return v.isEmpty() ? 0 : *std::min_element(v.begin(), v.end()); }
// Processor time of this thread in ms: on a shared machine it counts only
// the work done, as sqlite3's own "user" and "sys" times do.
double processeurMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Times the call NbMesures times: wall clock and processor time, in ms.
template <typename F>
void mesure(F f, QList<double>& horloge, QList<double>& processeur)
{
    for (int i = 0; i < NbMesures; ++i) {
        QElapsedTimer chrono;
        const double debut = processeurMs();
        chrono.start();
        f();
        horloge << chrono.nsecsElapsed() / 1e6;
        processeur << processeurMs() - debut;
    }
}

double mediane(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

class BenchArbreCave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_base = std::make_unique<Fixture::BaseOuverte>(QStringLiteral("6.00"), true);
        m_images = ArbreCave::Images();
        QCOMPARE(m_images.size(), int(ArbreCave::NbImages));

        // Countries for the starter's wine types: mostly France, then a few
        // others and some without a code.
        const QStringList pays{"FR", "FR", "FR", "FR", "IT", "ES", "DE", "PT", "ZA", "AU", "CH", "US", ""};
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
        for (int i = 0; i < NbAchats; ++i) {
            Fixture::Achat a;
            a.nom = QStringLiteral("Achat %1").arg(i);
            a.relType = types[alea.bounded(int(types.size()))];
            a.millesime = 1970 + alea.bounded(54);
            Fixture::AjouteAchat(a);
        }
        t.Valide();
        QCOMPARE(Fixture::Compte(QStringLiteral("CAVE")), NbAchats);
    }

    void cleanupTestCase() { m_base.reset(); }

    void remplissage_data()
    {
        QTest::addColumn<bool>("parAnnee");
        QTest::newRow("by type") << false;
        QTest::newRow("by year") << true;
    }
    void remplissage()
    {
        QFETCH(bool, parAnnee);
        QTreeWidget arbre;
        arbre.show();
        const auto vue = parAnnee ? ArbreCave::Vue::ParAnnee : ArbreCave::Vue::ParType;
        QBENCHMARK {
            QVERIFY(ArbreCave::Remplit(&arbre, m_images, vue));
        }
        QCOMPARE(arbre.topLevelItemCount(), ArbreCave::NbRacines);
    }

    // The fill beside the engine alone: the sqlite3 program runs the same
    // query on the same file, its own timer around each run.
    void besideSqlite3()
    {
        const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (sqlite3.isEmpty())
            QSKIP("the sqlite3 program is not installed");

        QString script = QStringLiteral(".timer on\n.output /dev/null\n");
        for (int i = 0; i < NbMesures; ++i)
            script += ArbreCave::Requete() + QStringLiteral(";\n");
        QProcess p;
        p.start(sqlite3, {QStringLiteral("-batch"), m_base->Chemin()});
        QVERIFY(p.waitForStarted());
        p.write(script.toUtf8());
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QList<double> moteur, moteurCpu;
        static const QRegularExpression temps(QStringLiteral("Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+)"));
        for (auto it = temps.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            moteur << m.captured(1).toDouble() * 1000.0;
            moteurCpu << (m.captured(2).toDouble() + m.captured(3).toDouble()) * 1000.0;
        }
        QCOMPARE(moteur.size(), NbMesures);
        qInfo("sqlite3 alone: %.1f ms (median %.1f), processor %.1f ms (median %.1f)", meilleur(moteur),
              mediane(moteur), meilleur(moteurCpu), mediane(moteurCpu));

        // The record set alone: what the fill pays the access layer before
        // it makes any node.
        QList<double> jeu, jeuCpu;
        mesure(
            [] {
                QVERIFY(OuvreRequete(QStringLiteral("bench"), ArbreCave::Requete()));
                QCOMPARE(g_pAccesBase->m_pRecordset->GetRecordCount(), NbAchats);
                FermeRequete();
            },
            jeu, jeuCpu);
        qInfo("record set alone: %.1f ms (median %.1f), processor %.1f ms (median %.1f)", meilleur(jeu), mediane(jeu),
              meilleur(jeuCpu), mediane(jeuCpu));

        QStringList audela;
        for (bool parAnnee : {false, true}) {
            QTreeWidget arbre;
            arbre.show();
            const auto vue = parAnnee ? ArbreCave::Vue::ParAnnee : ArbreCave::Vue::ParType;
            QList<double> arbreMs, arbreCpu;
            mesure([&] { QVERIFY(ArbreCave::Remplit(&arbre, m_images, vue)); }, arbreMs, arbreCpu);
            int noeuds = 0;
            for (QTreeWidgetItemIterator it(&arbre); *it; ++it)
                ++noeuds;
            const double rapport = meilleur(arbreMs) / qMax(meilleur(moteur), 0.001);
            const double rapportCpu = meilleur(arbreCpu) / qMax(meilleur(moteurCpu), 0.001);
            qInfo("%s, %d nodes: tree fill %.1f ms (median %.1f), processor %.1f ms (median %.1f); "
                  "%.2f times sqlite3 (processor %.2f)",
                  parAnnee ? "by year" : "by type", noeuds, meilleur(arbreMs), mediane(arbreMs), meilleur(arbreCpu),
                  mediane(arbreCpu), rapport, rapportCpu);
            if (rapportCpu > RapportVise)
                audela << QStringLiteral("%1 %2 times").arg(parAnnee ? "by year" : "by type").arg(rapportCpu, 0, 'f', 2);
        }
        // Said, not failed: the figures are what this run is for.
        if (!audela.isEmpty())
            qWarning("beyond the aim of %.0f times sqlite3: %s", RapportVise, qPrintable(audela.join(QStringLiteral(", "))));
    }

private:
    std::unique_ptr<Fixture::BaseOuverte> m_base;
    QVector<QIcon> m_images;
};

TONNELIX_TEST(BenchArbreCave)
#include "bench_arbrecave.moc"
