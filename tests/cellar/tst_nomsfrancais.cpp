// Names as a French user reads them, in the purchase page, the wine list and
// the modification dialog: lists in French order whatever the locale the
// program started in, and names found whatever the case of their letters,
// accented ones included.
#include "cellar/cpage1.h"
#include "cellar/cpage2.h"
#include "cellar/dmodifvin.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "core/services/horloge.h"
#include "outilsachat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using Fixture::Choisit;
using Fixture::Elements;
using Fixture::Tape;

namespace {

// The starter cellar (6.00) with names whose order or capitals matter.
struct Cave {
    Fixture::BaseOuverte base{QStringLiteral("6.00"), true};
    Fixture::EspionVue vue;
    Cave()
    {
        Fixture::AjoutePays("FR", "FRANCE");
        Fixture::AjouteType("Île de Beauté", "Ajaccio", "0");
        // One wine type written twice, the second time in capitals.
        Fixture::AjouteType("Vallée du Rhône", "Côtes-du-Rhône", "0");
        cleGigondas = Fixture::AjouteType("VALLÉE DU RHÔNE", "GIGONDAS", "0");
        g_pAccesBase->Execute("UPDATE TYPEVIN SET Garde = '8 à 12 ans' WHERE [Index] = ?", {cleGigondas});
        for (const QStringList& d : QList<QStringList>{{"Château Lynch-Bages", "Bordeaux"},
                                                       {"Château Léoville-Las Cases", "Bordeaux"},
                                                       {"Domaine Jamet", "VALLÉE"},
                                                       {"Château de Beaucastel", "Vallée"}})
            g_pAccesBase->Execute("INSERT INTO DOMAINES (Domaine, Type) VALUES (?, ?)", {d[0], d[1]});
        for (const char* c : {"Échezeaux", "Grands-Échezeaux"})
            g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES (?)", {QString::fromUtf8(c)});
    }
    int cleGigondas = 0;
};

} // namespace

class TestNomsFrancais : public QObject {
    Q_OBJECT
    // The clock of every function: a fixed day.
    const Fixture::HorlogeFixee m_horloge{QDateTime(QDate(2024, 6, 15), QTime(10, 30))};

private slots:
    void cleanupTestCase() { QLocale::setDefault(QLocale(QLocale::French)); }
    void init() { Fixture::EffaceReglages(); }

    // Each list in French order, here where the user's locale is the C one
    // (whose own collation compares code points).
    void ordreFrancais_data()
    {
        // clang-format off
        QTest::addColumn<QString>("liste");
        QTest::addColumn<QString>("type"); // chosen first on page 2, "" for none
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("apres");
        QTest::newRow("appellations: Médoc, Moulis") << "appellation" << "Bordeaux Rouge" << "Médoc" << "Moulis-en-Médoc";
        QTest::newRow("appellations: Saint-Émilion, Saint-Julien")
            << "appellation" << "Bordeaux Rouge" << "Saint-Émilion" << "Saint-Julien";
        QTest::newRow("types: Île de Beauté, Jura") << "vin" << "" << "Île de Beauté" << "Jura";
        QTest::newRow("domaines: Léoville, Lynch")
            << "nom" << "Bordeaux Rouge" << "Château Léoville-Las Cases" << "Château Lynch-Bages";
        QTest::newRow("crus: Échezeaux, Grand Cru") << "cru" << "" << "Échezeaux" << "Grand Cru";
        QTest::newRow("modification, crus: Échezeaux, Grand Cru") << "modification" << "" << "Échezeaux" << "Grand Cru";
        // clang-format on
    }
    void ordreFrancais()
    {
        QFETCH(QString, liste);
        QFETCH(QString, type);
        QFETCH(QString, avant);
        QFETCH(QString, apres);
        QLocale::setDefault(QLocale::c());
        Cave cave;
        Fixture::Repondeur r;
        QComboBox* cb = nullptr;
        CPage2 page;
        std::unique_ptr<CDModifVin> dlg;
        int cle = 0;
        if (liste == "modification") {
            Fixture::Achat a;
            cle = Fixture::AjouteAchat(a);
            dlg = std::make_unique<CDModifVin>(nullptr, &cle);
            QVERIFY(dlg->Initialise());
            cb = dlg->m_CbCru;
        } else {
            QVERIFY(page.Initialise());
            if (!type.isEmpty())
                QVERIFY(Choisit(page.m_CbVin, type));
            cb = liste == "appellation" ? page.m_CbAppellation
                : liste == "vin"        ? page.m_CbVin
                : liste == "nom"        ? page.m_CbNom
                                        : page.m_CbCru;
        }
        const QStringList t = Elements(cb);
        QVERIFY2(t.contains(avant) && t.contains(apres), qPrintable(t.join(" | ")));
        QVERIFY2(t.indexOf(avant) < t.indexOf(apres), qPrintable(t.join(" | ")));
        QVERIFY(r.boites.isEmpty());
    }

    // A wine type written twice with other capitals is one name: the page
    // lists it once, with the appellations, keeping and estates of both
    // spellings, and records a purchase of either.
    void memeNomAutresMajuscules()
    {
        QLocale::setDefault(QLocale(QLocale::French));
        Cave cave;
        Fixture::Repondeur r;
        CPage2 page;
        QVERIFY(page.Initialise());
        QCOMPARE(Elements(page.m_CbVin).filter("ALLÉE", Qt::CaseInsensitive), QStringList{"Vallée du Rhône"});
        QVERIFY(Choisit(page.m_CbVin, "Vallée du Rhône"));
        QCOMPARE(Elements(page.m_CbAppellation), (QStringList{"Côtes-du-Rhône", "GIGONDAS"}));
        QVERIFY(Choisit(page.m_CbAppellation, "GIGONDAS"));
        QCOMPARE(page.m_GardeStandard->text(), QString("8 à 12 ans"));
        QCOMPARE(page.m_CbGarde->currentText(), QString("8"));
        QCOMPARE(Elements(page.m_CbNom), (QStringList{"Château de Beaucastel", "Domaine Jamet"}));

        Fixture::Saisie s;
        Tape(page.m_CbNom->lineEdit(), s.nom);
        Tape(page.m_NbBouteilles, "3");
        Tape(page.m_Montant, "45");
        r.reponses << QMessageBox::No; // no placing in the racks
        QTest::mouseClick(page.m_BEnreg, Qt::LeftButton);
        QCOMPARE(r.Textes().size(), 1);
        QVERIFY2(r.Textes().constFirst().startsWith("Votre enregistrement a été effectué"),
                 qPrintable(r.Textes().join("\n")));
        const int cle = Fixture::Valeur("SELECT max([Index]) FROM CAVE").toInt();
        QCOMPARE(Fixture::Valeur("SELECT RelType FROM CAVE WHERE [Index] = ?", {cle}).toInt(), cave.cleGigondas);

        // The wine list of page 1 finds it under either spelling.
        Cpage1 page1;
        QVERIFY(page1.Initialise());
        for (const char* t : {"Vallée du Rhône", "VALLÉE DU RHÔNE", "vallée du rhône"}) {
            page1.VideListe();
            page1.OnMajListeVin(Branche::TypeAppellation(QString::fromUtf8(t), "Gigondas"));
            QCOMPARE(page1.m_ListeVin->topLevelItemCount(), 1);
        }
    }
};

TONNELIX_TEST(TestNomsFrancais)
#include "tst_nomsfrancais.moc"
