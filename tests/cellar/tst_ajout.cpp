// The growth and appellation entry: what it lists, what it writes, what it
// refuses, and page 2 and the tree seeing the new rows.
#include "cellar/cpage2.h"
#include "cellar/dajout.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "outilsachat.h"
#include "outilstables.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

using Fixture::Choisit;
using Fixture::Tape;
using Mode = CDAjout::Mode;

namespace {

// Expected message texts: success after a write, refusal of an empty or blank entry, and refusal
// of a name already stored; the `refus` rows expect the same duplicate text in both modes, the
// appellation mode included.
const QString Succes = "Votre enregistrement a été effectué !";
const QString Vide = "Impossible d'écrire un enregistrement vide";
const QString Double = "Déja présent dans les CRUS";

// Counts CRUS rows whose Nom equals the name exactly, through a bound parameter so apostrophes
// need no quoting; `ajouteCru` uses it to prove the trimmed form was stored exactly once.
int CompteCru(const QString& nom) { return Fixture::Valeur("SELECT count(*) FROM CRUS WHERE Nom = ?", {nom}).toInt(); }

} // namespace

// Tests of CDAjout in its two modes, one adding a growth to CRUS and the other adding an
// appellation row to TYPEVIN under a chosen wine type, driven through its widgets and the message
// boxes it raises.
class TestAjout : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls `init` before every test function, so each one starts from cleared settings.
    void init() { Fixture::EffaceReglages(); }

    // Each row pairs a mode with the window title and the field label that mode must show.
    void modes_data()
    {
        // clang-format off
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("libelle");
        QTest::newRow("cru") << Mode::Cru << "Ajout d'un Cru" << "Cru à ajouter";
        QTest::newRow("appellation") << Mode::Appellation << "Ajout d'une Appellation" << "Appellation à ajouter";
        // clang-format on
    }
    // Checks which combos each mode enables: only `m_CbCru` for a growth, both `m_CbVin` and
    // `m_CbAppellation` for an appellation. It also checks the input limit, 255 characters for a
    // growth and 100 for an appellation.
    void modes()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, titre);
        QFETCH(QString, libelle);
        Fixture::CaveRef base;
        // A type spelt in another case is the same type, listed once.
        Fixture::AjouteType("BORDEAUX ROUGE", "Côtes de Bordeaux", "0");
        // `Initialise` is called, and must return true, before `show` in every test; the lists are
        // read only after it.
        CDAjout dlg(nullptr, mode);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), titre);
        QCOMPARE(dlg.m_Libelle->text(), libelle);
        QVERIFY(dlg.m_Libelle2->text().isEmpty());
        QVERIFY(!dlg.m_Saisie2->isEnabled());
        QCOMPARE(dlg.m_BOk->text(), QString("Enregistrer"));
        QCOMPARE(dlg.m_BAnnuler->text(), QString("Cancel"));
        QCOMPARE(dlg.m_CbCru->isEnabled(), mode == Mode::Cru);
        QCOMPARE(dlg.m_CbVin->isEnabled(), mode == Mode::Appellation);
        QCOMPARE(dlg.m_CbAppellation->isEnabled(), mode == Mode::Appellation);
        QCOMPARE(dlg.m_Saisie->maxLength(), mode == Mode::Cru ? 255 : 100);
        if (mode == Mode::Cru) {
            // The growth combo holds one item per CRUS row, so its size equals the table's count.
            const QStringList crus = Fixture::Elements(dlg.m_CbCru);
            QCOMPARE(crus.size(), Fixture::Compte("CRUS"));
            // French order, and a name beside the longer one it begins.
            QCOMPARE(crus.indexOf("Cru Bourgeois") + 1, crus.indexOf("Cru Bourgeois Exceptionnel"));
            QCOMPARE(dlg.m_CbCru->currentIndex(), 0);
        } else {
            const QStringList vins = Fixture::Elements(dlg.m_CbVin);
            QCOMPARE(
                vins.filter(QRegularExpression("^bordeaux rouge$", QRegularExpression::CaseInsensitiveOption)).size(),
                1);
            // The wine types are sorted, and "Alsace" comes first in the reference cellar.
            QCOMPARE(vins.first(), QString("Alsace"));
            // Choosing a type fills `m_CbAppellation`, so the list read next belongs to "Bordeaux
            // Rouge".
            QVERIFY(Choisit(dlg.m_CbVin, "Bordeaux Rouge"));
            const QStringList app = Fixture::Elements(dlg.m_CbAppellation);
            QVERIFY(app.contains("Côtes de Bordeaux")); // the row of the other spelling
            // French sorting puts a name before the longer name it begins: "Médoc" before
            // "Moulis-en-Médoc", and "Bordeaux" immediately followed by "Bordeaux Supérieur".
            QVERIFY(app.indexOf("Médoc") < app.indexOf("Moulis-en-Médoc"));
            QVERIFY(app.indexOf("Bordeaux") + 1 == app.indexOf("Bordeaux Supérieur"));
            // After a type is chosen, the first appellation is selected.
            QCOMPARE(dlg.m_CbAppellation->currentIndex(), 0);
        }
        Fixture::Capture(&dlg, mode == Mode::Cru ? "ajout-cru" : "ajout-appellation");
    }

    // The growths and the appellations are listed as stored, a row an item;
    // only the wine types are listed once whatever the case of their letters.
    void listesCommeEnregistrees_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("crus") << Mode::Cru;
        QTest::newRow("appellations") << Mode::Appellation;
    }
    void listesCommeEnregistrees()
    {
        QFETCH(Mode, mode);
        Fixture::CaveRef base;
        // The growths' index folds ASCII letters only: both rows are stored.
        for (const char* cru : {"CHÂTEAU DU ROY", "Château du Roy"})
            g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES (?)", {QString::fromUtf8(cru)});
        // Two rows whose type differs only in letter case both carry "Arbois", so the chosen
        // type's list must gather both rows and keep both "Arbois" items.
        Fixture::AjouteType("Jura", "Arbois", "1");
        Fixture::AjouteType("JURA", "Arbois", "1");
        CDAjout dlg(nullptr, mode);
        QVERIFY(dlg.Initialise());
        dlg.show();
        if (mode == Mode::Cru) {
            const QStringList crus = Fixture::Elements(dlg.m_CbCru);
            QCOMPARE(crus.size(), Fixture::Compte("CRUS"));
            // Both spellings appear, one item each; the growth list folds nothing.
            QCOMPARE(crus.count("CHÂTEAU DU ROY") + crus.count("Château du Roy"), 2);
        } else {
            // Only the "Jura" spelling is listed, once, even though a "JURA" row exists too.
            QCOMPARE(Fixture::Elements(dlg.m_CbVin)
                         .filter(QRegularExpression("^jura$", QRegularExpression::CaseInsensitiveOption)),
                     QStringList{"Jura"});
            QVERIFY(Choisit(dlg.m_CbVin, "Jura"));
            const QStringList app = Fixture::Elements(dlg.m_CbAppellation);
            // Choosing "Jura" lists the appellations of the rows of both spellings: one item per
            // row, with no merging of equal names.
            QCOMPARE(app.size(),
                     Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Type IN ('Jura', 'JURA')").toInt());
            QCOMPARE(app.count("Arbois"),
                     Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Appellation = 'Arbois'").toInt());
            // The two rows added above guarantee at least two "Arbois" items.
            QVERIFY(app.count("Arbois") >= 2);
        }
    }

    // Each row pairs the typed text with the Nom expected in CRUS. Only the blanks row differs,
    // showing that surrounding blanks are trimmed. The last two rows show that a name beginning,
    // or extending, an existing growth is not taken for a duplicate.
    void ajouteCru_data()
    {
        // clang-format off
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("stocke");
        QTest::newRow("apostrophe et accent") << "Côte d'Or" << "Côte d'Or";
        QTest::newRow("accents") << "Saint-Émilion Grand Cru" << "Saint-Émilion Grand Cru";
        QTest::newRow("blancs autour") << "  Cru Paysan  " << "Cru Paysan";
        QTest::newRow("début d'un cru existant") << "Cru Bour" << "Cru Bour";
        QTest::newRow("un cru existant et plus") << "Grand Cru Exceptionnel" << "Grand Cru Exceptionnel";
        // clang-format on
    }
    void ajouteCru()
    {
        QFETCH(QString, tape);
        QFETCH(QString, stocke);
        Fixture::CaveRef base;
        // The count is taken before the dialog opens, so the check after the click proves exactly
        // one row was added.
        const int avant = Fixture::Compte("CRUS");
        // `r` answers the boxes the dialog raises and keeps what each showed, checked after the
        // click.
        Fixture::Repondeur r;
        CDAjout dlg(nullptr, Mode::Cru);
        QVERIFY(dlg.Initialise());
        dlg.show();
        Tape(dlg.m_Saisie, tape);
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{Succes});
        QCOMPARE(r.boites[0].titre, QString("Information"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Information);
        // The box is owned by the dialog itself.
        QCOMPARE(r.boites[0].proprietaire, &dlg);
        // On success the dialog closes as accepted.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Fixture::Compte("CRUS"), avant + 1);
        QCOMPARE(CompteCru(stocke), 1);
    }

    // Empty or blank-only input gives the empty-entry refusal. A name matching a stored one in
    // another letter case gives the duplicate refusal, even with accented capitals such as "É". In
    // the last row, " l'étoile " under Jura matches "L'Étoile" once blanks are trimmed and
    // accented letters are folded.
    void refus_data()
    {
        // clang-format off
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("vin");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("texte");
        QTest::newRow("cru vide") << Mode::Cru << "" << "" << Vide;
        QTest::newRow("cru d'un blanc") << Mode::Cru << "" << " " << Vide;
        QTest::newRow("cru de blancs") << Mode::Cru << "" << "   " << Vide;
        QTest::newRow("cru d'une autre casse") << Mode::Cru << "" << "grand cru" << Double;
        QTest::newRow("cru accentué en capitales") << Mode::Cru << "" << "PREMIER GRAND CRU CLASSÉ" << Double;
        QTest::newRow("appellation vide") << Mode::Appellation << "Bordeaux Rouge" << "" << Vide;
        QTest::newRow("appellation de blancs") << Mode::Appellation << "Bordeaux Rouge" << "  " << Vide;
        QTest::newRow("appellation d'une autre casse") << Mode::Appellation << "Bordeaux Rouge" << "bordeaux supérieur" << Double;
        QTest::newRow("appellation accentuée en capitales") << Mode::Appellation << "Bordeaux Rouge" << "SAINT-ÉMILION" << Double;
        QTest::newRow("appellation avec blancs autour") << Mode::Appellation << "Jura" << " l'étoile " << Double;
        // clang-format on
    }
    void refus()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, vin);
        QFETCH(QString, tape);
        QFETCH(QString, texte);
        Fixture::CaveRef base;
        // Every row of both tables is snapshotted, so a write to either one makes the last
        // comparison fail.
        const QStringList avant = Fixture::Lignes("SELECT * FROM TYPEVIN") + Fixture::Lignes("SELECT * FROM CRUS");
        Fixture::Repondeur r;
        CDAjout dlg(nullptr, mode);
        QVERIFY(dlg.Initialise());
        dlg.show();
        // Growth rows leave `vin` empty, since the type combo is disabled in that mode.
        if (!vin.isEmpty())
            QVERIFY(Choisit(dlg.m_CbVin, vin));
        Tape(dlg.m_Saisie, tape);
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{texte});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        // A refusal leaves the dialog open and the typed text as it was, untrimmed.
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.m_Saisie->text(), tape);
        QCOMPARE(Fixture::Lignes("SELECT * FROM TYPEVIN") + Fixture::Lignes("SELECT * FROM CRUS"), avant);
    }

    // Each row is a type chosen, an appellation typed, and the Etat and Nic expected on the new
    // row. The row takes both values from the chosen type: "Valais", added below with 2 and CHE,
    // gives "Côte d'Or" the values 2|CHE.
    void appellationPrendCouleurEtPays_data()
    {
        // clang-format off
        QTest::addColumn<QString>("vin");
        QTest::addColumn<QString>("appellation");
        QTest::addColumn<QString>("etat");
        QTest::addColumn<QString>("nic");
        // An appellation already stored under another type, or the first letters of an existing
        // one, is accepted.
        QTest::newRow("d'un autre vin") << "Bordeaux Blanc" << "Saint-Émilion Grand Cru" << "1" << "FR";
        QTest::newRow("début d'une appellation") << "Bordeaux Rouge" << "Bord" << "0" << "FR";
        QTest::newRow("apostrophe") << "Valais" << "Côte d'Or" << "2" << "CHE";
        // clang-format on
    }
    void appellationPrendCouleurEtPays()
    {
        QFETCH(QString, vin);
        QFETCH(QString, appellation);
        QFETCH(QString, etat);
        QFETCH(QString, nic);
        Fixture::CaveRef base;
        Fixture::AjouteType("Valais", "Fendant", "2", "CHE");
        Fixture::Repondeur r;
        CDAjout dlg(nullptr, Mode::Appellation);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Choisit(dlg.m_CbVin, vin));
        Tape(dlg.m_Saisie, appellation);
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{Succes});
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Exactly one row must match type and appellation, and it carries the type's colour and
        // country.
        QCOMPARE(
            Fixture::Lignes("SELECT Etat, Nic FROM TYPEVIN WHERE Type = ? AND Appellation = ?", {vin, appellation}),
            QStringList{etat + "|" + nic});
    }

    void ecritureRefusee_data()
    {
        // clang-format off
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("texte");
        // Each row names the table whose INSERT is refused and the error text the dialog must then
        // show.
        QTest::newRow("cru") << Mode::Cru << "CRUS" << "Impossible d'écrire l'enregistrement CRU";
        QTest::newRow("appellation") << Mode::Appellation << "TYPEVIN" << "Impossible d'écrire l'enregistrement Applelation";
        // clang-format on
    }
    void ecritureRefusee()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, table);
        QFETCH(QString, texte);
        Fixture::CaveRef base;
        // With INSERT on the table refused, the click must report the error, keep the dialog open
        // and leave the count unchanged.
        Fixture::RefuseEcritures(table, "INSERT");
        const int avant = Fixture::Compte(table);
        Fixture::Repondeur r;
        CDAjout dlg(nullptr, mode);
        QVERIFY(dlg.Initialise());
        dlg.show();
        Tape(dlg.m_Saisie, "Nouveau nom");
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{texte});
        QVERIFY(dlg.isVisible());
        QCOMPARE(Fixture::Compte(table), avant);
    }

    // On an open base with no wine type, the appellation dialog has nothing to attach to. It must
    // say so and write nothing, leaving TYPEVIN empty.
    void aucunVin()
    {
        Fixture::BaseOuverte base;
        Fixture::Repondeur r;
        CDAjout dlg(nullptr, Mode::Appellation);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(dlg.m_CbVin->count(), 0);
        Tape(dlg.m_Saisie, "Orpheline");
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Choisissez d'abord le vin auquel ajouter cette appellation."});
        QCOMPARE(Fixture::Compte("TYPEVIN"), 0);
        QVERIFY(dlg.isVisible());
    }

    // In the whole program: page 2 lists the new rows, and a purchase of the
    // new appellation has its place in the tree. Real boxes.
    void pageDeuxEtArbre()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        QLocale::setDefault(QLocale(QLocale::French));
        CPage2* page = g_pPage2;
        QVERIFY(page);
        // The list is shared with the responder, which adds one "title|text" entry per real box
        // shown, as compared below.
        auto vues = std::make_shared<QStringList>();

        Fixture::RepondVraiesBoites(vues, {QMessageBox::Ok});
        {
            // Each dialog lives in its own block, so page 2 and the tree are checked only after it
            // is destroyed.
            CDAjout dlg(nullptr, Mode::Cru);
            QVERIFY(dlg.Initialise());
            dlg.show();
            Tape(dlg.m_Saisie, "Cru de l'Été");
            QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        QCOMPARE(*vues, QStringList{"Information|" + Succes});
        // Page 2's growth list already holds the new growth without being reopened.
        QVERIFY(Fixture::Elements(page->m_CbCru).contains("Cru de l'Été"));

        // The record is cleared and the responder set again, one Ok for the one box of the second
        // dialog.
        vues->clear();
        Fixture::RepondVraiesBoites(vues, {QMessageBox::Ok});
        {
            CDAjout dlg(nullptr, Mode::Appellation);
            QVERIFY(dlg.Initialise());
            dlg.show();
            QVERIFY(Choisit(dlg.m_CbVin, "Jura"));
            Tape(dlg.m_Saisie, "Côtes du Jura Vin Jaune");
            QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        QCOMPARE(*vues, QStringList{"Information|" + Succes});
        // Choosing "Jura" on page 2 fills its appellation combo, which must include the new
        // appellation.
        QVERIFY(Choisit(page->m_CbVin, "Jura"));
        QVERIFY(Fixture::Elements(page->m_CbAppellation).contains("Côtes du Jura Vin Jaune"));

        Fixture::Achat achat;
        // The purchase points at the new TYPEVIN row by its Index and names the new growth.
        achat.relType =
            Fixture::Valeur("SELECT [Index] FROM TYPEVIN WHERE Appellation = 'Côtes du Jura Vin Jaune'").toInt();
        achat.cru = "Cru de l'Été";
        Fixture::AjouteAchat(achat);
        // The tree is refilled explicitly after the purchase is added.
        appli.Vue()->OnRempliArbreType();
        QTreeWidgetItem* trouve = nullptr;
        // Every item of the tree is visited, and the last one whose first column matches is kept.
        for (QTreeWidgetItemIterator it(appli.Vue()->Arbre()); *it; ++it)
            if ((*it)->text(0) == "Côtes du Jura Vin Jaune")
                trouve = *it;
        QVERIFY(trouve);
        QStringList chemin;
        // Walking up through the parents and prepending builds the path from the root down.
        for (QTreeWidgetItem* i = trouve; i; i = i->parent())
            chemin.prepend(i->text(0));
        // Under the type's colour (white) and country.
        QVERIFY2(chemin.size() >= 3, qPrintable(chemin.join(" / ")));
        QVERIFY2(chemin.join(" / ").contains("Jura"), qPrintable(chemin.join(" / ")));
        // The new row took the Jura type's colour, so the root of its path is "Blanc".
        QCOMPARE(chemin.first(), QString("Blanc"));
    }
};

TONNELIX_TEST(TestAjout)
#include "tst_ajout.moc"
