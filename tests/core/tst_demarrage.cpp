// Start-up and shutdown of the main program: settings, trace, the frame and
// its view, the database found and written back.
#include "cellar/cpage1.h"
#include "cellar/cpage3.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/app/mainframe.h"
#include "core/app/tonnelixapp.h"
#include "core/app/tonnelixview.h"
#include "core/pageonglet.h"
#include "core/services/profil.h"
#include "core/services/programme.h"
#include "core/services/trace.h"
#include "core/vuecave.h"

#include <QDir>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeWidget>

namespace {
// Gives the trace file's non-empty lines, each cut to what follows its first non-breaking space
// (U+00A0). A missing or unreadable file gives an empty list, so the order check in
// demarrageComplet then fails on its first expected line.
QStringList lignesTrace()
{
    QFile f(g_CheminTrace);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList res;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
        res << l.section(QChar(0xA0), 1);
    return res;
}
// Key of the setting that holds the database path in the Config section; every test here writes or
// reads it.
const QString Base = QStringLiteral("Base");
} // namespace

class TestDemarrage : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with no settings, an empty ParaDB, tracing off at depth zero and no
    // Tonnelix folder under the generic data location. A trace file or database path left by one
    // test therefore cannot make the next one pass.
    void init()
    {
        Fixture::EffaceReglages();
        ParaDB.clear();
        g_Trace = false;
        g_ProfondeurTrace = 0;
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Tonnelix").removeRecursively();
    }
    // Sets the program path back to empty after tests that set it, and turns tracing off again,
    // since demarrageComplet switches it on through the "Trace" setting.
    void cleanup()
    {
        Programme::FixeChemin(QString());
        g_Trace = false;
    }

    void demarrageComplet()
    {
        Fixture::FichierBase f;
        Profil::EcritTexte(Profil::Config, Base, f.Chemin());
        Profil::EcritEntier(Profil::Config, "Trace", 1);
        // Records every message box the program asks for; with the database found, the check after
        // the app's block expects none.
        Fixture::Repondeur r;
        {
            // The app lives in an inner block so that its destruction, and what it must clear, can
            // be checked just after the block.
            CTonnelixApp app;
            QVERIFY(app.InitInstance({"Tonnelix", "-Embedding"}));
            CMainFrame* frame = app.Frame();
            QVERIFY(frame->isVisible());
            QVERIFY(frame->windowState() & Qt::WindowMaximized);
            CTonnelixView* vue = frame->Vue();
            QVERIFY(g_CView == vue);
            QVERIFY(g_pAccesBase && g_pAccesBase->EstOuverte());
            QCOMPARE(g_pAccesBase->Chemin(), f.Chemin());

            // The six tabs in order, page 1 active, radio "Type" checked.
            QTabWidget* sheet = vue->Feuille();
            const QStringList attendus{"Etat du vin sélectionné", "Ajout de bouteilles", "Années",
                                       "Stat sur la Cave",        "Bibliothéque",        "Numerelle Euro"};
            QCOMPARE(sheet->count(), 6);
            for (int i = 0; i < 6; ++i) {
                QCOMPARE(sheet->tabText(i), attendus[i]);
                QVERIFY(!sheet->tabIcon(i).isNull());
            }
            QCOMPARE(sheet->currentIndex(), 0);
            QVERIFY(vue->Page(0)->EstInitialisee());
            QVERIFY(vue->Page(1)->EstInitialisee()); // page 2 is made at start-up
            QVERIFY(reinterpret_cast<QObject*>(g_pPage3) == vue->Page(2));
            QVERIFY(vue->m_RadioType->isChecked());
            QVERIFY(!vue->m_RadioAnnee->isChecked());
            QCOMPARE(vue->ImagesArbre().size(), 30);
            // With no "Couleur" setting the tree gets (243, 244, 186), the same default that the
            // "0" and "abc" rows of couleurDeLArbre expect.
            QCOMPARE(vue->Arbre()->palette().color(QPalette::Base), QColor(243, 244, 186));
            Fixture::Capture(frame, "demarrage");
        }
        // Destroying the app must leave the view and database globals null.
        QVERIFY(g_CView == nullptr);
        QVERIFY(g_pAccesBase == nullptr);
        // No pointer is left to the pages that went with the view.
        QVERIFY(g_pPage1 == nullptr);
        QVERIFY(g_pPage3 == nullptr);
        QVERIFY(r.boites.isEmpty());

        // The start-up order, as the trace tells it.
        const QStringList t = lignesTrace();
        const QStringList ordre{"V2.08",
                                "Tonnelix PC",
                                "{ OnInitialUpdate : Enter",
                                "Entre Base " + f.Chemin(),
                                "Base avant transfert dans ParaDB " + f.Chemin(),
                                "Base l'hors de l'ouverture " + f.Chemin(),
                                "Base ouverte ",
                                "J'ai ecrit la base dans regedit " + f.Chemin(),
                                "OnInitialUpdate : g_CView = ",
                                "} OnInitialUpdate : Return OK"};
        int depuis = 0;
        for (const QString& o : ordre) {
            int trouve = -1;
            for (int i = depuis; i < t.size(); ++i)
                if (t[i].startsWith(o)) {
                    trouve = i;
                    break;
                }
            QVERIFY2(trouve >= 0, qPrintable("missing or out of order: " + o));
            depuis = trouve + 1;
        }
        // The trace file is numbered 001 in its name.
        QVERIFY(g_CheminTrace.endsWith("TonnelixTrace001.Log"));
    }

    void premierDemarrageBaseDuDossierEcrite()
    {
        Fixture::FichierBase f;
        // The program path is set under the database file's folder, and init cleared the Base
        // setting. Start-up is expected to find the file there and write its full path into the
        // setting.
        Programme::FixeChemin(f.Dossier() + "/Tonnelix");
        CTonnelixApp app;
        QVERIFY(app.InitInstance({"Tonnelix", "-Embedding"}));
        QCOMPARE(Profil::LitTexte(Profil::Config, Base), f.Chemin());
        // Without "Trace" no trace file is made.
        QVERIFY(!QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                   + "/Tonnelix/TonnelixTrace001.Log"));
    }

    // The setting holds the absolute path of the file opened, however it
    // was written.
    void baseEcriteEnCheminAbsolu_data()
    {
        // Each value is a different relative spelling of the same file. The test expects the
        // database to be stored as Tonnelix.mdb in f.Dossier().
        QTest::addColumn<QString>("reglage"); // relative to the cellar's folder, which is the current one
        QTest::newRow("nom seul") << "Tonnelix.mdb";
        QTest::newRow("point") << "./Tonnelix.mdb";
        // The "%1" is later replaced with the folder's own name, so the path goes up one level and
        // back into the same folder.
        QTest::newRow("détour") << "../" + QStringLiteral("%1") + "/Tonnelix.mdb";
    }
    void baseEcriteEnCheminAbsolu()
    {
        QFETCH(QString, reglage);
        Fixture::FichierBase f;
        const QString avant = QDir::currentPath();
        // Relative settings resolve against the current folder. The old current folder is restored
        // right after InitInstance, before any QVERIFY can return early and leave the process in
        // the temporary folder.
        QVERIFY(QDir::setCurrent(f.Dossier()));
        if (reglage.contains("%1"))
            reglage = reglage.arg(QFileInfo(f.Dossier()).fileName());
        Profil::EcritTexte(Profil::Config, Base, reglage);
        Fixture::Repondeur r;
        {
            CTonnelixApp app;
            const bool ok = app.InitInstance({"Tonnelix", "-Embedding"});
            QDir::setCurrent(avant);
            QVERIFY(ok);
            QCOMPARE(g_pAccesBase->Chemin(), f.Chemin());
        }
        QVERIFY(r.boites.isEmpty());
        QCOMPARE(Profil::LitTexte(Profil::Config, Base), f.Chemin());
    }

    void baseIntrouvableSettingInchange()
    {
        const QString ailleurs = QDir::tempPath() + "/nulle-part-tonnelix/Tonnelix.mdb";
        Profil::EcritTexte(Profil::Config, Base, ailleurs);
        Fixture::Repondeur r;
        // Turns the program's exit into a thrown FinProcessus, which is caught just below with its
        // code. The -1 stays if no exit happens.
        Fixture::Terminaison fin;
        int code = -1;
        {
            CTonnelixApp app;
            try {
                app.InitInstance({"Tonnelix", "-Embedding"});
            } catch (const FinProcessus& e) {
                code = e.code;
            }
        }
        // An unopenable database ends the program with code 0 after two message boxes, the first
        // naming the path it tried. The setting keeps that path unchanged.
        QCOMPARE(code, 0);
        QCOMPARE(r.boites.size(), 2);
        QCOMPARE(r.boites[0].titre, QString("ERREUR ouverture base"));
        QCOMPARE(r.boites[0].texte, ailleurs);
        QCOMPARE(Profil::LitTexte(Profil::Config, Base), ailleurs);
        g_CView = nullptr;
    }

    void couleurDeLArbre_data()
    {
        QTest::addColumn<QVariant>("valeur");
        QTest::addColumn<QColor>("couleur");
        const QColor defaut(243, 244, 186);
        QTest::newRow("0") << QVariant(0) << defaut;
        QTest::newRow("1") << QVariant(1) << QColor(176, 240, 244);
        QTest::newRow("2") << QVariant(2) << QColor(255, 255, 255);
        QTest::newRow("3") << QVariant(3) << QColor(178, 244, 152);
        // An invalid expected colour makes the check compare against a fresh QTreeWidget's base
        // colour, so 4 means the tree keeps its standard colour, while 0 and non-numeric text both
        // give the default yellow.
        QTest::newRow("4 garde la couleur") << QVariant(4) << QColor();
        QTest::newRow("texte") << QVariant("abc") << defaut;
    }
    void couleurDeLArbre()
    {
        QFETCH(QVariant, valeur);
        QFETCH(QColor, couleur);
        Fixture::FichierBase f;
        Profil::EcritTexte(Profil::Config, Base, f.Chemin());
        // The value is written as text, so QVariant(0) is stored as "0" and "abc" as "abc".
        Profil::EcritTexte(Profil::Config, "Couleur", valeur.toString());
        CTonnelixApp app;
        QVERIFY(app.InitInstance({"Tonnelix", "-Embedding"}));
        CTonnelixView* vue = app.Frame()->Vue();
        const QColor vu = vue->Arbre()->palette().color(QPalette::Base);
        if (couleur.isValid())
            QCOMPARE(vu, couleur);
        else
            QCOMPARE(vu, QTreeWidget().palette().color(QPalette::Base));
    }

    void boutonsRadio()
    {
        Fixture::FichierBase f;
        Profil::EcritTexte(Profil::Config, Base, f.Chemin());
        CTonnelixApp app;
        QVERIFY(app.InitInstance({"Tonnelix", "-Embedding"}));
        CTonnelixView* vue = app.Frame()->Vue();
        // A radio button takes clicks on its circle and its text only.
        const auto clic = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); };
        clic(vue->m_RadioAnnee);
        QVERIFY(vue->m_RadioAnnee->isChecked());
        QVERIFY(!vue->m_RadioType->isChecked());
        // Checking the year button switches the view's tree to the by-year grouping.
        QVERIFY(g_CView->ArbreParAnnee());
        clic(vue->m_RadioType);
        QVERIFY(vue->m_RadioType->isChecked());
        QVERIFY(!vue->m_RadioAnnee->isChecked());
        // A click on the checked button keeps it checked.
        clic(vue->m_RadioType);
        QVERIFY(vue->m_RadioType->isChecked());
    }

    void splashSelonLaLigneDeCommande_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("splash");
        QTest::newRow("simple") << QStringList{"Tonnelix"} << true;
        QTest::newRow("/Embedding") << QStringList{"Tonnelix", "/Embedding"} << false;
        QTest::newRow("-Automation") << QStringList{"Tonnelix", "-Automation"} << false;
        QTest::newRow("autre") << QStringList{"Tonnelix", "-x"} << true;
    }
    void splashSelonLaLigneDeCommande()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, splash);
        // AfficheSplash is a static check on the arguments alone: "/Embedding" and "-Automation"
        // turn the splash off, while an unknown switch such as "-x" leaves it on.
        QCOMPARE(CTonnelixApp::AfficheSplash(args), splash);
    }
};

TONNELIX_TEST(TestDemarrage)
#include "tst_demarrage.moc"
