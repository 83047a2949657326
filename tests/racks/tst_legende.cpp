// The legend of both rack dialogs: each of its discs drawn in the colours
// the grid gives the cells it stands for.
#include "casiers.h"
#include "cellar/racks/majrange.h"
#include "cellar/racks/rayonnage.h"
#include "commun/testmain.h"

#include <QLabel>
#include <QSet>
#include <QTreeWidget>

namespace {

// The colours inside a disc of that radius around a point, the outline
// and its shading left out.
QSet<QRgb> Couleurs(const QImage& img, const QPoint& centre, int rayon)
{
    QSet<QRgb> c;
    for (int x = centre.x() - rayon; x <= centre.x() + rayon; ++x)
        for (int y = centre.y() - rayon; y <= centre.y() + rayon; ++y)
            if ((x - centre.x()) * (x - centre.x()) + (y - centre.y()) * (y - centre.y()) <= rayon * rayon)
                c.insert(img.pixel(x, y) | 0xff000000u);
    return c;
}

// The picture the user sees just left of the legend's text, as drawn.
QImage ImageDe(QWidget* dlg, const QString& texte)
{
    QRect libelle;
    for (QLabel* l : dlg->findChildren<QLabel*>())
        if (l->text() == texte && l->isVisible())
            libelle = QRect(l->mapTo(dlg, QPoint()), l->size());
    QLabel* image = nullptr;
    for (QLabel* l : dlg->findChildren<QLabel*>()) {
        const QRect r(l->mapTo(dlg, QPoint()), l->size());
        if (!l->pixmap().isNull() && l->isVisible() && !libelle.isNull() && r.right() < libelle.left()
            && r.bottom() >= libelle.top() && r.top() <= libelle.bottom()
            && (!image || r.right() > image->mapTo(dlg, QPoint()).x() + image->width() - 1))
            image = l;
    }
    return image ? image->grab().toImage() : QImage();
}

} // namespace

class TestLegende : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    // Rack 1 holds a red (R), two white (W), a rosé (S) and an "other" (O)
    // wine and a red purchase Q; the rack view places bottles of R
    // (A5 marked), the update dialog shows Q (its bottle B1 selected), A6
    // marked for it and the white bottle B2 to remove.
    void couleursDeLaGrille_data()
    {
        // clang-format off
        QTest::addColumn<QString>("dialogue");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("cellule");
        QTest::newRow("vue, rouge") << "CDRayonnage" << "Rouge" << "A1";
        QTest::newRow("vue, blanc") << "CDRayonnage" << "Blanc" << "A2";
        QTest::newRow("vue, rosé") << "CDRayonnage" << "Rosé" << "A3";
        QTest::newRow("vue, autre") << "CDRayonnage" << "Autre" << "A4";
        QTest::newRow("vue, à ajouter") << "CDRayonnage" << "A ajouter" << "A5";
        QTest::newRow("mise à jour, rouge") << "CDMajRange" << "Rouge" << "A1";
        QTest::newRow("mise à jour, blanc") << "CDMajRange" << "Blanc" << "A2";
        QTest::newRow("mise à jour, rosé") << "CDMajRange" << "Rosé" << "A3";
        QTest::newRow("mise à jour, autre") << "CDMajRange" << "Autre" << "A4";
        QTest::newRow("mise à jour, ajouter") << "CDMajRange" << "Ajouter" << "A6";
        QTest::newRow("mise à jour, à supprimer") << "CDMajRange" << "A supprimer" << "B2";
        QTest::newRow("mise à jour, sélectionner") << "CDMajRange" << "Sélectionner" << "B1";
        // clang-format on
    }
    void couleursDeLaGrille()
    {
        QFETCH(QString, dialogue);
        QFETCH(QString, texte);
        QFETCH(QString, cellule);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::Cave cave;
        cave.Ajoute("R", "Château Rouge", "0");
        cave.Ajoute("W", "Domaine Blanc", "1");
        cave.Ajoute("S", "Tavel", "2");
        cave.Ajoute("O", "Vin jaune", "3");
        cave.Ajoute("Q", "Château Quatre", "0");
        cave.Place({"R@1:A1", "W@1:A2", "S@1:A3", "O@1:A4", "Q@1:B1", "W@1:B2"});

        std::unique_ptr<QDialog> dlg;
        if (dialogue == "CDRayonnage") {
            dlg = std::make_unique<CDRayonnage>(nullptr, cave.Cle("R"), ModeRangement::Creation, 6);
        } else {
            dlg = std::make_unique<CDMajRange>();
        }
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        auto* grille = dlg->findChild<CGrilleCasier*>("m_Cadre");
        if (dialogue == "CDRayonnage") {
            Casiers::Clique(grille, "A5");
        } else {
            auto* liste = dlg->findChild<QTreeWidget*>("m_ListRangementMaj");
            const QList<QTreeWidgetItem*> q = liste->findItems("Château Quatre", Qt::MatchExactly, 0);
            QCOMPARE(q.size(), 1);
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(q[0]).center());
            Casiers::Clique(grille, "A6");
            Casiers::Clique(grille, "B2");
        }
        QCOMPARE(r.boites.size(), 0);

        const QImage legende = ImageDe(dlg.get(), texte);
        QCOMPARE(legende.size(), QSize(16, 16));
        const QPoint c = Casiers::Case(cellule);
        const QRect rc = grille->RectCase(c.x(), c.y());
        const QSet<QRgb> couleursGrille = Couleurs(grille->grab().toImage(), rc.center(), 5);
        QCOMPARE(Couleurs(legende, QPoint(8, 8), 4), couleursGrille);
        QVERIFY(!couleursGrille.contains(qRgb(255, 255, 255)) || cellule == "B1");
        Fixture::Capture(dlg.get(), "legende-" + dialogue);
    }
};

TONNELIX_TEST(TestLegende)
#include "tst_legende.moc"
