// How long the cellar tree takes to fill from the generated cellar (10,000
// purchases, or TONNELIX_BENCH_ACHATS), beside the time the sqlite3
// command-line program takes to print the rows of the same query from the
// same file. Run by the "benchmark" target, never by ctest.
#include "cavegeneree.h"
#include "commun/testmain.h"
#include "core/app/arbrecave.h"
#include "core/db/parcours.h"

#include <QTreeWidget>
#include <memory>

using namespace Banc;

class BenchArbreCave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_base = std::make_unique<Fixture::BaseOuverte>(QStringLiteral("6.00"), true);
        m_images = ArbreCave::Images();
        QCOMPARE(m_images.size(), int(ArbreCave::NbImages));

        GenereCave();
        QCOMPARE(Fixture::Compte(QStringLiteral("CAVE")), NbAchats());
        qInfo("%d purchases", NbAchats());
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
        QBENCHMARK { QVERIFY(ArbreCave::Remplit(&arbre, m_images, vue)); }
        QCOMPARE(arbre.topLevelItemCount(), ArbreCave::NbRacines);
    }

    // The fill beside the engine alone: the sqlite3 program runs the same
    // query on the same file, its own timer around each run.
    void besideSqlite3()
    {
        QList<double> moteur, moteurCpu;
        if (!Sqlite3(m_base->Chemin(), {ArbreCave::Requete()}, NbMesures, moteur, moteurCpu))
            QSKIP("the sqlite3 program is not installed");
        qInfo("sqlite3 printing the rows: %.1f ms (median %.1f), processor %.1f ms (median %.1f)", Meilleur(moteur),
              Mediane(moteur), Meilleur(moteurCpu), Mediane(moteurCpu));

        // The record set alone: what the fill pays the access layer before
        // it makes any node.
        QList<double> jeu, jeuCpu;
        int lignes = 0;
        Mesure(
            [&] {
                lignes = 0;
                QVERIFY(ParcourtRequete(QStringLiteral("bench"), ArbreCave::Requete(), {},
                                        [&](const LigneLue&) { ++lignes; }));
            },
            jeu, jeuCpu);
        qInfo("the query walked alone, %d rows (one a wine type and vintage): %.1f ms (median %.1f), processor %.1f ms "
              "(median %.1f)",
              lignes, Meilleur(jeu), Mediane(jeu), Meilleur(jeuCpu), Mediane(jeuCpu));

        QStringList audela;
        for (bool parAnnee : {false, true}) {
            QTreeWidget arbre;
            arbre.show();
            const auto vue = parAnnee ? ArbreCave::Vue::ParAnnee : ArbreCave::Vue::ParType;
            QList<double> arbreMs, arbreCpu;
            Mesure([&] { QVERIFY(ArbreCave::Remplit(&arbre, m_images, vue)); }, arbreMs, arbreCpu);
            int noeuds = 0;
            for (QTreeWidgetItemIterator it(&arbre); *it; ++it)
                ++noeuds;
            const double rapport = Meilleur(arbreMs) / qMax(Meilleur(moteur), 0.001);
            const double rapportCpu = Meilleur(arbreCpu) / qMax(Meilleur(moteurCpu), 0.001);
            qInfo("%s, %d nodes: tree fill %.1f ms (median %.1f), processor %.1f ms (median %.1f); "
                  "%.2f times sqlite3 (processor %.2f)",
                  parAnnee ? "by year" : "by type", noeuds, Meilleur(arbreMs), Mediane(arbreMs), Meilleur(arbreCpu),
                  Mediane(arbreCpu), rapport, rapportCpu);
            if (rapportCpu > RapportVise)
                audela
                    << QStringLiteral("%1 %2 times").arg(parAnnee ? "by year" : "by type").arg(rapportCpu, 0, 'f', 2);
        }
        // Said, not failed: the figures are what this run is for.
        if (!audela.isEmpty())
            qWarning("beyond the aim of %.0f times sqlite3: %s", RapportVise,
                     qPrintable(audela.join(QStringLiteral(", "))));
    }

private:
    std::unique_ptr<Fixture::BaseOuverte> m_base;
    QVector<QIcon> m_images;
};

TONNELIX_TEST(BenchArbreCave)
#include "bench_arbrecave.moc"
