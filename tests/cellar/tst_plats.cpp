// The dish dialogs: a dish added (names compared whole), a dish renamed by
// its number; refused entries and writes keep the dialog open.
#include "cellar/dplats.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "outilsachat.h"
#include "outilstables.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using Fixture::Clique;
using Fixture::Tape;

namespace {
// Rows come back ordered by key, each holding the key and the name; renomme finds them as
// "key|name", so comparing two snapshots shows any insert, deletion or change of name.
QStringList Plats() { return Fixture::Lignes("SELECT IndexPlats, Plat FROM PLATS ORDER BY IndexPlats"); }
} // namespace

// Each slot opens its own reference cellar through a local Fixture::CaveRef. The expected lists
// assume the four dishes that ajoutListe checks.
class TestPlats : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test function and every data row, so Fixture::EffaceReglages
    // runs before each one.
    void init() { Fixture::EffaceReglages(); }

    // Besides the labels and the 155-character limit, the expected list shows the dish order:
    // "Écrevisses" sorts before "escargots", so neither the capital nor the accent puts a name
    // ahead of the lower-case letters.
    void ajoutListe()
    {
        Fixture::CaveRef base;
        QDialog parent;
        CDAjoutPlat dlg(&parent);
        // The parent given to the constructor must become the dialog's parent widget.
        QCOMPARE(dlg.parentWidget(), &parent);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Rajout d'une réference de plat"));
        QCOMPARE(dlg.m_BOk->text(), QString("Ajouter"));
        QCOMPARE(dlg.m_Plat->maxLength(), 155);
        QCOMPARE(Fixture::Elements(dlg.m_ListePlats),
                 (QStringList{"Agneau de lait", "Écrevisses", "escargots", "Moules marinières"}));
        Fixture::Capture(&dlg, "plats-ajout");
    }

    void ajoute_data()
    {
        // clang-format off
        QTest::addColumn<QString>("tape");
        // The second column is what the table must hold afterwards, which can differ from what was
        // typed.
        QTest::addColumn<QString>("stocke");
        QTest::newRow("accents") << "Côte de bœuf à l'échalote" << "Côte de bœuf à l'échalote";
        // Blanks on both sides are dropped before storing, so "  Tarte Tatin  " is saved as "Tarte
        // Tatin".
        QTest::newRow("blancs autour") << "  Tarte Tatin  " << "Tarte Tatin";
        // "Agneau" is the start of "Agneau de lait", and "Moules marinières à la crème" extends
        // "Moules marinières". Both are accepted because the duplicate check compares whole names.
        QTest::newRow("début d'un plat") << "Agneau" << "Agneau";
        QTest::newRow("un plat et plus") << "Moules marinières à la crème" << "Moules marinières à la crème";
        // clang-format on
    }
    void ajoute()
    {
        QFETCH(QString, tape);
        QFETCH(QString, stocke);
        Fixture::CaveRef base;
        // The count is taken before the dialog exists, so the +1 below counts only the click on
        // OK.
        const int avant = Fixture::Compte("PLATS");
        Fixture::Repondeur r;
        CDAjoutPlat dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        Tape(dlg.m_Plat, tape);
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        // The Repondeur records every message box, and an empty list means the add went through
        // without any warning.
        QVERIFY(r.boites.isEmpty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Fixture::Compte("PLATS"), avant + 1);
        // Reading the row with the highest IndexPlats relies on the new dish getting a key above
        // those of the reference dishes.
        QCOMPARE(Fixture::Valeur("SELECT Plat FROM PLATS ORDER BY IndexPlats DESC LIMIT 1").toString(), stocke);
    }

    void refusAjout_data()
    {
        // clang-format off
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("texte");
        // The empty and blank rows give the same text, so the typed name is trimmed before the
        // emptiness check.
        QTest::newRow("vide") << "" << "Vous devez donner le nom du plat à ajouter.";
        QTest::newRow("blancs") << "   " << "Vous devez donner le nom du plat à ajouter.";
        // "Escargots" and "ÉCREVISSES" match stored names only when case is ignored. The duplicate
        // check must therefore ignore case, including on accented capitals.
        QTest::newRow("autre casse") << "Escargots" << "Ce plat existe déjà.";
        QTest::newRow("capitales accentuées") << "ÉCREVISSES" << "Ce plat existe déjà.";
        // clang-format on
    }
    void refusAjout()
    {
        QFETCH(QString, tape);
        QFETCH(QString, texte);
        Fixture::CaveRef base;
        const QStringList avant = Plats();
        Fixture::Repondeur r;
        CDAjoutPlat dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        Tape(dlg.m_Plat, tape);
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        // Comparing with a one-element list checks that exactly one box was shown.
        QCOMPARE(r.Textes(), QStringList{texte});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        // A refusal must leave the dialog open and the table unchanged, so the user can correct
        // the name.
        QVERIFY(dlg.isVisible());
        QCOMPARE(Plats(), avant);
    }

    void ajoutRefuseParLaBase()
    {
        Fixture::CaveRef base;
        // Only INSERT on PLATS is made to fail. The name passes every check and the refusal comes
        // from the write itself.
        Fixture::RefuseEcritures("PLATS", "INSERT");
        Fixture::Repondeur r;
        CDAjoutPlat dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        Tape(dlg.m_Plat, "Tarte Tatin");
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Impossible d'écrire l'enregistrement PLATS"});
        QVERIFY(dlg.isVisible());
        // The typed text must stay in the field after the failed write.
        QCOMPARE(dlg.m_Plat->text(), QString("Tarte Tatin"));
    }

    void modifListe()
    {
        Fixture::CaveRef base;
        CDModifPlat dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Modification d'un plat"));
        QCOMPARE(dlg.m_BOk->text(), QString("Enregistrer"));
        QCOMPARE(dlg.m_Nouveau->maxLength(), 155);
        // The selected-dish label has its own fixed background and text colours, read back through
        // the ColorStatic accessors.
        QCOMPARE(dlg.m_Choisi->LitCouleurFond(), QColor(243, 244, 186));
        QCOMPARE(dlg.m_Choisi->LitCouleurTexte(), QColor(255, 0, 0));
        QVERIFY(Clique(dlg.m_ListePlats, "escargots"));
        // Clicking a list item copies its text into the m_Choisi label.
        QCOMPARE(dlg.m_Choisi->text(), QString("escargots"));
        Fixture::Capture(&dlg, "plats-modification");
    }

    // Two dishes of one name: the one chosen is renamed, by its number.
    void renomme_data()
    {
        QTest::addColumn<QString>("plat");
        QTest::addColumn<int>("rang");
        QTest::addColumn<QString>("nouveau");
        // The rank picks the first or second of the two "Moules marinières" items once a second
        // one is inserted below.
        QTest::newRow("le premier") << "Moules marinières" << 0 << "Moules frites";
        QTest::newRow("le second, blancs autour") << "Moules marinières" << 1 << "  Moules à l'escabèche ";
        // Renaming "escargots" to "ESCARGOTS" is accepted, whereas adding "Escargots" was refused.
        // The duplicate check must leave out the dish being renamed.
        QTest::newRow("sa propre casse") << "escargots" << 0 << "ESCARGOTS";
    }
    void renomme()
    {
        QFETCH(QString, plat);
        QFETCH(int, rang);
        QFETCH(QString, nouveau);
        Fixture::CaveRef base;
        // This second "Moules marinières" gives two items with the same text, which only their
        // keys tell apart.
        g_pAccesBase->Execute("INSERT INTO PLATS (Plat) VALUES ('Moules marinières')");
        Fixture::Repondeur r;
        CDModifPlat dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Clique(dlg.m_ListePlats, plat, rang));
        // Each list item carries its dish key in Qt::UserRole. The test relies on that key, not
        // the name, to find which row must change.
        const int cle = dlg.m_ListePlats->currentItem()->data(Qt::UserRole).toInt();
        QStringList attendus = Plats();
        const int i = attendus.indexOf(QString::number(cle) + "|" + plat);
        QVERIFY(i >= 0);
        // Only the row with that key changes, and to the trimmed name: "  Moules à l'escabèche "
        // is expected as "Moules à l'escabèche". The other dish of the same name must keep its old
        // name.
        attendus[i] = QString::number(cle) + "|" + nouveau.trimmed();
        Tape(dlg.m_Nouveau, nouveau);
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        // On failure, the message prints the text of every box that was shown.
        QVERIFY2(r.boites.isEmpty(), qPrintable(r.Textes().join("; ")));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Plats(), attendus);
    }

    void refusModif_data()
    {
        // clang-format off
        QTest::addColumn<QString>("choix");
        QTest::addColumn<QString>("nouveau");
        QTest::addColumn<QString>("texte");
        // An empty choice means no item is clicked, so the dialog is checked with nothing
        // selected.
        QTest::newRow("aucun plat") << "" << "Nouveau" << "Vous n'avez pas selectionné de plat\ndonc pas de modification";
        QTest::newRow("vide") << "escargots" << "" << "Vous devez donner une nouvelle valeur à ce plat";
        QTest::newRow("blancs") << "escargots" << "  " << "Vous devez donner une nouvelle valeur à ce plat";
        // "écrevisses" differs from the stored "Écrevisses" only by case, and it is refused as
        // another dish's name.
        QTest::newRow("nom d'un autre plat") << "escargots" << "écrevisses" << "Ce plat existe déjà.";
        // clang-format on
    }
    void refusModif()
    {
        QFETCH(QString, choix);
        QFETCH(QString, nouveau);
        QFETCH(QString, texte);
        Fixture::CaveRef base;
        const QStringList avant = Plats();
        Fixture::Repondeur r;
        CDModifPlat dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        // The click is skipped for the "aucun plat" row, so m_Choisi stays as the dialog opened.
        if (!choix.isEmpty())
            QVERIFY(Clique(dlg.m_ListePlats, choix));
        Tape(dlg.m_Nouveau, nouveau);
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{texte});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        // Unlike refusAjout, these refusals also check the box's icon.
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        QVERIFY(dlg.isVisible());
        QCOMPARE(Plats(), avant);
    }

    // A refused write keeps the dialog open, with the write's own text. Real boxes.
    void modifRefuseeParLaBase()
    {
        Fixture::CaveRef base;
        // Only UPDATE is refused, so the dialog can still read the list and the failure comes on
        // saving.
        Fixture::RefuseEcritures("PLATS", "UPDATE");
        const QStringList avant = Plats();
        // Here the boxes are real QMessageBox dialogs answered with OK. Each one seen is appended
        // to the shared list as "title|text".
        auto vues = std::make_shared<QStringList>();
        Fixture::RepondVraiesBoites(vues, {QMessageBox::Ok});
        CDModifPlat dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(Clique(dlg.m_ListePlats, "escargots"));
        Tape(dlg.m_Nouveau, "Escargots de Bourgogne");
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        // Exactly one box is expected, with the title "Erreur" and the write's own text.
        QCOMPARE(*vues, QStringList{"Erreur|Impossible de modifier le Plat"});
        QVERIFY(dlg.isVisible());
        QCOMPARE(Plats(), avant);
    }
};

TONNELIX_TEST(TestPlats)
#include "tst_plats.moc"
