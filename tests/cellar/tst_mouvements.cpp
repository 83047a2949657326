// Stock movements on page 1 (bottles out, bottles in, deletion) and the road
// of a purchase through the real pages, the real rack view and the real
// dialogs that page 1 opens.
#include "cellar/cpage1.h"
#include "cellar/cpage2.h"
#include "cellar/dimage.h"
#include "cellar/dmodifvin.h"
#include "cellar/racks/rayonnage.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "core/montant.h"
#include "core/services/horloge.h"
#include "outilsachat.h"
#include "racks/casiers.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using Fixture::Tape;

namespace {

// These texts are compared verbatim with what the code under test shows, spelling and line breaks
// included, so each must match it character for character.
const QString Erreur = "Erreur";
const QString QuestionSortie = "Votre sortie a été effectuée !\nVoulez vous supprimer vos bouteilles dans votre cave";
const QString QuestionEntree = "Votre entrée a été effectué !\nVoulez vous positionner vos bouteilles dans votre cave";
const QString QuestionSuppression = "Confirmer vous la suppression ?";
const QString SuppressionFaite = "Votre suppression a été effectuée !";
const QString QuestionAchat =
    "Votre enregistrement a été effectué !\nVoulez vous positionner vos bouteilles dans votre cave";

// Read through g_pPage1 on every call, so it follows the page of whichever program the current
// test started.
QTreeWidget* liste() { return g_pPage1->m_ListeVin; }

// Buttons are found by object name: "1070" takes out, "1072" adds, "1075" deletes, "1129" opens
// the modification dialog and "1234" the image dialog, as the tests below use them.
QPushButton* bouton(const char* id) { return g_pPage1->findChild<QPushButton*>(id); }

// Clicks the row's centre in the viewport, so the selection goes through the same mouse path as
// the user's; the row must be visible for its rectangle to be in view.
void cliqueLigne(int ligne)
{
    const QRect r = liste()->visualItemRect(liste()->topLevelItem(ligne));
    QTest::mouseClick(liste()->viewport(), Qt::LeftButton, {}, r.center());
}

// The rows of the list as "name:stock".
QStringList lignes()
{
    QStringList l;
    for (int i = 0; i < liste()->topLevelItemCount(); ++i)
        l << liste()->topLevelItem(i)->text(Cpage1::ColNom) + ":" + liste()->topLevelItem(i)->text(Cpage1::ColStock);
    return l;
}

// The texts of the purchase shown, as the user reads them.
QString montre()
{
    QStringList t;
    for (const char* nom : {"m_NomVin", "m_Cru", "m_TypeVin", "m_Appellation", "m_Stock", "m_Millesime", "m_Garde"})
        t << g_pPage1->findChild<QLineEdit*>(nom)->text();
    for (const char* nom : {"m_EtatGarde", "m_Contenance", "m_Pays", "m_Temperature"})
        t << g_pPage1->findChild<QLabel*>(nom)->text();
    // Eleven fields joined by '|': a page showing nothing gives ten bars, as after a deletion.
    return t.join('|');
}

// The stored columns that the movements change: "stock|bought|price".
// The stored price of the purchase, to the cent.
QString prixStocke(int cle)
{
    // Fixed to two decimals so prices near the cap compare exactly: 999999999.99 reads
    // "999999999.99" and 2e9 reads "2000000000.00".
    return QString::number(Fixture::Valeur("SELECT [Prix Achat] FROM CAVE WHERE [Index] = ?", {cle}).toDouble(), 'f',
                           2);
}

// A null Stock is taken as the row being gone; otherwise the three values are joined with arg's
// default 'g' formatting, which drops trailing zeros: 6, 6 and 12.5 give "6|6|12.5".
QString stocke(int cle)
{
    const QVariant stock = Fixture::Valeur("SELECT Stock FROM CAVE WHERE [Index] = ?", {cle});
    if (stock.isNull())
        return "(supprimé)";
    return QStringLiteral("%1|%2|%3")
        .arg(stock.toInt())
        .arg(Fixture::Valeur("SELECT [Nbr Achat] FROM CAVE WHERE [Index] = ?", {cle}).toDouble())
        .arg(Fixture::Valeur("SELECT [Prix Achat] FROM CAVE WHERE [Index] = ?", {cle}).toDouble());
}

// The tree node of an appellation under its type, wherever its colour and
// country put it.
QTreeWidgetItem* noeudAppellation(const QString& type, const QString& appellation)
{
    // Walks the whole tree depth-first and returns the first item whose text is the appellation
    // and whose parent's text is the type, at whatever level they sit; null when none matches,
    // which callers check.
    QTreeWidget* arbre = g_CView ? static_cast<CTonnelixView*>(g_CView)->Arbre() : nullptr;
    for (QTreeWidgetItemIterator it(arbre); *it; ++it)
        if ((*it)->text(0) == appellation && (*it)->parent() && (*it)->parent()->text(0) == type)
            return *it;
    return nullptr;
}

// Clicks the node as the user does: its branch opened, the node in view.
void cliqueNoeud(QTreeWidgetItem* n)
{
    // Each ancestor is expanded first because a collapsed branch leaves the node without a visible
    // rectangle; scrolling then brings its centre into the viewport before the click.
    QTreeWidget* arbre = n->treeWidget();
    for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
        p->setExpanded(true);
    arbre->scrollToItem(n);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(n).center());
}

