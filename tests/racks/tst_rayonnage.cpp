// The rack view: placing the bottles of a purchase, taking them out, finding
// them, in its four modes, through the real dialog.
#include "casiers.h"
#include "cellar/racks/rayonnage.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"

#include <QApplication>
#include <QTimer>
#include <QMessageBox>
#include <QLabel>
#include <QPushButton>

using Casiers::Cave;
using Casiers::CaveTroisVins;

namespace {

// The dialog as its callers open it, with what the tests reach in it.
struct Vue {
    // Held by value and built first in the initialiser list, so the child widgets looked up below
    // already exist and live exactly as long as the Vue.
    CDRayonnage dlg;
    // Found by object name, as are all the pointers below. A renamed widget leaves the pointer
    // null, and the tests dereference it without checking.
    CGrilleCasier* grille;
    QComboBox* casier;
    QComboBox* colonnes;
    QComboBox* rangees;
    QPushButton* enregistrer;
    CColorStaticST* nonTrouve;

    // The mode string goes through Casiers::Mode, cle is the purchase key and nb the bottle count.
    // The dialog is shown, not exec()'d, so each test drives it directly and reads it back.
    Vue(int cle, const QString& mode, int nb) : dlg(nullptr, cle, Casiers::Mode(mode), nb)
    {
        grille = dlg.findChild<CGrilleCasier*>("m_Cadre");
        casier = dlg.findChild<QComboBox*>("m_CbCasier");
        colonnes = dlg.findChild<QComboBox*>("m_CbColonne");
        rangees = dlg.findChild<QComboBox*>("m_CbRangee");
        enregistrer = dlg.findChild<QPushButton*>("IDOK");
        nonTrouve = dlg.findChild<CColorStaticST*>("m_NonTrouve");
        dlg.show();
    }
    // Dereferences the QLabel found by name, so a wrong name or a child that is not a QLabel
    // crashes the test instead of failing it.
    QString Texte(const char* nom) const { return dlg.findChild<QLabel*>(nom)->text(); }
    // isVisibleTo(&dlg) asks whether the widget would show when the dialog does, so the answer
    // does not depend on the window really being on screen.
    bool Visible(const char* nom) const { return dlg.findChild<QWidget*>(nom)->isVisibleTo(&dlg); }
    // Cells in the mark state, as "B3".
    QStringList Marques() const
    {
        // Scans a fixed 25 × 25 area, larger than every grid the tests build (14 × 14 at most
        // here).
        QStringList res;
        for (int x = 1; x <= 25; ++x)
            for (int y = 1; y <= 25; ++y)
                if (grille->Etat(x, y) == CaseMarquee)
                    res << Casiers::NomCase(x, y);
        // The sort is by text, so "A10" comes before "A2". Expected lists in the tests are written
        // in that order.
        res.sort();
        return res;
    }
};

// A user's move in the scenario tables: "clic B3", "ligne B3", "colonne B3",
// "casier 3", "colonnes 10", "rangees 05".
void Joue(Vue& v, const QString& action)
{
    // Splits on the first space: "colonnes 10" gives the verb "colonnes" and the argument "10";
    // section(' ', 1) keeps everything after the first word.
    const QString quoi = action.section(' ', 0, 0);
    const QString arg = action.section(' ', 1);
    // "ligne" and "colonne" share Remplit, and the bool is true for a row. Any verb outside the
    // six listed fails the row with the whole action text.
    if (quoi == "clic")
        Casiers::Clique(v.grille, arg);
    else if (quoi == "ligne" || quoi == "colonne")
        Casiers::Remplit(v.grille, arg, quoi == "ligne");
    else if (quoi == "casier")
        Casiers::Choisit(v.casier, arg);
    else if (quoi == "colonnes")
        Casiers::Choisit(v.colonnes, arg);
    else if (quoi == "rangees")
        Casiers::Choisit(v.rangees, arg);
    else
        QFAIL(qPrintable("action inconnue : " + action));
}

// Runs f on the rack view that the code under test runs with exec().
void QuandRayonnage(std::function<void(CDRayonnage*, CGrilleCasier*)> f)
{
    // The callback returns false for any widget that is not a CDRayonnage and true once f has run
    // on one.
    Fixture::QuandDialogue([f](QWidget* w) {
        // qobject_cast yields null for other dialog types, which is how boxes and menus are told
        // apart from the rack view.
        auto* dlg = qobject_cast<CDRayonnage*>(w);
        if (!dlg)
            return false;
        // Uses the same object name as Vue, so f gets the same grid the Vue-based tests use.
        f(dlg, dlg->findChild<CGrilleCasier*>("m_Cadre"));
        return true;
    });
}

} // namespace

