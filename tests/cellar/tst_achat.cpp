// The new purchase page and the recording of a purchase, driven through the
// page's own widgets in the whole program.
#include "cellar/cpage1.h"
#include "cellar/cpage2.h"
#include "cellar/dimage.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "core/services/horloge.h"
#include "outilsachat.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using Fixture::Choisit;
using Fixture::Elements;
using Fixture::Remplit;
using Fixture::Saisie;
using Fixture::Tape;

namespace {

// The program started on the starter cellar, with countries, a few wine
// types of other countries, estates and a growth of our own.
struct Cave {
    // Each Cave owns its own program, so each test starts from a freshly seeded database and a
    // fresh page.
    Fixture::Appli appli;
    CPage2* page = nullptr;
    // Read once the rows are seeded. enregistre compares RelType against it, and refus deletes the
    // TYPEVIN row with this key.
    int cleEtoile = 0; // TYPEVIN key of Jura / L'Étoile

    // The rows are written through a separate CAccesBase on the program's file, inside an inner
    // block. That block ends b's life before Demarre, so start-up reads a file that already holds
    // every seeded row.
    Cave()
    {
        {
            CAccesBase b(appli.fichier.Chemin(), 1);
            // The country codes seeded are FR, IT and CHE. The country list shows each one as
            // "code - name", sorted by code.
            const QList<QStringList> pays = {{"FRANCE", "FR"}, {"ITALIE", "IT"}, {"SUISSE", "CHE"}};
            for (const QStringList& p : pays)
                b.Execute("INSERT INTO PAYS (Pays, Nic) VALUES (?, ?)", {p[0], p[1]});
            // The existing L'Étoile row gets a keeping text. Choosing that appellation must turn
            // "8 à 10 ans" into the keeping item "8", which both gardeEtDomaines and enregistre
            // check.
            b.Execute("UPDATE TYPEVIN SET Garde = '8 à 10 ans' WHERE Type = 'Jura' AND Appellation = 'L''Étoile'");
            // The fifth column is the keeping text: "12" for Boudes and empty for the others.
            // "Vaud" carries the code CH, which no seeded country has, so cascadePays expects it
            // in neither the French nor the Swiss list.
            const QList<QStringList> types = {{"Côtes d'Auvergne", "Boudes", "0", "FR", "12"},
                                              {"Piémont", "Barolo", "0", "IT", ""},
                                              {"Valais", "Fendant", "1", "CHE", ""},
                                              {"Vaud", "Lavaux", "1", "CH", ""}};
            for (const QStringList& t : types)
                b.Execute("INSERT INTO TYPEVIN (Type, Appellation, Etat, Nic, Garde) VALUES (?, ?, ?, ?, ?)",
                          {t[0], t[1], t[2], t[3], t[4]});
            // Found by appellation alone, so the seeded data must hold exactly one L'Étoile row.
            cleEtoile = b.Valeur("SELECT [Index] FROM TYPEVIN WHERE Appellation = 'L''Étoile'").toInt();
            // The estates' Type is matched against the chosen wine type: "Jura" directly, and
            // "Bordeaux" through the first word of "Bordeaux Rouge" (see gardeEtDomaines_data).
            const QList<QStringList> domaines = {
                {"Château d'Arlay", "Jura"}, {"Domaine de Montbourgeau", "Jura"}, {"Château Margaux", "Bordeaux"}};
            for (const QStringList& d : domaines)
                b.Execute("INSERT INTO DOMAINES (Domaine, Type) VALUES (?, ?)", {d[0], d[1]});
            // The one growth added, chosen by name in enregistre and pageRemplie.
            b.Execute("INSERT INTO CRUS (Nom) VALUES ('Cru d''exception')");
        }
        // page stays null when start-up fails. Every test checks QVERIFY(c.page) before it uses
        // the page.
        if (appli.Demarre())
            page = g_pPage2;
        // Start-up takes the system's locale; the tests read French.
        QLocale::setDefault(QLocale(QLocale::French));
        // The view is switched only when start-up gave a page. Without one, the tests stop at
        // their first check.
        if (page)
            appli.Vue()->ActivePage(1);
    }
};

// The column name is put between brackets in the text, and only the key is bound. For example,
// ColonneCave("Stock", cle) reads the Stock value of the row that has that key.
QVariant ColonneCave(const QString& colonne, int cle)
{
    return Fixture::Valeur(QStringLiteral("SELECT [%1] FROM CAVE WHERE [Index] = ?").arg(colonne), {cle});
}

// The box shown after each purchase is recorded. The tests expect it last among the texts the
// Repondeur saw.
const QString Question =
    "Votre enregistrement a été effectué !\nVoulez vous positionner vos bouteilles dans votre cave";
// Shown in the rating label when the type or the year has no rating.
const QString PasDeCote = "Pas de côte pour ce vin";

} // namespace

// Each slot builds its own Cave and spies, and they are destroyed in reverse order at the slot's
// end. So EspionVue hands g_CView back before the program it wraps goes away.
class TestAchat : public QObject {
    Q_OBJECT
    // The clock of every function: a fixed day.
    const Fixture::HorlogeFixee m_horloge{QDateTime(QDate(2024, 6, 15), QTime(10, 30))};

private slots:
    // The whole class reads French number and date texts, for example the price "16,67".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French)); }
    // Put back to the C locale so that whatever runs after these tests in the same process does
    // not inherit French.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    // Run before every slot, so no test sees another's settings.
    void init()
    {
        Fixture::EffaceReglages();
        // Cleared so that imageAvecLAchat can check that the page, and not this global, holds the
        // image path.
        g_CheminImage.clear();
    }

