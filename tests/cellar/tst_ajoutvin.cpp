// The wine type dialog: a new type with its first appellation, colour and
// country; a type renamed, its estates following, a merge asked first.
#include "cellar/dajoutvin.h"
#include "commun/testmain.h"
#include "outilsachat.h"
#include "outilstables.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using Fixture::Choisit;
using Fixture::Clique;
using Fixture::Tape;

namespace {

// Success texts of creation and of modification; each test expects exactly these strings.
const QString Succes = "Votre enregistrement a été effectué !";
const QString SuccesModif = "Votre Modificetion a été effectuée !";

// Builds the expected text of the confirmation box: the heading, a blank line, then Vin,
// Appellation, Pays and Couleur with tabs, and a final newline. For example, ("H", "A", "B", "FR",
// "Rouge") gives "H\n\nVin\t\t: A\nAppellation\t: B\nPays\t\t: FR\nCouleur\t\t: Rouge\n". Pays is
// the country code, not the list label.
QString Confirmation(const QString& entete, const QString& vin, const QString& app, const QString& nic,
                     const QString& couleur)
{
    return entete + "\n\nVin\t\t: " + vin + "\nAppellation\t: " + app + "\nPays\t\t: " + nic
        + "\nCouleur\t\t: " + couleur + "\n";
}

// Snapshots every TYPEVIN column that matters, in Index order, so a refused or cancelled action
// can be shown to leave each row unchanged.
QStringList Types()
{
    return Fixture::Lignes("SELECT [Index], Type, Appellation, Etat, Nic FROM TYPEVIN ORDER BY [Index]");
}
// Rowid order keeps insertion order, so a snapshot can be compared position by position with the
// lists in `renomme_data`.
QStringList Domaines() { return Fixture::Lignes("SELECT Domaine, Type FROM DOMAINES ORDER BY rowid"); }

// The dialog open on the cellar to modify, a type chosen.
struct Modif {
    // The dialog is built in modification mode as the struct's member, so it lives as long as the
    // struct.
    CDAjoutVin dlg{nullptr, CDAjoutVin::Mode::Modification};
    explicit Modif(const QString& type)
    {
        dlg.Initialise();
        dlg.show();
        // Clicking the type in `m_ListeVin` loads it into the fields that the tests then read or
        // change.
        Clique(dlg.m_ListeVin, type);
    }
};

} // namespace

