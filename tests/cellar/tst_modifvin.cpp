// The purchase modification dialog: what it loads, what it writes, and
// what it leaves alone.
#include "cellar/cpage1.h"
#include "cellar/dmodifvin.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/services/horloge.h"
#include "outilsachat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using Fixture::Choisit;
using Fixture::Tape;

namespace {

// The starter cellar with one purchase, and a page 1 whose list shows two
// rows.
struct Achat {
    // Declared first, so the database is open before page1 and the purchase are built and, members
    // being destroyed in reverse order, is closed only after them.
    Fixture::BaseOuverte base{QStringLiteral("6.00"), true};
    // Records how the view was refreshed: tests read parType and parAnnee as counts, and set annee
    // beforehand to ask for the by-year tree.
    Fixture::EspionVue vue;
    Cpage1 page1;
    QTreeWidget* liste = nullptr;
    // Initialised before the constructor body replaces g_pPage1, so it holds the page that was
    // there before; the destructor puts it back so the global never points at a destroyed page1.
    Cpage1* page1Avant = g_pPage1;
    int cleType = 0;
    int cle = 0;

    // Looks up the key of the Bordeaux Rouge / Margaux type, forces the purchase onto it whatever
    // modele says, keeps the new key in cle, and gives the list two rows so a test can see whether
    // OK empties it.
    explicit Achat(const Fixture::Achat& modele = {})
    {
        cleType = Fixture::Valeur("SELECT [Index] FROM TYPEVIN WHERE Type = 'Bordeaux Rouge' AND Appellation = "
                                  "'Margaux'")
                      .toInt();
        // A copy, so the caller's model and the default argument are left untouched.
        Fixture::Achat a = modele;
        a.relType = cleType;
        cle = Fixture::AjouteAchat(a);
        liste = page1.m_ListeVin;
        liste->addTopLevelItem(new QTreeWidgetItem(QStringList{"Château Test"}));
        liste->addTopLevelItem(new QTreeWidgetItem(QStringList{"Autre"}));
        g_pPage1 = &page1;
    }
    ~Achat() { g_pPage1 = page1Avant; }

    // One stored value per column, in a fixed order that tests index: 0 name, 2 owner, 3 growth, 4
    // vintage, 6 stock, 7 price, 8 date, 9 keeping, 10 size. Comparing two calls shows exactly
    // which columns a dialog changed.
    QVariantList Ligne() const
    {
        QVariantList l;
        for (const char* c : {"Nom vin", "RelType", "Proprietaire", "Cru", "Millesime", "Nbr Achat", "Stock",
                              "Prix Achat", "Date Achat", "Cote", "Contenance", "Images"})
            l << Fixture::Valeur(QStringLiteral("SELECT [%1] FROM CAVE WHERE [Index] = ?").arg(c), {cle});
        return l;
    }
};

} // namespace

class TestModifVin : public QObject {
    Q_OBJECT
    // The clock of every function: a fixed day.
    const Fixture::HorlogeFixee m_horloge{QDateTime(QDate(2024, 6, 15), QTime(10, 30))};

private slots:
    // Runs before each test function, so no setting written by one leaks into the next.
    void init() { Fixture::EffaceReglages(); }