    // The Cave lives only inside the inner block. Its end destroys the program, and both page
    // pointers must then be null.
    void pointeursDesPagesApresLaFermeture()
    {
        // Once the program is gone, no caller reaches a page that is no more.
        {
            Cave c;
            // Both globals must be set while the program runs, so the checks after the block prove
            // they were cleared, not that they were never set.
            QVERIFY(c.page);
            QVERIFY(g_pPage1);
        }
        // Compared as addresses: a dangling page cannot even be named.
        QVERIFY(g_pPage2 == nullptr);
        QVERIFY(g_pPage1 == nullptr);
    }

    void pageAuDemarrage()
    {
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        // Vintages from this year + 2 down to 1801, this year chosen.
        QCOMPARE(p->m_CbMillesime->count(), 2026 - 1801 + 1);
        // With the year fixed at 2024, the list holds 2026 − 1801 + 1 = 226 items: index 0 is 2026
        // and index 225 is 1801.
        QCOMPARE(p->m_CbMillesime->itemText(0), QString("2026"));
        QCOMPARE(p->m_CbMillesime->itemText(p->m_CbMillesime->count() - 1), QString("1801"));
        QCOMPARE(p->m_CbMillesime->currentText(), QString("2024"));
        // Keeping: an empty item, then 1 to 98.
        QCOMPARE(p->m_CbGarde->count(), 99);
        // Index 0 is empty and index n reads n, so the index equals the years kept. Index 98 is
        // "98", which makes 99 items.
        QCOMPARE(p->m_CbGarde->itemText(0), QString());
        QCOMPARE(p->m_CbGarde->itemText(98), QString("98"));
        QCOMPARE(p->m_CbGarde->toolTip(),
                 QString("Vous permet de spécifier une valeur d'apogée de votre vin "
                         "différente de la valeur par defaut"));
        // The 21 sizes in their order, "0,75 L" chosen.
        const QStringList tailles = {"0,15 CL",
                                     "0,33 CL",
                                     "0,62 CL (le clavelin)",
                                     "0,75 L",
                                     "1 L",
                                     "1,125 L",
                                     "1,28 L",
                                     "1,32 L",
                                     "1,4 L",
                                     "1,5 L (Magnum)",
                                     "1,75 L",
                                     "2 L",
                                     "2,1 L",
                                     "3 L (Jeroboan)",
                                     "9 L (Salmanazar)",
                                     "10 L",
                                     "10,5 L",
                                     "12 L (Balthazar)",
                                     "15 L (Mabuchodonosor)",
                                     "19 L",
                                     "150 L"};
        // The whole list is compared in order, so any added, dropped or moved size fails the test.
        QCOMPARE(Elements(p->m_CbContenance), tailles);
        QCOMPARE(p->m_CbContenance->currentText(), QString("0,75 L"));
        // Today's date, without leading zeros.
        QCOMPARE(p->m_Jour->text(), QString("15"));
        QCOMPARE(p->m_Mois->text(), QString("6"));
        QCOMPARE(p->m_Annee->text(), QString("2024"));
        // The length limits cap what can be typed. A two-digit value such as "32" still reaches
        // the page's own day check in refus.
        QCOMPARE(p->m_Jour->maxLength(), 2);
        QCOMPARE(p->m_Mois->maxLength(), 2);
        QCOMPARE(p->m_Annee->maxLength(), 4);
        // Countries sorted, France chosen; every type of every country, the second chosen.
        QCOMPARE(Elements(p->m_CbPays), QStringList({"CHE - SUISSE", "FR - FRANCE", "IT - ITALIE"}));
        QCOMPARE(p->m_CbPays->currentText(), QString("FR - FRANCE"));
        // Right after start-up the type list holds the types of every country, including Italian
        // Piémont under France. After a country is chosen, cascadePays expects only that country's
        // types.
        QVERIFY(p->m_CbVin->findText("Piémont") >= 0);
        QCOMPARE(p->m_CbVin->currentIndex(), 1);
        QVERIFY(p->m_CbAppellation->count() > 0);
        QCOMPARE(p->m_CbAppellation->currentIndex(), 0);
        // Growths: one empty item first, each growth once, sorted.
        QCOMPARE(p->m_CbCru->itemText(0), QString());
        // The count is compared with the CRUS table itself, so the check holds whatever growths
        // the starter cellar already has besides the seeded one.
        QCOMPARE(p->m_CbCru->count(), 1 + Fixture::Compte("CRUS"));
        QStringList crus = Elements(p->m_CbCru).mid(1);
        QStringList tries = crus;
        // A sorted copy, compared without case and by the locale. Equality with the shown order
        // proves the list is sorted the same way.
        std::sort(tries.begin(), tries.end(), [](const QString& a, const QString& b) {
            return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0;
        });
        QCOMPARE(crus, tries);
        // The coloured labels and the price field.
        QCOMPARE(p->m_CoteAnnee->CouleurFondAffichee(), QColor(243, 244, 186));
        QCOMPARE(p->m_CoteAnnee->CouleurTexteAffichee(), QColor(255, 0, 0));
        QCOMPARE(p->m_GardeStandard->CouleurFondAffichee(), QColor(243, 244, 186));
        QCOMPARE(p->m_PrixBouteille->palette().color(QPalette::Base), QColor(128, 255, 255));
        // Every entry field and list can be reached by its label.
        for (QWidget* w :
             std::initializer_list<QWidget*>{p->m_CbPays, p->m_CbVin, p->m_CbAppellation, p->m_CbNom, p->m_CbCru,
                                             p->m_CbMillesime, p->m_CbGarde, p->m_CbContenance, p->m_Proprietaire,
                                             p->m_NbBouteilles, p->m_Montant, p->m_PrixBouteille, p->m_Jour}) {
            // A widget passes when at least one QLabel of the page names it as its buddy. Its
            // objectName in the failure message tells which widget has none.
            bool trouve = false;
            for (QLabel* l : p->findChildren<QLabel*>())
                trouve = trouve || l->buddy() == w;
            QVERIFY2(trouve, qPrintable(w->objectName()));
        }
        // The month and year fields are not in the loop above. They are checked for an accessible
        // name instead.
        QVERIFY(!p->m_Mois->accessibleName().isEmpty());
        QVERIFY(!p->m_Annee->accessibleName().isEmpty());
        Fixture::Capture(c.appli.Frame(), "achat-page");
    }