// Tests of CDAjoutVin: creating a type with its first appellation, colour and country, and
// modifying a type. A modification may rename every row or a single appellation, carry the estates
// along and ask before merging into an existing type.
class TestAjoutVin : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    void creation()
    {
        Fixture::CaveRef base;
        // A second spelling of an existing type must still give one list item.
        Fixture::AjouteType("JURA", "Château-Chalon", "1"); // the same type, another case
        CDAjoutVin dlg(nullptr, CDAjoutVin::Mode::Creation);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Création d'un Vin"));
        QCOMPARE(dlg.m_Consigne->text(), QString("Vous devez selectionner ou remplir l'ensemble des zones"));
        QCOMPARE(dlg.m_Consigne2->text(),
                 QString("Vous devez lors de la création d'un nouveau vin mettre une première Appelation"));
        QCOMPARE(dlg.m_BOk->text(), QString("OK"));
        QVERIFY(dlg.m_Appellation->isVisible());
        // In creation the first appellation is typed into a field; in modification it is chosen
        // from a combo.
        QVERIFY(!dlg.m_CbAppellation->isVisible());
        // Colours come in a fixed order. Countries are shown as "code - NAME", and the code is
        // what gets stored.
        QCOMPARE(Fixture::Elements(dlg.m_CbCouleur), (QStringList{"Autres", "Blanc", "Rosé", "Rouge"}));
        QCOMPARE(Fixture::Elements(dlg.m_CbPays), (QStringList{"CHE - SUISSE", "FR - FRANCE", "IT - ITALIE"}));
        const QStringList vins = Fixture::Elements(dlg.m_ListeVin);
        QCOMPARE(vins.filter("jura", Qt::CaseInsensitive).size(), 1);
        QVERIFY(vins.indexOf("Bordeaux Rouge") < vins.indexOf("Bourgogne Blanc"));
        // The type name is limited to 55 characters and the appellation to 100.
        QCOMPARE(dlg.m_NomVin->maxLength(), 55);
        QCOMPARE(dlg.m_Appellation->maxLength(), 100);
        Fixture::Capture(&dlg, "ajoutvin-creation");
    }

    // The colour maps to Etat (Rouge 0, Blanc 1, Rosé 2, Autres 3) and the country label to its
    // code as Nic. For example, "CHE - SUISSE" with Blanc is stored as 1|CHE. The blanks row shows
    // that both names are trimmed, in the stored row and in the confirmation text.
    void cree_data()
    {
        // clang-format off
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("appellation");
        QTest::addColumn<QString>("couleur");
        QTest::addColumn<QString>("pays");
        QTest::addColumn<QString>("etat");
        QTest::addColumn<QString>("nic");
        QTest::newRow("rouge") << "Côte d'Or" << "Côte de Nuits-Villages" << "Rouge" << "FR - FRANCE" << "0" << "FR";
        QTest::newRow("blanc") << "Valais" << "Fendant" << "Blanc" << "CHE - SUISSE" << "1" << "CHE";
        QTest::newRow("rosé") << "Piémont" << "Saint-Émilion Grand Cru" << "Rosé" << "IT - ITALIE" << "2" << "IT";
        QTest::newRow("autres, blancs autour") << "  Vin de l'Été  " << " Première " << "Autres" << "FR - FRANCE" << "3"
                                               << "FR";
        // A name that begins an existing one, or that an existing one begins.
        QTest::newRow("début d'un vin") << "Bordeaux" << "Bordeaux" << "Rouge" << "FR - FRANCE" << "0" << "FR";
        QTest::newRow("un vin et plus") << "Jura Jaune" << "Arbois" << "Blanc" << "FR - FRANCE" << "1" << "FR";
        // clang-format on
    }
    void cree()
    {
        QFETCH(QString, nom);
        QFETCH(QString, appellation);
        QFETCH(QString, couleur);
        QFETCH(QString, pays);
        QFETCH(QString, etat);
        QFETCH(QString, nic);
        Fixture::CaveRef base;
        const int avant = Fixture::Compte("TYPEVIN");
        Fixture::Repondeur r;
        CDAjoutVin dlg(nullptr, CDAjoutVin::Mode::Creation);
        QVERIFY(dlg.Initialise());
        dlg.show();
        Tape(dlg.m_NomVin, nom);
        Tape(dlg.m_Appellation, appellation);
        QVERIFY(Choisit(dlg.m_CbCouleur, couleur));
        QVERIFY(Choisit(dlg.m_CbPays, pays));
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        // Two boxes, in order: the confirmation, then the success. With no answer queued in
        // `r.reponses`, the test expects the confirmation to go through.
        QCOMPARE(r.Textes(),
                 (QStringList{Confirmation("Merci de confirmer cette Création !", nom.trimmed(), appellation.trimmed(),
                                           nic, couleur),
                              Succes}));
        QCOMPARE(r.boites[0].titre, QString("Attention"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        QCOMPARE(r.boites[0].boutons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(r.boites[1].titre, QString("Information"));
        QCOMPARE(r.boites[1].icone, QMessageBox::Information);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Fixture::Compte("TYPEVIN"), avant + 1);
        // The newest row is the one with the highest Index.
        QCOMPARE(Fixture::Lignes("SELECT Type, Appellation, Etat, Nic FROM TYPEVIN ORDER BY [Index] DESC LIMIT 1"),
                 QStringList{nom.trimmed() + "|" + appellation.trimmed() + "|" + etat + "|" + nic});
    }

    // Each row breaks one rule and expects that rule's refusal. A type already stored is refused
    // whatever the letter case, accented capitals included, and once surrounding blanks are
    // trimmed. A country typed into the editable combo that is not in its list counts as no
    // country.
    void refusCreation_data()
    {
        // clang-format off
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("appellation");
        QTest::addColumn<QString>("couleur");
        QTest::addColumn<QString>("pays");
        QTest::addColumn<QString>("texte");
        const QString existe = "Le vin existe déja";
        const QString sansNom = "Vous devez donner un nom au nouveau vin";
        const QString sansApp = "Vous devez donner un nom à la première appellation de ce vin";
        const QString sansCouleur = "Vous devez donner une couleur à ce vin";
        const QString sansPays = "Vous devez donner un Pays d'origine à ce vin";
        QTest::newRow("vin d'une autre casse") << "bordeaux rouge" << "X" << "Rouge" << "FR - FRANCE" << existe;
        QTest::newRow("vin accentué en capitales") << "BORDEAUX ROSÉ" << "X" << "Rosé" << "FR - FRANCE" << existe;
        QTest::newRow("vin avec blancs autour") << " Jura " << "X" << "Blanc" << "FR - FRANCE" << existe;
        QTest::newRow("nom vide") << "" << "X" << "Rouge" << "FR - FRANCE" << sansNom;
        QTest::newRow("nom de blancs") << "  " << "X" << "Rouge" << "FR - FRANCE" << sansNom;
        QTest::newRow("appellation vide") << "Neuf" << "" << "Rouge" << "FR - FRANCE" << sansApp;
        QTest::newRow("appellation de blancs") << "Neuf" << "   " << "Rouge" << "FR - FRANCE" << sansApp;
        QTest::newRow("sans couleur") << "Neuf" << "X" << "" << "FR - FRANCE" << sansCouleur;
        QTest::newRow("sans pays") << "Neuf" << "X" << "Rouge" << "" << sansPays;
        QTest::newRow("pays tapé hors liste") << "Neuf" << "X" << "Rouge" << "XX - NULLE PART" << sansPays;
        // clang-format on
    }
    void refusCreation()
    {
        QFETCH(QString, nom);
        QFETCH(QString, appellation);
        QFETCH(QString, couleur);
        QFETCH(QString, pays);
        QFETCH(QString, texte);
        Fixture::CaveRef base;
        const QStringList avant = Types();
        Fixture::Repondeur r;
        CDAjoutVin dlg(nullptr, CDAjoutVin::Mode::Creation);
        QVERIFY(dlg.Initialise());
        dlg.show();
        Tape(dlg.m_NomVin, nom);
        Tape(dlg.m_Appellation, appellation);
        if (!couleur.isEmpty())
            QVERIFY(Choisit(dlg.m_CbCouleur, couleur));
        // The out-of-list country is typed into the combo's line edit rather than chosen, and rows
        // with an empty country choose nothing.
        if (pays.startsWith("XX"))
            Tape(dlg.m_CbPays->lineEdit(), pays);
        else if (!pays.isEmpty())
            QVERIFY(Choisit(dlg.m_CbPays, pays));
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{texte});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        QVERIFY(dlg.isVisible());
        // The refused name stays in the field as typed.
        QCOMPARE(dlg.m_NomVin->text(), nom);
        QCOMPARE(Types(), avant);
    }

    // Cancel on the confirmation must stop everything: only that one box appears, the dialog stays
    // open with its input, and TYPEVIN is unchanged.
    void creationAnnulee()
    {
        Fixture::CaveRef base;
        const QStringList avant = Types();
        Fixture::Repondeur r;
        r.reponses << QMessageBox::Cancel;
        CDAjoutVin dlg(nullptr, CDAjoutVin::Mode::Creation);
        QVERIFY(dlg.Initialise());
        dlg.show();
        Tape(dlg.m_NomVin, "Neuf");
        Tape(dlg.m_Appellation, "Premier");
        QVERIFY(Choisit(dlg.m_CbCouleur, "Blanc"));
        QVERIFY(Choisit(dlg.m_CbPays, "FR - FRANCE"));
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.boites.size(), 1);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.m_NomVin->text(), QString("Neuf"));
        QCOMPARE(Types(), avant);
    }

    // Each row stores Etat and Nic on the last row of "Valais", then expects the colour and
    // country shown. An Etat with no colour, or a code in no list label, shows an empty text.
    void modificationMontreLeVin_data()
    {
        // clang-format off
        QTest::addColumn<QString>("etat");
        QTest::addColumn<QString>("nic");
        QTest::addColumn<QString>("couleur");
        QTest::addColumn<QString>("pays");
        QTest::newRow("rosé, Suisse") << "2" << "CHE" << "Rosé" << "CHE - SUISSE";
        QTest::newRow("autres, Italie") << "3" << "IT" << "Autres" << "IT - ITALIE";
        // The code is the whole code, not its first letters.
        QTest::newRow("code de deux lettres d'un code de trois") << "0" << "CH" << "Rouge" << "";
        QTest::newRow("couleur inconnue") << "7" << "FR" << "" << "FR - FRANCE";
        // clang-format on
    }
    void modificationMontreLeVin()
    {
        QFETCH(QString, etat);
        QFETCH(QString, nic);
        QFETCH(QString, couleur);
        QFETCH(QString, pays);
        Fixture::CaveRef base;
        Fixture::AjouteType("Valais", "Fendant", "1", "FR");
        Fixture::AjouteType("Valais", "Dôle", etat, nic); // the last row read gives colour and country
        Modif m("Valais");
        CDAjoutVin& dlg = m.dlg;
        QCOMPARE(dlg.windowTitle(), QString("Modificattion d'un Vin"));
        QCOMPARE(dlg.m_BOk->text(), QString("Modifier"));
        QCOMPARE(dlg.m_Consigne->text(), QString("Vous pouvez modifier les renseignements un par un ou l'ensemble"));
        QCOMPARE(dlg.m_Consigne2->text(),
                 QString("Choisissez l'Appelation dont vous voulez changer le nom du VIN si '_TOUTES' = toutes"));
        QVERIFY(!dlg.m_Appellation->isVisible());
        QVERIFY(dlg.m_CbAppellation->isVisible());
        QCOMPARE(dlg.m_NomVin->text(), QString("Valais"));
        // The appellation combo starts with "_TOUTES", then lists the type's appellations sorted.
        QCOMPARE(Fixture::Elements(dlg.m_CbAppellation), (QStringList{"_TOUTES", "Dôle", "Fendant"}));
        QCOMPARE(dlg.m_CbCouleur->currentText(), couleur);
        QCOMPARE(dlg.m_CbPays->currentText(), pays);
        Fixture::Capture(&dlg, "ajoutvin-modification");
    }

    // A name longer than the field's limit, stored by another hand, is shown
    // whole: "Modifier" must not cut it.
    void nomLongMontreEntier()
    {
        Fixture::CaveRef base;
        const QString long_ = "Vin de pays des coteaux de l'Ardèche méridionale et des Cévennes";
        QVERIFY(long_.size() > 55);
        // "Rouge" is used as the appellation here so that the check below can find this one row by
        // it.
        Fixture::AjouteType(long_, "Rouge", "0", "FR");
        Fixture::Repondeur r;
        Modif m(long_);
        QCOMPARE(m.dlg.m_NomVin->text(), long_);
        // Changing only the colour to Blanc must store Etat 1 under the long name, uncut.
        QVERIFY(Choisit(m.dlg.m_CbCouleur, "Blanc"));
        QTest::mouseClick(m.dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes().last(), SuccesModif);
        QCOMPARE(Fixture::Lignes("SELECT Type, Etat FROM TYPEVIN WHERE Appellation = 'Rouge'"),
                 QStringList{long_ + "|1"});
        // A shorter type chosen next has the usual limit again.
        QVERIFY(Clique(m.dlg.m_ListeVin, "Jura"));
        // Loading another type brings back the usual limit of 55.
        QCOMPARE(m.dlg.m_NomVin->maxLength(), 55);
    }

    // Every row of the type, or one appellation's; the estates follow
    // when the type's old name is gone.
    void renomme_data()
    {
        // clang-format off
        QTest::addColumn<QString>("ancien");
        QTest::addColumn<QString>("appellation");
        QTest::addColumn<QString>("nouveau");
        QTest::addColumn<QStringList>("appellations"); // of the rows renamed
        QTest::addColumn<QStringList>("domaines");     // DOMAINES after
        const QStringList base = {"Château Margaux|Bordeaux", "Château X Grand|Bordeaux", "Château d'Arlay|Jura",
                                  "Domaine de Montbourgeau|Jura", "Clos des Vignes|Bordeaux Rouge"};
        const QStringList jura = {"Arbois",         "Côtes du Jura",  "L'Étoile",    "Crémant du Jura",
                                  "Château-Chalon", "Macvin du Jura", "Arbois Rouge"};
        QStringList arbois = base;
        arbois[2] = "Château d'Arlay|Franche-Comté";
        arbois[3] = "Domaine de Montbourgeau|Franche-Comté";
        QTest::newRow("un vin d'un mot, toutes") << "Jura" << "_TOUTES" << "Franche-Comté" << jura << arbois;
        // The new purchase page reads the estates under the first word: it stays.
        QTest::newRow("même premier mot") << "Jura" << "_TOUTES" << "Jura d'Arbois" << jura << base;
        QTest::newRow("une casse") << "Jura" << "_TOUTES" << "JURA" << jura << base;
        // "Bordeaux Blanc" still finds its estates under "Bordeaux".
        QStringList bordeaux = base;
        bordeaux[4] = "Clos des Vignes|Graves Saint-Émilion";
        QTest::newRow("un vin de deux mots, toutes") << "Bordeaux Rouge" << "_TOUTES" << "Graves Saint-Émilion"
                                                     << QStringList() << bordeaux;
        QTest::newRow("une appellation") << "Jura" << "L'Étoile" << "Étoile du Jura" << QStringList{"L'Étoile"} << base;
        // clang-format on
    }
    void renomme()
    {
        QFETCH(QString, ancien);
        QFETCH(QString, appellation);
        QFETCH(QString, nouveau);
        QFETCH(QStringList, appellations);
        QFETCH(QStringList, domaines);
        Fixture::CaveRef base;
        // Adds an estate stored under the full two-word type, which only the "Bordeaux Rouge" row
        // expects to move.
        g_pAccesBase->Execute("INSERT INTO DOMAINES (Domaine, Type) VALUES ('Clos des Vignes', 'Bordeaux Rouge')");
        const int lignesAncien = Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Type = ?", {ancien}).toInt();
        const int total = Fixture::Compte("TYPEVIN");
        Fixture::Achat achat;
        // The purchase points at the old type's lowest Index. At the end it must still point at
        // that Index, since a rename updates rows in place.
        achat.relType = Fixture::Valeur("SELECT min([Index]) FROM TYPEVIN WHERE Type = ?", {ancien}).toInt();
        const int cle = Fixture::AjouteAchat(achat);
        Fixture::Repondeur r;
        Modif m(ancien);
        CDAjoutVin& dlg = m.dlg;
        Tape(dlg.m_NomVin, nouveau);
        QVERIFY(Choisit(dlg.m_CbPays, "IT - ITALIE"));
        QVERIFY(Choisit(dlg.m_CbAppellation, appellation));
        // The colour and its code are read from the dialog as loaded, since the renamed rows must
        // carry that code as Etat.
        const QString couleur = dlg.m_CbCouleur->currentText();
        const QString code = dlg.CodeCouleur();
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(
            r.Textes(),
            (QStringList{Confirmation("Merci de confirmer cette Modification !", nouveau, appellation, "IT", couleur),
                         SuccesModif}));
        QCOMPARE(r.boites[1].titre, QString("Information"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // A rename adds and removes no row.
        QCOMPARE(Fixture::Compte("TYPEVIN"), total);
        const int changees = Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Type = ?", {nouveau}).toInt();
        // "_TOUTES" renames every row of the old type; any other choice renames exactly one.
        QCOMPARE(changees, appellation == "_TOUTES" ? lignesAncien : 1);
        if (!appellations.isEmpty()) {
            QStringList attendues;
            for (const QString& a : appellations)
                attendues << nouveau + "|" + a + "|" + code + "|IT";
            QStringList vues =
                Fixture::Lignes("SELECT Type, Appellation, Etat, Nic FROM TYPEVIN WHERE Type = ?", {nouveau});
            // The query has no ORDER BY, so both lists are sorted before comparing.
            attendues.sort();
            vues.sort();
            QCOMPARE(vues, attendues);
        }
        QCOMPARE(Domaines(), domaines);
        // The purchase keeps its row, whatever its name now.
        QCOMPARE(Fixture::Valeur("SELECT RelType FROM CAVE WHERE [Index] = ?", {cle}).toInt(), achat.relType);
    }

    void fusionDemandee_data()
    {
        QTest::addColumn<bool>("oui");
        QTest::newRow("non") << false;
        QTest::newRow("oui") << true;
    }
    // Renaming "Bordeaux Rosé" to an existing type in another letter case raises a Yes/No question
    // after the confirmation. No leaves everything as it was. Yes moves every row to the stored
    // spelling.
    void fusionDemandee()
    {
        QFETCH(bool, oui);
        Fixture::CaveRef base;
        const QStringList avant = Types();
        const int roses = Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Type = 'Bordeaux Rosé'").toInt();
        const int rouges = Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Type = 'Bordeaux Rouge'").toInt();
        Fixture::Repondeur r;
        // Answers are given in order: Ok to the confirmation, then the merge answer.
        r.reponses << QMessageBox::Ok << (oui ? QMessageBox::Yes : QMessageBox::No);
        Modif m("Bordeaux Rosé");
        Tape(m.dlg.m_NomVin, "bordeaux rouge");
        QVERIFY(Choisit(m.dlg.m_CbPays, "FR - FRANCE"));
        QTest::mouseClick(m.dlg.m_BOk, Qt::LeftButton);
        QVERIFY(r.Textes().size() >= 2);
        // The question names the type with its stored spelling, not the one typed.
        QCOMPARE(r.Textes()[1],
                 QString("Le vin « Bordeaux Rouge » existe déjà : les appellations modifiées lui seront "
                         "réunies.\nVoulez-vous continuer ?"));
        QCOMPARE(r.boites[1].boutons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(r.boites[1].icone, QMessageBox::Question);
        if (!oui) {
            QCOMPARE(r.boites.size(), 2);
            QVERIFY(m.dlg.isVisible());
            QCOMPARE(Types(), avant);
            return;
        }
        QCOMPARE(r.Textes().last(), SuccesModif);
        // The rows take the spelling of the type they join.
        QCOMPARE(Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Type = 'Bordeaux Rouge'").toInt(), roses + rouges);
        QCOMPARE(Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Type = 'Bordeaux Rosé'").toInt(), 0);
    }

    // An empty or blank name is refused with the "Erreur" title, while a missing colour or country
    // uses "Attention". With no type clicked, no box at all is expected.
    void refusModification_data()
    {
        // clang-format off
        QTest::addColumn<QString>("vin");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("sansCouleur");
        QTest::addColumn<bool>("sansPays");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("titre");
        QTest::newRow("nom vide") << "Jura" << "" << false << false << "Vous devez sélectioner le vin à modifier"
                                  << "Erreur";
        QTest::newRow("nom de blancs") << "Jura" << "   " << false << false << "Vous devez sélectioner le vin à modifier"
                                       << "Erreur";
        QTest::newRow("sans couleur") << "Jura" << "Jura" << true << false << "Vous devez donner une couleur à ce vin"
                                      << "Attention";
        QTest::newRow("sans pays") << "Jura" << "Jura" << false << true << "Vous devez donner un Pays d'origine à ce vin"
                                   << "Attention";
        QTest::newRow("aucun vin choisi") << "" << "Jura" << false << false << "" << "";
        // clang-format on
    }
    void refusModification()
    {
        QFETCH(QString, vin);
        QFETCH(QString, nom);
        QFETCH(bool, sansCouleur);
        QFETCH(bool, sansPays);
        QFETCH(QString, texte);
        QFETCH(QString, titre);
        Fixture::CaveRef base;
        const QStringList avant = Types();
        Fixture::Repondeur r;
        Modif m(vin);
        Tape(m.dlg.m_NomVin, nom);
        if (!sansPays)
            Choisit(m.dlg.m_CbPays, "FR - FRANCE");
        else
            m.dlg.m_CbPays->setCurrentIndex(-1);
        if (sansCouleur)
            m.dlg.m_CbCouleur->setCurrentIndex(-1);
        else
            Choisit(m.dlg.m_CbCouleur, "Blanc");
        QTest::mouseClick(m.dlg.m_BOk, Qt::LeftButton);
        // An empty expected text means the click must raise no box.
        QCOMPARE(r.Textes(), texte.isEmpty() ? QStringList() : QStringList{texte});
        if (!titre.isEmpty())
            QCOMPARE(r.boites[0].titre, titre);
        QVERIFY(m.dlg.isVisible());
        QCOMPARE(Types(), avant);
    }

    // The rename is one write: a refused estate rename takes back the types'.
    void renommageToutOuRien()
    {
        Fixture::CaveRef base;
        // Renaming "Jura" to "Arbois" changes the first word, so its estates must be updated too.
        // That UPDATE is refused, and the types' rename must be undone with it.
        Fixture::RefuseEcritures("DOMAINES", "UPDATE");
        const QStringList avant = Types();
        const QStringList domaines = Domaines();
        Fixture::Repondeur r;
        Modif m("Jura");
        Tape(m.dlg.m_NomVin, "Arbois");
        QVERIFY(Choisit(m.dlg.m_CbPays, "FR - FRANCE"));
        QTest::mouseClick(m.dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes().last(), QString("Impossible d'écrire l'enregistrement Applelation"));
        QCOMPARE(r.boites.last().titre, QString("Erreur"));
        QVERIFY(m.dlg.isVisible());
        QCOMPARE(Types(), avant);
        QCOMPARE(Domaines(), domaines);
    }

    void sansPays()
    {
        // On this base the country combo is empty, so a creation otherwise complete is refused for
        // lack of a country.
        Fixture::BaseOuverte base("6.00", true);
        Fixture::Repondeur r;
        CDAjoutVin dlg(nullptr, CDAjoutVin::Mode::Creation);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(dlg.m_CbPays->count(), 0);
        Tape(dlg.m_NomVin, "Neuf");
        Tape(dlg.m_Appellation, "Premier");
        QVERIFY(Choisit(dlg.m_CbCouleur, "Rouge"));
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Vous devez donner un Pays d'origine à ce vin"});
    }

    // Real boxes: the confirmation, then the success.
    void vraiesBoites()
    {
        Fixture::CaveRef base;
        auto vues = std::make_shared<QStringList>();
        // Two real boxes, each answered Ok; `vues` gets a "title|text" entry for each.
        Fixture::RepondVraiesBoites(vues, {QMessageBox::Ok, QMessageBox::Ok});
        CDAjoutVin dlg(nullptr, CDAjoutVin::Mode::Creation);
        QVERIFY(dlg.Initialise());
        dlg.show();
        Tape(dlg.m_NomVin, "Côte d'Or");
        Tape(dlg.m_Appellation, "Saint-Émilion Grand Cru");
        QVERIFY(Choisit(dlg.m_CbCouleur, "Rouge"));
        QVERIFY(Choisit(dlg.m_CbPays, "FR - FRANCE"));
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(*vues,
                 (QStringList{"Attention|"
                                  + Confirmation("Merci de confirmer cette Création !", "Côte d'Or",
                                                 "Saint-Émilion Grand Cru", "FR", "Rouge"),
                              "Information|" + Succes}));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Rouge is stored as Etat "0". The SQL literal doubles the apostrophe of "Côte d'Or".
        QCOMPARE(Fixture::Valeur("SELECT Etat FROM TYPEVIN WHERE Type = 'Côte d''Or'").toString(), QString("0"));
    }
};

TONNELIX_TEST(TestAjoutVin)
#include "tst_ajoutvin.moc"