// Runs f on the rack view that the code under test runs with exec(), then
// saves (or cancels when f says so).
struct VueCasier {
    // Filled when the rack view opens, before f runs; marques starts at -1 so a test can tell a
    // view that never opened from one with no marked cell.
    QString titre, compte, legende, casier;
    int marques = -1;     // cells shown as the mark when it opened
    QString proprietaire; // class of its owner, "" for none
};
// Only a CDRayonnage is handled; any other widget returns false and is left to other hooks. When f
// returns true OK is clicked and the places are saved, otherwise the dialog is rejected and
// nothing is written.
void QuandRayonnage(VueCasier* vu, std::function<bool(CDRayonnage*, CGrilleCasier*)> f)
{
    Fixture::QuandDialogue([vu, f](QWidget* w) {
        auto* dlg = qobject_cast<CDRayonnage*>(w);
        if (!dlg)
            return false;
        CGrilleCasier* g = dlg->findChild<CGrilleCasier*>("m_Cadre");
        if (vu) {
            vu->titre = dlg->windowTitle();
            auto* compte = dlg->findChild<QLabel*>("m_Compte");
            // A count label hidden in the dialog is recorded as "(caché)", as in the viewing mode.
            vu->compte = compte->isVisibleTo(dlg) ? compte->text() : QString("(caché)");
            vu->legende = dlg->findChild<QLabel*>("m_Legende")->text();
            vu->casier = dlg->findChild<QComboBox*>("m_CbCasier")->currentText();
            vu->marques = 0;
            // Cells are numbered from 1 on both axes; each cell in the mark state adds one.
            for (int x = 1; x <= g->NbColonnes(); ++x)
                for (int y = 1; y <= g->NbRangees(); ++y)
                    vu->marques += g->Etat(x, y) == CaseMarquee;
            // Left empty for a dialog with no parent, as when OuvreRangement gets nullptr.
            if (dlg->parentWidget())
                vu->proprietaire = QString::fromLatin1(dlg->parentWidget()->metaObject()->className());
        }
        if (f(dlg, g))
            QTest::mouseClick(dlg->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        else
            dlg->reject();
        return true;
    });
}

// Clicks the named cells, such as "A1", in the given order.
void cliqueCases(CGrilleCasier* g, const QStringList& cases)
{
    for (const QString& c : cases)
        Casiers::Clique(g, c);
}

// The program started on the starter cellar with France, a growth of our own
// and French numbers; page 1 shown.
struct Lancement {
    Fixture::Appli appli;
    // Each test gets its own started program; ok stays false if starting fails or either page is
    // missing, and tests stop on QVERIFY(p.ok).
    bool ok = false;
    Lancement()
    {
        {
            // A separate connection on the file adds the country and the growth before the program
            // starts; the inner braces close it before Demarre so the started program reads both
            // rows.
            CAccesBase b(appli.fichier.Chemin(), 1);
            b.Execute("INSERT INTO PAYS (Pays, Nic) VALUES ('FRANCE', 'FR')");
            b.Execute("INSERT INTO CRUS (Nom) VALUES ('Cru d''exception')");
        }
        ok = appli.Demarre() && g_pPage1 && g_pPage2;
        // Set after start so amounts read with French separators, such as "2,08"; cleanupTestCase
        // puts the C locale back.
        QLocale::setDefault(QLocale(QLocale::French));
        if (ok)
            appli.Vue()->ActivePage(0);
    }
};

// One purchase shown on page 1: "Château d'Arlay", 6 bottles for 60, its
// type's row clicked in the list.
struct AchatMontre : Lancement {
    int type = 0;
    int cle = 0;
    // Built on a started program: adds the type and the purchase, fills the list with that branch
    // and clicks its only row; ok ends true only if page 1 then shows this purchase's key, so
    // every later click acts on it.
    explicit AchatMontre(int stock = 6, double nbAchat = 6, double prix = 60)
    {
        // The program did not start: nothing is added and ok stays false.
        if (!ok)
            return;
        type = Fixture::AjouteType("Vin d'Arbois", "L'Étoile", "1");
        Fixture::Achat a;
        a.nom = "Château d'Arlay";
        a.relType = type;
        a.proprietaire = "L'Étoile d'Or";
        a.cru = "Cru d'exception";
        a.stock = stock;
        a.nbAchat = nbAchat;
        a.prix = prix;
        cle = Fixture::AjouteAchat(a);
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Vin d'Arbois", "L'Étoile"));
        cliqueLigne(0);
        ok = g_pPage1->m_IndexVin == QString::number(cle);
    }
};

} // namespace