    void cascadePays()
    {
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        // Choisit emits activated just as a user's choice does. A page that reacted only to
        // currentIndexChanged would fail here.
        QVERIFY(Choisit(p->m_CbPays, "IT - ITALIE"));
        // m_Nic holds the code of the chosen country: "IT" here, and "CHE" below.
        QCOMPARE(p->m_Nic, QString("IT"));
        QCOMPARE(Elements(p->m_CbVin), QStringList({"Piémont"}));
        QCOMPARE(Elements(p->m_CbAppellation), QStringList({"Barolo"}));
        // A code of three letters is the whole code, not its first two.
        QVERIFY(Choisit(p->m_CbPays, "CHE - SUISSE"));
        QCOMPARE(p->m_Nic, QString("CHE"));
        QCOMPARE(Elements(p->m_CbVin), QStringList({"Valais"}));
        QCOMPARE(p->m_CbVin->currentText(), QString("Valais"));
        QCOMPARE(Elements(p->m_CbAppellation), QStringList({"Fendant"}));
        QVERIFY(Choisit(p->m_CbPays, "FR - FRANCE"));
        QStringList types = Elements(p->m_CbVin);
        // "Loire Blanc" is absent from the seeded rows, so it must come from the starter cellar.
        // Jura is there as well.
        QVERIFY(types.contains("Jura") && types.contains("Loire Blanc"));
        QVERIFY(!types.contains("Valais") && !types.contains("Vaud") && !types.contains("Piémont"));
        // Each type once, in order without regard to case.
        QCOMPARE(types.removeDuplicates(), 0);
        // Choosing a type lists its appellations, the first one chosen.
        QVERIFY(Choisit(p->m_CbVin, "Loire Blanc"));
        // Sancerre belongs to Loire Blanc. Chinon, the Loire Rouge appellation used in
        // coteAnnee_data, must not appear.
        QVERIFY(Elements(p->m_CbAppellation).contains("Sancerre"));
        QVERIFY(!Elements(p->m_CbAppellation).contains("Chinon"));
        QCOMPARE(p->m_CbAppellation->currentIndex(), 0);
    }

    // Columns: the type and appellation chosen, the standard keeping text shown, the keeping item
    // then chosen, and the estates offered for the name.
    void gardeEtDomaines_data()
    {
        // clang-format off
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("appellation");
        QTest::addColumn<QString>("garde");
        QTest::addColumn<QString>("choixGarde");
        QTest::addColumn<QStringList>("noms");
        // "8 à 10 ans" gives the keeping item "8". The row "sans blanc" shows that "12", a text
        // with no space, is taken whole.
        QTest::newRow("premier mot 8") << "Jura" << "L'Étoile" << "8 à 10 ans" << "8"
                                       << QStringList{"Château d'Arlay", "Domaine de Montbourgeau"};
        QTest::newRow("sans blanc") << "Côtes d'Auvergne" << "Boudes" << "12" << "12" << QStringList{};
        // No standard keeping: the keeping is left free (the empty item).
        QTest::newRow("sans garde, domaines du premier mot") << "Bordeaux Rouge" << "Margaux" << "" << ""
                                                             << QStringList{"Château Margaux"};
        // clang-format on
    }
    // The keeping list is set to "30" first, so each row proves the appellation moved it, even to
    // the empty item of the third row.
    void gardeEtDomaines()
    {
        QFETCH(QString, type);
        QFETCH(QString, appellation);
        QFETCH(QString, garde);
        QFETCH(QString, choixGarde);
        QFETCH(QStringList, noms);
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        QVERIFY(Choisit(p->m_CbGarde, "30"));
        QVERIFY(Choisit(p->m_CbVin, type));
        QVERIFY(Choisit(p->m_CbAppellation, appellation));
        // The label shows the raw keeping text of TYPEVIN, and the list shows the number derived
        // from it.
        QCOMPARE(p->m_GardeStandard->text(), garde);
        QCOMPARE(p->m_CbGarde->currentText(), choixGarde);
        QCOMPARE(Elements(p->m_CbNom), noms);
        // No estate is taken for the name until the user chooses one.
        QCOMPARE(p->m_CbNom->currentText(), QString());
    }

