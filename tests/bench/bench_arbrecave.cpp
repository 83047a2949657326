// How long the cellar tree takes to fill from the generated cellar (10,000
// purchases, or TONNELIX_BENCH_ACHATS), beside the engine printing the rows
// of the same query from the same file.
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
        // The cellar stays open for every test function and is released in cleanupTestCase, after
        // the aims are said.
        m_base = std::make_unique<Fixture::BaseOuverte>(QStringLiteral("6.00"), true);
        // The node images are loaded once and checked complete before any fill uses them.
        m_images = ArbreCave::Images();
        QCOMPARE(m_images.size(), int(ArbreCave::NbImages));

        GenereCave();
        QCOMPARE(Fixture::Compte(QStringLiteral("CAVE")), NbAchats());
        qInfo("%d purchases", NbAchats());
    }

    void cleanupTestCase()
    {
        m_buts.Dit();
        m_base.reset();
    }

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
        // QBENCHMARK repeats the fill into the same tree, so each pass after the first replaces
        // the nodes of the pass before.
        QBENCHMARK { QVERIFY(ArbreCave::Remplit(&arbre, m_images, vue)); }
        // Both views have this same number of roots, checked after the last pass.
        QCOMPARE(arbre.topLevelItemCount(), ArbreCave::NbRacines);
    }

    // The fill beside the engine alone printing the rows of the same query.
    void besideEngine()
    {
        // The engine reads the same file as the open cellar, so both run the query on the same
        // data.
        const Moteur moteur(m_base->Chemin());
        QList<double> m, mCpu;
        qint64 lignesMoteur = 0;
        Mesure([&] { lignesMoteur = moteur.Imprime({{ArbreCave::Requete(), {}}}); }, m, mCpu);
        QVERIFY(lignesMoteur > 0);
        qInfo("the engine printing the rows: %.2f ms (median %.2f), processor %.2f ms (median %.2f)", Meilleur(m),
              Mediane(m), Meilleur(mCpu), Mediane(mCpu));

        // The record set alone: what the fill pays the access layer before
        // it makes any node.
        QList<double> jeu, jeuCpu;
        int lignes = 0;
        Mesure(
            [&] {
                // Reset inside the lambda, since Mesure may run it more than once; the count left
                // is the last run's.
                lignes = 0;
                QVERIFY(ParcourtRequete(QStringLiteral("bench"), ArbreCave::Requete(), {},
                                        [&](const LigneLue&) { ++lignes; }));
            },
            jeu, jeuCpu);
        // The access layer must see as many rows as the engine printed, or the times would compare
        // different work.
        QCOMPARE(lignes, lignesMoteur);
        qInfo("the query walked alone, %d rows (one a wine type and vintage): %.2f ms (median %.2f), processor %.2f "
              "ms (median %.2f)",
              lignes, Meilleur(jeu), Mediane(jeu), Meilleur(jeuCpu), Mediane(jeuCpu));

        for (bool parAnnee : {false, true}) {
            QTreeWidget arbre;
            arbre.show();
            const auto vue = parAnnee ? ArbreCave::Vue::ParAnnee : ArbreCave::Vue::ParType;
            QList<double> arbreMs, arbreCpu;
            Mesure([&] { QVERIFY(ArbreCave::Remplit(&arbre, m_images, vue)); }, arbreMs, arbreCpu);
            int noeuds = 0;
            // The iterator visits items at every depth, so the count covers all nodes of the last
            // fill.
            for (QTreeWidgetItemIterator it(&arbre); *it; ++it)
                ++noeuds;
            const QString quoi = parAnnee ? QStringLiteral("tree by year") : QStringLiteral("tree by type");
            qInfo("%s, %d nodes: fill %.1f ms (median %.1f), processor %.1f ms (median %.1f); "
                  "%.2f times the engine (processor %.2f)",
                  qPrintable(quoi), noeuds, Meilleur(arbreMs), Mediane(arbreMs), Meilleur(arbreCpu), Mediane(arbreCpu),
                  Rapport(Meilleur(arbreMs), Meilleur(m)), Rapport(Meilleur(arbreCpu), Meilleur(mCpu)));
            m_buts.AuPlusMs(quoi, Meilleur(arbreMs), Meilleur(arbreCpu));
            // Judged on processor time, the fill's over the engine's: a fill of 30 ms beside an
            // engine's 10 ms gives 3.0, held against RapportVise.
            m_buts.AuPlus(quoi + QStringLiteral(" beside the engine"), Rapport(Meilleur(arbreCpu), Meilleur(mCpu)),
                          RapportVise, QStringLiteral("times the engine (processor)"));
        }
    }

private:
    std::unique_ptr<Fixture::BaseOuverte> m_base;
    QVector<QIcon> m_images;
    Buts m_buts;
};

TONNELIX_TEST(BenchArbreCave)
#include "bench_arbrecave.moc"
