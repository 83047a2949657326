// The manual update of the racks: picking a purchase, its counters, adding
// and removing bottles by hand, changing racks, through the real dialog.
#include "casiers.h"
#include "cellar/racks/majrange.h"
#include "cellar/racks/textecoupe.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "core/icones.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeWidget>

using Casiers::Cave;

namespace {

// Wraps the real update dialog for one test: it is built on the stack, and the pointers to its
// list, grid and three combo boxes are found by object name. Each test fills the cave and the
// settings before making one. The pointers belong to the dialog and are valid only while this Maj
// lives.
struct Maj {
    CDMajRange dlg;
    QTreeWidget* liste;
    CGrilleCasier* grille;
    QComboBox* casier;
    QComboBox* colonnes;
    QComboBox* rangees;

    Maj()
    {
        liste = dlg.findChild<QTreeWidget*>("m_ListRangementMaj");
        grille = dlg.findChild<CGrilleCasier*>("m_Cadre");
        casier = dlg.findChild<QComboBox*>("m_CbCasier");
        colonnes = dlg.findChild<QComboBox*>("m_CbColonne");
        rangees = dlg.findChild<QComboBox*>("m_CbRangee");
        // The lookups do not need the dialog shown. It is shown last so the simulated clicks land
        // on widgets that are laid out and visible, which visualItemRect needs.
        dlg.show();
    }
    // Clicks the purchase of that name in the list.
    void Choisit(const QString& nom)
    {
        // Matches the whole text of column 0. A failed QVERIFY2 returns only from this helper, so
        // the failure is recorded with the name while the calling test carries on.
        const QList<QTreeWidgetItem*> items = liste->findItems(nom, Qt::MatchExactly, 0);
        QVERIFY2(items.size() == 1, qPrintable(nom));
        // The click goes to the viewport at the centre of the item, so the dialog's own selection
        // handling runs as it would for a user.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(items[0]).center());
    }
    // Placed, in stock, to place, as the three labels read.
    QStringList Compteurs() const
    {
        // Before any purchase is chosen, these labels hold only their captions (see compteurs).
        return {dlg.findChild<QLabel*>("m_NbRange")->text(), dlg.findChild<QLabel*>("m_NbStock")->text(),
                dlg.findChild<QLabel*>("m_NbARanger")->text()};
    }
    // Names every cell in the 25 by 25 range whose grid state equals etat, as far as Y25. The
    // range reaches past the shown rack, so a placement at Y25 is still found.
    QStringList Cases(int etat) const
    {
        QStringList res;
        for (int x = 1; x <= 25; ++x)
            for (int y = 1; y <= 25; ++y)
                if (grille->Etat(x, y) == etat)
                    res << Casiers::NomCase(x, y);
        // Sorted so results do not depend on scan order. The sort compares strings, so "A10" comes
        // before "A2"; the expected lists are written in that order.
        res.sort();
        return res;
    }
    // Clicks OK. In limiteDesBouteillesARanger the dialog is still visible afterwards, so this
    // saves without closing.
    void Enregistre() { QTest::mouseClick(dlg.findChild<QPushButton*>("IDOK"), Qt::LeftButton); }
};

// The three label texts expected once a purchase is chosen. aRanger may be negative: Compteurs(3,
// 1, -2) reads "Nbr de vin à ranger : -2".
QStringList Compteurs(int ranges, int stock, int aRanger)
{
    return {QStringLiteral("Nbr de vin rangés : %1").arg(ranges), QStringLiteral("Nbr de vin en stock : %1").arg(stock),
            QStringLiteral("Nbr de vin à ranger : %1").arg(aRanger)};
}

// Compared exactly with the texts the Repondeur recorded, so these must match the dialog character
// for character, including the newline in PasDeVin.
const QString PlusDeBouteille = QStringLiteral("Vous avez ranger toutes les bouteilles de ce vin !");
const QString PasDeVin = QStringLiteral("Vous devez pour mettre à jour\nsélectionner un vin dans la liste");

} // namespace

