// The rack grid: stored sizes, loading a rack's bottles, drawing, hit test
// and tool tips.
#include "casiers.h"
#include "cellar/racks/grilleaccessible.h"
#include "cellar/racks/placement.h"
#include "cellar/racks/rayonnage.h"
#include "commun/testmain.h"
#include "core/db/parcours.h"

#include <QPushButton>
#include <QAccessible>
#include <QImage>

using Casiers::Case;

namespace {

// A grid on its own, of the pixel size and rack size given.
struct Grille {
    CGrilleCasier g;
    Grille(int largeur, int hauteur, int colonnes = 14, int rangees = 14)
    {
        g.setMinimumSize(0, 0);
        g.resize(largeur, hauteur);
        g.FixeNbColonnes(colonnes);
        g.FixeNbRangees(rangees);
    }
};

QColor Pixel(const QImage& img, const QPoint& p) { return img.pixelColor(p); }

} // namespace

class TestGrilleCasier : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    // The stored size as the rack view shows it when it opens on rack 1.
    void tailleStockee_data()
    {
        // clang-format off
        QTest::addColumn<QString>("reglage"); // "(aucun)" = no stored value
        QTest::addColumn<QString>("colonnes");
        QTest::addColumn<QString>("rangees");
        QTest::newRow("sans réglage") << "(aucun)" << "14" << "14";
        QTest::newRow("10-05") << "10-05" << "10" << "05";
        QTest::newRow("25-02") << "25-02" << "25" << "02";
        QTest::newRow("02-25") << "02-25" << "02" << "25";
        // Hand-edited values: a part that begins no item gives the default.
        QTest::newRow("rangées sur un chiffre") << "12-8" << "12" << "14";
        QTest::newRow("colonnes sur un chiffre") << "3-07" << "14" << "07";
        QTest::newRow("hors liste") << "40-99" << "14" << "14";
        QTest::newRow("vide") << "" << "14" << "14";
        QTest::newRow("texte") << "abcde" << "14" << "14";
        // clang-format on
    }
    void tailleStockee()
    {
        QFETCH(QString, reglage);
        QFETCH(QString, colonnes);
        QFETCH(QString, rangees);
        Fixture::BaseOuverte b;
        if (reglage != "(aucun)")
            Profil::EcritTexte(Profil::Config, "Casier1", reglage);
        CDRayonnage dlg(nullptr, 0, ModeRangement::Aucun, 0);
        dlg.Initialise();
        auto* cbCol = dlg.findChild<QComboBox*>("m_CbColonne");
        auto* cbRang = dlg.findChild<QComboBox*>("m_CbRangee");
        QCOMPARE(cbCol->currentText(), colonnes);
        QCOMPARE(cbRang->currentText(), rangees);
        auto* g = dlg.findChild<CGrilleCasier*>("m_Cadre");
        QCOMPARE(g->NbColonnes(), colonnes.toInt());
        QCOMPARE(g->NbRangees(), rangees.toInt());
        QCOMPARE(cbCol->count(), 24);
        QCOMPARE(cbCol->itemText(0), QString("02"));
        QCOMPARE(cbCol->itemText(23), QString("25"));
        auto* cbCasier = dlg.findChild<QComboBox*>("m_CbCasier");
        QCOMPARE(cbCasier->count(), 99);
        QCOMPARE(cbCasier->currentText(), QString("1"));
    }

    void reglageParCasier()
    {
        QCOMPARE(Casier::NomReglage(1), QString("Casier1"));
        QCOMPARE(Casier::NomReglage(42), QString("Casier42"));
        Casier::EcritTaille(42, "12", "08");
        QCOMPARE(Profil::LitTexte(Profil::Config, "Casier42"), QString("12-08"));
        QCOMPARE(Casier::LitTaille(41), QString("14-14"));
        const Casier::Taille t = Casier::DecoupeTaille("10-05");
        QCOMPARE(t.colonnes, QString("10"));
        QCOMPARE(t.rangees, QString("05"));
    }

    void caseSousLePoint_data()
    {
        // clang-format off
        QTest::addColumn<QSize>("taille"); // the frame's pixels
        QTest::addColumn<int>("colonnes");
        QTest::addColumn<int>("rangees");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("attendu"); // (0, 0) = no cell
        // 150 pixels for 15 grid columns: cells of 10, an exact multiple.
        QTest::newRow("première case") << QSize(150, 150) << 14 << 14 << QPoint(10, 10) << QPoint(1, 1);
        QTest::newRow("dernier pixel, multiple exact") << QSize(150, 150) << 14 << 14 << QPoint(149, 149) << QPoint(14, 14);
        QTest::newRow("en-tête de colonne") << QSize(150, 150) << 14 << 14 << QPoint(55, 5) << QPoint();
        QTest::newRow("en-tête de rangée") << QSize(150, 150) << 14 << 14 << QPoint(5, 55) << QPoint();
        QTest::newRow("hors du cadre") << QSize(150, 150) << 14 << 14 << QPoint(-3, 55) << QPoint();
        // 164 pixels: cells of 10 and a margin of 14, more than one cell.
        QTest::newRow("juste après la dernière colonne") << QSize(164, 164) << 14 << 14 << QPoint(151, 55) << QPoint();
        QTest::newRow("juste sous la dernière rangée") << QSize(164, 164) << 14 << 14 << QPoint(55, 151) << QPoint();
        QTest::newRow("dernière colonne avec marge") << QSize(164, 164) << 14 << 14 << QPoint(149, 55) << QPoint(14, 5);
        QTest::newRow("25 colonnes, dernière") << QSize(260, 260) << 25 << 25 << QPoint(259, 259) << QPoint(25, 25);
        QTest::newRow("25 colonnes, au-delà") << QSize(265, 265) << 25 << 25 << QPoint(261, 100) << QPoint();
        QTest::newRow("25 rangées, au-delà") << QSize(265, 265) << 25 << 25 << QPoint(100, 262) << QPoint();
        QTest::newRow("10 x 5") << QSize(330, 300) << 10 << 5 << QPoint(329, 299) << QPoint(10, 5);
        QTest::newRow("10 x 5, case cachée") << QSize(330, 300) << 10 << 5 << QPoint(329, 300) << QPoint();
        QTest::newRow("cadre plus petit que la grille") << QSize(20, 20) << 25 << 25 << QPoint(5, 5) << QPoint();
        QTest::newRow("cadre vide") << QSize(0, 0) << 14 << 14 << QPoint(0, 0) << QPoint();
        // clang-format on
    }
    void caseSousLePoint()
    {
        QFETCH(QSize, taille);
        QFETCH(int, colonnes);
        QFETCH(int, rangees);
        QFETCH(QPoint, point);
        QFETCH(QPoint, attendu);
        Grille t(taille.width(), taille.height(), colonnes, rangees);
        const std::optional<QPoint> c = t.g.CaseSous(point);
        QCOMPARE(c.value_or(QPoint()), attendu);
        // Drawing never divides by zero either.
        QVERIFY(!t.g.grab().isNull() || taille.isEmpty());
    }

    // The colour code of the wine gives the state; rows outside the grid and
    // rows whose wine is gone never free nor leave their cells.
    void chargement_data()
    {
        QTest::addColumn<QString>("etat"); // TYPEVIN.Etat of the bottle at B2
        QTest::addColumn<int>("attendu");
        QTest::newRow("rouge") << "0" << int(CaseRouge);
        QTest::newRow("blanc") << "1" << int(CaseBlanc);
        QTest::newRow("rosé") << "2" << int(CaseRose);
        QTest::newRow("autre") << "3" << int(CaseRose);
        QTest::newRow("code 5") << "5" << int(CaseRose);
        QTest::newRow("code 6") << "6" << int(CaseRose);
        QTest::newRow("code négatif") << "-1" << int(CaseRose);
        QTest::newRow("sans code") << "" << int(CaseRouge);
        // A code that holds no number reads as 0, like the empty one.
        QTest::newRow("code nul") << "(nul)" << int(CaseRouge);
        QTest::newRow("texte") << "rosé" << int(CaseRouge);
        QTest::newRow("blancs autour") << " 1 " << int(CaseBlanc);
    }
    void chargement()
    {
        QFETCH(QString, etat);
        QFETCH(int, attendu);
        Fixture::BaseOuverte b;
        Casiers::Cave cave;
        cave.Ajoute("V", "Vin", etat);
        if (etat == "(nul)")
            g_pAccesBase->Execute("UPDATE TYPEVIN SET Etat = NULL");
        cave.Place({"V@1:B2", "V@2:C3"});
        Grille t(300, 300);
        QVERIFY(t.g.Charge(1));
        QCOMPARE(t.g.Etat(2, 2), attendu);
        QCOMPARE(t.g.Relation(2, 2), cave.Cle("V"));
        QCOMPARE(t.g.Etat(3, 3), int(CaseVide)); // another rack
        QCOMPARE(t.g.Casier(), 1);
    }

    void chargementDesCasAMarge()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::Cave cave;
        cave.Ajoute("R", "Rouge", "0");
        cave.Ajoute("W", "Blanc", "1");
        const int supprime = cave.Ajoute("S", "Supprimé", "2");
        cave.Ajoute("T", "Sans type", "1");
        g_pAccesBase->Execute("DELETE FROM CAVE WHERE [Index] = ?", {supprime});
        g_pAccesBase->Execute("DELETE FROM TYPEVIN WHERE [Index] = (SELECT RelType FROM CAVE WHERE [Index] = ?)",
                              {cave.Cle("T")});
        // Two rows on A1: the later one is drawn. An orphan row on A2 after a
        // known bottle does not hide it.
        cave.Place({"R@1:A1", "W@1:A1", "W@1:A2", "S@1:A2", "S@1:C3", "T@1:D4"});
        // Outside the grid: never written, not even into the headers.
        for (const auto& [x, y] : {std::pair{0, 2}, {2, 0}, {26, 1}, {1, 26}, {-1, 3}, {30000, 3}})
            g_pAccesBase->Execute(
                "INSERT INTO RAYONNAGE (Relation, Casier, [Coordonnees X], [Coordonnees Y]) VALUES (?, 1, ?, ?)",
                {cave.Cle("R"), x, y});
        Grille t(300, 300);
        QVERIFY(t.g.Charge(1));
        QCOMPARE(t.g.Etat(1, 1), int(CaseBlanc));
        QCOMPARE(t.g.Relation(1, 1), cave.Cle("W"));
        QCOMPARE(t.g.Etat(2, 1), int(CaseBlanc));
        QCOMPARE(t.g.Etat(3, 3), int(CaseInconnue)); // purchase deleted
        QCOMPARE(t.g.Etat(4, 4), int(CaseInconnue)); // wine type deleted
        for (int i = 0; i < Casier::TailleGrille; ++i) {
            QCOMPARE(t.g.Etat(0, i), int(CaseVide));
            QCOMPARE(t.g.Etat(i, 0), int(CaseVide));
        }
        QCOMPARE(r.boites.size(), 0);

        // The wine sought stays marked over a later bottle of the same cell.
        cave.Place({"R@2:E5", "W@2:E5"});
        t.g.Efface();
        QVERIFY(t.g.Charge(2, cave.Cle("R"), true));
        QCOMPARE(t.g.Etat(5, 5), int(CaseMarquee));
        QVERIFY(t.g.AchatTrouve());
        QVERIFY(t.g.ContientAchatSuivi(5, 5));
        t.g.Efface();
        QVERIFY(t.g.Charge(2, cave.Cle("T"), true));
        QVERIFY(!t.g.AchatTrouve());
    }

    void chargementRate()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        g_pAccesBase->Execute("DROP TABLE RAYONNAGE");
        Grille t(300, 300);
        t.g.FixeEtat(3, 3, CaseMarquee);
        QVERIFY(!t.g.Charge(1));
        QCOMPARE(r.Textes(), QStringList{"\nCDRayonnage::OnRechercheVinCasier"});
        QCOMPARE(t.g.Etat(3, 3), int(CaseMarquee));
        QVERIFY(!g_pAccesBase->m_pRecordset);
    }

    // The pixels of a grabbed grid at two sizes: discs by state at the cell
    // centres, white corners, black lines, nothing beyond the rack.
    void dessin_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::newRow("300 x 300, multiple exact") << QSize(300, 300);
        QTest::newRow("451 x 376, avec marge") << QSize(451, 376);
    }
    void dessin()
    {
        QFETCH(QSize, taille);
        Fixture::BaseOuverte b;
        Casiers::Cave cave;
        cave.Ajoute("R", "Rouge", "0");
        cave.Ajoute("W", "Blanc", "1");
        cave.Ajoute("S", "Rosé", "2");
        cave.Ajoute("A", "Autre", "3");
        const int supprime = cave.Ajoute("X", "Supprimé", "0");
        g_pAccesBase->Execute("DELETE FROM CAVE WHERE [Index] = ?", {supprime});
        cave.Place({"R@1:A1", "W@1:A2", "S@1:A3", "A@1:A4", "X@1:A5", "R@1:N14"});
        Grille t(taille.width(), taille.height());
        QVERIFY(t.g.Charge(1));
        t.g.FixeEtat(1, 2, CaseMarquee);    // B1
        t.g.FixeEtat(2, 2, CaseASupprimer); // B2
        t.g.FixeEtat(3, 2, CaseSelection);  // B3
        const QImage img = t.g.grab().toImage();
        Fixture::Capture(&t.g, QStringLiteral("grille-%1x%2").arg(taille.width()).arg(taille.height()));
        QCOMPARE(img.size(), taille);

        const QSize c = t.g.TailleCase();
        QCOMPARE(c, QSize(taille.width() / 15, taille.height() / 15));
        const struct {
            const char* cellule;
            QColor couleur;
        } attendus[] = {
            {"A1", QColor(255, 0, 0)},     {"A2", QColor(246, 245, 140)}, {"A3", QColor(246, 140, 240)},
            {"A4", QColor(246, 140, 240)}, {"A5", QColor(255, 255, 255)}, {"B1", QColor(0, 254, 54)},
            {"B2", QColor(0, 0, 0)},       {"N14", QColor(255, 0, 0)},    {"C7", QColor(255, 255, 255)},
        };
        for (const auto& a : attendus) {
            const QPoint p = Case(a.cellule);
            const QRect r = t.g.RectCase(p.x(), p.y());
            QCOMPARE(Pixel(img, r.center()), a.couleur);
            // White inside the cell's corner, black on its outline.
            QCOMPARE(Pixel(img, r.topLeft() + QPoint(1, 1)), QColor(Qt::white));
            QCOMPARE(Pixel(img, QPoint(r.left(), r.center().y())), QColor(Qt::black));
            QCOMPARE(Pixel(img, QPoint(r.right(), r.center().y())), QColor(Qt::black));
        }
        // The disc of an occupied cell has its black outline 2 pixels in.
        const QRect a1 = t.g.RectCase(1, 1);
        QCOMPARE(Pixel(img, QPoint(a1.left() + 2, a1.center().y())), QColor(Qt::black));
        QCOMPARE(Pixel(img, QPoint(a1.left() + 1, a1.center().y())), QColor(Qt::white));
        // The hatch: red lines on white inside the disc.
        const QRect b3 = t.g.RectCase(3, 2).adjusted(5, 5, -5, -5);
        int rouges = 0, blancs = 0;
        for (int x = b3.left(); x <= b3.right(); ++x)
            for (int y = b3.top(); y <= b3.bottom(); ++y) {
                const QColor px = Pixel(img, QPoint(x, y));
                rouges += px == QColor(255, 0, 0);
                blancs += px == QColor(255, 255, 255);
            }
        QVERIFY(rouges > 10);
        QVERIFY(blancs > 10);
        // Headers: text, never a disc.
        const QRect entete = t.g.RectCase(0, 1);
        QVERIFY(Pixel(img, entete.center()) != QColor(255, 0, 0));
        int sombres = 0;
        for (int x = entete.left() + 2; x < entete.right() - 1; ++x)
            for (int y = entete.top() + 2; y < entete.bottom() - 1; ++y)
                sombres += qGray(img.pixel(x, y)) < 128;
        QVERIFY(sombres > 3);
        // The last column and row of the rack are drawn; the margin beyond
        // them is the frame's white, closed by its black border.
        const QRect n14 = t.g.RectCase(14, 14);
        QCOMPARE(n14.right(), 15 * c.width() - 1);
        if (taille.width() > 15 * c.width() + 1) {
            QCOMPARE(Pixel(img, QPoint(n14.right() + 1, n14.center().y())), QColor(Qt::white));
        }
        QCOMPARE(Pixel(img, QPoint(taille.width() - 1, 5)), QColor(Qt::black));
        QCOMPARE(Pixel(img, QPoint(5, taille.height() - 1)), QColor(Qt::black));
    }

    // Changing the column count hides the cells beyond it with their marks,
    // and shows them again.
    void tailleCacheEtRemontre()
    {
        Grille t(300, 300);
        t.g.FixeEtat(12, 3, CaseMarquee);
        t.g.FixeNbColonnes(10);
        QImage img = t.g.grab().toImage();
        int verts = 0;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                verts += img.pixelColor(x, y) == QColor(0, 254, 54);
        QCOMPARE(verts, 0);
        QVERIFY(!t.g.CaseSous(QPoint(11 * (300 / 11) + 1, 100)));
        QCOMPARE(t.g.Etat(12, 3), int(CaseMarquee));
        t.g.FixeNbColonnes(14);
        img = t.g.grab().toImage();
        QCOMPARE(Pixel(img, t.g.RectCase(12, 3).center()), QColor(0, 254, 54));
    }

    void infoBulle_data()
    {
        // clang-format off
        QTest::addColumn<QString>("cellule");
        QTest::addColumn<QString>("ou"); // "centre", "coin", "bord"
        QTest::addColumn<QString>("attendu");
        QTest::newRow("case vide") << "E3" << "centre" << "3 5";
        QTest::newRow("coin blanc d'une bouteille") << "B3" << "coin" << "3 2";
        QTest::newRow("disque d'une bouteille") << "B3" << "centre" << "Château Lafleur - Type P - Appellation P - 2009";
        QTest::newRow("trait d'une bouteille") << "B3" << "bord" << "Château Lafleur - Type P - Appellation P - 2009";
        QTest::newRow("deux bouteilles, la dessinée") << "C4" << "centre" << "Domaine Blanc - Type W - Appellation W - 2019";
        QTest::newRow("marque sans bouteille") << "D1" << "centre" << "";
        QTest::newRow("achat supprimé, disque blanc") << "D2" << "centre" << "Bouteille d'un achat qui n'est plus dans la cave";
        QTest::newRow("achat supprimé, trait") << "D2" << "bord" << "Bouteille d'un achat qui n'est plus dans la cave";
        QTest::newRow("achat supprimé, coin blanc") << "D2" << "coin" << "2 4";
        QTest::newRow("type de vin supprimé") << "F6" << "centre" << "Bouteille d'un achat qui n'est plus dans la cave";
        QTest::newRow("achat supprimé sous une bouteille") << "E5" << "centre" << "Domaine Blanc - Type W - Appellation W - 2019";
        // clang-format on
    }
    void infoBulle()
    {
        QFETCH(QString, cellule);
        QFETCH(QString, ou);
        QFETCH(QString, attendu);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::Cave cave;
        cave.Ajoute("P", "Château Lafleur", "0", 6, 2009);
        cave.Ajoute("W", "Domaine Blanc", "1", 6, 2019);
        const int x = cave.Ajoute("X", "Supprimé", "0");
        const int sansType = cave.Ajoute("T", "Sans type", "1");
        cave.Place({"P@1:B3", "P@1:C4", "W@1:C4", "X@1:D2", "W@2:B3", "X@1:E5", "W@1:E5", "X@1:E5", "T@1:F6"});
        g_pAccesBase->Execute("DELETE FROM CAVE WHERE [Index] = ?", {x});
        g_pAccesBase->Execute("DELETE FROM TYPEVIN WHERE [Index] = (SELECT RelType FROM CAVE WHERE [Index] = ?)",
                              {sansType});
        Grille t(300, 300);
        QVERIFY(t.g.Charge(1));
        t.g.FixeEtat(1, 4, CaseMarquee);
        const QPoint c = Case(cellule);
        const QRect rc = t.g.RectCase(c.x(), c.y());
        const QPoint point = ou == "centre" ? rc.center()
            : ou == "coin"                  ? rc.topLeft() + QPoint(1, 1)
                                            : QPoint(rc.left() + 2, rc.center().y());
        QCOMPARE(t.g.TexteInfoBulle(point).value_or("(rien)"), attendu);
        QCOMPARE(r.boites.size(), 0);
        QVERIFY(!g_pAccesBase->m_pRecordset);
    }

    // The mouse moving over the grid sets its tip; outside the cells the tip
    // stays as it was.
    void infoBulleSuitLaSouris()
    {
        Fixture::BaseOuverte b;
        Casiers::Cave cave;
        cave.Ajoute("P", "Château Lafleur", "0", 6, 2009);
        cave.Place("P@1:B3");
        Grille t(300, 300);
        t.g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.g));
        QVERIFY(t.g.Charge(1));
        QTest::mouseMove(&t.g, Casiers::Centre(&t.g, "B3"));
        QTRY_COMPARE(t.g.toolTip(), QString("Château Lafleur - Type P - Appellation P - 2009"));
        QTest::mouseMove(&t.g, Casiers::Centre(&t.g, "F2"));
        QTRY_COMPARE(t.g.toolTip(), QString("2 6"));
        // A move outside the cells, handled at once.
        QMouseEvent dehors(QEvent::MouseMove, QPointF(5, 5), t.g.mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(&t.g, &dehors);
        QCOMPARE(t.g.toolTip(), QString("2 6"));
    }

    // A query that keeps failing reports once, not at every mouse move.
    void infoBulleEnEchecSignaleUneFois()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::Cave cave;
        cave.Ajoute("P", "Château Lafleur", "0");
        cave.Place("P@1:B3");
        Grille t(300, 300);
        QVERIFY(t.g.Charge(1));
        g_pAccesBase->Execute("ALTER TABLE TYPEVIN RENAME TO TYPEVIN_AILLEURS");
        const QPoint centre = Casiers::Centre(&t.g, "B3");
        for (int i = 0; i < 5; ++i)
            QCOMPARE(t.g.TexteInfoBulle(centre + QPoint(i % 2, 0)).value_or(""), QString("Inconnu"));
        QCOMPARE(r.Textes(), QStringList{"\nCDRayonnage::OnRechercheVin"});
        QVERIFY(!g_pAccesBase->m_pRecordset);
    }

    // Whether the tip shows a cell's coordinates follows the pixel the grid
    // shows there, at every pixel of cells of every state (the hatch's white
    // gaps among them), of the last column and row, and of a grid whose
    // size leaves a margin.
    void infoBulleSuitLesPixels_data() { dessin_data(); }
    void infoBulleSuitLesPixels()
    {
        QFETCH(QSize, taille);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::Cave cave;
        cave.Ajoute("R", "Rouge", "0");
        cave.Ajoute("W", "Blanc", "1");
        cave.Place({"R@1:A1", "W@1:A2", "R@1:N14", "W@1:N1"});
        Grille t(taille.width(), taille.height());
        QVERIFY(t.g.Charge(1));
        t.g.FixeEtat(3, 1, CaseMarquee);    // A3
        t.g.FixeEtat(4, 1, CaseASupprimer); // A4
        t.g.FixeEtat(5, 1, CaseSelection);  // A5
        t.g.FixeEtat(6, 1, CaseInconnue);   // A6
        const QImage img = t.g.grab().toImage();
        int blancs = 0, autres = 0;
        for (const char* cellule : {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "N14", "N1"}) {
            const QPoint c = Case(cellule);
            const QRect rc = t.g.RectCase(c.x(), c.y());
            const QString coordonnees = QStringLiteral("%1 %2").arg(c.x()).arg(c.y());
            // The white disc of A6 is a bottle: its pixels are read where
            // the red disc of A1 has its own.
            const QPoint modele = QByteArray(cellule) == "A6" ? t.g.RectCase(1, 1).topLeft() - rc.topLeft() : QPoint();
            for (int x = rc.left(); x <= rc.right(); ++x)
                for (int y = rc.top(); y <= rc.bottom(); ++y) {
                    const bool blanc = Pixel(img, QPoint(x, y) + modele) == QColor(Qt::white);
                    const QString tip = t.g.TexteInfoBulle(QPoint(x, y)).value_or("(rien)");
                    QVERIFY2((tip == coordonnees) == blanc,
                             qPrintable(QStringLiteral("%1 (%2, %3): %4").arg(cellule).arg(x).arg(y).arg(tip)));
                    (blanc ? blancs : autres) += 1;
                }
        }
        QVERIFY(blancs > 100);
        QVERIFY(autres > 100);
        QCOMPARE(r.boites.size(), 0);
    }

    // The pointer moving over one cell reads its bottle once: what changes
    // in the database meanwhile shows when the pointer comes to the cell
    // again from another, or once the rack is loaded again.
    void infoBulleLueUneFoisParCase()
    {
        Fixture::BaseOuverte b;
        Casiers::Cave cave;
        cave.Ajoute("P", "Château Lafleur", "0", 6, 2009);
        cave.Ajoute("W", "Domaine Blanc", "1", 6, 2019);
        cave.Place({"P@1:B3", "W@1:B4"});
        Grille t(300, 300);
        QVERIFY(t.g.Charge(1));
        const QPoint b3 = Casiers::Centre(&t.g, "B3");
        const QPoint coin = t.g.RectCase(3, 2).topLeft() + QPoint(1, 1);
        const QString lafleur("Château Lafleur - Type P - Appellation P - 2009");
        QCOMPARE(t.g.TexteInfoBulle(b3).value_or("(rien)"), lafleur);
        g_pAccesBase->Execute("UPDATE CAVE SET [Nom vin] = 'Château Latour' WHERE [Index] = ?", {cave.Cle("P")});
        for (const QPoint& p : {b3 + QPoint(1, 0), coin, b3, b3 + QPoint(0, 1)})
            QCOMPARE(t.g.TexteInfoBulle(p).value_or("(rien)"), p == coin ? QString("3 2") : lafleur);
        QCOMPARE(t.g.TexteInfoBulle(Casiers::Centre(&t.g, "B4")).value_or("(rien)"),
                 QString("Domaine Blanc - Type W - Appellation W - 2019"));
        const QString latour("Château Latour - Type P - Appellation P - 2009");
        QCOMPARE(t.g.TexteInfoBulle(b3).value_or("(rien)"), latour);
        g_pAccesBase->Execute("UPDATE CAVE SET [Nom vin] = 'Château Pétrus' WHERE [Index] = ?", {cave.Cle("P")});
        QVERIFY(t.g.Charge(1));
        QCOMPARE(t.g.TexteInfoBulle(b3).value_or("(rien)"), QString("Château Pétrus - Type P - Appellation P - 2009"));
        QVERIFY(!g_pAccesBase->m_pRecordset);
    }

    // The queries of a rack and of a cell read the index the open makes,
    // never every placement of the cellar.
    void requetesParLIndex_data()
    {
        QTest::addColumn<QString>("requete");
        QTest::addColumn<QVariantList>("valeurs");
        QTest::newRow("casier") << Placement::RequeteCasier() << QVariantList{1};
        QTest::newRow("case") << Placement::RequeteCase() << QVariantList{1, 2, 3, 4};
    }
    void requetesParLIndex()
    {
        QFETCH(QString, requete);
        QFETCH(QVariantList, valeurs);
        Fixture::BaseOuverte b;
        QCOMPARE(g_pAccesBase
                     ->Valeur("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = "
                              "'RayonnageCase' AND tbl_name = 'RAYONNAGE'")
                     .toInt(),
                 1);
        QStringList plan;
        QVERIFY(ParcourtRequete("plan", "EXPLAIN QUERY PLAN " + requete, valeurs,
                                [&](const LigneLue& l) { plan << l.Texte(3); }));
        const QString texte = plan.join('\n');
        QVERIFY2(texte.contains("SEARCH RAYONNAGE USING INDEX RayonnageCase"), qPrintable(texte));
        QVERIFY2(!texte.contains("SCAN RAYONNAGE"), qPrintable(texte));
    }

    // The same with a real box, the mouse moving over two bottles: the box
    // comes once, at the first bottle, and is closed by its button.
    void infoBulleEnEchecBoiteReelle()
    {
        Fixture::BaseOuverte b;
        Fixture::BoitesReelles boites;
        Casiers::Cave cave;
        cave.Ajoute("P", "Château Lafleur", "0");
        cave.Place({"P@1:B3", "P@1:C4"});
        Grille t(300, 300);
        t.g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.g));
        QVERIFY(t.g.Charge(1));
        g_pAccesBase->Execute("ALTER TABLE TYPEVIN RENAME TO TYPEVIN_AILLEURS");
        QTest::mouseMove(&t.g, QPoint(5, 5));
        const QPoint b3 = Casiers::Centre(&t.g, "B3");
        for (const QPoint& p : {b3, b3 + QPoint(1, 1), Casiers::Centre(&t.g, "C4")}) {
            QTest::mouseMove(&t.g, p);
            QTRY_COMPARE(t.g.toolTip(), QString("Inconnu"));
        }
        QCOMPARE(boites.vues.size(), 1);
        QVERIFY2(boites.vues[0].texte.contains("CDRayonnage::OnRechercheVin"), qPrintable(boites.vues[0].texte));
        QVERIFY(!g_pAccesBase->m_pRecordset);
    }

    // The dialog under the grid holds its current record set while the
    // pointer moves over bottles and a screen reader reads their cells: the
    // set stays open where it stood, also when the tip's query fails.
    void infoBulleLaisseLeJeuCourant()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::Cave cave;
        cave.Ajoute("P", "Château Lafleur", "0", 6, 2009);
        cave.Ajoute("W", "Domaine Blanc", "1", 6, 2019);
        cave.Place({"P@1:B3", "W@1:C4"});
        Grille t(300, 300);
        t.g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.g));
        QVERIFY(t.g.Charge(1));
        QVERIFY(OuvreRequete("Dialogue::Liste", "SELECT * FROM CAVE ORDER BY [Index]"));
        Recordset* jeu = g_pAccesBase->m_pRecordset.get();
        const auto tientSonJeu = [&] {
            return g_pAccesBase->m_pRecordset.get() == jeu && jeu->IsOpen() && !jeu->IsEOF()
                && jeu->Entier("Index") == cave.Cle("P");
        };

        QTest::mouseMove(&t.g, Casiers::Centre(&t.g, "B3"));
        QTRY_COMPARE(t.g.toolTip(), QString("Château Lafleur - Type P - Appellation P - 2009"));
        QVERIFY(tientSonJeu());
        QAccessibleInterface* c4 =
            QAccessible::queryAccessibleInterface(&t.g)->child(GrilleAccessible::IndexCase(4, 3, 14));
        QVERIFY(c4->text(QAccessible::Name).endsWith("Domaine Blanc - Type W - Appellation W - 2019"));
        QVERIFY(tientSonJeu());

        g_pAccesBase->Execute("ALTER TABLE TYPEVIN RENAME TO TYPEVIN_AILLEURS");
        QTest::mouseMove(&t.g, Casiers::Centre(&t.g, "C4"));
        QTRY_COMPARE(t.g.toolTip(), QString("Inconnu"));
        QCOMPARE(r.Textes(), QStringList{"\nCDRayonnage::OnRechercheVin"});
        QVERIFY(tientSonJeu());
        jeu->MoveNext();
        QCOMPARE(jeu->Entier("Index"), cave.Cle("W"));
        FermeRequete();
    }

    // A screen reader reaches every cell of the rack: its row and column,
    // what stands there, and a press action that does what a click does.
    void cellulesAccessibles()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::CaveTroisVins cave;
        const int x = cave.Ajoute("X", "Vin bu", "0");
        cave.Place({"F@1:B3", "X@1:A3"});
        g_pAccesBase->Execute("DELETE FROM CAVE WHERE [Index] = ?", {x});
        Profil::EcritTexte(Profil::Config, "Casier1", "04-03");
        CDRayonnage dlg(nullptr, cave.Cle("P"), ModeRangement::Creation, 2);
        dlg.show();
        auto* grille = dlg.findChild<CGrilleCasier*>("m_Cadre");
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grille);
        QVERIFY(table);
        QCOMPARE(table->role(), QAccessible::Table);
        QCOMPARE(table->text(QAccessible::Name), QString("Grille du rayonnage"));
        QCOMPARE(table->childCount(), 12); // 4 columns, 3 rows
        // Row by row: child 0 is A1, child 4 is B1, child 6 is B3.
        QAccessibleInterface* a1 = table->child(0);
        QAccessibleInterface* b3 = table->child(6);
        QCOMPARE(a1->role(), QAccessible::Cell);
        QCOMPARE(a1->text(QAccessible::Name), QString("Rangée A, colonne 1 : vide"));
        QVERIFY2(b3->text(QAccessible::Name).startsWith("Rangée B, colonne 3 : bouteille de vin blanc, Chablis - "),
                 qPrintable(b3->text(QAccessible::Name)));
        // A bottle whose purchase is gone is said by its state alone.
        QCOMPARE(table->child(2)->text(QAccessible::Name),
                 QString("Rangée A, colonne 3 : bouteille d'un vin qui n'est plus dans la cave"));
        QCOMPARE(b3->parent(), table);
        QCOMPARE(table->indexOfChild(b3), 6);
        QCOMPARE(table->child(6), b3); // the same interface each time
        QVERIFY(!table->child(12));
        // The cell's place on the screen is the cell's rectangle.
        const QRect ecran(grille->mapToGlobal(grille->RectCase(3, 2).topLeft()), grille->RectCase(3, 2).size());
        QCOMPARE(b3->rect(), ecran);
        QCOMPARE(table->childAt(ecran.center().x(), ecran.center().y()), b3);

        // Pressing A1 marks it, as a click does, and its name says so.
        QAccessibleActionInterface* action = a1->actionInterface();
        QVERIFY(action);
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        action->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(grille->Etat(1, 1), int(CaseMarquee));
        QCOMPARE(a1->text(QAccessible::Name), QString("Rangée A, colonne 1 : marquée"));
        QTest::mouseClick(dlg.findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        QCOMPARE(cave.Placements(), Casiers::Trie({"F@1:B3", "P@1:A1", "X@1:A3"}));

        // A smaller rack: cells beyond it are gone.
        grille->FixeNbColonnes(2);
        QCOMPARE(table->childCount(), 6);
        QVERIFY(!b3->isValid());
    }
};

TONNELIX_TEST(TestGrilleCasier)
#include "tst_grillecasier.moc"