    // Each row chooses a type, an appellation and a year, then reads the label. Beaujolais 2015
    // shows the same 19 as Bourgogne Rouge 2015.
    void coteAnnee_data()
    {
        // clang-format off
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("appellation");
        QTest::addColumn<QString>("annee");
        QTest::addColumn<QString>("texte");
        const QString cote = "La côte de l'année de ce vin est de : ";
        QTest::newRow("Loire Blanc 1998") << "Loire Blanc" << "Sancerre" << "1998" << cote + "14";
        QTest::newRow("Loire Rouge 2016") << "Loire Rouge" << "Chinon" << "2016" << cote + "14";
        QTest::newRow("Bourgogne Rouge 2015") << "Bourgogne Rouge" << "Pommard" << "2015" << cote + "19";
        QTest::newRow("Beaujolais lit la Bourgogne rouge") << "Beaujolais" << "Brouilly" << "2015" << cote + "19";
        // Jura has a rating for no year, and 1850 is rated for no type. Both show PasDeCote.
        QTest::newRow("type sans région") << "Jura" << "L'Étoile" << "2015" << PasDeCote;
        QTest::newRow("année non cotée") << "Loire Blanc" << "Sancerre" << "1850" << PasDeCote;
        // clang-format on
    }
    void coteAnnee()
    {
        QFETCH(QString, type);
        QFETCH(QString, appellation);
        QFETCH(QString, annee);
        QFETCH(QString, texte);
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        QVERIFY(Choisit(p->m_CbVin, type));
        QVERIFY(Choisit(p->m_CbAppellation, appellation));
        QVERIFY(Choisit(p->m_CbMillesime, annee));
        QCOMPARE(p->m_CoteAnnee->text(), texte);
    }

    // The list runs from the newest year down, so Key_Down moves from 1999 to 1998.
    void coteSuitLeClavier()
    {
        // The arrow key in the vintage list is a choice of the user too.
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        QVERIFY(Choisit(p->m_CbVin, "Loire Blanc"));
        QVERIFY(Choisit(p->m_CbMillesime, "1999"));
        // Checked first so that the final compare proves the key press, not the earlier choice,
        // set the rating of 14.
        QVERIFY(p->m_CoteAnnee->text() != "La côte de l'année de ce vin est de : 14");
        p->m_CbMillesime->setFocus();
        QTest::keyClick(p->m_CbMillesime, Qt::Key_Down);
        QCOMPARE(p->m_CbMillesime->currentText(), QString("1998"));
        QCOMPARE(p->m_CoteAnnee->text(), QString("La côte de l'année de ce vin est de : 14"));
    }

    // Price = amount ÷ count, shown with two decimals and a comma. For example 100 ÷ 6 = 16.666…
    // gives "16,67", 12.50 ÷ 6 = 2.083… gives "2,08", and 12,50 ÷ 5 gives "2,50". A count of 0 or
    // any text in letters empties the price.
    void prixBouteille_data()
    {
        // clang-format off
        QTest::addColumn<QString>("montant");
        QTest::addColumn<QString>("nb");
        QTest::addColumn<QString>("prix");
        QTest::newRow("100 pour 6") << "100" << "6" << "16,67";
        QTest::newRow("point décimal") << "12.50" << "6" << "2,08";
        QTest::newRow("virgule décimale") << "12,50" << "5" << "2,50";
        QTest::newRow("aucune bouteille") << "100" << "0" << "";
        QTest::newRow("nombre de bouteilles en lettres") << "100" << "six" << "";
        QTest::newRow("montant en lettres") << "cent" << "6" << "";
        // While the amount or the count is empty, the price last shown stays.
        QTest::newRow("sans montant") << "" << "6" << "999,00";
        QTest::newRow("montant de blancs") << "  " << "6" << "999,00";
        // Here "100" is typed while the count is still 1, giving 100 ÷ 1 = "100,00". Clearing the
        // count then leaves that price.
        QTest::newRow("sans bouteilles") << "100" << "" << "100,00";
        // clang-format on
    }
    void prixBouteille()
    {
        QFETCH(QString, montant);
        QFETCH(QString, nb);
        QFETCH(QString, prix);
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        // "999" over "1" puts a known price in place, so the empty-field rows can show that it
        // stays.
        Tape(p->m_Montant, "999");
        Tape(p->m_NbBouteilles, "1");
        QCOMPARE(p->m_PrixBouteille->text(), QString("999,00"));
        Tape(p->m_Montant, montant);
        Tape(p->m_NbBouteilles, nb);
        QCOMPARE(p->m_PrixBouteille->text(), prix);
        // Typing into the price field changes nothing.
        QTest::keyClicks(p->m_PrixBouteille, "5");
        QCOMPARE(p->m_PrixBouteille->text(), prix);
    }