class TestMajRange : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. It erases the settings so a rack size written by
    // one test, such as Casier1 "10-05", does not reach the next.
    void init() { Fixture::EffaceReglages(); }

    // Placements are written "wine@rack:cell". The counters count the purchase's rows in every
    // rack, but only its rack-1 cells show as selected. First row: P has four rows, so 4 placed, 6
    // in stock and 6 - 4 = 2 to place, and only A1 and B2 are in rack 1.
    void compteurs_data()
    {
        QTest::addColumn<int>("stock");
        QTest::addColumn<QStringList>("placements");
        QTest::addColumn<QStringList>("compteurs");
        QTest::addColumn<QStringList>("selection"); // cells of P shown in rack 1
        QTest::newRow("6 en stock, 4 rangés dont 2 ici")
            << 6 << QStringList{"P@1:A1", "P@1:B2", "P@2:A1", "P@3:C3", "F@1:A2"} << Compteurs(4, 6, 2)
            << QStringList{"A1", "B2"};
        // Never placed: 0 placed and all 5 in stock left to place. F's row does not count.
        QTest::newRow("jamais rangé") << 5 << QStringList{"F@1:A2"} << Compteurs(0, 5, 5) << QStringList{};
        // To place is stock minus placed with no floor: 1 - 3 = -2.
        QTest::newRow("plus de rangés que de stock") << 1 << QStringList{"P@1:A1", "P@1:B3", "P@4:A1", "F@1:A2"}
                                                     << Compteurs(3, 1, -2) << QStringList{"A1", "B3"};
        // Y25 still counts (2 placed, 4 - 2 = 2 to place) and still reads as selected.
        QTest::newRow("hors du rayonnage affiché")
            << 4 << QStringList{"P@1:Y25", "P@1:A1", "F@1:A2"} << Compteurs(2, 4, 2) << QStringList{"A1", "Y25"};
    }
    void compteurs()
    {
        QFETCH(int, stock);
        QFETCH(QStringList, placements);
        QFETCH(QStringList, compteurs);
        QFETCH(QStringList, selection);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::CaveTroisVins cave(stock);
        cave.Place(placements);
        Maj m;
        // Before the click only the captions show, with no numbers.
        QCOMPARE(m.Compteurs(), (QStringList{"Nbr Rangée :", "Nbr en Stock :", "Nbr à ranger :"}));
        m.Choisit("Château Pétrus");
        QCOMPARE(m.Compteurs(), compteurs);
        QCOMPARE(m.Cases(CaseSelection), selection);
        // F's bottle at A2 reads CaseBlanc at (2, 1), so the first index is the number and the
        // second the row letter.
        QCOMPARE(m.grille->Etat(2, 1), int(CaseBlanc));
        QCOMPARE(r.boites.size(), 0);
        // No recordset is left open once the counters are read.
        QVERIFY(!g_pAccesBase->m_pRecordset);
    }

    // The bottles to place are a limit; taking a mark off makes room again.
    void limiteDesBouteillesARanger()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::CaveTroisVins cave;
        cave.Place({"P@1:A1", "P@1:B2", "P@2:A1", "P@3:C3"});
        Maj m;
        m.Choisit("Château Pétrus");
        // With 6 in stock and 4 placed there are 2 to place; marking C1 and C2 uses both, giving
        // 4, 6, 0.
        Casiers::Clique(m.grille, "C1");
        Casiers::Clique(m.grille, "C2");
        QCOMPARE(m.Compteurs(), Compteurs(4, 6, 0));
        // A third mark is refused with a critical box, and the marks stay C1 and C2.
        Casiers::Clique(m.grille, "C3");
        QCOMPARE(r.Textes(), QStringList{PlusDeBouteille});
        QCOMPARE(r.boites[0].titre, QString("Attention !"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Critical);
        QCOMPARE(m.Cases(CaseMarquee), (QStringList{"C1", "C2"}));
        // Clicking a marked cell again takes the mark off and gives one place back (to place 1),
        // so C3 is accepted next.
        Casiers::Clique(m.grille, "C1");
        QCOMPARE(m.Compteurs(), Compteurs(4, 6, 1));
        Casiers::Clique(m.grille, "C3");
        QCOMPARE(m.Cases(CaseMarquee), (QStringList{"C2", "C3"}));
        // Only the marks still on, C2 and C3, are written. After the save the counters are read
        // again (6 placed) and the saved cells turn from marked to selected.
        m.Enregistre();
        QVERIFY(m.dlg.isVisible());
        QCOMPARE(cave.Placements(), Casiers::Trie({"P@1:A1", "P@1:B2", "P@2:A1", "P@3:C3", "P@1:C2", "P@1:C3"}));
        // The counters are counted again from what is stored.
        QCOMPARE(m.Compteurs(), Compteurs(6, 6, 0));
        QCOMPARE(m.Cases(CaseSelection), (QStringList{"A1", "B2", "C2", "C3"}));
        QCOMPARE(m.Cases(CaseMarquee), QStringList{});
    }

    // "Remplir la ligne" with 3 to place on a row of 10 empty cells.
    void remplirLaLigneAvecTroisARanger()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        // Stock 3 and nothing placed. Casier1 set to "10-05" gives a 10-column grid before the
        // dialog is made.
        Casiers::CaveTroisVins cave(3);
        Profil::EcritTexte(Profil::Config, "Casier1", "10-05");
        Maj m;
        QCOMPARE(m.grille->NbColonnes(), 10);
        m.Choisit("Château Pétrus");
        // The fill from B1 stops after three cells, B1 to B3, when nothing is left to place, and
        // shows the same box as a refused click.
        Casiers::Remplit(m.grille, "B1", true);
        QCOMPARE(m.Cases(CaseMarquee), (QStringList{"B1", "B2", "B3"}));
        QCOMPARE(r.Textes(), QStringList{PlusDeBouteille});
        QCOMPARE(m.Compteurs(), Compteurs(0, 3, 0));
        m.Enregistre();
        QCOMPARE(cave.Placements(), (QStringList{"P@1:B1", "P@1:B2", "P@1:B3"}));
        QCOMPARE(m.Compteurs(), Compteurs(3, 3, 0));
        // A fill on an occupied cell does nothing, not even the box.
        r.Vide();
        // B1 is now a stored bottle of the purchase, so this fill neither marks nor warns.
        Casiers::Remplit(m.grille, "B1", false);
        QCOMPARE(r.boites.size(), 0);
        QCOMPARE(m.Cases(CaseMarquee), QStringList{});
        // The size is written by its own button only.
        QCOMPARE(Casiers::Reglage(1), QString("10-05"));
    }

    // Removing stored bottles: those of the purchase move its counters,
    // others do not; a second click takes the removal mark off.
    void retraitDeBouteilles()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::CaveTroisVins cave;
        // X gets a row in the rack whose CAVE row is then deleted, so A4 holds a bottle with no
        // wine and reads CaseInconnue.
        const int x = cave.Ajoute("X", "Vin bu", "0");
        cave.Place({"P@1:A1", "P@1:B2", "P@2:A1", "P@3:C3", "F@1:A2", "G@1:A3", "X@1:A4"});
        g_pAccesBase->Execute("DELETE FROM CAVE WHERE [Index] = ?", {x});
        Maj m;
        m.Choisit("Château Pétrus");
        QCOMPARE(m.grille->Etat(4, 1), int(CaseInconnue));
        // A click on one of the purchase's own bottles marks it for removal. Placed drops to 3 and
        // to place rises to 3.
        Casiers::Clique(m.grille, "A1");
        QCOMPARE(m.grille->Etat(1, 1), int(CaseASupprimer));
        QCOMPARE(m.Compteurs(), Compteurs(3, 6, 3));
        Casiers::Clique(m.grille, "A1");
        QCOMPARE(m.grille->Etat(1, 1), int(CaseSelection));
        QCOMPARE(m.Compteurs(), Compteurs(4, 6, 2));
        // A2 (F) and A4 (unknown) can be marked too. A3 clicked twice goes back to its stored
        // state, CaseRose.
        Casiers::Clique(m.grille, "A2");
        Casiers::Clique(m.grille, "A3");
        Casiers::Clique(m.grille, "A3");
        QCOMPARE(m.grille->Etat(3, 1), int(CaseRose));
        Casiers::Clique(m.grille, "A4");
        Casiers::Clique(m.grille, "B2");
        QCOMPARE(m.Cases(CaseASupprimer), (QStringList{"A2", "A4", "B2"}));
        // Of the three marked for removal only B2 is P's, so the counters move once: 4 - 1 = 3
        // placed and 3 to place.
        QCOMPARE(m.Compteurs(), Compteurs(3, 6, 3));
        const QImage img = m.grille->grab().toImage();
        QCOMPARE(img.pixelColor(Casiers::Centre(m.grille, "A2")), QColor(0, 0, 0));
        Fixture::Capture(&m.dlg, "majrange-retrait");
        m.Enregistre();
        // The save deletes A2, A4 and B2 and keeps G at A3. Rack 1 then shows only A1 as P's.
        QCOMPARE(cave.Placements(), Casiers::Trie({"P@1:A1", "P@2:A1", "P@3:C3", "G@1:A3"}));
        QCOMPARE(m.Compteurs(), Compteurs(3, 6, 3));
        QCOMPARE(m.Cases(CaseSelection), QStringList{"A1"});
        QCOMPARE(r.boites.size(), 0);
    }

    // A colour code outside "0" to "3" is a bottle like the others: it is
    // never taken for a bottle marked for removal, so a save keeps it.
    void codeCouleurInconnuNeSupprimeRien()
    {
        Fixture::BaseOuverte b;
        Casiers::CaveTroisVins cave;
        // Colour code "6" reads CaseRose at A5 like any stored bottle. Saving a new mark at C3
        // leaves that row in place.
        cave.Ajoute("C", "Code six", "6");
        cave.Place({"C@1:A5", "P@1:A1"});
        Maj m;
        m.Choisit("Château Pétrus");
        QCOMPARE(m.grille->Etat(5, 1), int(CaseRose));
        Casiers::Clique(m.grille, "C3");
        m.Enregistre();
        QCOMPARE(cave.Placements(), (QStringList{"C@1:A5", "P@1:A1", "P@1:C3"}));
    }

    // Two rows on one cell: marking it for removal and saving deletes one;
    // the other shows again.
    void deuxBouteillesSurUneCase()
    {
        Fixture::BaseOuverte b;
        Casiers::CaveTroisVins cave;
        // Two rows on C3 show as one CaseRose cell. One click marks it, and the save deletes G's
        // row, so F's remains and the cell reads CaseBlanc.
        cave.Place({"F@1:C3", "G@1:C3"});
        Maj m;
        m.Choisit("Château Pétrus");
        QCOMPARE(m.grille->Etat(3, 3), int(CaseRose));
        Casiers::Clique(m.grille, "C3");
        m.Enregistre();
        QCOMPARE(cave.Placements(), QStringList{"F@1:C3"});
        QCOMPARE(m.grille->Etat(3, 3), int(CaseBlanc));
    }

    // Changing racks with marks: Yes writes them to the rack that was shown,
    // No drops them, Cancel keeps the rack and the marks on screen.
    void changementDeCasier_data()
    {
        // Each row queues one answer for the change prompt, then lists the rack expected on
        // screen, the stored rows, the counters and the states in that rack.
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QString>("casierAffiche");
        QTest::addColumn<QStringList>("apres");
        QTest::addColumn<QStringList>("compteurs");
        QTest::addColumn<QStringList>("marques");
        QTest::addColumn<QStringList>("selection");
        // Yes writes both changes to rack 1: P@1:A3 is added and P@1:A1 is gone. Rack 2 then shows
        // P's A1 there, with 2 placed in all.
        QTest::newRow("Oui") << int(QMessageBox::Yes) << "2" << QStringList{"F@1:B1", "P@1:A3", "P@2:A1"}
                             << Compteurs(2, 6, 4) << QStringList{} << QStringList{"A1"};
        // No writes nothing. Rack 2 shows with P still at 1:A1 and 2:A1, so 2 placed and 6 - 2 = 4
        // to place.
        QTest::newRow("Non") << int(QMessageBox::No) << "2" << QStringList{"F@1:B1", "P@1:A1", "P@2:A1"}
                             << Compteurs(2, 6, 4) << QStringList{} << QStringList{"A1"};
        // Cancel keeps rack 1 and both marks. From 2, 6, 4, the A3 mark makes 2, 6, 3, and A1
        // marked for removal makes 1, 6, 4. A1 is therefore not selected and A3 is marked.
        QTest::newRow("Annuler") << int(QMessageBox::Cancel) << "1" << QStringList{"F@1:B1", "P@1:A1", "P@2:A1"}
                                 << Compteurs(1, 6, 4) << QStringList{"A3"} << QStringList{};
    }
    void changementDeCasier()
    {
        QFETCH(int, reponse);
        QFETCH(QString, casierAffiche);
        QFETCH(QStringList, apres);
        QFETCH(QStringList, compteurs);
        QFETCH(QStringList, marques);
        QFETCH(QStringList, selection);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        // Queued before anything is shown, so the first box gets this answer.
        r.reponses << QMessageBox::StandardButton(reponse);
        Casiers::CaveTroisVins cave;
        cave.Place({"P@1:A1", "P@2:A1", "F@1:B1"});
        Profil::EcritTexte(Profil::Config, "Casier2", "10-05");
        Maj m;
        m.Choisit("Château Pétrus");
        Casiers::Clique(m.grille, "A3");
        Casiers::Clique(m.grille, "A1"); // to remove, not saved on any answer
        Casiers::Choisit(m.casier, "2");
        // Exactly one box, the question with three buttons, whatever the answer.
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].texte,
                 QString("Si vous changez de Casier sans enregistrer vous perdrez vos modifs\nEnregistrer ?"));
        QCOMPARE(r.boites[0].titre, QString("Information !"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Question);
        QCOMPARE(r.boites[0].boutons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(m.casier->currentText(), casierAffiche);
        QCOMPARE(cave.Placements(), apres);
        QCOMPARE(m.Compteurs(), compteurs);
        QCOMPARE(m.Cases(CaseMarquee), marques);
        QCOMPARE(m.Cases(CaseSelection), selection);
        // Rack 2 was set to 10-05; rack 1 has no setting and shows 14 columns, and the column list
        // follows the grid.
        QCOMPARE(m.grille->NbColonnes(), casierAffiche == "2" ? 10 : 14);
        QCOMPARE(m.colonnes->currentText(), casierAffiche == "2" ? QString("10") : QString("14"));
        // A save now writes to the rack shown.
        Casiers::Clique(m.grille, "E5");
        m.Enregistre();
        QVERIFY(cave.Placements().contains("P@" + casierAffiche + ":E5"));
    }

    void sansVinChoisi()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::CaveTroisVins cave;
        // F at A1, and no purchase is chosen.
        cave.Place("F@1:A1");
        Maj m;
        Casiers::Clique(m.grille, "B2");
        Casiers::Clique(m.grille, "A1");
        Casiers::Remplit(m.grille, "C1", true);
        // A click on an empty cell, a click on a stored one and a fill each give the same box. The
        // grid keeps B2 empty, A1 CaseBlanc and nothing marked.
        QCOMPARE(r.Textes(), (QStringList{PasDeVin, PasDeVin, PasDeVin}));
        QCOMPARE(r.boites[0].titre, QString("Attention !"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Critical);
        QCOMPARE(m.grille->Etat(2, 2), int(CaseVide));
        QCOMPARE(m.grille->Etat(1, 1), int(CaseBlanc));
        QCOMPARE(m.Cases(CaseMarquee), QStringList{});
    }

    // The size button writes the lists' size for the rack shown.
    void boutonDeTaille()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::CaveTroisVins cave;
        Maj m;
        // Changing the lists resizes the grid at once without touching the settings, and OK does
        // not write the size either.
        Casiers::Choisit(m.colonnes, "10");
        Casiers::Choisit(m.rangees, "05");
        QCOMPARE(m.grille->NbColonnes(), 10);
        QCOMPARE(m.grille->NbRangees(), 5);
        QCOMPARE(Casiers::Reglage(1), QString("(aucun)"));
        m.Enregistre();
        QCOMPARE(Casiers::Reglage(1), QString("(aucun)"));
        // Only m_BEnregConfig writes the size, as "columns-rows" for the rack shown.
        QTest::mouseClick(m.dlg.findChild<QPushButton*>("m_BEnregConfig"), Qt::LeftButton);
        QCOMPARE(Casiers::Reglage(1), QString("10-05"));
        // Queued in case the rack change asks. Rack 3 has no setting and shows 14 columns, which
        // the button writes as "14-14".
        r.reponses << QMessageBox::No;
        Casiers::Choisit(m.casier, "3");
        QCOMPARE(m.colonnes->currentText(), QString("14"));
        QTest::mouseClick(m.dlg.findChild<QPushButton*>("m_BEnregConfig"), Qt::LeftButton);
        QCOMPARE(Casiers::Reglage(3), QString("14-14"));
        QCOMPARE(m.colonnes->toolTip(), QString("Nb de colonne de votre casier"));
    }

    // The size button on a full disk: the box, owned by the dialog; the
    // lists keep the size chosen, the settings the one stored.
    void boutonDeTailleNonEnregistre()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::CaveTroisVins cave;
        Profil::EcritTexte(Profil::Config, "Casier1", "10-05");
        const QByteArray avant = Fixture::FichierReglages();
        Maj m;
        // 12 is chosen while the settings say 10.
        Casiers::Choisit(m.colonnes, "12");
        {
            // The write fails only inside this block. The checks come after it so reading the
            // settings works normally.
            Fixture::DisquePlein plein;
            QTest::mouseClick(m.dlg.findChild<QPushButton*>("m_BEnregConfig"), Qt::LeftButton);
        }
        // The box text comes from Profil::TexteEchec and its owner is the dialog. The settings
        // file is unchanged to the byte.
        QCOMPARE(r.Textes(), QStringList{Profil::TexteEchec("La taille du casier 1 n'est pas enregistrée.")});
        QCOMPARE(r.boites[0].proprietaire, &m.dlg);
        QCOMPARE(m.colonnes->currentText(), QString("12"));
        QCOMPARE(Casiers::Reglage(1), QString("10-05"));
        QCOMPARE(Fixture::FichierReglages(), avant);
    }

    void listeDesAchats()
    {
        Fixture::BaseOuverte b;
        Cave cave;
        // Five purchases added in an order that is not alphabetical, and the list keeps that
        // order.
        cave.Ajoute("R", "Margaux", "0", 6, 2010);
        cave.Ajoute("W", "Meursault", "1", 6, 2012);
        cave.Ajoute("A", "Vin de paille", "3", 6, 2001);
        cave.Ajoute("Z", "Code inconnu", "9", 6, 1999);
        cave.Ajoute("S", "Tavel", "2", 6, 2021);
        Maj m;
        QCOMPARE(m.liste->topLevelItemCount(), 5);
        QCOMPARE(m.liste->headerItem()->text(0), QString("Nom"));
        QCOMPARE(m.liste->headerItem()->text(1), QString("Appellation"));
        QCOMPARE(m.liste->headerItem()->text(2), QString("Millesime"));
        QVERIFY(m.liste->isColumnHidden(3));
        QCOMPARE(m.liste->selectionMode(), QAbstractItemView::ExtendedSelection);
        // Each header readable, and the three columns shown without scrolling.
        QCoreApplication::processEvents();
        int largeurs = 0;
        for (int c = 0; c < 3; ++c) {
            QVERIFY(m.liste->columnWidth(c) >= m.liste->header()->sectionSizeHint(c));
            largeurs += m.liste->columnWidth(c);
        }
        QVERIFY2(largeurs <= m.liste->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(largeurs).arg(m.liste->viewport()->width())));
        const struct {
            const char* nom;
            const char* appellation;
            const char* millesime;
            int icone;
        } attendus[] = {{"Margaux", "Appellation R", "2010", 177},
                        {"Meursault", "Appellation W", "2012", 174},
                        {"Vin de paille", "Appellation A", "2001", 218},
                        {"Code inconnu", "Appellation Z", "1999", 218},
                        {"Tavel", "Appellation S", "2021", 240}};
        for (int i = 0; i < 5; ++i) {
            const QTreeWidgetItem* item = m.liste->topLevelItem(i);
            QCOMPARE(item->text(0), QString(attendus[i].nom));
            QCOMPARE(item->text(1), QString(attendus[i].appellation));
            QCOMPARE(item->text(2), QString(attendus[i].millesime));
            QCOMPARE(item->icon(0).pixmap(16, 16).toImage(), PixmapIcone(attendus[i].icone).toImage());
        }
        QCOMPARE(m.liste->topLevelItem(1)->text(3), QString::number(cave.Cle("W")));
        // With several selected, the last one in list order is taken.
        cave.Place({"W@1:A1", "S@1:B1"});
        m.liste->topLevelItem(4)->setSelected(true);
        QTest::mouseClick(m.liste->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          m.liste->visualItemRect(m.liste->topLevelItem(1)).center());
        QCOMPARE(m.Cases(CaseSelection), QStringList{"B1"});
    }

    // A save writes all its rows or none, says so, and keeps the marks.
    void enregistrementRate()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::CaveTroisVins cave;
        cave.Place({"P@1:A1", "F@1:B1"});
        Maj m;
        m.Choisit("Château Pétrus");
        // B1 holds F's bottle and is marked for removal; C4 is marked to add.
        Casiers::Clique(m.grille, "B1");
        Casiers::Clique(m.grille, "C4");
        cave.Place("G@1:C4"); // another program took the cell meanwhile
        // The save finds C4 taken and writes nothing. B1 is not deleted, both marks stay, and the
        // counters stay at 1 placed and 6 - 1 - 1 = 4 to place.
        m.Enregistre();
        QCOMPARE(r.Textes(),
                 QStringList{"Impossible d'enregistrer le rangement du rayonnage 1\n"
                             "L'emplacement C4 du rayonnage 1 est déjà occupé.\n"
                             "Aucune modification du rangement n'a été enregistrée."});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(cave.Placements(), Casiers::Trie({"P@1:A1", "F@1:B1", "G@1:C4"}));
        QCOMPARE(m.Cases(CaseMarquee), QStringList{"C4"});
        QCOMPARE(m.Cases(CaseASupprimer), QStringList{"B1"});
        QCOMPARE(m.Compteurs(), Compteurs(1, 6, 4));
        QVERIFY(!g_pAccesBase->m_pRecordset);
        // With Yes on a rack change, a failed save keeps the rack shown.
        r.Vide();
        Casiers::Choisit(m.casier, "2");
        // Two boxes: the change prompt and the save error. The rack shown stays 1 with C4 still
        // marked.
        QCOMPARE(r.boites.size(), 2);
        QCOMPARE(m.casier->currentText(), QString("1"));
        QCOMPARE(m.Cases(CaseMarquee), QStringList{"C4"});
    }

    // The dialog as the frame runs it, at two sizes.
    void deuxTailles()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::CaveTroisVins cave;
        cave.Place({"P@1:A1", "P@1:B2", "F@1:A2", "G@1:D5"});
        QStringList problemes;
        // Runs when a dialog opens during exec and returns false for any other kind. Failures are
        // gathered in a list because a QTest check expands to a bare return, which a lambda
        // returning bool cannot hold.
        Fixture::QuandDialogue([&problemes](QWidget* w) {
            auto* dlg = qobject_cast<CDMajRange*>(w);
            if (!dlg)
                return false;
            auto* liste = dlg->findChild<QTreeWidget*>("m_ListRangementMaj");
            auto* g = dlg->findChild<CGrilleCasier*>("m_Cadre");
            // Row 0 is the purchase placed at A1 and B2, so C3 is added as P's and A2 (F) is
            // marked for removal.
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                              liste->visualItemRect(liste->topLevelItem(0)).center());
            Casiers::Clique(g, "C3");
            Casiers::Clique(g, "A2");
            for (const QSize& t : {QSize(700, 560), QSize(1000, 800)}) {
                dlg->resize(t);
                QCoreApplication::processEvents();
                const QImage img = g->grab().toImage();
                // The same cell colours must hold at both sizes, so the grid must follow the
                // resize.
                if (img.pixelColor(Casiers::Centre(g, "C3")) != QColor(0, 254, 54)
                    || img.pixelColor(Casiers::Centre(g, "A2")) != QColor(0, 0, 0)
                    || img.pixelColor(Casiers::Centre(g, "D5")) != QColor(246, 140, 240))
                    problemes << QStringLiteral("%1x%2").arg(t.width()).arg(t.height());
                Fixture::Capture(dlg, QStringLiteral("majrange-%1x%2").arg(t.width()).arg(t.height()));
            }
            // OK saves, then Cancel closes, so exec returns Rejected while the save is kept.
            QTest::mouseClick(dlg->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
            QTest::mouseClick(dlg->findChild<QPushButton*>("IDCANCEL"), Qt::LeftButton);
            return true;
        });
        CDMajRange dlg(nullptr);
        QCOMPARE(dlg.windowTitle(), QString("MAJ Manuel du rangement de votre cave"));
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(problemes, QStringList{});
        QCOMPARE(cave.Placements(), Casiers::Trie({"P@1:A1", "P@1:B2", "P@1:C3", "G@1:D5"}));
        QCOMPARE(r.boites.size(), 0);
    }

    // Two purchases selected with Ctrl, then a plain click on the first: the
    // list, the grid and the counters all follow the first, and a cell added
    // is saved under its key.
    void clicApresMultiSelection()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::CaveTroisVins cave;
        cave.Place({"P@1:A1", "F@1:B1", "F@1:B2"});
        Maj m;
        const auto rect = [&m](const QString& nom) {
            return m.liste->visualItemRect(m.liste->findItems(nom, Qt::MatchExactly, 0).value(0)).center();
        };
        // A plain click on P then a Ctrl-click on Chablis selects both. The grid follows Chablis's
        // B1 and B2.
        QTest::mouseClick(m.liste->viewport(), Qt::LeftButton, {}, rect("Château Pétrus"));
        QTest::mouseClick(m.liste->viewport(), Qt::LeftButton, Qt::ControlModifier, rect("Chablis"));
        QCOMPARE(m.liste->selectedItems().size(), 2);
        QCOMPARE(m.Cases(CaseSelection), (QStringList{"B1", "B2"}));
        // A plain click on P narrows the selection to P. Its A1 and its counters 1, 6, 5 show, and
        // the new C1 is saved under P's key.
        QTest::mouseClick(m.liste->viewport(), Qt::LeftButton, {}, rect("Château Pétrus"));
        QCOMPARE(m.liste->selectedItems().size(), 1);
        QCOMPARE(m.liste->selectedItems()[0]->text(0), QString("Château Pétrus"));
        QCOMPARE(m.Cases(CaseSelection), QStringList{"A1"});
        QCOMPARE(m.Compteurs(), Compteurs(1, 6, 5));
        Casiers::Clique(m.grille, "C1");
        m.Enregistre();
        QCOMPARE(cave.Placements(), Casiers::Trie({"P@1:A1", "P@1:C1", "F@1:B1", "F@1:B2"}));
        QCOMPARE(r.boites.size(), 0);
    }

    // A purchase whose counts cannot be read is not kept: the counters of
    // the one before are not shown as its own, and a click on the grid asks
    // for a purchase.
    void lectureDesCompteursRatee()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::CaveTroisVins cave;
        cave.Place({"P@1:A1", "F@1:B1"});
        Maj m;
        m.Choisit("Château Pétrus");
        QCOMPARE(m.Compteurs(), Compteurs(1, 6, 5));
        // With CAVE renamed, reading Chablis's counts fails.
        g_pAccesBase->Execute("ALTER TABLE CAVE RENAME TO CAVE_AILLEURS");
        m.Choisit("Chablis");
        QVERIFY(!r.boites.isEmpty()); // the failed opens' boxes
        // The captions come back instead of P's numbers and no cell is selected. A grid click then
        // asks for a purchase, as if none were chosen.
        QCOMPARE(m.Compteurs(), (QStringList{"Nbr Rangée :", "Nbr en Stock :", "Nbr à ranger :"}));
        QCOMPARE(m.Cases(CaseSelection), QStringList{});
        r.Vide();
        Casiers::Clique(m.grille, "C1");
        QCOMPARE(r.Textes(), QStringList{PasDeVin});
        QCOMPARE(m.Cases(CaseMarquee), QStringList{});
        // Restores the table name for what follows.
        g_pAccesBase->Execute("ALTER TABLE CAVE_AILLEURS RENAME TO CAVE");
    }

    // A rack whose bottles cannot be read: the grid stands for the rack
    // chosen, so its tool tips never describe the rack shown before.
    void chargementRateChangeLeCasier()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        Casiers::CaveTroisVins cave;
        cave.Place({"P@1:A1", "F@3:A1"});
        Maj m;
        QCOMPARE(m.grille->Casier(), 1);
        // With RAYONNAGE renamed, loading rack 3 fails. No is queued in case the change asks.
        g_pAccesBase->Execute("ALTER TABLE RAYONNAGE RENAME TO RAYONNAGE_AILLEURS");
        r.reponses << QMessageBox::No;
        Casiers::Choisit(m.casier, "3");
        // The grid still takes rack 3 and shows none of rack 1's cells.
        QCOMPARE(m.grille->Casier(), 3);
        QCOMPARE(m.Cases(CaseRouge), QStringList{});
        g_pAccesBase->Execute("ALTER TABLE RAYONNAGE_AILLEURS RENAME TO RAYONNAGE");
        // Once restored, cell (1, 1) is looked up in rack 3, where F (Chablis) is, and not in rack
        // 1, where P is.
        QCOMPARE(m.grille->RechercheVin(1, 1).startsWith("Chablis"), true);
    }

    // The "Nom" column shows a wine's name whole, the three columns without
    // scrolling; a name longer than the column can take shows whole in its
    // tool tip, a whole one has none.
    void colonneNom()
    {
        Fixture::BaseOuverte b;
        Casiers::Cave cave;
        const QString nom = QStringLiteral("Château Wiltz-Lagrange");
        const QString long_ = QStringLiteral("Domaine de la Romanée-Conti, cuvée des Grands Échezeaux vieilles vignes");
        cave.Ajoute("W", nom, "0");
        cave.Ajoute("C", "Chablis", "1");
        cave.Ajoute("L", long_, "0");
        Maj m;
        QVERIFY(QTest::qWaitForWindowExposed(&m.dlg));
        // The dialog must fit 1000 by 700, so the column tests hold at that size.
        QVERIFY(m.dlg.width() <= 1000 && m.dlg.height() <= 700);
        QHeaderView* h = m.liste->header();
        const int largeurNom = h->sectionSize(0);
        const auto besoin = [&](const QString& texte) {
            QTreeWidgetItem* it = m.liste->findItems(texte, Qt::MatchExactly, 0).value(0);
            return it ? m.liste->sizeHintForIndex(m.liste->indexFromItem(it, 0)).width() : -1;
        };
        // The name's size hint fits column 0 while the long one's does not. The third column ends
        // inside the viewport with no horizontal scroll bar.
        QVERIFY2(besoin(nom) > 0 && besoin(nom) <= largeurNom, qPrintable(QString::number(largeurNom)));
        QVERIFY(besoin(long_) > largeurNom);
        QVERIFY(!m.liste->horizontalScrollBar()->isVisible());
        QVERIFY(h->sectionViewportPosition(2) + h->sectionSize(2) <= m.liste->viewport()->width());
        Fixture::Capture(&m.dlg, "majrange-noms");

        const auto survole = [&](const QString& texte) {
            QTreeWidgetItem* it = m.liste->findItems(texte, Qt::MatchExactly, 0).value(0);
            // The help event is sent at mid-column, 4 pixels below the item's top, as a hover
            // would be.
            const QPoint p = m.liste->visualItemRect(it).topLeft() + QPoint(largeurNom / 2, 4);
            QHelpEvent e(QEvent::ToolTip, p, m.liste->viewport()->mapToGlobal(p));
            QCoreApplication::sendEvent(m.liste->viewport(), &e);
        };
        survole(nom);
        QVERIFY(!QToolTip::isVisible());
        survole(long_);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), long_);
        survole("Chablis");
        // Waits, since the long name's tip may take time to go.
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // The tip of a cut cell, shared by the lists that cut their texts: a
    // cell narrower than what Qt sizes it to for its contents, by however few
    // pixels, has its whole text as its tip; a cell as wide has none. With
    // and without an icon.
    void bulleDesTextesCoupes_data()
    {
        QTest::addColumn<bool>("icone");
        QTest::newRow("texte seul") << false;
        QTest::newRow("avec icône") << true;
    }
    void bulleDesTextesCoupes()
    {
        QFETCH(bool, icone);
        QTreeWidget liste;
        liste.setColumnCount(2);
        liste.setIconSize(QSize(16, 16));
        // A bare list with only the shared delegate. With the last section not stretched, column 0
        // keeps each width it is set to.
        liste.setItemDelegate(new CDelegueTexteCoupe(&liste));
        liste.setHeaderHidden(true);
        liste.header()->setStretchLastSection(false);
        const QString texte = QStringLiteral("Château Wiltz-Lagrange, cuvée du centenaire");
        auto* item = new QTreeWidgetItem(&liste, QStringList{texte, QStringLiteral("x")});
        if (icone)
            item->setIcon(0, Icone(177));
        liste.resize(800, 200);
        liste.show();
        QVERIFY(QTest::qWaitForWindowExposed(&liste));
        // The width Qt gives the cell for its contents, with or without the icon, is the
        // threshold.
        liste.resizeColumnToContents(0);
        const int besoin = liste.columnWidth(0);
        QVERIFY(besoin > 0);
        const auto bulle = [&] {
            // Hides any previous tip and waits for it to go, so an old tip cannot pass as this
            // one's; "(restée)" reports one that stays.
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QString("(restée)");
            const QPoint p = liste.visualItemRect(item).topLeft() + QPoint(4, 4);
            QHelpEvent e(QEvent::ToolTip, p, liste.viewport()->mapToGlobal(p));
            QCoreApplication::sendEvent(liste.viewport(), &e);
            return QToolTip::isVisible() ? QToolTip::text() : QString("(aucune)");
        };
        // Eight widths: from besoin - 6 to besoin - 1 the cell is cut and the tip is the whole
        // text; at besoin and besoin + 1 there is no tip.
        for (int largeur = besoin - 6; largeur <= besoin + 1; ++largeur) {
            liste.setColumnWidth(0, largeur);
            QCOMPARE(bulle(), largeur < besoin ? texte : QString("(aucune)"));
        }
        // Leaves no tip showing for the next row.
        QToolTip::hideText();
    }
};

TONNELIX_TEST(TestMajRange)
#include "tst_majrange.moc"
