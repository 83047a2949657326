// Growth and appellation renaming: every row of the name and the purchases
// that carry it, in one write; names compared whole, whatever their case.
#include "cellar/dmodifvat.h"
#include "commun/testmain.h"
#include "core/services/texte.h"
#include "outilsachat.h"
#include "outilstables.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using Fixture::Clique;
using Fixture::Tape;
using Mode = CDModifVAT::Mode;

namespace {

// Stop-box text expected when the new value is empty or only blanks.
const QString SansValeur = "Vous ne pouvez enregistrer cette modif sans donner la nouvelle valeur !";

// Growths are read in rowid order, so a renamed row keeps its place in the comparisons.
QStringList Crus() { return Fixture::Lignes("SELECT Nom FROM CRUS ORDER BY rowid"); }
QStringList CrusCave() { return Fixture::Lignes("SELECT Cru FROM CAVE ORDER BY [Index]"); }
// Two-column rows come back as "Type|Appellation", which renommeAppellation relies on.
QStringList Types() { return Fixture::Lignes("SELECT Type, Appellation FROM TYPEVIN ORDER BY [Index]"); }

// Purchases of three growths, one of them spelt in capitals.
void AchatsDeCrus()
{
    // Four purchases: the growth as spelt, the same growth in capitals, a longer name starting
    // with it, and an empty growth. They map in order onto the cave lists of renommeCru_data.
    for (const char* cru : {"Cru Bourgeois", "CRU BOURGEOIS", "Cru Bourgeois Supérieur", ""}) {
        Fixture::Achat a;
        a.cru = QString::fromUtf8(cru);
        Fixture::AjouteAchat(a);
    }
}

} // namespace

