// What a mouse move over the rack grid costs, on the generated cellar
// (10,000 purchases, or TONNELIX_BENCH_ACHATS) with 40 full racks of 25 x 25
// bottles: the pointer staying over one bottle, going from bottle to bottle,
// and over empty cells. A trial run fills two racks and moves a hundred
// times.
#include "cavegeneree.h"
#include "cellar/racks/grillecasier.h"
#include "commun/testmain.h"
#include "core/db/accesbase.h"
#include "core/db/schema.h"

#include <QMouseEvent>
#include <memory>

using namespace Banc;

namespace {

const int NbCasiersPleins = Essai() ? 2 : 40;
constexpr int Cote = 25;
const int NbMouvements = Essai() ? 100 : 2000;

} // namespace

class BenchGrilleCasier : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_base = std::make_unique<Fixture::BaseOuverte>(QStringLiteral("6.00"), true);
        GenereCave();
        // Every cell of the full racks holds a bottle of some purchase; rack
        // 41 holds one bottle in each other cell, so that half its cells are
        // empty.
        QRandomGenerator alea(20240502);
        const int nb = NbAchats();
        Transaction t;
        for (int casier = 1; casier <= NbCasiersPleins + 1; ++casier)
            for (int x = 1; x <= Cote; ++x)
                for (int y = 1; y <= Cote; ++y)
                    if (casier <= NbCasiersPleins || (x + y) % 2 == 0)
                        g_pAccesBase->Execute(
                            QStringLiteral("INSERT INTO RAYONNAGE (Relation, Casier, [Coordonnees X], "
                                           "[Coordonnees Y]) VALUES (?, ?, ?, ?)"),
                            {1 + alea.bounded(nb), casier, x, y});
        t.Valide();
        qInfo("%d purchases, %d placements", nb, Fixture::Compte(QStringLiteral("RAYONNAGE")));
        m_grille = std::make_unique<CGrilleCasier>();
        m_grille->resize(520, 520); // cells of 20 pixels
        m_grille->FixeNbColonnes(Cote);
        m_grille->FixeNbRangees(Cote);
        m_grille->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_grille.get()));
    }

    void cleanupTestCase()
    {
        m_grille.reset();
        m_base.reset();
    }

    void mouvement_data()
    {
        QTest::addColumn<int>("casier");
        QTest::addColumn<QString>("trajet");
        QTest::addColumn<bool>("index"); // the placements' index, as the open makes it
        QTest::newRow("over one bottle") << 1 << "bouteille" << true;
        QTest::newRow("bottle to bottle") << 1 << "cases" << true;
        QTest::newRow("bottle to bottle, no index") << 1 << "cases" << false;
        QTest::newRow("over empty cells") << NbCasiersPleins + 1 << "vides" << true;
    }
    void mouvement()
    {
        QFETCH(int, casier);
        QFETCH(QString, trajet);
        QFETCH(bool, index);
        if (!index)
            g_pAccesBase->Execute(QStringLiteral("DROP INDEX IF EXISTS RayonnageCase"));
        m_grille->Efface();
        QVERIFY(m_grille->Charge(casier));
        // The points of the walk: inside one disc (a few pixels apart), the
        // centres of the cells one after the other, or the empty cells.
        QList<QPoint> points;
        for (int i = 0; points.size() < NbMouvements; ++i) {
            if (trajet == QLatin1String("bouteille")) {
                points << m_grille->RectCase(7, 7).center() + QPoint(i % 5 - 2, (i / 5) % 5 - 2);
            } else {
                const int n = i % (Cote * Cote);
                const int x = 1 + n % Cote, y = 1 + n / Cote;
                if (trajet == QLatin1String("vides") && (x + y) % 2 == 0)
                    continue;
                points << m_grille->RectCase(x, y).center();
            }
        }
        QList<double> horloge, processeur;
        Mesure(
            [&] {
                for (const QPoint& p : points) {
                    QMouseEvent e(QEvent::MouseMove, p, m_grille->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                                  Qt::NoModifier);
                    QCoreApplication::sendEvent(m_grille.get(), &e);
                }
            },
            horloge, processeur, 5);
        qInfo("%s: %.1f us a move (median %.1f), processor %.1f us", qPrintable(trajet),
              Meilleur(horloge) * 1000 / NbMouvements, Mediane(horloge) * 1000 / NbMouvements,
              Meilleur(processeur) * 1000 / NbMouvements);
        QVERIFY(!m_grille->toolTip().isNull());
        if (!index)
            for (const QString& i : Schema::IndexLecture())
                g_pAccesBase->Execute(i);
    }

private:
    std::unique_ptr<Fixture::BaseOuverte> m_base;
    std::unique_ptr<CGrilleCasier> m_grille;
};

TONNELIX_TEST(BenchGrilleCasier)
#include "bench_grillecasier.moc"
