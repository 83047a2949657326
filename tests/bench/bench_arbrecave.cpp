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
#include <memory>

namespace {

constexpr int NbAchats = 10000;
constexpr int NbMesures = 15;
// Within this factor of the engine alone.
constexpr double RapportVise = 3.0;

// The machine may be shared: the best run is the one least disturbed.
double meilleur(const QList<double>& v) { return v.isEmpty() ? 0 : *std::min_element(v.begin(), v.end()); }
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
        QTest::newRow("par type") << false;
        QTest::newRow("par année") << true;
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
        QList<double> moteur;
        static const QRegularExpression temps(QStringLiteral("Run Time: real ([0-9.]+)"));
        for (auto it = temps.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();)
            moteur << it.next().captured(1).toDouble() * 1000.0;
        QCOMPARE(moteur.size(), NbMesures);

        for (bool parAnnee : {false, true}) {
            QTreeWidget arbre;
            arbre.show();
            QList<double> arbreMs;
            for (int i = 0; i < NbMesures; ++i) {
                QElapsedTimer chrono;
                chrono.start();
                QVERIFY(ArbreCave::Remplit(&arbre, m_images, parAnnee ? ArbreCave::Vue::ParAnnee : ArbreCave::Vue::ParType));
                arbreMs << chrono.nsecsElapsed() / 1e6;
            }
            int noeuds = 0;
            for (QTreeWidgetItemIterator it(&arbre); *it; ++it)
                ++noeuds;
            const double rapport = meilleur(arbreMs) / qMax(meilleur(moteur), 0.001);
            qInfo("%s, %d nodes, best (median) of %d runs: tree fill %.1f ms (%.1f), sqlite3 alone %.1f ms (%.1f); "
                  "ratio %.2f",
                  parAnnee ? "by year" : "by type", noeuds, NbMesures, meilleur(arbreMs), mediane(arbreMs),
                  meilleur(moteur), mediane(moteur), rapport);
            QVERIFY2(rapport <= RapportVise, qPrintable(QStringLiteral("the fill takes %1 times the engine's time")
                                                             .arg(rapport, 0, 'f', 2)));
        }
    }

private:
    std::unique_ptr<Fixture::BaseOuverte> m_base;
    QVector<QIcon> m_images;
};

TONNELIX_TEST(BenchArbreCave)
#include "bench_arbrecave.moc"
