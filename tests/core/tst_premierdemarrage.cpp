// The first start on a file as users bring it: an old cellar, a damaged
// cellar, a file that is no cellar at all, a settings file that cannot be
// read whole. The whole program starts with its
// splash window, and the boxes it shows are real ones, answered with the
// mouse once the splash has gone inside their modal loop.
#include "cellar/cpage1.h"
#include "cellar/cpage2.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/app/mainframe.h"
#include "core/app/splashwnd.h"
#include "core/app/tonnelixapp.h"
#include "core/app/tonnelixview.h"
#include "core/db/majbase.h"
#include "core/services/profil.h"
#include "core/services/programme.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QFile>
#include <QSettings>
#include <QTreeWidget>

namespace {

const QString Base = QStringLiteral("Base");
const QString VersionBase = QStringLiteral("Version Base");

QByteArray Contenu(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illisible>");
}

// Texts of every node of the tree, depth first, indented by level.
QStringList Noeuds(const QTreeWidgetItem* n, int niveau = 0)
{
    QStringList t{QString(niveau, ' ') + n->text(0)};
    for (int i = 0; i < n->childCount(); ++i)
        t << Noeuds(n->child(i), niveau + 1);
    return t;
}

} // namespace

class TestPremierDemarrage : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Fixture::EffaceReglages();
        ParaDB.clear();
    }
    void cleanup()
    {
        MajBase::FixeLanceur({});
        CSplashWnd::HideSplashScreen();
        CSplashWnd::EnableSplashScreen(false);
        QApplication::processEvents();
        g_CView = nullptr;
    }

    // An old or damaged cellar opens with its tree; the boxes it gives are
    // answered and the program goes on, whatever the splash does meanwhile.
    void caveAncienneAvecLeSplash_data()
    {
        // clang-format off
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("reglage");
        QTest::addColumn<bool>("compagnonLance");
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QStringList>("boites");
        QTest::addColumn<QString>("versionApres");
        QTest::addColumn<int>("pays");
        const QString lancement = "Le programme de mise à jour « Quentrel » n'a pas pu être lancé :\n";
        QTest::newRow("3.00, premier démarrage") << "3.00"
                                                 << "" << true << QStringList() << QStringList() << "4.00" << 0;
        QTest::newRow("3.00, Quentrel absent") << "3.00"
                                               << "" << false << QStringList() << QStringList{lancement} << "4.00" << 0;
        QTest::newRow("4.00, second démarrage") << "5.00"
                                                << "4.00" << true << QStringList() << QStringList() << "6.00" << 0;
        QTest::newRow("6.00 dont TYPEVIN a perdu Etat")
            << "6.00" << "6.00" << true << QStringList{"ALTER TABLE TYPEVIN DROP COLUMN Etat"}
            << QStringList{"\nCTonnelixView::OnInitDialog"} << "6.00" << 1;
        // clang-format on
    }
    void caveAncienneAvecLeSplash()
    {
        QFETCH(QString, version);
        QFETCH(QString, reglage);
        QFETCH(bool, compagnonLance);
        QFETCH(QStringList, sql);
        QFETCH(QStringList, boites);
        QFETCH(QString, versionApres);
        QFETCH(int, pays);
        Fixture::FichierBase f(version, true);
        {
            g_pAccesBase = new CAccesBase(f.Chemin(), 1);
            Fixture::Achat a;
            a.nom = "Château Laroque";
            a.relType = 3; // Bordeaux Rouge, Médoc
            Fixture::AjouteAchat(a);
            if (g_pAccesBase->TableExiste("PAYS"))
                Fixture::AjoutePays("FR", "FRANCE");
            delete g_pAccesBase;
            g_pAccesBase = nullptr;
        }
        QVERIFY(Fixture::ExecuteAPart(f.Chemin(), sql));
        Profil::EcritTexte(Profil::Config, Base, f.Chemin());
        if (!reglage.isEmpty())
            Profil::EcritTexte(Profil::Config, VersionBase, reglage);
        QStringList lances;
        MajBase::FixeLanceur([&](const QString& programme, const QString&) {
            lances << QFileInfo(programme).fileName();
            return compagnonLance;
        });

        Fixture::BoitesReelles reelles;
        {
            CTonnelixApp app;
            QVERIFY(app.InitInstance({"Tonnelix"}));
            QVERIFY(app.Frame()->isVisible());
            // Every box was a real one, owned by no splash.
            QCOMPARE(reelles.vues.size(), boites.size());
            for (int i = 0; i < boites.size(); ++i) {
                QVERIFY2(reelles.vues[i].texte.startsWith(boites[i]), qPrintable(reelles.vues[i].texte));
                QVERIFY(reelles.vues[i].classeProprietaire != "CSplashWnd");
            }
            QTRY_VERIFY_WITH_TIMEOUT(CSplashWnd::Courant() == nullptr, 3000);
            QTest::qWait(50); // the splash's deferred deletion

            CTonnelixView* vue = app.Frame()->Vue();
            if (boites.isEmpty()) {
                // The purchase stands in the tree: Rouge, its country, type,
                // appellation and year.
                const QStringList arbre = Noeuds(vue->Arbre()->topLevelItem(1));
                QCOMPARE(arbre.size(), 5);
                QCOMPARE(arbre.mid(2), (QStringList{"  Bordeaux Rouge", "   Médoc", "    2015"}));
                // A click on the year lists it on page 1.
                QTreeWidgetItem* annee = vue->Arbre()->topLevelItem(1)->child(0)->child(0)->child(0)->child(0);
                vue->Arbre()->setCurrentItem(annee);
                QCOMPARE(g_pPage1->m_ListeVin->topLevelItemCount(), 1);
                g_pPage1->m_ListeVin->setCurrentItem(g_pPage1->m_ListeVin->topLevelItem(0));
            }
            auto* page2 = qobject_cast<CPage2*>(vue->Page(1));
            QCOMPARE(page2->m_CbPays->count(), pays);
            QVERIFY(page2->m_CbVin->count() > 0);
            vue->ActivePage(1);
            Fixture::Capture(app.Frame(), QStringLiteral("premier-demarrage-%1").arg(QTest::currentDataTag()));
            vue->ActivePage(0);
        }
        QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), versionApres);
        QCOMPARE(reelles.vues.size(), boites.size());
        if (versionApres == "4.00")
            QCOMPARE(lances, QStringList{"Quentrel"});
    }

    // Settings that cannot be saved at start: the cellar beside the program
    // opens all the same; one box for its path, one for the upgrade chain
    // (real ones, with the splash showing), and the program runs on it.
    void reglagesNonEnregistres()
    {
        Fixture::FichierBase f;
        Programme::FixeChemin(f.Dossier() + "/Tonnelix");
        const auto remet = qScopeGuard([] { Programme::FixeChemin(QString()); });
        Fixture::ReglagesBloques bloques;
        Fixture::BoitesReelles reelles;
        {
            CTonnelixApp app;
            QVERIFY(app.InitInstance({"Tonnelix"}));
            QVERIFY(app.Frame()->isVisible());
            QCOMPARE(
                reelles.Textes(),
                (QStringList{Profil::TexteEchec("Le chemin de la base n'est pas retenu pour le prochain démarrage."),
                             Profil::TexteEchec("La mise à jour de la base s'est arrêtée ; elle reprendra au "
                                                "prochain démarrage.")}));
            for (const auto& v : reelles.vues) {
                QCOMPARE(v.titre, QString("Erreur"));
                QVERIFY(v.classeProprietaire != "CSplashWnd");
            }
            QTRY_VERIFY_WITH_TIMEOUT(CSplashWnd::Courant() == nullptr, 3000);
            QVERIFY(g_pAccesBase && g_pAccesBase->EstOuverte());
            QCOMPARE(g_pAccesBase->Chemin(), f.Chemin());
            QVERIFY(g_CView == app.Frame()->Vue());
            QVERIFY(app.Frame()->Vue()->Arbre()->topLevelItemCount() > 0);
        }
        QCOMPARE(reelles.vues.size(), 2);
    }

    // A settings file that cannot be read whole: a damaged one, written
    // anew by the start so that the next one is a normal start, and one
    // that cannot be read at all. Each is told once, in a box of its own;
    // the saves' boxes tell only the saves that failed.
    void reglagesIllisibles_data()
    {
        QTest::addColumn<bool>("abime"); // else a folder stands in place of the file
        QTest::addColumn<QStringList>("boites");
        const QString fichier = QSettings(Profil::Organisation, Profil::Application).fileName();
        const QString abime = "Le fichier des réglages est abîmé : il n'a pas pu être lu en entier.\n" + fichier
            + "\nLes réglages illisibles prennent leur valeur par défaut ; le fichier sera réécrit au prochain "
              "enregistrement.";
        const QString illisible = "Le fichier des réglages n'a pas pu être lu :\n" + fichier
            + "\nLes réglages prennent leur valeur par défaut, et ne pourront pas être enregistrés tant que ce "
              "fichier restera illisible.";
        const QString echec = "Les réglages n'ont pas pu être enregistrés dans le fichier :\n" + fichier
            + "\n(disque plein ou dossier protégé ?)\n\n";
        const QStringList ditUneFois{"Attention !|" + abime};
        const QStringList ditPuisEchecs{
            "Attention !|" + illisible,
            "Erreur|" + echec + "Le chemin de la base n'est pas retenu pour le prochain démarrage.",
            "Erreur|" + echec + "La mise à jour de la base s'est arrêtée ; elle reprendra au prochain démarrage."};
        // clang-format off
        QTest::newRow("octets au hasard")      << true  << ditUneFois;
        QTest::newRow("un dossier à sa place") << false << ditPuisEchecs;
        // clang-format on
    }
    void reglagesIllisibles()
    {
        QFETCH(bool, abime);
        QFETCH(QStringList, boites);
        // Without its settings, the program opens the cellar beside it.
        Fixture::FichierBase f;
        Programme::FixeChemin(f.Dossier() + "/Tonnelix");
        const auto remet = qScopeGuard([] { Programme::FixeChemin(QString()); });
        MajBase::FixeLanceur([](const QString&, const QString&) { return true; });
        std::unique_ptr<Fixture::ReglagesIllisibles> illisibles;
        if (abime)
            Fixture::AbimeReglages();
        else
            illisibles = std::make_unique<Fixture::ReglagesIllisibles>();

        // A start with the splash window: each box as "caption|text".
        auto demarre = [&](QStringList* vues, const QString& capture) {
            Fixture::BoitesReelles reelles;
            reelles.capture = capture;
            {
                CTonnelixApp app;
                QVERIFY(app.InitInstance({"Tonnelix"}));
                QVERIFY(app.Frame()->isVisible());
                QVERIFY(g_pAccesBase && g_pAccesBase->EstOuverte());
                QCOMPARE(g_pAccesBase->Chemin(), f.Chemin());
                QTRY_VERIFY_WITH_TIMEOUT(CSplashWnd::Courant() == nullptr, 3000);
            }
            for (const auto& v : reelles.vues) {
                QVERIFY(v.classeProprietaire != "CSplashWnd");
                *vues << v.titre + "|" + v.texte;
            }
        };
        QStringList vues;
        demarre(&vues, QStringLiteral("reglages-%1").arg(abime ? "abimes" : "illisibles"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(vues, boites);
        if (abime) {
            // The start wrote the file anew: the next one is a normal start.
            QCOMPARE(Profil::LitTexte(Profil::Config, "Base"), f.Chemin());
            QStringList encore;
            demarre(&encore, QString());
            QCOMPARE(encore, QStringList());
        }
    }

    // A file that is no cellar: the two boxes of a failed open (real ones,
    // with the splash showing), exit code 0, nothing written anywhere.
    void fichierEtrangerRefuse_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("vide") << "vide";
        QTest::newRow("sans les tables") << "sans les tables";
    }
    void fichierEtrangerRefuse()
    {
        QFETCH(QString, cas);
        QTemporaryDir dossier;
        const QString chemin = dossier.path() + "/Tonnelix.mdb";
        {
            QFile vide(chemin);
            QVERIFY(vide.open(QIODevice::WriteOnly));
        }
        if (cas == "sans les tables")
            QVERIFY(Fixture::ExecuteAPart(chemin,
                                          {"CREATE TABLE NOTES (Texte TEXT)", "INSERT INTO NOTES VALUES ('courses')"}));
        const QByteArray avant = Contenu(chemin);
        Profil::EcritTexte(Profil::Config, Base, chemin);
        Profil::EcritTexte(Profil::Config, VersionBase, "3.00");
        MajBase::FixeLanceur([](const QString&, const QString&) { return true; });

        Fixture::BoitesReelles reelles;
        reelles.capture = QStringLiteral("fichier-etranger-%1").arg(QTest::currentDataTag());
        Fixture::Terminaison fin;
        int code = -1;
        {
            CTonnelixApp app;
            try {
                app.InitInstance({"Tonnelix"});
            } catch (const FinProcessus& e) {
                code = e.code;
            }
        }
        QCOMPARE(code, 0);
        QCOMPARE(reelles.vues.size(), 2);
        QCOMPARE(reelles.vues[0].titre, QString("ERREUR ouverture base"));
        QCOMPARE(reelles.vues[0].texte, chemin);
        QVERIFY2(reelles.vues[1].texte.contains("n'est pas une cave Tonnelix"), qPrintable(reelles.vues[1].texte));
        for (const auto& v : reelles.vues)
            QVERIFY(v.classeProprietaire != "CSplashWnd");
        QCOMPARE(Contenu(chemin), avant);
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), QStringList{"Tonnelix.mdb"});
        QCOMPARE(Profil::LitTexte(Profil::Config, Base), chemin);
        QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), QString("3.00"));
    }
};

TONNELIX_TEST(TestPremierDemarrage)
#include "tst_premierdemarrage.moc"