    // Each row stores one combination and checks that the dialog shows it as stored, even when it
    // is not among the list's items: keeping 99 shows as empty, 120 as "120", vintages 1750 and
    // 2030 fall outside 1801..2026, and "premier cru" differs from the list's case.
    void proprietaireSeul_data()
    {
        // clang-format off
        QTest::addColumn<QString>("cru");
        QTest::addColumn<int>("millesime");
        QTest::addColumn<int>("cote");
        QTest::addColumn<QString>("contenance");
        QTest::addColumn<QString>("garde"); // the keeping item shown
        QTest::newRow("valeurs des listes") << "Premier Cru" << 2015 << 10 << "1,5 L (Magnum)" << "10";
        QTest::newRow("sans garde (99)") << "Grand Cru" << 2015 << 99 << "0,75 L" << "";
        QTest::newRow("garde 0") << "" << 2015 << 0 << "0,75 L" << "0";
        QTest::newRow("garde au-delà de 98") << "" << 2015 << 120 << "0,75 L" << "120";
        QTest::newRow("cru qui n'est plus dans CRUS") << "Cru Bourg" << 2015 << 10 << "0,75 L" << "10";
        QTest::newRow("cru d'une autre casse") << "premier cru" << 2015 << 10 << "0,75 L" << "10";
        QTest::newRow("millésime avant 1801") << "" << 1750 << 10 << "0,75 L" << "10";
        QTest::newRow("millésime après l'an prochain") << "" << 2030 << 10 << "0,75 L" << "10";
        QTest::newRow("contenance hors liste") << "" << 2015 << 10 << "0,75" << "10";
        QTest::newRow("contenance vide") << "" << 2015 << 10 << "" << "10";
        // clang-format on
    }
    // Only the owner is retyped; after OK the stored row must equal the snapshot with index 2
    // replaced, no box may appear, the by-type tree must be refreshed once and the page 1 list
    // emptied.
    void proprietaireSeul()
    {
        QFETCH(QString, cru);
        QFETCH(int, millesime);
        QFETCH(int, cote);
        QFETCH(QString, contenance);
        QFETCH(QString, garde);
        Fixture::Achat modele;
        modele.nom = "Château d'Yquem";
        modele.cru = cru;
        modele.millesime = millesime;
        modele.cote = cote;
        modele.contenance = contenance;
        modele.proprietaire = "Dupont";
        Achat a(modele);
        QVariantList avant = a.Ligne();
        // Records every message box; none is expected here.
        Fixture::Repondeur r;

        // The dialog receives the address of the purchase key, not the key's value.
        CDModifVin dlg(nullptr, &a.cle);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Modification d'un vin"));
        QCOMPARE(dlg.m_NomVin->text(), QString("Château d'Yquem"));
        QCOMPARE(dlg.m_Proprietaire->text(), QString("Dupont"));
        QCOMPARE(dlg.m_TypeVin->text(), QString("Bordeaux Rouge"));
        QCOMPARE(dlg.m_Appellation->text(), QString("Margaux"));
        QVERIFY(!dlg.m_TypeVin->isEnabled() && !dlg.m_Appellation->isEnabled());
        // Each list shows exactly what is stored.
        QCOMPARE(dlg.m_CbCru->currentText(), cru);
        QCOMPARE(dlg.m_CbMillesime->currentText(), QString::number(millesime));
        QCOMPARE(dlg.m_CbGarde->currentText(), garde);
        QCOMPARE(dlg.m_CbContenance->currentText(), contenance);

        Tape(dlg.m_Proprietaire, "L'Étoile");
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);

        QVERIFY(r.boites.isEmpty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Index 2 is Proprietaire in Ligne's order; every other column must come back unchanged.
        avant[2] = "L'Étoile";
        QCOMPARE(a.Ligne(), avant);
        QCOMPARE(a.vue.parType, 1);
        // The two rows the fixture added are gone: 2 → 0.
        QCOMPARE(a.liste->topLevelItemCount(), 0);
    }

    void listes()
    {
        Achat a;
        CDModifVin dlg(nullptr, &a.cle);
        QVERIFY(dlg.Initialise());
        // Vintages ascending from 1801 to this year + 2; keeping "", 1..98;
        // an empty size, then the 21 sizes; an empty growth, then the growths in order.
        QCOMPARE(dlg.m_CbMillesime->itemText(0), QString("1801"));
        // The fixed clock says 2024, so the last vintage is 2024 + 2 = 2026 and the list holds
        // 2026 - 1801 + 1 = 226 items.
        QCOMPARE(dlg.m_CbMillesime->itemText(dlg.m_CbMillesime->count() - 1), QString("2026"));
        QCOMPARE(dlg.m_CbMillesime->count(), 2026 - 1801 + 1);
        QCOMPARE(dlg.m_CbGarde->count(), 99);
        QCOMPARE(dlg.m_CbContenance->count(), 22);
        QCOMPARE(dlg.m_CbContenance->itemText(0), QString());
        QCOMPARE(dlg.m_CbContenance->itemText(1), QString("0,15 CL"));
        QCOMPARE(dlg.m_CbContenance->itemText(21), QString("150 L"));
        QCOMPARE(dlg.m_CbCru->itemText(0), QString());
        // One empty item ahead of one item per row of CRUS.
        QCOMPARE(dlg.m_CbCru->count(), 1 + Fixture::Compte("CRUS"));
        QCOMPARE(dlg.m_CbCru->itemText(1), QString("Cinquième Grand Cru Classé"));
    }

    // Every editable field is changed at once; an empty growth must be stored as empty text, not
    // NULL, and an empty keeping as 99.
    void changeTout()
    {
        Achat a;
        Fixture::Repondeur r;
        CDModifVin dlg(nullptr, &a.cle);
        QVERIFY(dlg.Initialise());
        dlg.show();
        Tape(dlg.m_NomVin, "Clos de l'Échanson");
        QVERIFY(Choisit(dlg.m_CbCru, ""));
        QVERIFY(Choisit(dlg.m_CbMillesime, "2001"));
        QVERIFY(Choisit(dlg.m_CbGarde, ""));
        QVERIFY(Choisit(dlg.m_CbContenance, "3 L (Jeroboan)"));
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        const QVariantList l = a.Ligne();
        QCOMPARE(l[0].toString(), QString("Clos de l'Échanson"));
        // No WHERE clause: CAVE holds only the purchase the fixture added.
        QCOMPARE(Fixture::Valeur("SELECT typeof(Cru) FROM CAVE").toString(), QString("text"));
        QCOMPARE(l[3].toString(), QString());
        QCOMPARE(l[4].toInt(), 2001);
        // The empty keeping choice comes back as 99, the stored value that proprietaireSeul shows
        // as an empty keeping.
        QCOMPARE(l[9].toInt(), 99);
        QCOMPARE(l[10].toString(), QString("3 L (Jeroboan)"));
        // Stock, counts, price and date are not this dialog's.
        QCOMPARE(l[6].toInt(), 6);
        QCOMPARE(l[7].toDouble(), 60.0);
        QCOMPARE(l[8].toString(), QString("05/11/2016"));
    }