// Each slot opens a reference cellar with CaveRef; init resets the stored settings.
class TestModifVAT : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    void modes_data()
    {
        // clang-format off
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("titre");
        QTest::newRow("cru") << Mode::Cru << "Modification d'un Cru";
        QTest::newRow("appellation") << Mode::Appellation << "Modification d'une Appellation";
        // clang-format on
    }
    // Checks the layout that differs by mode. The appellation list and its instruction show only
    // in appellation mode, the old-value field is always disabled, and the new-value limit is 255
    // for a growth and 100 for an appellation.
    void modes()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, titre);
        Fixture::CaveRef base;
        CDModifVAT dlg(nullptr, mode);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), titre);
        QCOMPARE(dlg.m_ListeAppellation->isVisible(), mode == Mode::Appellation);
        QCOMPARE(dlg.m_Consigne->isVisible(), mode == Mode::Appellation);
        QCOMPARE(dlg.m_Consigne->text(), QString("<-- Choisir un vin pour obtenir les Appelation"));
        QVERIFY(!dlg.m_Ancien->isEnabled());
        QCOMPARE(dlg.m_Nouveau->maxLength(), mode == Mode::Cru ? 255 : 100);
        const QStringList l = Fixture::Elements(dlg.m_ListeVAT);
        if (mode == Mode::Cru) {
            // A name that begins a longer one is listed too, and in French order.
            QVERIFY(l.contains("Cru Bourgeois") && l.contains("Cru Bourgeois Supérieur"));
            // The list holds as many entries as CRUS has rows.
            QCOMPARE(l.size(), Fixture::Compte("CRUS"));
            // The expected first entry fixes the order the list must be sorted in.
            QCOMPARE(l.first(), QString("Cinquième Grand Cru Classé"));
        } else {
            QVERIFY(l.contains("Bordeaux Blanc") && l.contains("Bordeaux Blanc liquoreux"));
            QVERIFY(Clique(dlg.m_ListeVAT, "Bordeaux Rouge"));
            const QStringList app = Fixture::Elements(dlg.m_ListeAppellation);
            QVERIFY(app.indexOf("Médoc") < app.indexOf("Moulis-en-Médoc"));
            // The first appellation is chosen, and is the value replaced.
            QCOMPARE(dlg.m_ListeAppellation->currentRow(), 0);
            QCOMPARE(dlg.m_Ancien->text(), app.first());
            QVERIFY(Clique(dlg.m_ListeAppellation, "Margaux"));
            QCOMPARE(dlg.m_Ancien->text(), QString("Margaux"));
        }
        Fixture::Capture(&dlg, mode == Mode::Cru ? "modifvat-cru" : "modifvat-appellation");
    }

    void renommeCru_data()
    {
        // clang-format off
        QTest::addColumn<QString>("ancien");
        QTest::addColumn<QString>("nouveau");
        QTest::addColumn<QStringList>("cave");
        // Both spellings of Cru Bourgeois in CAVE take the new name with its apostrophe and
        // accent; the longer name that starts with it is left as it was.
        QTest::newRow("apostrophe et accents") << "Cru Bourgeois" << "Cru Bourgeois d'Élite"
                                               << QStringList{"Cru Bourgeois d'Élite", "Cru Bourgeois d'Élite",
                                                              "Cru Bourgeois Supérieur", ""};
        // Blanks around the new name are trimmed before it is written.
        QTest::newRow("blancs autour") << "Cru Bourgeois Supérieur" << "  Cru Supérieur  "
                                       << QStringList{"Cru Bourgeois", "CRU BOURGEOIS", "Cru Supérieur", ""};
        // Changing only the case is a valid rename, and both spellings in CAVE take the new
        // casing.
        QTest::newRow("sa propre casse") << "Cru Bourgeois" << "CRU Bourgeois"
                                         << QStringList{"CRU Bourgeois", "CRU Bourgeois", "Cru Bourgeois Supérieur", ""};
        // Renaming Village to the start of Cru Bourgeois leaves those purchases untouched, because
        // names match whole.
        QTest::newRow("début d'un autre cru") << "Village" << "Cru Bour"
                                              << QStringList{"Cru Bourgeois", "CRU BOURGEOIS", "Cru Bourgeois Supérieur", ""};
        // clang-format on
    }
    // Renames the growth picked in the list. CRUS must lose one row and keep exactly one row
    // matching the trimmed new name, spelt as typed. The old name must be gone unless old and new
    // count as the same name. The purchases must read as the data row lists.
    void renommeCru()
    {
        QFETCH(QString, ancien);
        QFETCH(QString, nouveau);
        QFETCH(QStringList, cave);
        Fixture::CaveRef base;
        AchatsDeCrus();
        // A second row of the same growth in capitals, as accented capitals
        // pass the growths' index: the rename leaves one row.
        g_pAccesBase->Execute("DROP INDEX CrusNom");
        // This upper-cased copy of the old name is the extra row. The count taken right after it
        // is the baseline for losing exactly one row.
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES (?)", {ancien.toUpper()});
        const int avant = Fixture::Compte("CRUS");
        Fixture::Repondeur r;
        CDModifVAT dlg(nullptr, Mode::Cru);
        QVERIFY(dlg.Initialise());
        dlg.show();
        // The list shows the old name once, even with its upper-cased copy in CRUS.
        QCOMPARE(Fixture::Elements(dlg.m_ListeVAT).count(ancien), 1);
        QVERIFY(Clique(dlg.m_ListeVAT, ancien));
        QCOMPARE(dlg.m_Ancien->text(), ancien);
        Tape(dlg.m_Nouveau, nouveau);
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QVERIFY2(r.boites.isEmpty(), qPrintable(r.Textes().join("; ")));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Fixture::Compte("CRUS"), avant - 1);
        QCOMPARE(Fixture::Lignes("SELECT Nom FROM CRUS WHERE PLIE(Nom) = PLIE(?)", {nouveau.trimmed()}),
                 QStringList{nouveau.trimmed()});
        // Skipped when Texte::MemeNom counts old and new as the same name, as in the row that
        // changes only the case.
        if (!Texte::MemeNom(ancien, nouveau.trimmed()))
            QCOMPARE(Fixture::Valeur("SELECT count(*) FROM CRUS WHERE PLIE(Nom) = PLIE(?)", {ancien}).toInt(), 0);
        QCOMPARE(CrusCave(), cave);
    }

    void refus_data()
    {
        // clang-format off
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("choix");       // growth or type chosen ("" for none)
        QTest::addColumn<QString>("appellation"); // appellation mode
        QTest::addColumn<QString>("nouveau");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("icone");
        // Icons are stored as int, and the recorded icon is cast to int for the comparison.
        const int stop = QMessageBox::Critical;
        const int attention = QMessageBox::Warning;
        QTest::newRow("vide") << Mode::Cru << "Village" << "" << "" << SansValeur << stop;
        QTest::newRow("blancs") << Mode::Cru << "Village" << "" << "   " << SansValeur << stop;
        // A duplicate is found whatever its case, accented capitals included.
        QTest::newRow("cru existant d'une autre casse") << Mode::Cru << "Village" << "" << "grand cru"
                                                        << "Déja présent dans les CRUS" << attention;
        QTest::newRow("cru existant accentué") << Mode::Cru << "Village" << "" << "PREMIER CRU SUPÉRIEUR"
                                               << "Déja présent dans les CRUS" << attention;
        QTest::newRow("aucun cru choisi") << Mode::Cru << "" << "" << "Nouveau"
                                          << "Choisissez dans la liste le cru à modifier." << attention;
        QTest::newRow("appellation vide") << Mode::Appellation << "Jura" << "Arbois" << "" << SansValeur << stop;
        QTest::newRow("appellation existante") << Mode::Appellation << "Jura" << "Arbois" << "l'étoile"
                                               << "Ce vin a déjà une appellation de ce nom." << attention;
        QTest::newRow("aucun vin choisi") << Mode::Appellation << "" << "" << "Nouveau"
                                          << "Choisissez dans les listes le vin puis l'appellation à modifier."
                                          << attention;
        // clang-format on
    }
    // Only non-empty choices are clicked, so the rows with nothing chosen press OK with no
    // selection.
    void refus()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, choix);
        QFETCH(QString, appellation);
        QFETCH(QString, nouveau);
        QFETCH(QString, texte);
        QFETCH(int, icone);
        Fixture::CaveRef base;
        AchatsDeCrus();
        // Snapshot of the three tables joined into one list; any write made on a refusal changes
        // it.
        const QStringList avant = Crus() + CrusCave() + Types();
        Fixture::Repondeur r;
        CDModifVAT dlg(nullptr, mode);
        QVERIFY(dlg.Initialise());
        dlg.show();
        if (!choix.isEmpty())
            QVERIFY(Clique(dlg.m_ListeVAT, choix));
        if (!appellation.isEmpty())
            QVERIFY(Clique(dlg.m_ListeAppellation, appellation));
        Tape(dlg.m_Nouveau, nouveau);
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{texte});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(int(r.boites[0].icone), icone);
        QVERIFY(dlg.isVisible());
        QCOMPARE(Crus() + CrusCave() + Types(), avant);
    }

    // Renames the L'Étoile appellation of Jura. The TYPEVIN row keeps its place and its index, so
    // the purchase that points to it by RelType now reads the new appellation.
    void renommeAppellation()
    {
        Fixture::CaveRef base;
        Fixture::Achat a;
        a.relType =
            Fixture::Valeur("SELECT [Index] FROM TYPEVIN WHERE Type = 'Jura' AND Appellation = 'L''Étoile'").toInt();
        Fixture::AjouteAchat(a);
        QStringList attendus = Types();
        attendus.replace(attendus.indexOf("Jura|L'Étoile"), "Jura|L'Étoile d'Or");
        Fixture::Repondeur r;
        CDModifVAT dlg(nullptr, Mode::Appellation);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Clique(dlg.m_ListeVAT, "Jura"));
        QVERIFY(Clique(dlg.m_ListeAppellation, "L'Étoile"));
        Tape(dlg.m_Nouveau, "L'Étoile d'Or");
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QVERIFY(r.boites.isEmpty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Types(), attendus);
        // The purchase follows its row.
        QCOMPARE(Fixture::Valeur("SELECT TYPEVIN.Appellation FROM CAVE JOIN TYPEVIN ON TYPEVIN.[Index] = CAVE.RelType")
                     .toString(),
                 QString("L'Étoile d'Or"));
    }

    // The growths and the purchases change together or not at all.
    void toutOuRien_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("achats refusés") << "CAVE";
        QTest::newRow("crus refusés") << "CRUS";
    }
    // RefuseEcritures makes UPDATE fail on one table. Whichever table it is, the warning appears,
    // the dialog stays open, and neither CRUS nor CAVE changes.
    void toutOuRien()
    {
        QFETCH(QString, table);
        Fixture::CaveRef base;
        AchatsDeCrus();
        Fixture::RefuseEcritures(table, "UPDATE");
        const QStringList avant = Crus() + CrusCave();
        Fixture::Repondeur r;
        CDModifVAT dlg(nullptr, Mode::Cru);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Clique(dlg.m_ListeVAT, "Cru Bourgeois"));
        Tape(dlg.m_Nouveau, "Cru Paysan");
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Impossible de modifier le cru"});
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        QVERIFY(dlg.isVisible());
        QCOMPARE(Crus() + CrusCave(), avant);
    }

    // Real boxes: the empty value's stop box, then a rename.
    void vraiesBoites()
    {
        Fixture::CaveRef base;
        AchatsDeCrus();
        // Each real box shown is added to vues as "title|text" and answered with the one queued
        // button.
        auto vues = std::make_shared<QStringList>();
        Fixture::RepondVraiesBoites(vues, {QMessageBox::Ok});
        CDModifVAT dlg(nullptr, Mode::Cru);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Clique(dlg.m_ListeVAT, "Cru Bourgeois"));
        // OK with nothing typed gives the stop box and keeps the dialog open. After typing, a
        // second OK renames both Cru Bourgeois purchases, whatever their case.
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(*vues, QStringList{"Erreur|" + SansValeur});
        QVERIFY(dlg.isVisible());
        Tape(dlg.m_Nouveau, "Cru d'Artisan");
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(CrusCave().count("Cru d'Artisan"), 2);
    }
};

TONNELIX_TEST(TestModifVAT)
#include "tst_modifvat.moc"