// Each private slot is one test. A slot ending in _data fills the table whose rows the slot of the
// same name fetches with QFETCH.
class TestRayonnage : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before every test function, so each test starts from the same settings and
    // locale.
    void init()
    {
        // Sizes written by one test, such as "12-08" for rack 2, would otherwise be read by later
        // tests that expect "(aucun)".
        Fixture::EffaceReglages();
        // Set before each test so that every test runs with the same French default locale.
        QLocale::setDefault(QLocale(QLocale::French));
    }

    // Placement scenarios: the rows before, what the user does, the answers
    // to the boxes, the rows after "Enregistrer". P is the purchase of the
    // dialog, F and G other wines, X a purchase deleted since.
    void scenarios_data()
    {
        // Placements are written as wine@rack:cell, where the letter is the row and the number the
        // column. "E10" is row 5, column 10.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("nb");
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("reponses");
        QTest::addColumn<QStringList>("apres");
        // Number of boxes the Repondeur must have recorded, both after the actions and again after
        // the save.
        QTest::addColumn<int>("questions");

        // Six free cells for six bottles, with no refusal. N14 shows the default grid reaches row
        // N and column 14.
        QTest::newRow("création 6 sur 6")
            << "Création" << 6 << QStringList{"F@1:A1"}
            << QStringList{"clic A2", "clic A3", "clic B1", "clic B2", "clic N14", "clic C7"} << QStringList{}
            << QStringList{"F@1:A1", "P@1:A2", "P@1:A3", "P@1:B1", "P@1:B2", "P@1:C7", "P@1:N14"} << 0;
        // C1 holds F's bottle and stays unmarked. A1 is marked, then unmarked by its second click,
        // and A2 is marked, so only A2 is saved for nb 2.
        QTest::newRow("création : case occupée inchangée, marque ôtée")
            << "Création" << 2 << QStringList{"F@1:C1"} << QStringList{"clic C1", "clic A1", "clic A1", "clic A2"}
            << QStringList{} << QStringList{"F@1:C1", "P@1:A2"} << 0;
        // X's rack row outlives its purchase, and the cell still counts as taken, so nothing is
        // added.
        QTest::newRow("création : la case d'un achat supprimé n'est pas libre")
            << "Création" << 1 << QStringList{"X@1:B2"} << QStringList{"clic B2"} << QStringList{}
            << QStringList{"X@1:B2"} << 0;
        // With 5 columns, the fill from B1 marks the free cells B1, B2, B3 and B5 and skips B4.
        // That makes 4 marks, exactly nb.
        QTest::newRow("création : remplir la ligne autour d'une bouteille")
            << "Création" << 4 << QStringList{"F@1:B4"} << QStringList{"colonnes 05", "ligne B1"} << QStringList{}
            << QStringList{"F@1:B4", "P@1:B1", "P@1:B2", "P@1:B3", "P@1:B5"} << 0;
        // A fill started on an occupied cell marks nothing at all, not even the free cells of that
        // row.
        QTest::newRow("création : remplir sur une case occupée ne fait rien")
            << "Création" << 3 << QStringList{"F@1:B4"} << QStringList{"ligne B4"} << QStringList{}
            << QStringList{"F@1:B4"} << 0;
        // With 5 rows, the column fill from C10 marks A10 to E10, which is 5 cells for nb 5.
        QTest::newRow("création : remplir la colonne d'un rayonnage de 5 rangées")
            << "Création" << 5 << QStringList{} << QStringList{"rangees 05", "colonne C10"} << QStringList{}
            << QStringList{"P@1:A10", "P@1:B10", "P@1:C10", "P@1:D10", "P@1:E10"} << 0;
        // The A1 mark on rack 1 is dropped when rack 4 is chosen, so only D2 on rack 4 is written.
        QTest::newRow("création sur un autre rayonnage")
            << "Création" << 1 << QStringList{} << QStringList{"clic A1", "casier 4", "clic D2"} << QStringList{}
            << QStringList{"P@4:D2"} << 0;
        // Marking P's own bottles takes them out without a question. A2 and A4, which were not
        // clicked, stay.
        QTest::newRow("sortie de 2") << "Sortie" << 2 << QStringList{"P@1:A1", "P@1:A2", "P@1:A3", "P@1:A4", "F@1:B1"}
                                     << QStringList{"clic A1", "clic A3"} << QStringList{}
                                     << QStringList{"F@1:B1", "P@1:A2", "P@1:A4"} << 0;
        // In Sortie a click on an empty cell marks nothing.
        QTest::newRow("sortie : case vide inchangée")
            << "Sortie" << 1 << QStringList{"P@1:A1"} << QStringList{"clic C3"} << QStringList{}
            << QStringList{"P@1:A1"} << 0;
        // A bottle of another wine asks one question. "Oui" marks it, so F's row is deleted.
        QTest::newRow("sortie : bouteille d'un autre vin, Oui")
            << "Sortie" << 1 << QStringList{"P@1:A1", "F@1:B1"} << QStringList{"clic B1"} << QStringList{"Oui"}
            << QStringList{"P@1:A1"} << 1;
        // "Non" leaves B1 unmarked. The following click on P's A1 asks nothing, so one question in
        // all.
        QTest::newRow("sortie : bouteille d'un autre vin, Non")
            << "Sortie" << 1 << QStringList{"P@1:A1", "F@1:B1"} << QStringList{"clic B1", "clic A1"}
            << QStringList{"Non"} << QStringList{"F@1:B1"} << 1;
        // When P and another wine share a cell, the click takes P's row with no question.
        QTest::newRow("sortie : deux bouteilles sur une case, la sienne part")
            << "Sortie" << 1 << QStringList{"P@1:C3", "F@1:C3"} << QStringList{"clic C3"} << QStringList{}
            << QStringList{"F@1:C3"} << 0;
        // Two other wines on one cell give a single question. After "Oui" the table expects F's
        // row deleted and G's kept.
        QTest::newRow("sortie : deux bouteilles d'autres vins sur une case, une part")
            << "Sortie" << 1 << QStringList{"F@1:C3", "G@1:C3"} << QStringList{"clic C3"} << QStringList{"Oui"}
            << QStringList{"G@1:C3"} << 1;
        // A bottle whose purchase was deleted also gets the "autre vin" question, and "Oui"
        // deletes its row.
        QTest::newRow("sortie : bouteille d'un achat supprimé")
            << "Sortie" << 1 << QStringList{"X@1:D4"} << QStringList{"clic D4"} << QStringList{"Oui"} << QStringList{}
            << 1;
        // The row fill over A2 to A14 marks no empty cell and skips F's bottle at A5 without
        // asking. P's A1 was not in the fill's reach from A2 and stays.
        QTest::newRow("sortie : remplir la ligne sur du vide n'enlève rien")
            << "Sortie" << 1 << QStringList{"P@1:A1", "F@1:A5"} << QStringList{"ligne A2"} << QStringList{}
            << QStringList{"F@1:A5", "P@1:A1"} << 0;
        // Unlike Création, a second click on a marked cell in Sortie keeps the mark, so A1 is
        // removed.
        QTest::newRow("sortie : une marque reste marquée")
            << "Sortie" << 1 << QStringList{"P@1:A1"} << QStringList{"clic A1", "clic A1"} << QStringList{}
            << QStringList{} << 0;
        // The A1 mark on rack 1 is lost on leaving it. The A1 marked on rack 2 is the one deleted,
        // and P@1:A1 remains.
        QTest::newRow("sortie : les marques d'un rayonnage quitté sont perdues")
            << "Sortie" << 1 << QStringList{"P@1:A1", "P@2:A1"} << QStringList{"clic A1", "casier 2", "clic A1"}
            << QStringList{} << QStringList{"P@1:A1"} << 0;
    }
    void scenarios()
    {
        QFETCH(QString, mode);
        QFETCH(int, nb);
        QFETCH(QStringList, avant);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, reponses);
        QFETCH(QStringList, apres);
        QFETCH(int, questions);
        // The fixtures are locals, so their destructors run only after the last check of the test.
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        // Answers are queued in table order: "Oui" becomes Yes and any other text becomes No.
        for (const QString& rep : reponses)
            r.reponses << (rep == "Oui" ? QMessageBox::Yes : QMessageBox::No);
        CaveTroisVins cave;
        const int p = cave.Cle("P");
        // X is placed by cave.Place while its purchase still exists, then its CAVE row is deleted.
        // This leaves rack rows that point to no purchase.
        const int x = cave.Ajoute("X", "Vin bu", "0");
        cave.Place(avant);
        g_pAccesBase->Execute("DELETE FROM CAVE WHERE [Index] = ?", {x});

        // The dialog is built after avant is in the base, so it opens on those rows.
        Vue v(p, mode, nb);
        for (const QString& a : actions)
            Joue(v, a);
        // The count is checked here and again after the save, which shows that saving raises no
        // box of its own.
        QCOMPARE(r.boites.size(), questions);
        for (const Boites::Demande& d : r.boites) {
            // Every question must have this title, exactly Yes and No, and text naming another
            // wine. On failure the text is printed.
            QCOMPARE(d.titre, QString("Attention !"));
            QCOMPARE(d.boutons, QMessageBox::Yes | QMessageBox::No);
            QVERIFY2(d.texte.contains("autre vin"), qPrintable(d.texte));
        }
        QVERIFY(v.enregistrer->isVisibleTo(&v.dlg));
        QTest::mouseClick(v.enregistrer, Qt::LeftButton);
        // A successful save closes the dialog as Accepted.
        QCOMPARE(v.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(r.boites.size(), questions);
        // Both sides go through Casiers::Trie, so the order of apres in the table does not matter.
        QCOMPARE(cave.Placements(), Casiers::Trie(apres));
        // After the save the base must hold no open recordset.
        QVERIFY(!g_pAccesBase->m_pRecordset);
    }

    // No more cells are marked than the bottles given: a mark beyond gets
    // the stop box, the count label shows the bottles left.
    void limiteDuNombreDeBouteilles_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("nb");
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QStringList>("actions");
        // Expected text of the count label after the actions.
        QTest::addColumn<QString>("compte");
        // Number of stop boxes expected for marks refused past the count.
        QTest::addColumn<int>("refus");
        QTest::addColumn<QStringList>("apres");
        // Clicks seven and eight (A7, A8) are refused with one box each. The count reaches 6 − 6 =
        // 0.
        QTest::newRow("création 8 clics pour 6")
            << "Création" << 6 << QStringList{}
            << QStringList{"clic A1", "clic A2", "clic A3", "clic A4", "clic A5", "clic A6", "clic A7", "clic A8"}
            << "Nb de bouteilles à ajouter : 0" << 2
            << QStringList{"P@1:A1", "P@1:A2", "P@1:A3", "P@1:A4", "P@1:A5", "P@1:A6"};
        // Unmarking A1 frees one place, so B1 is accepted with no box: 2 − 2 = 0.
        QTest::newRow("création : une marque ôtée fait de la place")
            << "Création" << 2 << QStringList{} << QStringList{"clic A1", "clic A2", "clic A1", "clic B1"}
            << "Nb de bouteilles à ajouter : 0" << 0 << QStringList{"P@1:A2", "P@1:B1"};
        // A fill that reaches the count stops there without a box.
        QTest::newRow("création : remplir s'arrête au nombre")
            << "Création" << 3 << QStringList{} << QStringList{"colonnes 06", "ligne A1"}
            << "Nb de bouteilles à ajouter : 0" << 0 << QStringList{"P@1:A1", "P@1:A2", "P@1:A3"};
        // The fill from C5 marks from column 1, not from the clicked cell. It stops at C12 with
        // count 12 of the row's 14 cells, leaving C13 and C14 free.
        QTest::newRow("création : remplir la ligne, 12 sur 14")
            << "Création" << 12 << QStringList{} << QStringList{"ligne C5"} << "Nb de bouteilles à ajouter : 0" << 0
            << QStringList{"P@1:C1", "P@1:C10", "P@1:C11", "P@1:C12", "P@1:C2", "P@1:C3",
                           "P@1:C4", "P@1:C5",  "P@1:C6",  "P@1:C7",  "P@1:C8", "P@1:C9"};
        // The column has 14 rows, so a fill from A3 marks A3 to N3 and exactly uses up 14 bottles.
        QTest::newRow("création : remplir la colonne, exactement le nombre")
            << "Création" << 14 << QStringList{} << QStringList{"colonne A3"} << "Nb de bouteilles à ajouter : 0" << 0
            << QStringList{"P@1:A3", "P@1:B3", "P@1:C3", "P@1:D3", "P@1:E3", "P@1:F3", "P@1:G3",
                           "P@1:H3", "P@1:I3", "P@1:J3", "P@1:K3", "P@1:L3", "P@1:M3", "P@1:N3"};
        // The fill stops silently at 3, but the click after it exceeds the count and gets the box.
        QTest::newRow("création : un clic après le remplissage a la boîte")
            << "Création" << 3 << QStringList{} << QStringList{"colonnes 06", "ligne A1", "clic B1"}
            << "Nb de bouteilles à ajouter : 0" << 1 << QStringList{"P@1:A1", "P@1:A2", "P@1:A3"};
        // A fill when nothing is left to mark neither marks nor raises a box.
        QTest::newRow("création : remplir quand tout est marqué")
            << "Création" << 1 << QStringList{} << QStringList{"clic A1", "ligne B1"}
            << "Nb de bouteilles à ajouter : 0" << 0 << QStringList{"P@1:A1"};
        // Two marks for five bottles leave 5 − 2 = 3 in the label.
        QTest::newRow("création : le compte suit les marques")
            << "Création" << 5 << QStringList{} << QStringList{"clic A1", "clic A2"} << "Nb de bouteilles à ajouter : 3"
            << 0 << QStringList{"P@1:A1", "P@1:A2"};
        // Rack 3 drops A1 and A2 from rack 1. B1 is marked there, leaving 2 − 1 = 1.
        QTest::newRow("création : un autre rayonnage rend les marques perdues")
            << "Création" << 2 << QStringList{} << QStringList{"clic A1", "clic A2", "casier 3", "clic B1"}
            << "Nb de bouteilles à ajouter : 1" << 0 << QStringList{"P@3:B1"};
        // A3 is refused with one box, so only A1 and A2 are deleted.
        QTest::newRow("sortie 3 clics pour 2") << "Sortie" << 2 << QStringList{"P@1:A1", "P@1:A2", "P@1:A3"}
                                               << QStringList{"clic A1", "clic A2", "clic A3"}
                                               << "Nb de bouteilles à sortir : 0" << 1 << QStringList{"P@1:A3"};
        // One box only, and it is the stop box: the count check on F's A2 comes before the
        // other-wine question, and no answer is queued.
        QTest::newRow("sortie : une bouteille d'un autre vin au-delà du nombre")
            << "Sortie" << 1 << QStringList{"P@1:A1", "F@1:A2"} << QStringList{"clic A1", "clic A2"}
            << "Nb de bouteilles à sortir : 0" << 1 << QStringList{"F@1:A2"};
        // The row fill over empty row A counts nothing. The B1 click then brings the count to 0
        // and P@1:B1 is deleted.
        QTest::newRow("sortie : remplir du vide ne compte pas")
            << "Sortie" << 1 << QStringList{"P@1:B1"} << QStringList{"ligne A1", "clic B1"}
            << "Nb de bouteilles à sortir : 0" << 0 << QStringList{};
    }
    void limiteDuNombreDeBouteilles()
    {
        QFETCH(QString, mode);
        QFETCH(int, nb);
        QFETCH(QStringList, avant);
        QFETCH(QStringList, actions);
        QFETCH(QString, compte);
        QFETCH(int, refus);
        QFETCH(QStringList, apres);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        CaveTroisVins cave;
        cave.Place(avant);
        Vue v(cave.Cle("P"), mode, nb);
        // Before any action the label shows nb in the wording of the mode. Only Création and
        // Sortie rows are in this table.
        QCOMPARE(
            v.Texte("m_Compte"),
            QString(mode == "Création" ? "Nb de bouteilles à ajouter : %1" : "Nb de bouteilles à sortir : %1").arg(nb));
        for (const QString& a : actions)
            Joue(v, a);
        QCOMPARE(v.Texte("m_Compte"), compte);
        // Each refused mark gives exactly one box.
        QCOMPARE(r.boites.size(), refus);
        // Taking out says that every bottle to take out is marked.
        const QString arret = mode == "Création"
            ? QString("Vous avez ranger toutes les bouteilles de ce vin !")
            : QString("Vous avez marqué toutes les bouteilles à sortir de ce vin !");
        for (const Boites::Demande& d : r.boites) {
            QCOMPARE(d.texte, arret);
            QCOMPARE(d.titre, QString("Attention !"));
            QCOMPARE(d.icone, QMessageBox::Critical);
            // Each stop box has the dialog as its owner.
            QCOMPARE(d.proprietaire, &v.dlg);
        }
        // Only the accepted marks are written. The refused cells are absent from apres.
        QTest::mouseClick(v.enregistrer, Qt::LeftButton);
        QCOMPARE(cave.Placements(), Casiers::Trie(apres));
    }

    // The same limit with real boxes: a click beyond the count gets the stop
    // box of its mode, closed by its OK button; a fill stops at the count
    // without any box.
    void limiteBoiteReelle_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QString>("action");
        // Texts of the real boxes shown, in order. An empty list means no box at all.
        QTest::addColumn<QStringList>("textes");
        // Cells still marked after the action, as read by Vue::Marques.
        QTest::addColumn<QStringList>("marques");
        // With nb 1 and A1 already marked, the A2 click is one too many.
        QTest::newRow("création, clic") << "Création" << QStringList{} << "clic A2"
                                        << QStringList{"Vous avez ranger toutes les bouteilles de ce vin !"}
                                        << QStringList{"A1"};
        // The row fill finds the count already reached and shows no box. Only A1 stays marked.
        QTest::newRow("création, remplir")
            << "Création" << QStringList{} << "ligne B1" << QStringList{} << QStringList{"A1"};
        // P's A1 is marked first, so its A2 is refused and stays in the rack after the save.
        QTest::newRow("sortie, clic") << "Sortie" << QStringList{"P@1:A1", "P@1:A2"} << "clic A2"
                                      << QStringList{"Vous avez marqué toutes les bouteilles à sortir de ce vin !"}
                                      << QStringList{"A1"};
    }
    void limiteBoiteReelle()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, avant);
        QFETCH(QString, action);
        QFETCH(QStringList, textes);
        QFETCH(QStringList, marques);
        Fixture::BaseOuverte b;
        CaveTroisVins cave;
        cave.Place(avant);
        // The count is always 1 here, so the A1 click below reaches it before the action is
        // played.
        Vue v(cave.Cle("P"), mode, 1);
        // Clicked before BoitesReelles exists. At count 1 this mark raises no box, so the captured
        // list holds only what the action raises.
        Casiers::Clique(v.grille, "A1");
        Fixture::BoitesReelles boites;
        // Gives the capture name "rayonnage-limite-creation" or "rayonnage-limite-sortie".
        boites.capture = QStringLiteral("rayonnage-limite-") + (mode == "Création" ? "creation" : "sortie");
        Joue(v, action);
        // The fill's menu and the box are run within the action, each
        // answered there.
        QTRY_COMPARE(boites.Textes(), textes);
        for (const Fixture::BoitesReelles::Vue& vue : boites.vues) {
            QCOMPARE(vue.titre, QString("Attention !"));
            // Every real box must be owned by the rack dialog itself.
            QCOMPARE(vue.classeProprietaire, QString("CDRayonnage"));
        }
        QCOMPARE(v.Marques(), marques);
        QCOMPARE(v.Texte("m_Compte"),
                 QString(mode == "Création" ? "Nb de bouteilles à ajouter : 0" : "Nb de bouteilles à sortir : 0"));
        QTest::mouseClick(v.enregistrer, Qt::LeftButton);
        // Création writes the one mark, A1. Sortie deletes A1 and leaves A2.
        const QStringList apres = mode == "Création" ? QStringList{"P@1:A1"} : QStringList{"P@1:A2"};
        QCOMPARE(cave.Placements(), apres);
    }

    // The question names the other wine and the cell.
    void questionNommeLAutreVin()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        // One "No" is queued for the single question.
        r.reponses << QMessageBox::No;
        Cave cave;
        cave.Ajoute("P", "Château Pétrus", "0");
        // The 2018 passed here is the year that ends the wine's line in the question text below.
        cave.Ajoute("F", "Chablis", "1", 6, 2018);
        cave.Place("F@1:C2");
        Vue v(cave.Cle("P"), "Sortie", 1);
        Casiers::Clique(v.grille, "C2");
        QCOMPARE(r.boites.size(), 1);
        // Layout of the question: the cell name, the other wine's line, a blank line, then the
        // question.
        QCOMPARE(r.boites[0].texte,
                 QString("L'emplacement C2 contient une bouteille d'un autre vin :\n"
                         "Chablis - Type F - Appellation F - 2018\n\n"
                         "Voulez-vous quand même l'enlever du rayonnage ?"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Question);
        QCOMPARE(r.boites[0].proprietaire, &v.dlg);
        // Etat takes the column then the row, so (2, 3) is C2. After "No" it keeps the other-wine
        // state rather than being marked.
        QCOMPARE(v.grille->Etat(2, 3), int(CaseBlanc));
    }

    void modes_data()
    {
        // clang-format off
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("legende");
        QTest::addColumn<QString>("compte"); // "" = hidden
        QTest::addColumn<bool>("enregistrer");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<bool>("imageMarque");
        // Each row is one mode: expected legend, count text, whether Enregistrer is visible,
        // window title, and whether the widget named "1120" is visible.
        QTest::newRow("Création") << "Création" << "A ajouter" << "Nb de bouteilles à ajouter : 6" << true
                                  << "Rangement dans votre cave" << true;
        QTest::newRow("Sortie") << "Sortie" << "A enlever" << "Nb de bouteilles à sortir : 6" << true
                                << "Rangement dans votre cave" << true;
        QTest::newRow("Visualisation") << "Visualisation" << "Vin rechercher" << "" << false
                                       << "Rangement dans votre cave" << true;
        // An empty mode gets its own title, no legend, no count, no Enregistrer, and hides widget
        // "1120".
        QTest::newRow("vide") << "" << "" << "" << false << "Rangement de la cave en VISUALISATION" << false;
        // clang-format on
    }
    void modes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, legende);
        QFETCH(QString, compte);
        QFETCH(bool, enregistrer);
        QFETCH(QString, titre);
        QFETCH(bool, imageMarque);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Cave cave;
        cave.Ajoute("P", "Château Pétrus", "0");
        cave.Place("P@1:B2");
        // Opened with nb 6, which is why the count rows read 6.
        Vue v(cave.Cle("P"), mode, 6);
        QCOMPARE(v.dlg.windowTitle(), titre);
        QCOMPARE(v.Texte("m_Legende"), legende);
        // The label is checked for visibility in every mode and for its text only where it shows.
        QCOMPARE(v.Visible("m_Compte"), !compte.isEmpty());
        if (!compte.isEmpty())
            QCOMPARE(v.Texte("m_Compte"), compte);
        QCOMPARE(v.enregistrer->isVisibleTo(&v.dlg), enregistrer);
        QCOMPARE(v.Visible("1120"), imageMarque);
        // Cancel is visible in all four modes, unlike Enregistrer.
        QVERIFY(v.dlg.findChild<QPushButton*>("IDCANCEL")->isVisibleTo(&v.dlg));
        // The not-found label blinks, both colours, every second.
        QCOMPARE(v.nonTrouve->PeriodeClignotement(), 1000);
        // Before any switch, the label shows its first pair of colours.
        QCOMPARE(v.nonTrouve->CouleurFondAffichee(), QColor(0, 128, 0));
        QCOMPARE(v.nonTrouve->CouleurTexteAffichee(), QColor(255, 255, 255));
        // Bascule switches to the second pair. The test checks a single switch only.
        v.nonTrouve->Bascule();
        QCOMPARE(v.nonTrouve->CouleurFondAffichee(), QColor(0, 255, 0));
        QCOMPARE(v.nonTrouve->CouleurTexteAffichee(), QColor(0, 0, 0));
        // Opening the dialog in any mode raises no box.
        QCOMPARE(r.boites.size(), 0);
        // An empty mode is captured as "rayonnage-mode-vide" instead of "rayonnage-mode-".
        Fixture::Capture(&v.dlg, "rayonnage-mode-" + (mode.isEmpty() ? QString("vide") : mode));
    }

    // Showing the racks only: clicks change nothing, fills draw marks that
    // cannot be saved and vanish with another rack; Enter saves nothing.
    void sansEnregistrement_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("Visualisation") << "Visualisation";
        QTest::newRow("vide") << "";
    }
    // Runs for both Visualisation and the empty mode, each opened with nb 0.
    void sansEnregistrement()
    {
        QFETCH(QString, mode);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        CaveTroisVins cave;
        cave.Place({"F@1:A1", "F@1:B2"});
        Vue v(cave.Cle("P"), mode, 0);
        // Etat(1, 1) is A1, F's bottle, and keeps its other-wine state. Etat(3, 3) is the empty
        // C3, which stays empty.
        Casiers::Clique(v.grille, "A1");
        Casiers::Clique(v.grille, "C3");
        QCOMPARE(v.grille->Etat(1, 1), int(CaseBlanc));
        QCOMPARE(v.grille->Etat(3, 3), int(CaseVide));
        // The row fill ignores the zero count: it marks all 14 cells of row C in the default
        // 14-column grid.
        Casiers::Remplit(v.grille, "C1", true);
        QCOMPARE(v.Marques().size(), 14);
        // Return is sent with focus on the rack list, and the dialog must stay open without
        // saving.
        v.casier->setFocus();
        QTest::keyClick(&v.dlg, Qt::Key_Return);
        QVERIFY(v.dlg.isVisible());
        // Changing rack drops the 14 marks drawn by the fill.
        Casiers::Choisit(v.casier, "2");
        QCOMPARE(v.Marques().size(), 0);
        QCOMPARE(cave.Placements(), (QStringList{"F@1:A1", "F@1:B2"}));
        // Nothing is written for rack 1's size either.
        QCOMPARE(Casiers::Reglage(1), QString("(aucun)"));
        QCOMPARE(r.boites.size(), 0);
    }

    // Finding a wine: the rack of its first placement, its bottles green.
    void visualisation()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        CaveTroisVins cave;
        // Written before the dialog opens. Rack 7 must then show 10 columns and 5 rows, read back
        // from this text.
        Profil::EcritTexte(Profil::Config, "Casier7", "10-05");
        // P's first listed placement is on rack 3, which is where the dialog must open. F has
        // bottles there too.
        cave.Place({"F@1:A1", "P@3:A1", "P@3:C2", "F@3:B1", "P@7:E10"});
        Vue v(cave.Cle("P"), "Visualisation", 0);
        QCOMPARE(v.casier->currentText(), QString("3"));
        QCOMPARE(v.Marques(), (QStringList{"A1", "C2"}));
        // Etat(1, 2) is B1, F's bottle on rack 3. It is shown in its own state and not marked.
        QCOMPARE(v.grille->Etat(1, 2), int(CaseBlanc));
        // The not-found label is hidden while the rack shown holds P's bottles.
        QVERIFY(!v.nonTrouve->isVisibleTo(&v.dlg));
        Fixture::Capture(&v.dlg, "rayonnage-visualisation");

        // Choosing rack 7 applies the size saved for it, and E10 fits the 10 × 5 grid.
        Casiers::Choisit(v.casier, "7");
        QCOMPARE(v.colonnes->currentText(), QString("10"));
        QCOMPARE(v.rangees->currentText(), QString("05"));
        QCOMPARE(v.grille->NbColonnes(), 10);
        QCOMPARE(v.grille->NbRangees(), 5);
        QCOMPARE(v.Marques(), QStringList{"E10"});
        QVERIFY(!v.nonTrouve->isVisibleTo(&v.dlg));

        // Rack 1 has no setting and shows 14 columns. It holds only F's bottle, so no marks, and
        // the not-found label appears.
        Casiers::Choisit(v.casier, "1");
        QCOMPARE(v.Marques(), QStringList{});
        QCOMPARE(v.grille->NbColonnes(), 14);
        QVERIFY(v.nonTrouve->isVisibleTo(&v.dlg));
        QCOMPARE(r.boites.size(), 0);
    }

    void visualisationDUnVinJamaisRange()
    {
        Fixture::BaseOuverte b;
        CaveTroisVins cave;
        // A row of a rack number the list does not have is not shown.
        cave.Place({"F@5:A1", "P@0:A1", "P@120:A1"});
        // P's rows on rack 0 and rack 120 are not shown, and F's bottle on rack 5 is another wine.
        // The dialog falls back to rack 1 and shows the not-found label.
        Vue v(cave.Cle("P"), "Visualisation", 0);
        QCOMPARE(v.casier->currentText(), QString("1"));
        QVERIFY(v.nonTrouve->isVisibleTo(&v.dlg));
        // Shown here, the label blinks with the same one-second period as in the modes test.
        QCOMPARE(v.nonTrouve->PeriodeClignotement(), 1000);
    }

    // "Création" and "Sortie" open on rack 1, with every bottle in its colour.
    void creationEtSortieOuvrentLeRayonnage1()
    {
        Fixture::BaseOuverte b;
        Cave cave;
        // P's B1 on rack 1 must be drawn in the CaseRose state in both modes.
        cave.Ajoute("P", "Château Pétrus", "2");
        cave.Place({"P@3:A1", "P@1:B1"});
        // One dialog per mode, each destroyed at the end of its iteration.
        for (const QString mode : {"Création", "Sortie"}) {
            Vue v(cave.Cle("P"), mode, 1);
            QCOMPARE(v.casier->currentText(), QString("1"));
            QCOMPARE(v.grille->Etat(1, 2), int(CaseRose));
            // In these modes the not-found label is visible even though rack 1 holds P's bottle.
            QVERIFY(v.nonTrouve->isVisibleTo(&v.dlg));
        }
    }

    // A save writes all its rows or none; the dialog then stays open and
    // the size is not written.
    void enregistrementRate_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("texte");
        // In Création the message names the taken cell and its rack.
        QTest::newRow("création") << "Création"
                                  << "Impossible d'écrire l'enregistrement RAYONNAGE\n"
                                     "L'emplacement A2 du rayonnage 1 est déjà occupé.\n"
                                     "Aucune modification du rangement n'a été enregistrée.";
        QTest::newRow("sortie") << "Sortie"
                                << "Impossible de supprimer l'enregistrement RAYONNAGE\n"
                                   "Aucune modification du rangement n'a été enregistrée.";
    }
    // One test per mode. Each first makes the save fail, then lets it go through.
    void enregistrementRate()
    {
        QFETCH(QString, mode);
        QFETCH(QString, texte);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        CaveTroisVins cave;
        const bool creation = mode == "Création";
        // Sortie needs P's bottles at A1 and A2 to have something to mark.
        if (!creation)
            cave.Place({"P@1:A1", "P@1:A2"});
        Vue v(cave.Cle("P"), mode, 2);
        // With 12 columns and the default 14 rows, the successful save later writes "12-14" for
        // rack 1.
        Casiers::Choisit(v.colonnes, "12");
        Casiers::Clique(v.grille, "A1");
        Casiers::Clique(v.grille, "A2");
        // Behind the dialog's back: another program takes A2, or the engine
        // refuses to delete it.
        if (creation)
            cave.Place("F@1:A2");
        else
            g_pAccesBase->Execute("CREATE TRIGGER garde BEFORE DELETE ON RAYONNAGE WHEN old.[Coordonnees X] = 2 "
                                  "BEGIN SELECT RAISE(ABORT, 'refus'); END");
        // Taken after the base was altered, so the comparison below shows that not even the A1
        // part of the save was written.
        const QStringList avant = cave.Placements();
        QTest::mouseClick(v.enregistrer, Qt::LeftButton);
        // A failed save shows exactly one box, with the text of its mode.
        QCOMPARE(r.Textes(), QStringList{texte});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        QVERIFY(v.dlg.isVisible());
        // result() is still 0, the same value the test expects after a cancel.
        QCOMPARE(v.dlg.result(), 0);
        QCOMPARE(cave.Placements(), avant);
        QCOMPARE(Casiers::Reglage(1), QString("(aucun)"));
        // The marks survive the failure, so the same click on Enregistrer can retry the save.
        QCOMPARE(v.Marques(), (QStringList{"A1", "A2"}));
        QVERIFY(!g_pAccesBase->m_pRecordset);

        // Put right, the same save goes through.
        if (creation)
            g_pAccesBase->Execute("DELETE FROM RAYONNAGE");
        else
            g_pAccesBase->Execute("DROP TRIGGER garde");
        // The same marks are saved again once the cause is removed.
        QTest::mouseClick(v.enregistrer, Qt::LeftButton);
        QCOMPARE(v.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(cave.Placements(), (creation ? QStringList{"P@1:A1", "P@1:A2"} : QStringList{}));
        // The size is written only by the save that succeeds.
        QCOMPARE(Casiers::Reglage(1), QString("12-14"));
    }

    // "Enregistrer" writes the size of the rack shown, even with no mark;
    // "Annuler" writes nothing.
    void tailleEnregistree_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("annule");
        QTest::addColumn<QString>("reglage");
        // Even with nothing marked, saving in Sortie writes the size of the rack shown.
        QTest::newRow("sortie sans marque") << "Sortie" << false << "12-08";
        QTest::newRow("création") << "Création" << false << "12-08";
        // Cancel leaves rack 2 with no size written.
        QTest::newRow("annuler") << "Création" << true << "(aucun)";
    }
    void tailleEnregistree()
    {
        QFETCH(QString, mode);
        QFETCH(bool, annule);
        QFETCH(QString, reglage);
        Fixture::BaseOuverte b;
        Cave cave;
        cave.Ajoute("P", "Château Pétrus", "0");
        // P's bottle on rack 2 must come out unchanged in every row, including the Sortie row with
        // no mark.
        cave.Place("P@2:A1");
        Vue v(cave.Cle("P"), mode, 1);
        // The size is chosen after switching to rack 2, so it is rack 2's size that Enregistrer
        // writes.
        Casiers::Choisit(v.casier, "2");
        Casiers::Choisit(v.colonnes, "12");
        Casiers::Choisit(v.rangees, "08");
        QCOMPARE(v.grille->NbColonnes(), 12);
        QCOMPARE(v.grille->NbRangees(), 8);
        // The button is picked by object name: IDCANCEL to cancel, IDOK otherwise.
        QTest::mouseClick(v.dlg.findChild<QPushButton*>(annule ? "IDCANCEL" : "IDOK"), Qt::LeftButton);
        QCOMPARE(v.dlg.result(), int(annule ? QDialog::Rejected : QDialog::Accepted));
        QCOMPARE(Casiers::Reglage(2), reglage);
        // Only the rack shown gets a size. Rack 1 is untouched.
        QCOMPARE(Casiers::Reglage(1), QString("(aucun)"));
        QCOMPARE(cave.Placements(), QStringList{"P@2:A1"});
    }

    // Bottles placed while the settings cannot be written: the box, owned
    // by the dialog, says the size is not saved; the placements are, and
    // the dialog ends as after any save.
    void tailleNonEnregistree()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Cave cave;
        cave.Ajoute("P", "Château Pétrus", "0");
        // Opened on rack 1 in Création with one bottle to place.
        Vue v(cave.Cle("P"), "Création", 1);
        Casiers::Choisit(v.casier, "2");
        Casiers::Choisit(v.colonnes, "12");
        Casiers::Clique(v.grille, "A1");
        {
            // Settings are blocked only for the duration of the click, and unblocked when the
            // scope ends.
            Fixture::ReglagesBloques bloques;
            QTest::mouseClick(v.enregistrer, Qt::LeftButton);
        }
        // The expected text is built by Profil::TexteEchec from the rack-specific sentence.
        QCOMPARE(r.Textes(), QStringList{Profil::TexteEchec("La taille du casier 2 n'est pas enregistrée.")});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].proprietaire, &v.dlg);
        // A failed settings write does not stop the dialog from closing as Accepted.
        QCOMPARE(v.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(cave.Placements(), QStringList{"P@2:A1"});
        // The size of rack 2 stays unwritten while its placement is saved.
        QCOMPARE(Casiers::Reglage(2), QString("(aucun)"));
    }

    // The fill works on the point of the last right-button release: beside
    // the grid, or before any release, nothing is filled.
    void remplissageHorsDeLaGrille()
    {
        Fixture::BaseOuverte b;
        Cave cave;
        cave.Ajoute("P", "Château Pétrus", "0");
        // Twenty-five bottles, more than any one 14-cell fill can mark, so the count never limits
        // the fills below.
        Vue v(cave.Cle("P"), "Création", 25);
        // From the keyboard first: no release yet.
        QContextMenuEvent clavier(QContextMenuEvent::Keyboard, QPoint(0, 0), v.dlg.mapToGlobal(QPoint(0, 0)));
        // The menu handler is registered before the event is sent, because the menu runs inside
        // the event. L picks "Remplir la &ligne".
        Casiers::QuandMenu([](QMenu* m) { QTest::keyClick(m, Qt::Key_L); });
        QCoreApplication::sendEvent(&v.dlg, &clavier);
        // With no right-button release yet, the keyboard menu fills nothing.
        QCOMPARE(v.Marques(), QStringList{});
        // On a header cell.
        QStringList textes = Casiers::MenuRemplir(v.grille, v.grille->RectCase(0, 2).center(), Qt::Key_L);
        // Both entries carry the accelerators used here, L for the row and C for the column.
        // Column 0 is the header.
        QCOMPARE(textes, (QStringList{"Remplir la &ligne", "Remplir la &colonne"}));
        QCOMPARE(v.Marques(), QStringList{});
        // On the dialog beside the grid, after a release on a cell.
        QTest::mouseClick(v.grille, Qt::RightButton, {}, Casiers::Centre(v.grille, "B2"));
        // A point two pixels inside the legend label, mapped to dialog coordinates, lies outside
        // the grid.
        QWidget* aide = v.dlg.findChild<QLabel*>("m_Legende");
        Casiers::MenuRemplir(&v.dlg, aide->mapTo(&v.dlg, QPoint(2, 2)), Qt::Key_C);
        // A release on the grid earlier does not help: the menu raised from beside the grid still
        // fills nothing.
        QCOMPARE(v.Marques(), QStringList{});
        // Then the keyboard menu uses the last release on the grid.
        QTest::mouseClick(v.grille, Qt::RightButton, {}, Casiers::Centre(v.grille, "B2"));
        // C picks the column fill, which runs at the last release point, B2.
        Casiers::QuandMenu([](QMenu* m) { QTest::keyClick(m, Qt::Key_C); });
        QCoreApplication::sendEvent(&v.dlg, &clavier);
        // The column fill at B2 marks column 2 in all 14 rows, from A2 to N2.
        QCOMPARE(v.Marques().size(), 14);
        QVERIFY(v.Marques().contains("N2"));
    }

    // The road of a purchase through the real dialogs run as their callers
    // run them: its bottles placed, found in green, then two taken out.
    void placerTrouverSortir()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        CaveTroisVins cave;
        // The same purchase key is used by all three dialogs below.
        const int p = cave.Cle("P");
        // F's bottles at A1 and A3 on rack 2 are what the row fill below has to skip.
        cave.Place({"F@2:A1", "F@2:A3"});

        // Registered before exec(). The callback runs on the dialog that exec() opens.
        QuandRayonnage([](CDRayonnage* dlg, CGrilleCasier* g) {
            Casiers::Choisit(dlg->findChild<QComboBox*>("m_CbCasier"), "2");
            Casiers::Choisit(dlg->findChild<QComboBox*>("m_CbColonne"), "06");
            // This is a 6 × 4 grid, so row A has six cells, and the fill skips A1 and A3.
            Casiers::Choisit(dlg->findChild<QComboBox*>("m_CbRangee"), "04");
            Casiers::Remplit(g, "A2", true); // A2, A4, A5, A6
            for (const char* c : {"B1", "B2"})
                Casiers::Clique(g, c);
            Fixture::Capture(dlg, "rayonnage-creation");
            // The OK click ends exec() with Accepted.
            QTest::mouseClick(dlg->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        });
        {
            // Scoped so the dialog is destroyed before the base is checked. The enum is given
            // directly here rather than through Casiers::Mode.
            CDRayonnage dlg(nullptr, p, ModeRangement::Creation, 6);
            QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        }
        QCOMPARE(cave.Placements(),
                 Casiers::Trie({"F@2:A1", "F@2:A3", "P@2:A2", "P@2:A4", "P@2:A5", "P@2:A6", "P@2:B1", "P@2:B2"}));
        // The size written for rack 2 is the 6 columns and 4 rows chosen in the callback.
        QCOMPARE(Casiers::Reglage(2), QString("06-04"));

        // Filled by reference from inside the callback, which finishes before exec() returns.
        QStringList verts;
        QuandRayonnage([&verts](CDRayonnage* dlg, CGrilleCasier* g) {
            // Each cell centre is read from a render of the grid. This green is the same colour
            // deuxTailles expects for a marked cell.
            const QImage img = g->grab().toImage();
            for (int x = 1; x <= g->NbColonnes(); ++x)
                for (int y = 1; y <= g->NbRangees(); ++y)
                    if (img.pixelColor(g->RectCase(x, y).center()) == QColor(0, 254, 54))
                        verts << Casiers::NomCase(x, y);
            Fixture::Capture(dlg, "rayonnage-trouve");
            // reject() closes the search view, so exec() returns Rejected.
            dlg->reject();
        });
        {
            // Opens on rack 2, P's first placement. Only P's six cells must be green, not F's A1
            // and A3.
            CDRayonnage dlg(nullptr, p, ModeRangement::Visualisation, 0);
            QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        }
        verts.sort();
        QCOMPARE(verts, (QStringList{"A2", "A4", "A5", "A6", "B1", "B2"}));

        QuandRayonnage([](CDRayonnage* dlg, CGrilleCasier* g) {
            // Sortie opens on rack 1, so rack 2 is chosen before marking.
            Casiers::Choisit(dlg->findChild<QComboBox*>("m_CbCasier"), "2");
            Casiers::Clique(g, "A4");
            Casiers::Clique(g, "B2");
            Fixture::Capture(dlg, "rayonnage-sortie");
            QTest::mouseClick(dlg->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        });
        {
            CDRayonnage dlg(nullptr, p, ModeRangement::Sortie, 2);
            QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        }
        // A4 and B2 are gone. P's other four bottles and F's two remain.
        QCOMPARE(cave.Placements(), Casiers::Trie({"F@2:A1", "F@2:A3", "P@2:A2", "P@2:A5", "P@2:A6", "P@2:B1"}));
        // The whole road, three dialogs, raises no box.
        QCOMPARE(r.boites.size(), 0);
    }

    // The dialog at two sizes: the grid follows the window.
    void deuxTailles()
    {
        Fixture::BaseOuverte b;
        Cave cave;
        cave.Ajoute("P", "Château Pétrus", "0");
        // Three wines, each given a different third argument, show in three different colours
        // below.
        cave.Ajoute("W", "Chablis", "1");
        cave.Ajoute("S", "Tavel", "2");
        cave.Place({"P@1:A1", "P@1:C5", "W@1:B2", "S@1:N14"});
        // The count is 2 and only D4 gets marked.
        Vue v(cave.Cle("P"), "Création", 2);
        Casiers::Clique(v.grille, "D4");
        for (const QSize& t : {QSize(520, 600), QSize(800, 880)}) {
            v.dlg.resize(t);
            // Events are processed so that the resize and layout apply before the size is read and
            // the grid grabbed.
            QCoreApplication::processEvents();
            QCOMPARE(v.dlg.size(), t);
            const QImage img = v.grille->grab().toImage();
            // The cell centre is computed again at each size. A1 and N14 hold the distinct wines,
            // D4 is marked and E5 is empty.
            QCOMPARE(img.pixelColor(Casiers::Centre(v.grille, "A1")), QColor(255, 0, 0));
            QCOMPARE(img.pixelColor(Casiers::Centre(v.grille, "B2")), QColor(246, 245, 140));
            QCOMPARE(img.pixelColor(Casiers::Centre(v.grille, "N14")), QColor(246, 140, 240));
            QCOMPARE(img.pixelColor(Casiers::Centre(v.grille, "D4")), QColor(0, 254, 54));
            QCOMPARE(img.pixelColor(Casiers::Centre(v.grille, "E5")), QColor(255, 255, 255));
            Fixture::Capture(&v.dlg, QStringLiteral("rayonnage-%1x%2").arg(t.width()).arg(t.height()));
        }
        // At the last size, 800 × 880, each cell is wider than 30 pixels.
        QVERIFY(v.grille->TailleCase().width() > 30);
        // The mark still follows the clicks at the new size.
        Casiers::Clique(v.grille, "D4");
        QCOMPARE(v.grille->Etat(4, 4), int(CaseVide));
    }
};

// TestRayonnage declares Q_OBJECT in this .cpp, so the generated tst_rayonnage.moc is included
// after the class for its slots to exist.
TONNELIX_TEST(TestRayonnage)
#include "tst_rayonnage.moc"