    // With the view set to years, OK must refresh the by-year tree once and the by-type tree
    // never.
    void arbreParAnnee()
    {
        Achat a;
        a.vue.annee = true;
        CDModifVin dlg(nullptr, &a.cle);
        QVERIFY(dlg.Initialise());
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(a.vue.parAnnee, 1);
        QCOMPARE(a.vue.parType, 0);
    }

    // A key absent from CAVE: Initialise still succeeds, but showing the dialog raises the error
    // box, Charge fails, and OK stays disabled, so a click neither closes the dialog nor writes
    // nor refreshes anything.
    void achatIntrouvable()
    {
        Achat a;
        const QVariantList avant = a.Ligne();
        Fixture::Repondeur r;
        // 100 past the only key stored, so no row matches.
        int absent = a.cle + 100;
        CDModifVin dlg(nullptr, &absent);
        QVERIFY(dlg.Initialise());
        dlg.show();
        QCOMPARE(r.Textes(), QStringList{"Ce vin n'est plus dans votre cave : il ne peut pas être modifié."});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QVERIFY(!dlg.Charge());
        QVERIFY(!dlg.m_BOk->isEnabled());
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        QCOMPARE(a.Ligne(), avant);
        QCOMPARE(a.vue.parType + a.vue.parAnnee, 0);
        QCOMPARE(a.liste->topLevelItemCount(), 2);
    }

    // The row is deleted after the dialog has loaded it; OK must report this, stay open, not
    // recreate the row and not refresh the view.
    void supprimeEntreTemps()
    {
        Achat a;
        Fixture::Repondeur r;
        CDModifVin dlg(nullptr, &a.cle);
        QVERIFY(dlg.Initialise());
        dlg.show();
        g_pAccesBase->Execute("DELETE FROM CAVE WHERE [Index] = ?", {a.cle});
        Tape(dlg.m_Proprietaire, "Martin");
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Ce vin n'est plus dans votre cave : la modification n'est pas enregistrée."});
        QVERIFY(dlg.isVisible());
        QCOMPARE(Fixture::Compte("CAVE"), 0);
        QCOMPARE(a.vue.parType, 0);
    }

    void ecritureRefusee()
    {
        // A text longer than its column: the row keeps its values, the dialog stays open.
        Achat a;
        const QVariantList avant = a.Ligne();
        Fixture::Repondeur r;
        CDModifVin dlg(nullptr, &a.cle);
        QVERIFY(dlg.Initialise());
        dlg.show();
        // setText puts all 300 characters in at once; what is tested is the column's refusal, not
        // the typing.
        dlg.m_Proprietaire->setText(QString(300, QLatin1Char('x')));
        QTest::mouseClick(dlg.m_BOk, Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Impossible de modifier l'enregistrement CAVE"});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Critical);
        QVERIFY(dlg.isVisible());
        QCOMPARE(a.Ligne(), avant);
        QCOMPARE(a.vue.parType, 0);
    }

    // exec() runs the dialog modally, so the hook acts on it from inside: it types an owner,
    // captures the dialog and cancels. For any other widget the hook returns false and leaves it
    // alone.
    void annuler()
    {
        Achat a;
        const QVariantList avant = a.Ligne();
        bool vu = false;
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDModifVin*>(w);
            if (!dlg)
                return false;
            vu = true;
            Tape(dlg->m_Proprietaire, "Martin");
            Fixture::Capture(dlg, "modifvin");
            QTest::mouseClick(dlg->m_BAnnuler, Qt::LeftButton);
            return true;
        });
        CDModifVin dlg(nullptr, &a.cle);
        // Cancel must reject even with an owner typed, leaving the row, the view and the list as
        // they were.
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QVERIFY(vu);
        QCOMPARE(a.Ligne(), avant);
        QCOMPARE(a.vue.parType, 0);
        QCOMPARE(a.liste->topLevelItemCount(), 2);
    }
};

TONNELIX_TEST(TestModifVin)
#include "tst_modifvin.moc"