    // prix is a double. QCOMPARE's fuzzy compare of doubles would tell 19.99 read back through a
    // float from 19.99, which the row "double, pas float" relies on.
    void enregistre_data()
    {
        QTest::addColumn<QString>("montant");
        QTest::addColumn<double>("prix");
        QTest::newRow("point") << "12.50" << 12.5;
        QTest::newRow("virgule") << "12,50" << 12.5;
        QTest::newRow("double, pas float") << "19,99" << 19.99;
        // An empty amount is stored as 0.0, not refused.
        QTest::newRow("sans montant") << "" << 0.0;
    }
    void enregistre()
    {
        QFETCH(QString, montant);
        QFETCH(double, prix);
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        // The spies are built after the Cave, so they wrap the running program's view and rack
        // opener.
        Fixture::EspionVue vue;
        Fixture::EspionRangement rangement;
        Fixture::Repondeur r;
        Saisie s;
        s.montant = montant;
        QVERIFY(Remplit(p, s));
        QVERIFY(Choisit(p->m_CbCru, "Cru d'exception"));
        QVERIFY(Choisit(p->m_CbContenance, "1,5 L (Magnum)"));
        Tape(p->m_Proprietaire, "L'Étoile");
        // Remplit chose L'Étoile, whose keeping text "8 à 10 ans" moved the keeping list to "8".
        QCOMPARE(p->m_CbGarde->currentText(), QString("8")); // from "8 à 10 ans"
        // sqlite_sequence holds the last AUTOINCREMENT key given in CAVE. The row recorded now
        // must take the one after it, for example 41 + 1 = 42.
        const int prochaine = Fixture::Valeur("SELECT seq FROM sqlite_sequence WHERE name = 'CAVE'").toInt() + 1;

        QTest::mouseClick(p->m_BEnreg, Qt::LeftButton);

        // One box: the question of the racks, answered Yes.
        QCOMPARE(r.Textes(), QStringList{Question});
        QCOMPARE(r.boites[0].titre, QString("Information"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Information);
        QCOMPARE(r.boites[0].boutons, QMessageBox::Yes | QMessageBox::No);
        // Before the click CAVE has no rows, so exactly one row was added.
        QCOMPARE(Fixture::Compte("CAVE"), 1);
        const int cle = Fixture::Valeur("SELECT [Index] FROM CAVE").toInt();
        QCOMPARE(cle, prochaine);
        // The rack view gets the new key before anyone else could read it.
        QCOMPARE(rangement.appels.size(), 1);
        QCOMPARE(rangement.appels[0].cle, cle);
        QCOMPARE(rangement.appels[0].mode, QString("Création"));
        // The rack view is opened in creation mode for the 6 bottles typed, s.nb.
        QCOMPARE(rangement.appels[0].nb, 6);
        // Every column of the row.
        QCOMPARE(ColonneCave("Nom vin", cle).toString(), QString("Château d'Yquem"));
        QCOMPARE(ColonneCave("RelType", cle).toInt(), c.cleEtoile);
        QCOMPARE(ColonneCave("Proprietaire", cle).toString(), QString("L'Étoile"));
        QCOMPARE(ColonneCave("Images", cle).toString(), QString());
        // The keeping item "8" is stored as Cote 8.
        QCOMPARE(ColonneCave("Cote", cle).toInt(), 8);
        QCOMPARE(ColonneCave("Millesime", cle).toInt(), 2019);
        QCOMPARE(ColonneCave("Cru", cle).toString(), QString("Cru d'exception"));
        QCOMPARE(ColonneCave("Contenance", cle).toString(), QString("1,5 L (Magnum)"));
        // The 6 bottles are stored both as the number bought and as the stock.
        QCOMPARE(ColonneCave("Nbr Achat", cle).toDouble(), 6.0);
        QCOMPARE(ColonneCave("Stock", cle).toInt(), 6);
        // Day 5, month 11 and year 2023 are stored as text, with the day and month padded to two
        // digits.
        QCOMPARE(ColonneCave("Date Achat", cle).toString(), QString("05/11/2023"));
        // typeof must read "real" for every row of the data, including the empty amount stored as
        // 0.0.
        QCOMPARE(Fixture::Valeur("SELECT typeof([Prix Achat]) FROM CAVE").toString(), QString("real"));
        QCOMPARE(ColonneCave("Prix Achat", cle).toDouble(), prix);
        // The page: keeping back to the empty item, the date in two digits,
        // the other entries kept for the next purchase; the tree rebuilt by type.
        QCOMPARE(p->m_CbGarde->currentIndex(), 0);
        // The day field now reads "05", padded like the stored date, while the month was already
        // two digits.
        QCOMPARE(p->m_Jour->text(), QString("05"));
        QCOMPARE(p->m_Mois->text(), QString("11"));
        QCOMPARE(p->m_CbNom->currentText(), QString("Château d'Yquem"));
        QCOMPARE(p->m_NbBouteilles->text(), QString("6"));
        // The year radio was not clicked, so ArbreParAnnee is false and only the tree by type is
        // rebuilt.
        QCOMPARE(vue.parType, 1);
        QCOMPARE(vue.parAnnee, 0);
    }

    void enregistreArbreParAnneeSansRangement()
    {
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        // The radio is clicked on the real view before EspionVue exists. EspionVue then forwards
        // ArbreParAnnee to that view, so the page sees the tree by year.
        QTest::mouseClick(c.appli.Vue()->m_RadioAnnee, Qt::LeftButton);
        Fixture::EspionVue vue;
        Fixture::EspionRangement rangement;
        Fixture::Repondeur r;
        // No is the answer to the rack question: the row is still written, but the rack view is
        // never opened.
        r.reponses << QMessageBox::No;
        QVERIFY(Remplit(p, Saisie()));
        QTest::mouseClick(p->m_BEnreg, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{Question});
        QCOMPARE(Fixture::Compte("CAVE"), 1);
        QVERIFY(rangement.appels.isEmpty());
        // No to the racks still rebuilds the tree, in the view shown.
        QCOMPARE(vue.parAnnee, 1);
        QCOMPARE(vue.parType, 0);
        // The same entries again make a second purchase.
        QTest::mouseClick(p->m_BEnreg, Qt::LeftButton);
        QCOMPARE(Fixture::Compte("CAVE"), 2);
    }

    // champ names the Saisie field that gets valeur. "sansdate" empties the whole date,
    // "anneeseule" keeps only the year, "fevrier" puts the day in month 2, and "type" deletes the
    // TYPEVIN row after filling. reponses are answered in turn, and textes are the boxes expected
    // in order.
    void refus_data()
    {
        // clang-format off
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QList<QMessageBox::StandardButton>>("reponses");
        QTest::addColumn<QStringList>("textes");
        using R = QList<QMessageBox::StandardButton>;
        const QString sansNb = "Vous ne pouvez enregistrer un vin sans un Nbr de bouteilles";
        const QString montant = "Le montant doit être un nombre, avec une virgule ou un point avant les décimales "
                                "(par exemple 12,50).";
        const QString annee4 = "L'année de la date d'achat s'écrit avec quatre chiffres";
        QTest::newRow("nom vide, non") << "nom" << "" << R{QMessageBox::No}
                                       << QStringList{"Confirmer vous que le vin n'a pas de nom"};
        QTest::newRow("bouteilles vide") << "nb" << "" << R{} << QStringList{sansNb};
        QTest::newRow("bouteilles 0") << "nb" << "0" << R{} << QStringList{sansNb};
        QTest::newRow("bouteilles en lettres") << "nb" << "six" << R{} << QStringList{sansNb};
        QTest::newRow("bouteilles négatives") << "nb" << "-3" << R{} << QStringList{sansNb};
        // 32768 is one past 32767, the highest count accepted.
        QTest::newRow("bouteilles au-delà de 32767")
            << "nb" << "32768" << R{} << QStringList{"Le Nbr de bouteilles ne peut dépasser 32767"};
        QTest::newRow("montant en lettres") << "montant" << "douze" << R{} << QStringList{montant};
        QTest::newRow("montant à deux séparateurs") << "montant" << "1.234,50" << R{} << QStringList{montant};
        // "1e3" would pass as a number in C, but the page refuses exponents.
        QTest::newRow("montant à exposant") << "montant" << "1e3" << R{} << QStringList{montant};
        QTest::newRow("montant d'un milliard") << "montant" << "1000000000" << R{}
                                               << QStringList{"Le montant ne peut dépasser 999999999,99."};
        // 308 nines still fit in a double, whose largest finite value is about 1.8e308. This
        // amount is therefore refused by the cap, not by a failed parse.
        QTest::newRow("montant de 308 chiffres") << "montant" << QString(308, '9') << R{}
                                                 << QStringList{"Le montant ne peut dépasser 999999999,99."};
        QTest::newRow("sans date, non") << "sansdate" << "" << R{QMessageBox::No}
                                        << QStringList{"Confirmer vous qu'aucune date est votre choix"};
        // With the day and month empty and the year 2023, the month is checked before the day, so
        // its message is the one shown.
        QTest::newRow("année seule: le mois d'abord") << "anneeseule" << "" << R{} << QStringList{"Mois entre 1 et 12"};
        QTest::newRow("mois 13") << "mois" << "13" << R{} << QStringList{"Mois entre 1 et 12"};
        QTest::newRow("mois en lettres") << "mois" << "ma" << R{} << QStringList{"Mois entre 1 et 12"};
        QTest::newRow("jour 32") << "jour" << "32" << R{} << QStringList{"Jour entre 1 et 31"};
        QTest::newRow("jour 0") << "jour" << "0" << R{} << QStringList{"Jour entre 1 et 31"};
        // 2023 is not a leap year, so 29 February is refused here, while datesAcceptees accepts
        // 29/02/2024.
        QTest::newRow("31 février") << "fevrier" << "31" << R{}
                                    << QStringList{"Le 31/02/2023 n'existe pas : vérifiez la date d'achat"};
        QTest::newRow("29 février hors bissextile")
            << "fevrier" << "29" << R{} << QStringList{"Le 29/02/2023 n'existe pas : vérifiez la date d'achat"};
        QTest::newRow("année à deux chiffres") << "annee" << "23" << R{} << QStringList{annee4};
        QTest::newRow("année vide") << "annee" << "" << R{} << QStringList{annee4};
        // Answering No to the year question stops the record. datesAcceptees answers it and
        // records 2200.
        QTest::newRow("année 2200, non") << "annee" << "2200" << R{QMessageBox::No}
                                         << QStringList{"Confirmer vous l'année"};
        // The row disappears only after the lists were filled, so the page still shows Jura and
        // L'Étoile while TYPEVIN lacks them.
        QTest::newRow("type et appellation disparus")
            << "type" << "" << R{}
            << QStringList{"Le vin « Jura » d'appellation « L'Étoile » n'est pas dans la liste des types de "
                           "vin.\nChoisissez de nouveau le vin et son appellation."};
        // clang-format on
    }
    void refus()
    {
        QFETCH(QString, champ);
        QFETCH(QString, valeur);
        QFETCH(QList<QMessageBox::StandardButton>, reponses);
        QFETCH(QStringList, textes);
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        Fixture::EspionVue vue;
        Fixture::EspionRangement rangement;
        Fixture::Repondeur r;
        // With no answer queued, only the error boxes, which need no choice, appear in that row.
        for (auto b : reponses)
            r.reponses << b;
        Saisie s;
        if (champ == "nom")
            s.nom = valeur;
        else if (champ == "nb")
            s.nb = valeur;
        else if (champ == "montant")
            s.montant = valeur;
        else if (champ == "sansdate")
            s.jour = s.mois = s.annee = "";
        else if (champ == "anneeseule")
            s.jour = s.mois = "";
        else if (champ == "mois")
            s.mois = valeur;
        else if (champ == "jour")
            s.jour = valeur;
        else if (champ == "fevrier") {
            s.jour = valeur;
            s.mois = "2";
        } else if (champ == "annee")
            s.annee = valeur;
        QVERIFY(Remplit(p, s));
        // Deleted after Remplit, because before that Choisit could not find L'Étoile and the test
        // would stop there.
        if (champ == "type")
            g_pAccesBase->Execute("DELETE FROM TYPEVIN WHERE [Index] = ?", {c.cleEtoile});

        QTest::mouseClick(p->m_BEnreg, Qt::LeftButton);

        QCOMPARE(r.Textes(), textes);
        // The last box decides the check. A question with a Yes button must show "Attention !" and
        // the Question icon, and any other box must show "Erreur" and the Critical icon.
        const Boites::Demande& d = r.boites.last();
        if (d.boutons & QMessageBox::Yes) {
            QCOMPARE(d.titre, QString("Attention !"));
            QCOMPARE(d.icone, QMessageBox::Question);
        } else {
            QCOMPARE(d.titre, QString("Erreur"));
            QCOMPARE(d.icone, QMessageBox::Critical);
        }
        // Whatever the refusal, no row, no rack opening and no tree rebuild may follow.
        QCOMPARE(Fixture::Compte("CAVE"), 0);
        QVERIFY(rangement.appels.isEmpty());
        QCOMPARE(vue.parType + vue.parAnnee, 0);
    }

    // The date column holds the stored text "dd/MM/yyyy", or a null QVariant when no date is
    // stored.
    void datesAcceptees_data()
    {
        // clang-format off
        QTest::addColumn<QString>("jour");
        QTest::addColumn<QString>("mois");
        QTest::addColumn<QString>("annee");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QVariant>("date");
        QTest::newRow("sans zéros") << "5" << "11" << "2023" << QStringList{} << QVariant("05/11/2023");
        QTest::newRow("avec zéros") << "05" << "11" << "2023" << QStringList{} << QVariant("05/11/2023");
        QTest::newRow("29 février bissextile") << "29" << "2" << "2024" << QStringList{} << QVariant("29/02/2024");
        QTest::newRow("année 2200 confirmée")
            << "5" << "11" << "2200" << QStringList{"Confirmer vous l'année"} << QVariant("05/11/2200");
        QTest::newRow("sans date, confirmé")
            << "" << "" << "" << QStringList{"Confirmer vous qu'aucune date est votre choix"} << QVariant();
        // clang-format on
    }
    void datesAcceptees()
    {
        QFETCH(QString, jour);
        QFETCH(QString, mois);
        QFETCH(QString, annee);
        QFETCH(QStringList, questions);
        QFETCH(QVariant, date);
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        Fixture::EspionRangement rangement;
        Fixture::Repondeur r;
        Saisie s;
        s.jour = jour;
        s.mois = mois;
        s.annee = annee;
        QVERIFY(Remplit(p, s));
        QTest::mouseClick(p->m_BEnreg, Qt::LeftButton);
        // Each confirmation question comes before the rack question, which is always last.
        QCOMPARE(r.Textes(), questions + QStringList{Question});
        QCOMPARE(Fixture::Compte("CAVE"), 1);
        const QVariant stockee = Fixture::Valeur("SELECT [Date Achat] FROM CAVE");
        // Null is compared on its own because an empty date is stored as a missing value.
        // nomVideConfirme shows the other texts are stored as empty texts.
        QCOMPARE(stockee.isNull(), date.isNull());
        if (!date.isNull())
            QCOMPARE(stockee.toString(), date.toString());
    }

    void nomVideConfirme()
    {
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        Fixture::EspionRangement rangement;
        Fixture::Repondeur r;
        Saisie s;
        s.nom.clear();
        QVERIFY(Remplit(p, s));
        QTest::mouseClick(p->m_BEnreg, Qt::LeftButton);
        // With nothing queued, the name question is confirmed and the record goes on, so both
        // boxes appear and a row exists.
        QCOMPARE(r.Textes(), QStringList({"Confirmer vous que le vin n'a pas de nom", Question}));
        QCOMPARE(Fixture::Valeur("SELECT [Nom vin] FROM CAVE").toString(), QString());
        // Empty texts are stored as empty texts, not as missing values.
        QCOMPARE(Fixture::Valeur("SELECT typeof([Nom vin]) || typeof(Proprietaire) || typeof(Cru) || typeof(Images) "
                                 "FROM CAVE")
                     .toString(),
                 QString("texttexttexttext"));
        // The keeping left on its empty item: no keeping period.
        QVERIFY(Choisit(p->m_CbGarde, ""));
        // Yes confirms the empty name again, and No declines the racks for the second row.
        r.reponses << QMessageBox::Yes << QMessageBox::No;
        QTest::mouseClick(p->m_BEnreg, Qt::LeftButton);
        // An empty keeping item is stored as Cote 99. ORDER BY [Index] DESC reads the second row.
        QCOMPARE(Fixture::Valeur("SELECT Cote FROM CAVE ORDER BY [Index] DESC").toInt(), 99);
    }

    void imageAvecLAchat()
    {
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        // The file name has an accent and an apostrophe, so the path must survive both the page
        // and the database unchanged.
        QTemporaryDir dossier;
        const QString bmp = dossier.filePath("Château d'Arlay.bmp");
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkRed);
        QVERIFY(img.save(bmp, "BMP"));
        Fixture::EspionRangement rangement;
        Fixture::Repondeur r;
        // The queued path is the one the page ends up holding after the image dialog.
        r.fichiers << bmp;
        bool vu = false;
        // The handler returns false for any window that is not a CDImage, leaving it to other
        // handlers.
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDImage*>(w);
            if (!dlg)
                return false;
            vu = dlg->windowTitle() == "Ajout d'une image au vin";
            // The two buttons are found by object name and clicked in this order, the second
            // closing the dialog.
            QTest::mouseClick(dlg->findChild<QPushButton*>("1233"), Qt::LeftButton);
            QTest::mouseClick(dlg->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(p->m_BImage, Qt::LeftButton);
        QVERIFY(vu);
        QCOMPARE(p->CheminImage(), bmp);
        // The page holds the path: no other page can store it elsewhere.
        QCOMPARE(g_CheminImage, QString());

        QVERIFY(Remplit(p, Saisie()));
        QTest::mouseClick(p->m_BEnreg, Qt::LeftButton);
        // The stored Images value is the full path given.
        QCOMPARE(Fixture::Valeur("SELECT Images FROM CAVE").toString(), bmp);
        // Once recorded, the page forgets the path, so the next purchase starts without an image.
        QCOMPARE(p->CheminImage(), QString());
        // Recorded again: a second purchase, without the image.
        QTest::mouseClick(p->m_BEnreg, Qt::LeftButton);
        QCOMPARE(Fixture::Compte("CAVE"), 2);
        QCOMPARE(Fixture::Valeur("SELECT Images FROM CAVE ORDER BY [Index] DESC").toString(), QString());
    }

    void imageGardeeApresEchec()
    {
        // A row that cannot be written keeps the image for the next try.
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        Fixture::EspionRangement rangement;
        Fixture::Repondeur r;
        // Only a path is queued, and no file is created.
        r.fichiers << "/tmp/vin.bmp";
        Fixture::QuandDialogue([](QWidget* w) {
            auto* dlg = qobject_cast<CDImage*>(w);
            if (!dlg)
                return false;
            QTest::mouseClick(dlg->findChild<QPushButton*>("1233"), Qt::LeftButton);
            QTest::mouseClick(dlg->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(p->m_BImage, Qt::LeftButton);
        QCOMPARE(p->CheminImage(), QString("/tmp/vin.bmp"));
        Saisie s;
        // The 256-character name makes the write fail, which takes the error path after the image
        // was chosen.
        s.nom = QString(256, QLatin1Char('x')); // longer than the column
        QVERIFY(Remplit(p, s));
        QTest::mouseClick(p->m_BEnreg, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Impossible d'écrire l'enregistrement CAVE"});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(Fixture::Compte("CAVE"), 0);
        // The failed write left the path on the page, and the rack view was never opened.
        QCOMPARE(p->CheminImage(), QString("/tmp/vin.bmp"));
        QVERIFY(rangement.appels.isEmpty());
    }

    // The purchase of the tests plus an owner and a growth, captured as the whole frame and as the
    // page alone.
    void pageRemplie()
    {
        Cave c;
        CPage2* p = c.page;
        QVERIFY(p);
        QVERIFY(Remplit(p, Saisie()));
        Tape(p->m_Proprietaire, "L'Étoile");
        QVERIFY(Choisit(p->m_CbCru, "Cru d'exception"));
        Fixture::Capture(c.appli.Frame(), "achat-page-remplie");
        Fixture::Capture(p, "achat-page-seule");
    }
};

TONNELIX_TEST(TestAchat)
#include "tst_achat.moc"