class TestMouvements : public QObject {
    Q_OBJECT
    // The clock of every function: a fixed day.
    const Fixture::HorlogeFixee m_horloge{QDateTime(QDate(2024, 6, 15), QTime(10, 30))};

private slots:
    // Lancement sets the default locale to French in each test; it is reset once all tests have
    // run.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        Fixture::EffaceReglages();
        // Cleared before each test because image() checks that no path is left in it.
        g_CheminImage.clear();
    }

    // A new user's road: a purchase recorded on page 2 and placed in the
    // rack view, shown by the tree on page 1, bottles added and placed,
    // bottles taken out of the racks, the owner changed, the purchase
    // deleted with its places.
    void parcoursComplet()
    {
        Lancement p;
        QVERIFY(p.ok);
        Fixture::Repondeur r;
        // Places are written "letter@rack:cell"; the letter names a purchase registered in cles.
        Casiers::Cave cave;
        // Another wine already stands in rack 1.
        cave.Ajoute("F", "Chablis", "1");
        cave.Place("F@1:C1");

        // Page 2: France, Jura, L'Étoile, 6 bottles for 12.50, bought on 5/11/2023.
        p.appli.Vue()->ActivePage(1);
        CPage2* p2 = g_pPage2;
        Fixture::Saisie saisie;
        saisie.nom = "Château d'Arlay";
        QVERIFY(Fixture::Remplit(p2, saisie));
        QVERIFY(Fixture::Choisit(p2->m_CbCru, "Cru d'exception"));
        Tape(p2->m_Proprietaire, "L'Étoile d'Or");
        // The size is set so the capture has the same dimensions on every run.
        p.appli.Frame()->resize(1280, 800);
        Fixture::Capture(p.appli.Frame(), "mouvements-page2");

        // One record for every rack view below; each opening overwrites it.
        VueCasier vu;
        QuandRayonnage(&vu, [](CDRayonnage*, CGrilleCasier* g) {
            cliqueCases(g, {"A1", "A2", "A3", "A4", "A5", "A6"});
            return true;
        });
        // Saving asks the question, and with no answer queued the run goes on into the rack view,
        // where the hook places the six bottles in row A and confirms.
        QTest::mouseClick(p2->m_BEnreg, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{QuestionAchat});
        QCOMPARE(vu.titre, QString("Rangement dans votre cave"));
        QCOMPARE(vu.proprietaire, QString("CMainFrame"));
        QCOMPARE(vu.compte, QString("Nb de bouteilles à ajouter : 6"));
        QCOMPARE(vu.legende, QString("A ajouter"));
        // Only the other wine and this purchase are stored, so the highest key is the new one.
        const int cle = Fixture::Valeur("SELECT max([Index]) FROM CAVE").toInt();
        // Registered as "P" so Placements names its places as the expected list does.
        cave.cles["P"] = cle;
        QCOMPARE(stocke(cle), QString("6|6|12.5"));
        QCOMPARE(Fixture::Valeur("SELECT Proprietaire FROM CAVE WHERE [Index] = ?", {cle}).toString(),
                 QString("L'Étoile d'Or"));
        QCOMPARE(cave.Placements(),
                 QStringList({"F@1:C1", "P@1:A1", "P@1:A2", "P@1:A3", "P@1:A4", "P@1:A5", "P@1:A6"}));

        // The tree shows it; page 1 lists it and shows it once clicked.
        p.appli.Vue()->ActivePage(0);
        QTreeWidgetItem* n = noeudAppellation("Jura", "L'Étoile");
        QVERIFY(n);
        cliqueNoeud(n);
        QCOMPARE(lignes(), QStringList{"Château d'Arlay:6"});
        cliqueLigne(0);
        // Keeping is empty and shown as "Pas de garde"; the temperature label is empty.
        QCOMPARE(montre(),
                 QString("Château d'Arlay|Cru d'exception|Jura|L'Étoile|6|2019||Pas de garde|0,75 L|FRANCE|"));
        QCOMPARE(liste()->topLevelItem(0)->text(Cpage1::ColDateAchat), QString("05/11/2023"));
        // 12.50 for 6 bottles: 12.5 / 6 = 2.083, shown "2,08" in French.
        QCOMPARE(liste()->topLevelItem(0)->text(Cpage1::ColPrixUnitaire), QString("2,08"));

        // Six bottles more at "12,50", placed in row B.
        r.Vide();
        // 6 more at 12,50: stock 6 + 6 = 12, bought 12, price 12.5 + 12.5 = 25, so the unit price
        // stays 25 / 12 = 2,08.
        Tape(g_pPage1->m_pNbEntree, "6");
        Tape(g_pPage1->m_pPrixEntree, "12,50");
        QuandRayonnage(&vu, [](CDRayonnage*, CGrilleCasier* g) {
            cliqueCases(g, {"B1", "B2", "B3", "B4", "B5", "B6"});
            return true;
        });
        QTest::mouseClick(bouton("1072"), Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{QuestionEntree});
        QCOMPARE(r.boites[0].titre, QString("Information !"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Information);
        QCOMPARE(r.boites[0].boutons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(vu.compte, QString("Nb de bouteilles à ajouter : 6"));
        QCOMPARE(stocke(cle), QString("12|12|25"));
        // The sum is stored as a real, not as text.
        QCOMPARE(Fixture::Valeur("SELECT typeof([Prix Achat]) FROM CAVE WHERE [Index] = ?", {cle}).toString(),
                 QString("real"));
        QTreeWidgetItem* l = liste()->topLevelItem(0);
        QCOMPARE(l->text(Cpage1::ColStock), QString("12"));
        QCOMPARE(l->text(Cpage1::ColNbrAchat), QString("12"));
        QCOMPARE(l->text(Cpage1::ColPrixUnitaire), QString("2,08"));
        QCOMPARE(g_pPage1->m_pStock->text(), QString("12"));
        // A successful entry clears the fields it read.
        QCOMPARE(g_pPage1->m_pNbEntree->text(), QString());
        QCOMPARE(g_pPage1->m_pPrixEntree->text(), QString());
        // The other wine's place, six in row A and six in row B: 1 + 6 + 6 = 13.
        QCOMPARE(cave.Placements().size(), 13);

        // Two out, marked in the rack view.
        r.Vide();
        // Two out: stock 12 - 2 = 10 while bought and price stay, and the two cells clicked lose
        // their places: 13 - 2 = 11.
        Tape(g_pPage1->m_pNbSortie, "2");
        QuandRayonnage(&vu, [](CDRayonnage* dlg, CGrilleCasier* g) {
            cliqueCases(g, {"A1", "A2"});
            Fixture::Capture(dlg, "mouvements-rayonnage-sortie");
            return true;
        });
        QTest::mouseClick(bouton("1070"), Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{QuestionSortie});
        QCOMPARE(r.boites[0].titre, QString("Information !"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Information);
        QCOMPARE(vu.compte, QString("Nb de bouteilles à sortir : 2"));
        QCOMPARE(vu.legende, QString("A enlever"));
        QCOMPARE(stocke(cle), QString("10|12|25"));
        QCOMPARE(liste()->topLevelItem(0)->text(Cpage1::ColStock), QString("10"));
        QCOMPARE(g_pPage1->m_pStock->text(), QString("10"));
        QCOMPARE(g_pPage1->m_pNbSortie->text(), QString());
        QCOMPARE(cave.Placements(),
                 QStringList({"F@1:C1", "P@1:A3", "P@1:A4", "P@1:A5", "P@1:A6", "P@1:B1", "P@1:B2", "P@1:B3", "P@1:B4",
                              "P@1:B5", "P@1:B6"}));

        // A double-click shows where its ten bottles stand.
        QuandRayonnage(&vu, [](CDRayonnage*, CGrilleCasier*) { return false; });
        // The hook set just above cancels, so viewing writes nothing.
        const QPoint centre = liste()->visualItemRect(liste()->topLevelItem(0)).center();
        QTest::mouseDClick(liste()->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(vu.legende, QString("Vin rechercher"));
        QCOMPARE(vu.compte, QString("(caché)"));
        // The ten places of this purchase are marked; the other wine's cell is not.
        QCOMPARE(vu.marques, 10);

        // The owner changed, nothing else.
        r.Vide();
        // Button 1129 opens the modification dialog, where only the owner is retyped before OK.
        Fixture::QuandDialogue([](QWidget* w) {
            auto* dlg = qobject_cast<CDModifVin*>(w);
            if (!dlg)
                return false;
            Tape(dlg->m_Proprietaire, "Famille d'Arlay");
            QTest::mouseClick(dlg->m_BOk, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(bouton("1129"), Qt::LeftButton);
        QCOMPARE(Fixture::Valeur("SELECT Proprietaire FROM CAVE WHERE [Index] = ?", {cle}).toString(),
                 QString("Famille d'Arlay"));
        QCOMPARE(
            Fixture::Valeur("SELECT [Nom vin] || '|' || Cru || '|' || Millesime FROM CAVE WHERE [Index] = ?", {cle})
                .toString(),
            QString("Château d'Arlay|Cru d'exception|2019"));
        QCOMPARE(stocke(cle), QString("10|12|25"));
        QCOMPARE(cave.Placements().size(), 11);
        // The dialog's OK empties page 1's list, so the node and then the row are clicked again to
        // show the purchase.
        n = noeudAppellation("Jura", "L'Étoile");
        QVERIFY(n);
        cliqueNoeud(n);
        cliqueLigne(0);
        QCOMPARE(liste()->topLevelItem(0)->text(Cpage1::ColProprietaire), QString("Famille d'Arlay"));
        // The dialogs closed, the offscreen screen gives the frame its own size back.
        p.appli.Frame()->resize(1280, 800);
        Fixture::Capture(p.appli.Frame(), "mouvements-page1");

        // Deleted, with the places of its bottles; the other wine's stays.
        r.Vide();
        // Delete asks first; with no answer queued it proceeds and confirms.
        QTest::mouseClick(bouton("1075"), Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList({QuestionSuppression, SuppressionFaite}));
        QCOMPARE(r.boites[0].titre, QString("Attention !"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Question);
        QCOMPARE(r.boites[0].boutons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(r.boites[1].titre, QString("Information !"));
        QCOMPARE(r.boites[1].icone, QMessageBox::Information);
        QCOMPARE(r.boites[1].boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(stocke(cle), QString("(supprimé)"));
        // Only the other wine's place is left.
        QCOMPARE(cave.Placements(), QStringList{"F@1:C1"});
        QCOMPARE(lignes(), QStringList{});
        QCOMPARE(montre(), QString("||||||||||"));
        QCOMPARE(g_pPage1->m_IndexVin, QString());
        p.appli.Frame()->resize(1280, 800);
        Fixture::Capture(p.appli.Frame(), "mouvements-page1-apres-suppression");
        // Nothing is shown any more: the buttons say so.
        r.Vide();
        // After the deletion no purchase is shown, so an exit is refused before any count check.
        Tape(g_pPage1->m_pNbSortie, "1");
        QTest::mouseClick(bouton("1070"), Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Vous ne pouvez enregistrer une sortie vin sans selectionner un vin"});
    }

    // Bottles added: the stored values grow by what was typed; the unit
    // price follows in the user's locale.
    void entrees_data()
    {
        // clang-format off
        QTest::addColumn<int>("stock");
        QTest::addColumn<double>("nbAchat");
        QTest::addColumn<double>("prix");
        QTest::addColumn<QString>("nb");
        QTest::addColumn<QString>("prixEntree");
        QTest::addColumn<QString>("apres");
        QTest::addColumn<QString>("prixUnitaire");
        // 6 for 60 plus 6 at 12.50: 12 bottles, 60 + 12.5 = 72.5, and 72.5 / 12 = 6.04, shown
        // "6,04".
        QTest::newRow("6 pour 60, plus 6 à 12.50") << 6 << 6.0 << 60.0 << "6" << "12.50" << "12|12|72.5" << "6,04";
        QTest::newRow("virgule décimale") << 6 << 6.0 << 60.0 << "6" << "12,50" << "12|12|72.5" << "6,04";
        // No price adds bottles at no cost: 60 / 9 = 6,67.
        QTest::newRow("sans prix : sans coût") << 6 << 6.0 << 60.0 << "3" << "" << "9|9|60" << "6,67";
        // Blanks are trimmed: 60 + 6.5 = 66.5 and 66.5 / 9 = 7,39.
        QTest::newRow("blancs autour") << 6 << 6.0 << 60.0 << " 3 " << " 6,5 " << "9|9|66.5" << "7,39";
        // The stored 6.5 bought counts as 6 here: 6 + 3 = 9, and 65 / 9 = 7,22.
        QTest::newRow("stock épuisé, Nbr Achat fractionnaire")
            << 0 << 6.5 << 65.0 << "3" << "" << "3|9|65" << "7,22";
        // 32760 + 7 = 32767, the highest stock accepted; a price of 0 gives a unit price of 0,00.
        QTest::newRow("jusqu'à 32767") << 32760 << 32760.0 << 0.0 << "7" << "" << "32767|32767|0" << "0,00";
        // 0.1 + 0.2 is stored as 0.3, and 0.3 / 7 = 0.043 shows as 0,04.
        QTest::newRow("centimes exacts") << 6 << 6.0 << 0.1 << "1" << "0.2" << "7|7|0.3" << "0,04";

        // clang-format on
    }
    void entrees()
    {
        QFETCH(int, stock);
        QFETCH(double, nbAchat);
        QFETCH(double, prix);
        QFETCH(QString, nb);
        QFETCH(QString, prixEntree);
        QFETCH(QString, apres);
        QFETCH(QString, prixUnitaire);
        AchatMontre a(stock, nbAchat, prix);
        QVERIFY(a.ok);
        Fixture::EspionRangement rangement;
        Fixture::Repondeur r;
        // No to the rack question, so the spy must see no call.
        r.reponses << QMessageBox::No;
        Tape(g_pPage1->m_pNbEntree, nb);
        Tape(g_pPage1->m_pPrixEntree, prixEntree);
        QTest::mouseClick(bouton("1072"), Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{QuestionEntree});
        QCOMPARE(stocke(a.cle), apres);
        // The first field of apres is the stock.
        const QString stockApres = apres.section('|', 0, 0);
        QCOMPARE(liste()->topLevelItem(0)->text(Cpage1::ColStock), stockApres);
        QCOMPARE(liste()->topLevelItem(0)->text(Cpage1::ColNbrAchat), apres.section('|', 1, 1));
        QCOMPARE(liste()->topLevelItem(0)->text(Cpage1::ColPrixUnitaire), prixUnitaire);
        QCOMPARE(g_pPage1->m_pStock->text(), stockApres);
        // No to the racks: the entry stays, nothing is placed.
        QVERIFY(rangement.appels.isEmpty());
        QCOMPARE(Fixture::Compte("RAYONNAGE"), 0);
        // The list shows what a new fill shows.
        g_pPage1->VideListe();
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Vin d'Arbois", "L'Étoile"));
        QCOMPARE(liste()->topLevelItem(0)->text(Cpage1::ColPrixUnitaire), prixUnitaire);
    }

    // Bottles taken out: checked against the stored stock; the purchase
    // stays at 0; Yes opens the rack view on the bottles taken out.
    void sorties_data()
    {
        QTest::addColumn<QStringList>("sorties");
        QTest::addColumn<QStringList>("textes");
        QTest::addColumn<QString>("apres");
        const QString depasse = "Vous ne pouvez enregistrer une sortie vin qui dépasse votre stock";
        // The whole stock: 6 - 6 = 0, and the purchase stays stored at 0.
        QTest::newRow("tout le stock") << QStringList{"6"} << QStringList{QuestionSortie} << "0|6|60";
        QTest::newRow("signe et blancs") << QStringList{" +2 "} << QStringList{QuestionSortie} << "4|6|60";
        // 2 leaves 4; 5 then exceeds it and is refused; 4 brings it to 0.
        QTest::newRow("la deuxième sortie voit le nouveau stock")
            << QStringList{"2", "5", "4"} << QStringList{QuestionSortie, depasse, QuestionSortie} << "0|6|60";
    }
    void sorties()
    {
        QFETCH(QStringList, sorties);
        QFETCH(QStringList, textes);
        QFETCH(QString, apres);
        AchatMontre a;
        QVERIFY(a.ok);
        Fixture::EspionRangement rangement;
        Fixture::Repondeur r;
        int sorti = 0;
        // Each typed number is clicked in turn; only an accepted exit, recognised by its question,
        // adds to sorti and must have opened the rack view in exit mode for that count.
        for (const QString& n : sorties) {
            Tape(g_pPage1->m_pNbSortie, n);
            QTest::mouseClick(bouton("1070"), Qt::LeftButton);
            // A refused exit ends on its error box instead, and the spy gets no call.
            if (r.boites.last().texte == QuestionSortie) {
                QCOMPARE(rangement.appels.last().cle, a.cle);
                QCOMPARE(rangement.appels.last().mode, QString("Sortie"));
                QCOMPARE(rangement.appels.last().nb, n.trimmed().toInt());
                sorti += n.trimmed().toInt();
            }
        }
        QCOMPARE(r.Textes(), textes);
        QCOMPARE(rangement.appels.size(), textes.count(QuestionSortie));
        QCOMPARE(stocke(a.cle), apres);
        QCOMPARE(lignes(), QStringList{QString("Château d'Arlay:%1").arg(6 - sorti)});
        QCOMPARE(g_pPage1->m_pStock->text(), QString::number(6 - sorti));
        // Each exit leaves the list with the keyboard focus.
        QCOMPARE(g_pPage1->window()->focusWidget(), static_cast<QWidget*>(liste()));
    }

    // Every refused entry: its box, and nothing written, nothing placed,
    // nothing typed lost.
    void refus_data()
    {
        QTest::addColumn<QString>("bouton"); // 1070 out, 1072 in, 1075 delete
        QTest::addColumn<QString>("nb");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("avant"); // what happens before the click
        QTest::addColumn<QStringList>("textes");
        const QString sansNbSortie = "Vous ne pouvez enregistrer une sortie vin sans un Nbr de bouteilles";
        const QString sortieNulle = "Vous ne pouvez enregistrer une sortie vin sans un Nbr de bouteilles > à 0";
        const QString depasse = "Vous ne pouvez enregistrer une sortie vin qui dépasse votre stock";
        const QString sansNbEntree = "Vous ne pouvez enregistrer une entrée vin sans un Nbr de bouteilles";
        const QString entreeNulle = "Vous ne pouvez enregistrer une entrée de vin sans un Nbr de bouteilles > à 0";
        const QString montant = MessageMontantInvalide();
        const QString disparu = "Ce vin n'est plus dans votre cave : ";
        // Adds a row whose name, button, typed number, typed price, setup and expected boxes come
        // in that order.
        auto ligne = [](const char* nom, const char* b, const QString& nb, const QString& prix, const char* avant,
                        const QStringList& textes) { QTest::newRow(nom) << b << nb << prix << avant << textes; };
        ligne("sortie au-delà du stock", "1070", "7", "", "", {depasse});
        // The list shows 6, but the stored stock is lowered to 3 after the click, so 4 must be
        // refused against the stored value.
        ligne("sortie au-delà du stock stocké (6 montré, 3 en base)", "1070", "4", "", "stock3", {depasse});
        ligne("sortie 0", "1070", "0", "", "", {sortieNulle});
        ligne("sortie -1", "1070", "-1", "", "", {sortieNulle});
        ligne("sortie en lettres", "1070", "deux", "", "", {sortieNulle});
        ligne("sortie chiffres et lettres", "1070", "2x", "", "", {sortieNulle});
        // Counts must be whole numbers; "2,5" gets the same box as 0.
        ligne("sortie décimale", "1070", "2,5", "", "", {sortieNulle});
        ligne("sortie vide", "1070", "", "", "", {sansNbSortie});
        ligne("entrée 0", "1072", "0", "10", "", {entreeNulle});
        ligne("entrée -3", "1072", "-3", "10", "", {entreeNulle});
        ligne("entrée en lettres", "1072", "six", "10", "", {entreeNulle});
        ligne("entrée décimale", "1072", "1,5", "10", "", {entreeNulle});
        ligne("entrée vide", "1072", "", "10", "", {sansNbEntree});
        ligne("prix en lettres", "1072", "6", "douze", "", {montant});
        ligne("prix à deux séparateurs", "1072", "6", "1.234,50", "", {montant});
        ligne("prix négatif", "1072", "6", "-5", "", {montant});
        // 32760 stored + 8 = 32768, one past the limit.
        ligne("stock au-delà de 32767", "1072", "8", "", "stock32760",
              {"Cette entrée porterait votre stock de ce vin à 32768 bouteilles : il ne peut dépasser 32767 "
               "bouteilles."});
        ligne("Nbr Achat au-delà de 32767", "1072", "1", "", "achat32767",
              {"Cette entrée porterait le Nbr Achat de ce vin à 32768 bouteilles : il ne peut dépasser 32767 "
               "bouteilles."});
        // 6 stored + 99999 = 100005.
        ligne("entrée énorme", "1072", "99999", "", "",
              {"Cette entrée porterait votre stock de ce vin à 100005 "
               "bouteilles : il ne peut dépasser 32767 bouteilles."});
        const QString plafond = "Cette entrée porterait le prix d'achat de ce vin à %1 : le montant ne peut dépasser "
                                "999999999,99.";
        // 999999999.99 + 10 = 1000000009.99, written with a French comma in the box.
        ligne("prix d'achat au-delà du plafond", "1072", "1", "10", "prix999999999.99", {plafond.arg("1000000009,99")});
        // One cent past the cap: 999999999.99 + 0.01 = 1000000000.00.
        ligne("prix d'achat d'un centime au-delà", "1072", "1", "0,01", "prix999999999.99",
              {plafond.arg("1000000000,00")});
        ligne("sortie sans achat montré", "1070", "1", "", "aucun",
              {"Vous ne pouvez enregistrer une sortie vin sans selectionner un vin"});
        ligne("entrée sans achat montré", "1072", "1", "", "aucun",
              {"Vous ne pouvez enregistrer une entrée vin sans selectionner un vin"});
        ligne("suppression sans achat montré", "1075", "", "", "aucun",
              {"Vous ne pouvez supprimer un vin sans le selectionner "});
        // The row is deleted after the click that showed it, so the page still shows a purchase
        // the base no longer has.
        ligne("sortie d'un achat supprimé depuis", "1070", "1", "", "supprime",
              {disparu + "la sortie n'est pas enregistrée."});
        ligne("entrée dans un achat supprimé depuis", "1072", "1", "5", "supprime",
              {disparu + "l'entrée n'est pas enregistrée."});
        ligne("suppression d'un achat supprimé depuis", "1075", "", "", "supprime",
              {QuestionSuppression, disparu + "il ne peut pas être supprimé."});
        // The deletion question answered No: nothing else happens.
        ligne("suppression, non", "1075", "", "", "non", {QuestionSuppression});
    }
    void refus()
    {
        QFETCH(QString, bouton);
        QFETCH(QString, nb);
        QFETCH(QString, prix);
        QFETCH(QString, avant);
        QFETCH(QStringList, textes);
        Lancement p;
        QVERIFY(p.ok);
        Casiers::Cave cave;
        // Two purchases with their places, so a refusal can be seen to leave the other wine's
        // alone too.
        cave.Ajoute("P", "Château d'Arlay", "0");
        cave.Ajoute("F", "Vin d'à côté", "1");
        cave.Place({"P@1:A1", "P@1:A2", "F@1:B1"});
        const int cle = cave.Cle("P");
        // Setups that change stored values run before the list is filled, so the page shows them.
        if (avant == "stock32760")
            g_pAccesBase->Execute("UPDATE CAVE SET Stock = 32760, [Nbr Achat] = 32760 WHERE [Index] = ?", {cle});
        if (avant == "prix999999999.99")
            g_pAccesBase->Execute("UPDATE CAVE SET [Prix Achat] = 999999999.99 WHERE [Index] = ?", {cle});
        if (avant == "achat32767")
            g_pAccesBase->Execute("UPDATE CAVE SET [Nbr Achat] = 32767 WHERE [Index] = ?", {cle});
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Type P", "Appellation P"));
        // "aucun" leaves the list unclicked, so no purchase is shown.
        if (avant != "aucun")
            cliqueLigne(0);
        // These run after the click, so the page still shows the earlier values.
        if (avant == "stock3")
            g_pAccesBase->Execute("UPDATE CAVE SET Stock = 3 WHERE [Index] = ?", {cle});
        if (avant == "supprime")
            g_pAccesBase->Execute("DELETE FROM CAVE WHERE [Index] = ?", {cle});
        // Snapshots taken after every setup, before the click.
        const QString cave0 = stocke(cle);
        const QStringList places0 = cave.Placements();
        const QStringList lignes0 = lignes();
        const QString montre0 = montre();

        Fixture::EspionRangement rangement;
        Fixture::Repondeur r;
        if (avant == "non")
            r.reponses << QMessageBox::No;
        // Only the field of the clicked button gets the number; the other is emptied so it plays
        // no part.
        Tape(g_pPage1->m_pNbSortie, bouton == "1070" ? nb : QString());
        Tape(g_pPage1->m_pNbEntree, bouton == "1072" ? nb : QString());
        Tape(g_pPage1->m_pPrixEntree, prix);
        QTest::mouseClick(g_pPage1->findChild<QPushButton*>(bouton), Qt::LeftButton);

        QCOMPARE(r.Textes(), textes);
        // Every box but the deletion question must be a critical error with only OK.
        for (const Boites::Demande& d : r.boites) {
            if (d.texte == QuestionSuppression)
                continue;
            QCOMPARE(d.titre, Erreur);
            QCOMPARE(d.icone, QMessageBox::Critical);
            QCOMPARE(d.boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        QCOMPARE(stocke(cle), cave0);
        QCOMPARE(cave.Placements(), places0);
        // Both purchases stay, less the one the setup deleted.
        QCOMPARE(Fixture::Compte("CAVE"), avant == "supprime" ? 1 : 2);
        QVERIFY(rangement.appels.isEmpty());
        QCOMPARE(lignes(), lignes0);
        QCOMPARE(montre(), montre0);
        // What was typed stays for the user to correct.
        QCOMPARE(g_pPage1->m_pNbSortie->text(), bouton == "1070" ? nb : QString());
        QCOMPARE(g_pPage1->m_pNbEntree->text(), bouton == "1072" ? nb : QString());
        QCOMPARE(g_pPage1->m_pPrixEntree->text(), prix);
        // No recordset is left open on the shared connection after a refusal.
        QVERIFY(!g_pAccesBase->m_pRecordset);
    }

    // A write that the database refuses (locked by another program, say):
    // its box, the row and the places as they were, the page unchanged; the
    // next try goes through.
    void echecsEcriture_data()
    {
        // clang-format off
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<QString>("declencheur");
        QTest::addColumn<QStringList>("textes");
        QTest::addColumn<QString>("apres"); // once the lock is gone
        // A trigger body that aborts the statement it fires on, as a refused write would.
        const QString refus = " BEGIN SELECT RAISE(ABORT, 'base verrouillée'); END";
        // Once the lock is gone: 6 - 2 = 4 for the exit, and 6 + 2 = 8 for both counts of the
        // entry, with no price added.
        QTest::newRow("sortie") << "1070" << "BEFORE UPDATE ON CAVE" + refus
                                << QStringList{"Impossible de modifier l'enregistrement CAVE"} << "4|6|60";
        QTest::newRow("entrée") << "1072" << "BEFORE UPDATE ON CAVE" + refus
                                << QStringList{"Impossible de modifier l'enregistrement CAVE"} << "8|8|60";
        QTest::newRow("suppression de l'achat")
            << "1075" << "BEFORE DELETE ON CAVE" + refus
            << QStringList{QuestionSuppression, "Impossible de supprimer l'enregistrement CAVE"} << "(supprimé)";
        // Here the purchase row could be deleted but its places cannot; the whole deletion must
        // still fail with the same message.
        QTest::newRow("suppression de ses places")
            << "1075" << "BEFORE DELETE ON RAYONNAGE" + refus
            << QStringList{QuestionSuppression, "Impossible de supprimer l'enregistrement CAVE"} << "(supprimé)";
        // clang-format on
    }
    void echecsEcriture()
    {
        QFETCH(QString, bouton);
        QFETCH(QString, declencheur);
        QFETCH(QStringList, textes);
        QFETCH(QString, apres);
        AchatMontre a;
        QVERIFY(a.ok);
        Casiers::Cave cave;
        cave.cles["P"] = a.cle;
        cave.Place({"P@1:A1", "P@1:A2"});
        // The trigger is created after the purchase and its two places are stored, so the setup
        // itself is not blocked.
        g_pAccesBase->Execute("CREATE TRIGGER verrou " + declencheur);
        const QString montre0 = montre();
        const QStringList lignes0 = lignes();

        Fixture::EspionRangement rangement;
        Fixture::Repondeur r;
        // Both fields are typed so whichever button is clicked has its number; 2 fits both.
        Tape(g_pPage1->m_pNbSortie, "2");
        Tape(g_pPage1->m_pNbEntree, "2");
        QTest::mouseClick(g_pPage1->findChild<QPushButton*>(bouton), Qt::LeftButton);
        QCOMPARE(r.Textes(), textes);
        QCOMPARE(r.boites.last().titre, Erreur);
        QCOMPARE(r.boites.last().icone, QMessageBox::Critical);
        QCOMPARE(stocke(a.cle), QString("6|6|60"));
        QCOMPARE(cave.Placements(), QStringList({"P@1:A1", "P@1:A2"}));
        QCOMPARE(montre(), montre0);
        QCOMPARE(lignes(), lignes0);
        QVERIFY(rangement.appels.isEmpty());
        QVERIFY(!g_pAccesBase->m_pRecordset);

        // No transaction was left open: once the lock is gone, it works.
        g_pAccesBase->Execute("DROP TRIGGER verrou");
        // Second click with the typed values still in the fields, since a refusal keeps them.
        QTest::mouseClick(g_pPage1->findChild<QPushButton*>(bouton), Qt::LeftButton);
        QCOMPARE(stocke(a.cle), apres);
        if (bouton == "1075")
            QCOMPARE(cave.Placements(), QStringList{});
        // A plain write right after succeeds, which it could not if a transaction were left open.
        QCOMPARE(g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES ('Après')"), 1);
    }

    // The price of a purchase after an entry may reach the cap of an
    // amount, not go beyond it; a price stored above it before stays as it
    // is when the bottles come at no cost.
    void prixJusquAuPlafond_data()
    {
        // clang-format off
        QTest::addColumn<double>("prix");
        QTest::addColumn<QString>("prixEntree");
        QTest::addColumn<QString>("apres");
        // 999999000 + 999.99 = 999999999.99, exactly the cap, which is allowed.
        QTest::newRow("jusqu'au plafond") << 999999000.0 << "999,99" << "999999999.99";
        QTest::newRow("au plafond, sans coût") << 999999999.99 << "" << "999999999.99";
        // Already above the cap; bottles at no cost add nothing to the price, so it stays
        // 2000000000.00.
        QTest::newRow("au-delà déjà, sans coût") << 2e9 << "" << "2000000000.00";
        // clang-format on
    }
    void prixJusquAuPlafond()
    {
        QFETCH(double, prix);
        QFETCH(QString, prixEntree);
        QFETCH(QString, apres);
        AchatMontre a(6, 6, prix);
        QVERIFY(a.ok);
        Fixture::EspionRangement rangement;
        Fixture::Repondeur r;
        r.reponses << QMessageBox::No;
        Tape(g_pPage1->m_pNbEntree, "1");
        Tape(g_pPage1->m_pPrixEntree, prixEntree);
        QTest::mouseClick(bouton("1072"), Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{QuestionEntree});
        QCOMPARE(prixStocke(a.cle), apres);
        // The bottles go in either way: 6 + 1 = 7 for both counts.
        QCOMPARE(stocke(a.cle).section('|', 0, 1), QString("7|7"));
    }

    // An entry that would carry the purchase's price above the cap of an
    // amount, with real boxes: refused, the purchase as it was, what was
    // typed kept; the same bottles at no cost then go in.
    void prixAuDelaDuPlafondVraiesBoites()
    {
        AchatMontre a(6, 6, 999999999.99);
        QVERIFY(a.ok);
        Fixture::EspionRangement rangement;
        // Real message boxes answered in turn from the queue: OK closes the refusal, No declines
        // the rack question.
        Fixture::BoitesReelles boites;
        boites.reponses << QMessageBox::Ok << QMessageBox::No;
        Tape(g_pPage1->m_pNbEntree, "1");
        Tape(g_pPage1->m_pPrixEntree, "10");
        QTest::mouseClick(bouton("1072"), Qt::LeftButton);
        QCOMPARE(boites.Textes(),
                 QStringList{"Cette entrée porterait le prix d'achat de ce vin à 1000000009,99 : le "
                             "montant ne peut dépasser 999999999,99."});
        QCOMPARE(boites.vues.last().titre, Erreur);
        QCOMPARE(stocke(a.cle).section('|', 0, 1), QString("6|6"));
        // 999999999.99 + 10 would exceed the cap, so the price is left as it was.
        QCOMPARE(prixStocke(a.cle), QString("999999999.99"));
        QCOMPARE(g_pPage1->m_pPrixEntree->text(), QString("10"));
        // Emptying the price makes the same bottle come at no cost, which is allowed.
        Tape(g_pPage1->m_pPrixEntree, "");
        QTest::mouseClick(bouton("1072"), Qt::LeftButton);
        QCOMPARE(boites.Textes().size(), 2);
        QCOMPARE(boites.Textes().last(), QuestionEntree);
        QCOMPARE(stocke(a.cle).section('|', 0, 1), QString("7|7"));
        QCOMPARE(prixStocke(a.cle), QString("999999999.99"));
        QVERIFY(rangement.appels.isEmpty());
    }

    // The list rows a movement changes are those of the purchase, found by
    // its key, wherever a refill has put them (or nowhere).
    void lignesParCle_data()
    {
        // clang-format off
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<int>("modeListe"); // the fill after the click
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QStringList>("apres");
        QTest::addColumn<QString>("attendu");
        // B's row in the by-year fill; it is no longer row 1 as when clicked.
        const QStringList autreOrdre{"B:6", "C:6", "D:6"};
        const QStringList sansB{"C:6", "D:6"};
        QTest::newRow("sortie, autre ordre") << "1070" << 3 << autreOrdre << QStringList({"B:5", "C:6", "D:6"}) << "5|6|60";
        QTest::newRow("entrée, autre ordre") << "1072" << 3 << autreOrdre << QStringList({"B:7", "C:6", "D:6"}) << "7|7|60";
        QTest::newRow("suppression, autre ordre") << "1075" << 3 << autreOrdre << QStringList({"C:6", "D:6"})
                                                  << "(supprimé)";
        QTest::newRow("sortie, plus listé") << "1070" << 1 << sansB << sansB << "5|6|60";
        QTest::newRow("entrée, plus listé") << "1072" << 1 << sansB << sansB << "7|7|60";
        QTest::newRow("suppression, plus listé") << "1075" << 1 << sansB << sansB << "(supprimé)";
        // clang-format on
    }
    void lignesParCle()
    {
        QFETCH(QString, bouton);
        QFETCH(int, modeListe);
        QFETCH(QStringList, avant);
        QFETCH(QStringList, apres);
        QFETCH(QString, attendu);
        Lancement p;
        QVERIFY(p.ok);
        const int t1 = Fixture::AjouteType("Type 1", "Appellation 1", "0");
        const int t2 = Fixture::AjouteType("Type 2", "Appellation 2", "0");
        QMap<QString, int> cles;
        // A is 2010 and B 2015 under type 1; C and D are 2015 under type 2. The type 1 fill lists
        // A then B.
        for (const auto& [nom, type, annee] :
             {std::tuple{"A", t1, 2010}, {"B", t1, 2015}, {"C", t2, 2015}, {"D", t2, 2015}}) {
            Fixture::Achat a;
            a.nom = nom;
            a.relType = type;
            a.millesime = annee;
            cles[nom] = Fixture::AjouteAchat(a);
        }
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Type 1", "Appellation 1"));
        // Row 1 is B; the page records its key and row index 1 before the list is refilled.
        cliqueLigne(1);
        QCOMPARE(g_pPage1->m_IndexVin, QString::number(cles["B"]));
        QCOMPARE(g_pPage1->m_ItemSelectionne, 1);
        g_pPage1->VideListe();
        // Mode 3 fills by colour and year 2015, which lists B, C and D; otherwise type 2 lists
        // only C and D, so B is no longer shown.
        if (modeListe == 3)
            g_pPage1->OnMajListeVin(Branche::CouleurAnnee(Robe::Rouge, "2015"));
        else
            g_pPage1->OnMajListeVin(Branche::TypeAppellation("Type 2", "Appellation 2"));
        QCOMPARE(lignes(), avant);

        Fixture::EspionRangement rangement;
        Fixture::Repondeur r;
        Tape(g_pPage1->m_pNbSortie, "1");
        Tape(g_pPage1->m_pNbEntree, "1");
        // The movement must change B's row wherever it now is, or no row at all, and never the row
        // that sits at the old index.
        QTest::mouseClick(g_pPage1->findChild<QPushButton*>(bouton), Qt::LeftButton);
        QCOMPARE(lignes(), apres);
        QCOMPARE(stocke(cles["B"]), attendu);
        // The other three purchases keep their 6|6|60.
        for (const char* autre : {"A", "C", "D"})
            QCOMPARE(stocke(cles[autre]), QString("6|6|60"));
    }

    // The rack view opened for a purchase: the real dialog, with no parent,
    // in the mode asked, with the count.
    void rangement_data()
    {
        // clang-format off
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("nb");
        QTest::addColumn<QString>("compte");
        QTest::addColumn<QString>("legende");
        QTest::addColumn<QString>("casier");
        QTest::addColumn<int>("marques");
        QTest::newRow("création") << "Création" << 6 << "Nb de bouteilles à ajouter : 6" << "A ajouter" << "1" << 0;
        QTest::newRow("sortie") << "Sortie" << 2 << "Nb de bouteilles à sortir : 2" << "A enlever" << "1" << 0;
        QTest::newRow("visualisation") << "Visualisation" << 0 << "(caché)" << "Vin rechercher" << "3" << 2;
        // clang-format on
    }
    void rangement()
    {
        QFETCH(QString, mode);
        QFETCH(int, nb);
        QFETCH(QString, compte);
        QFETCH(QString, legende);
        QFETCH(QString, casier);
        QFETCH(int, marques);
        // A database only, no started program: the rack view is opened directly.
        Fixture::BaseOuverte b;
        Casiers::CaveTroisVins cave;
        // P stands in racks 3 and 7; the viewing mode opens rack 3 and marks only its two cells
        // there, B2 and B3.
        cave.Place({"P@3:B2", "P@3:B3", "F@1:A1", "P@7:C1"});
        VueCasier vu;
        // The hook rejects, so only what the view showed on opening is compared.
        QuandRayonnage(&vu, [](CDRayonnage*, CGrilleCasier*) { return false; });
        // nullptr as parent, so the recorded owner class stays empty.
        OuvreRangement(nullptr, cave.Cle("P"), Casiers::Mode(mode), nb);
        QCOMPARE(vu.titre, QString("Rangement dans votre cave"));
        QCOMPARE(vu.compte, compte);
        QCOMPARE(vu.legende, legende);
        QCOMPARE(vu.casier, casier);
        QCOMPARE(vu.marques, marques);
        // Cancelled: nothing written.
        QCOMPARE(cave.Placements(), QStringList({"F@1:A1", "P@3:B2", "P@3:B3", "P@7:C1"}));
    }

    // A double-click on a row asks for the rack view in viewing mode for that purchase, with a
    // count of 0; the spy records the call instead of opening it.
    void doubleClic()
    {
        AchatMontre a;
        QVERIFY(a.ok);
        Fixture::EspionRangement rangement;
        const QPoint centre = liste()->visualItemRect(liste()->topLevelItem(0)).center();
        QTest::mouseDClick(liste()->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(rangement.appels.size(), 1);
        QCOMPARE(rangement.appels[0].cle, a.cle);
        QCOMPARE(rangement.appels[0].mode, QString("Visualisation"));
        QCOMPARE(rangement.appels[0].nb, 0);
    }

    // "Voir image associée": the image dialog on the shown purchase; the
    // path confirmed there is stored into it, and only into it.
    void image_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QStringList>("textes");
        QTest::addColumn<bool>("enregistre");
        // '\r' separates the two lines of the question, not '\n'.
        const QString question = "Vous n'avez pas associé d'image à ce vin\rVoulez vous en associer une ?";
        const QString absent = "Ce vin n'est pas dans votre cave : aucune image ne peut lui être associée.";
        QTest::newRow("choisie et enregistrée") << "choisie" << QStringList{question} << true;
        QTest::newRow("dialogue annulé") << "annule" << QStringList{question} << false;
        QTest::newRow("aucun achat montré") << "aucun" << QStringList{absent} << false;
        QTest::newRow("achat supprimé depuis") << "supprime" << QStringList{absent} << false;
    }
    void image()
    {
        QFETCH(QString, cas);
        QFETCH(QStringList, textes);
        QFETCH(bool, enregistre);
        Lancement p;
        QVERIFY(p.ok);
        const int type = Fixture::AjouteType("Vin d'Arbois", "L'Étoile", "1");
        Fixture::Achat achat;
        achat.relType = type;
        // Two purchases on the same type; only the one clicked, cle, may receive the path.
        const int autre = Fixture::AjouteAchat(achat);
        const int cle = Fixture::AjouteAchat(achat);
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Vin d'Arbois", "L'Étoile"));
        if (cas != "aucun")
            cliqueLigne(1);
        if (cas == "supprime")
            g_pAccesBase->Execute("DELETE FROM CAVE WHERE [Index] = ?", {cle});
        QTemporaryDir dossier;
        // A file name with an accent and an apostrophe, to check that the path is stored as given.
        const QString bmp = dossier.filePath("Château d'Arlay.bmp");
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkYellow);
        QVERIFY(img.save(bmp, "BMP"));

        Fixture::Repondeur r;
        // The file request is answered with this path.
        r.fichiers << bmp;
        // Without a purchase the dialog says so and does not open.
        QString titre;
        // The hook is only set when the dialog is expected to open; without a purchase it never
        // does.
        if (cas == "choisie" || cas == "annule")
            Fixture::QuandDialogue([&](QWidget* w) {
                auto* dlg = qobject_cast<CDImage*>(w);
                if (!dlg)
                    return false;
                titre = dlg->windowTitle();
                // Button 1233 leads to the file choice, answered from r.fichiers; then OK stores
                // the path or Cancel drops it.
                QTest::mouseClick(dlg->findChild<QPushButton*>("1233"), Qt::LeftButton);
                QTest::mouseClick(dlg->findChild<QPushButton*>(cas == "annule" ? "IDCANCEL" : "IDOK"), Qt::LeftButton);
                return true;
            });
        QTest::mouseClick(bouton("1234"), Qt::LeftButton);
        QCOMPARE(r.Textes(), textes);
        if (cas == "choisie" || cas == "annule")
            QCOMPARE(titre, QString("Choix de l'image associée à ce vin"));
        QCOMPARE(Fixture::Valeur("SELECT Images FROM CAVE WHERE [Index] = ?", {cle}).toString(),
                 enregistre ? bmp : QString());
        QCOMPARE(Fixture::Valeur("SELECT Images FROM CAVE WHERE [Index] = ?", {autre}).toString(), QString());
        // The path is stored only in the purchase, not kept in the global.
        QCOMPARE(g_CheminImage, QString());
    }
};

TONNELIX_TEST(TestMouvements)
#include "tst_mouvements.moc"
