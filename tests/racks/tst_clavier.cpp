// The rack grids by the keyboard: Tab reaches the grid, the arrow keys move
// its cursor, Space does what a click does, the menu key opens the fill menu
// of the cursor's cell; then the roads of a purchase, an exit and the manual
// update taken by keys through the whole program, with real boxes.
#include "casiers.h"
#include "cellar/cpage1.h"
#include "cellar/outilsachat.h"
#include "cellar/racks/majrange.h"
#include "cellar/racks/rayonnage.h"
#include "commun/appli.h"
#include "commun/testmain.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <limits>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

using Casiers::Cave;
using Casiers::CaveTroisVins;

namespace {

// A key pressed by the user: it goes to the widget that has the focus in
// the window.
void Touche(QWidget* fenetre, Qt::Key touche) { QTest::keyClick(fenetre->window()->windowHandle(), touche); }

// The menu key as the platform sends it: first the window's context-menu
// request from the keyboard (the window hands it to the widget that has
// the focus), then the key itself. The item of mnemonic `choix` is chosen
// in the menu that opens; the texts of its items are given.
QStringList ToucheMenu(QWidget* fenetre, Qt::Key choix)
{
    auto textes = std::make_shared<QStringList>();
    Casiers::QuandMenu([choix, textes](QMenu* m) {
        for (QAction* a : m->actions())
            *textes << a->text();
        QTest::keyClick(m, choix);
    });
    QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QCoreApplication::sendEvent(fenetre->window()->windowHandle(), &e);
    Touche(fenetre, Qt::Key_Menu);
    return *textes;
}

// The keys of a table, separated by blanks: "d", "g", "h", "b" for the
// right, left, up and down arrows, "espace", "entree", "menu-l" and
// "menu-c" (the fill menu, its row or its column), "espace-tenue" (Space
// held down: its press, three presses that repeat, its release); "d*5" is
// five times "d".
void Joue(QWidget* fenetre, const QString& touches)
{
    static const QMap<QString, Qt::Key> noms{{"d", Qt::Key_Right},      {"g", Qt::Key_Left},
                                             {"h", Qt::Key_Up},         {"b", Qt::Key_Down},
                                             {"espace", Qt::Key_Space}, {"entree", Qt::Key_Return}};
    for (const QString& t : touches.split(' ', Qt::SkipEmptyParts)) {
        const QString nom = t.section('*', 0, 0);
        const int fois = t.contains('*') ? t.section('*', 1).toInt() : 1;
        for (int i = 0; i < fois; ++i) {
            if (nom == "menu-l" || nom == "menu-c") {
                ToucheMenu(fenetre, nom == "menu-l" ? Qt::Key_L : Qt::Key_C);
            } else if (nom == "espace-tenue") {
                QTest::keyPress(fenetre->window()->windowHandle(), Qt::Key_Space);
                for (int n = 0; n < 3; ++n) {
                    QKeyEvent repetee(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
                    QCoreApplication::sendEvent(QApplication::focusWidget(), &repetee);
                }
                QTest::keyRelease(fenetre->window()->windowHandle(), Qt::Key_Space);
            } else if (noms.contains(nom)) {
                Touche(fenetre, noms.value(nom));
            } else {
                QFAIL(qPrintable("touche inconnue : " + t));
            }
        }
    }
}

// Tab until the widget has the focus: the object names of the widgets
// passed through, the widget's own last; empty when Tab never reaches it.
QStringList TabJusqua(QWidget* cible)
{
    QStringList passes;
    for (int i = 0; i < 20; ++i) {
        Touche(cible, Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        passes << (focus ? focus->objectName() : QString("(aucun)"));
        if (focus == cible)
            return passes;
    }
    return {};
}

// The cells on which the grid draws its cursor, as the user sees them.
QStringList CasesDuCurseur(CGrilleCasier* g)
{
    const QImage img = g->grab().toImage();
    QStringList cases;
    for (int x = 1; x <= g->NbColonnes(); ++x)
        for (int y = 1; y <= g->NbRangees(); ++y) {
            const QRect r = g->RectCase(x, y);
            int bleus = 0;
            for (int px = r.left(); px <= r.right(); ++px)
                for (int py = r.top(); py <= r.bottom(); ++py)
                    bleus += img.pixelColor(px, py) == CGrilleCasier::CouleurCurseur();
            if (bleus > 0)
                cases << Casiers::NomCase(x, y);
        }
    return cases;
}

QStringList Marques(CGrilleCasier* g, int etat = CaseMarquee)
{
    QStringList res;
    for (int x = 1; x <= g->NbColonnes(); ++x)
        for (int y = 1; y <= g->NbRangees(); ++y)
            if (g->Etat(x, y) == etat)
                res << Casiers::NomCase(x, y);
    res.sort();
    return res;
}

// The rack view shown as its callers open it, the grid reached by Tab.
struct Vue {
    CDRayonnage dlg;
    CGrilleCasier* grille;
    Vue(int cle, const QString& mode, int nb) : dlg(nullptr, cle, Casiers::Mode(mode), nb)
    {
        grille = dlg.findChild<CGrilleCasier*>("m_Cadre");
        dlg.show();
    }
    bool VaALaGrille()
    {
        return QTest::qWaitForWindowActive(&dlg) && !TabJusqua(grille).isEmpty() && grille->hasFocus();
    }
};

// The texts of the message boxes answered by BoitesReelles (the dialogs
// that it saw left aside).
QStringList TextesDesBoites(const Fixture::BoitesReelles& b)
{
    QStringList t;
    for (const Fixture::BoitesReelles::Vue& v : b.vues)
        if (!v.texte.isEmpty())
            t << v.texte;
    return t;
}

// Runs f on the dialog of class T that the code under test runs with
// exec().
template <class T> void Quand(std::function<void(T*)> f)
{
    Fixture::QuandDialogue([f](QWidget* w) {
        auto* dlg = qobject_cast<T*>(w);
        if (!dlg)
            return false;
        f(dlg);
        return true;
    });
}

// Offscreen, no window manager makes a dialog the active window again once
// a window over it has gone (a box, a menu): the test does it as a window
// manager would, after the window events already queued. True once the
// dialog is active.
bool Active(QWidget* fenetre)
{
    QCoreApplication::processEvents();
    QWindow* fenetreSysteme = fenetre->window()->windowHandle();
    if (!fenetre->isActiveWindow() || !fenetreSysteme->isActive())
        fenetreSysteme->requestActivate();
    return QTest::qWaitForWindowActive(fenetre) && fenetre->isActiveWindow();
}

// While it lives, a real box that nothing answers (one the test did not
// expect) fails the test and is closed once it has stood 10 s, so that the
// test ends; so is each one after it.
class GardeBoites {
public:
    GardeBoites()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (m_vue != box) {
                m_vue = box;
                m_depuis.start();
            }
            if (m_depuis.elapsed() < 10000)
                return;
            QTest::qFail(qPrintable("boîte sans réponse : " + box->text()), __FILE__, __LINE__);
            box->done(QMessageBox::Cancel);
        });
        m_timer.start();
    }

private:
    QPointer<QWidget> m_vue;
    QElapsedTimer m_depuis;
    QTimer m_timer;
};

// The question of the racks answered Yes in a real box, then the rack view
// it opens driven by f, once the view is the active window and Tab has
// taken the focus to its grid. The box answerer goes with the box, since it
// would close the rack view.
class ApresLaQuestion {
public:
    explicit ApresLaQuestion(std::function<void(CDRayonnage*, CGrilleCasier*)> f)
        : m_boites(std::make_unique<Fixture::BoitesReelles>())
    {
        m_boites->reponses << QMessageBox::Yes;
        Quand<CDRayonnage>([this, f](CDRayonnage* dlg) {
            textes = TextesDesBoites(*m_boites);
            m_boites.reset();
            CGrilleCasier* g = dlg->findChild<CGrilleCasier*>("m_Cadre");
            active = Active(dlg);
            passes = TabJusqua(g);
            f(dlg, g);
        });
    }
    QStringList textes; // of the boxes before the rack view
    bool active = false;
    QStringList passes; // what Tab went through to the grid

private:
    std::unique_ptr<Fixture::BoitesReelles> m_boites;
};

// The whole program on the starter cellar, with France for page 2.
struct Programme {
    Fixture::Appli appli;
    bool ok = false;
    Programme()
    {
        {
            CAccesBase b(appli.fichier.Chemin(), 1);
            b.Execute("INSERT INTO PAYS (Pays, Nic) VALUES ('FRANCE', 'FR')");
        }
        ok = appli.Demarre() && g_pPage1 && g_pPage2;
        QLocale::setDefault(QLocale(QLocale::French));
    }
};

const QString QuestionAchat =
    "Votre enregistrement a été effectué !\nVoulez vous positionner vos bouteilles dans votre cave";
const QString QuestionSortie = "Votre sortie a été effectuée !\nVoulez vous supprimer vos bouteilles dans votre cave";

} // namespace

class TestClavier : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Tab takes the grid in its turn: in the rack view after its lists, in
    // the update dialog right after the purchase list.
    void ordreDeTabulation_data()
    {
        // clang-format off
        QTest::addColumn<QString>("dialogue");
        QTest::addColumn<QStringList>("ordre");
        QTest::newRow("vue, création") << "Création" << QStringList{"IDCANCEL", "m_CbColonne", "m_CbRangee", "m_CbCasier", "m_Cadre", "IDOK"};
        QTest::newRow("vue, visualisation") << "Visualisation" << QStringList{"m_CbColonne", "m_CbRangee", "m_CbCasier", "m_Cadre", "IDCANCEL"};
        QTest::newRow("mise à jour") << "CDMajRange" << QStringList{"IDCANCEL", "m_CbCasier", "m_CbColonne", "m_CbRangee", "m_BEnregConfig", "m_ListRangementMaj", "m_Cadre", "IDOK"};
        // clang-format on
    }
    void ordreDeTabulation()
    {
        QFETCH(QString, dialogue);
        QFETCH(QStringList, ordre);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        CaveTroisVins cave;
        std::unique_ptr<QDialog> dlg;
        if (dialogue == "CDMajRange")
            dlg = std::make_unique<CDMajRange>();
        else
            dlg = std::make_unique<CDRayonnage>(nullptr, cave.Cle("P"), Casiers::Mode(dialogue), 2);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        QStringList vus;
        for (int i = 0; i < ordre.size(); ++i) {
            Touche(dlg.get(), Qt::Key_Tab);
            vus << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(vus, ordre);
        QCOMPARE(r.boites.size(), 0);
    }

    // The arrow keys move the cursor one cell at a time and stop at the
    // rack's edges; the cursor is drawn on that cell alone.
    void curseur_data()
    {
        // clang-format off
        QTest::addColumn<QString>("taille");
        QTest::addColumn<QString>("touches");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("au départ") << "14-14" << "" << "A1";
        QTest::newRow("à droite et en bas") << "14-14" << "d d d b b" << "C4";
        QTest::newRow("retour en haut à gauche") << "14-14" << "d b g h" << "A1";
        QTest::newRow("arrêt aux bords gauche et haut") << "14-14" << "g*3 h*3 d" << "A2";
        QTest::newRow("arrêt au bord droit") << "05-03" << "d*9" << "A5";
        QTest::newRow("arrêt au bord bas") << "05-03" << "b*9 d" << "C2";
        QTest::newRow("dernière case de 25 x 25") << "25-25" << "d*30 b*30" << "Y25";
        // clang-format on
    }
    void curseur()
    {
        QFETCH(QString, taille);
        QFETCH(QString, touches);
        QFETCH(QString, attendu);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        CaveTroisVins cave;
        Profil::EcritTexte(Profil::Config, "Casier1", taille);
        Vue v(cave.Cle("P"), "Création", 2);
        QVERIFY(v.VaALaGrille());
        Joue(&v.dlg, touches);
        QCOMPARE(Casiers::NomCase(v.grille->Curseur().x(), v.grille->Curseur().y()), attendu);
        QCOMPARE(CasesDuCurseur(v.grille), QStringList{attendu});
        QCOMPARE(Marques(v.grille), QStringList{});
        QCOMPARE(r.boites.size(), 0);
    }

    // The cursor shows while the grid has the focus, follows a click, and
    // stays on the rack when the rack gets smaller.
    void curseurSuitLaGrille()
    {
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        CaveTroisVins cave;
        cave.Place("F@1:C3");
        Vue v(cave.Cle("P"), "Création", 6);
        QVERIFY(v.VaALaGrille());
        Joue(&v.dlg, "d*13 b*13");
        QCOMPARE(CasesDuCurseur(v.grille), QStringList{"N14"});
        Fixture::Capture(&v.dlg, "clavier-curseur");
        // Away from the grid, no cursor; back, it is where it was.
        Touche(&v.dlg, Qt::Key_Tab);
        QVERIFY(!v.grille->hasFocus());
        QCOMPARE(CasesDuCurseur(v.grille), QStringList{});
        QVERIFY(!TabJusqua(v.grille).isEmpty());
        QCOMPARE(CasesDuCurseur(v.grille), QStringList{"N14"});
        // Ten columns: the cursor comes back on the rack.
        Casiers::Choisit(v.dlg.findChild<QComboBox*>("m_CbColonne"), "10");
        QVERIFY(!TabJusqua(v.grille).isEmpty());
        QCOMPARE(CasesDuCurseur(v.grille), QStringList{"N10"});
        // A click on an occupied cell takes the focus and the cursor there,
        // and marks nothing; Space then does what the click did.
        Touche(&v.dlg, Qt::Key_Tab);
        Casiers::Clique(v.grille, "C3");
        QVERIFY(v.grille->hasFocus());
        QCOMPARE(CasesDuCurseur(v.grille), QStringList{"C3"});
        Joue(&v.dlg, "espace d espace");
        QCOMPARE(Marques(v.grille), QStringList{"C4"});
        QCOMPARE(r.boites.size(), 0);
    }

    // Space and the menu key on the cursor's cell do what a click and the
    // fill menu do there; Enter saves. P is the purchase of the dialog, F
    // another wine.
    void touches_data()
    {
        // clang-format off
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("nb");
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QString>("touches");
        QTest::addColumn<QStringList>("reponses");
        QTest::addColumn<QStringList>("boites"); // "arret" = the stop box, "question" = the other wine's
        QTest::addColumn<QStringList>("apres");
        QTest::newRow("création : marquer, passer l'occupée, démarquer") << "Création" << 2 << QStringList{"F@1:A2"} << "espace d espace g espace d d espace b espace entree" << QStringList{} << QStringList{} << QStringList{"F@1:A2", "P@1:A3", "P@1:B3"};
        QTest::newRow("création : pas plus que le nombre") << "Création" << 1 << QStringList{} << "espace d espace entree" << QStringList{} << QStringList{"arret"} << QStringList{"P@1:A1"};
        QTest::newRow("création : une touche tenue ne marque qu'une fois") << "Création" << 3 << QStringList{} << "espace-tenue entree" << QStringList{} << QStringList{} << QStringList{"P@1:A1"};
        QTest::newRow("création : le menu remplit la ligne") << "Création" << 3 << QStringList{"F@1:C2"} << "b b menu-l entree" << QStringList{} << QStringList{} << QStringList{"F@1:C2", "P@1:C1", "P@1:C3", "P@1:C4"};
        QTest::newRow("création : le menu remplit la colonne") << "Création" << 14 << QStringList{} << "d d b*5 menu-c entree" << QStringList{} << QStringList{} << QStringList{"P@1:A3", "P@1:B3", "P@1:C3", "P@1:D3", "P@1:E3", "P@1:F3", "P@1:G3", "P@1:H3", "P@1:I3", "P@1:J3", "P@1:K3", "P@1:L3", "P@1:M3", "P@1:N3"};
        QTest::newRow("création : le menu sur une case occupée") << "Création" << 3 << QStringList{"F@1:A1"} << "menu-l entree" << QStringList{} << QStringList{} << QStringList{"F@1:A1"};
        QTest::newRow("sortie : ses bouteilles") << "Sortie" << 2 << QStringList{"P@1:A1", "P@1:B2", "P@1:C3"} << "espace b d espace entree" << QStringList{} << QStringList{} << QStringList{"P@1:C3"};
        QTest::newRow("sortie : l'autre vin, Non puis Oui") << "Sortie" << 2 << QStringList{"F@1:A1", "F@1:A2"} << "espace d espace entree" << QStringList{"Non", "Oui"} << QStringList{"question", "question"} << QStringList{"F@1:A1"};
        QTest::newRow("visualisation : rien ne s'enregistre") << "Visualisation" << 0 << QStringList{"P@1:A1"} << "d espace menu-l entree" << QStringList{} << QStringList{} << QStringList{"P@1:A1"};
        // clang-format on
    }
    void touches()
    {
        QFETCH(QString, mode);
        QFETCH(int, nb);
        QFETCH(QStringList, avant);
        QFETCH(QString, touches);
        QFETCH(QStringList, reponses);
        QFETCH(QStringList, boites);
        QFETCH(QStringList, apres);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        for (const QString& rep : reponses)
            r.reponses << (rep == "Oui" ? QMessageBox::Yes : QMessageBox::No);
        CaveTroisVins cave;
        cave.Place(avant);
        Vue v(cave.Cle("P"), mode, nb);
        QVERIFY(v.VaALaGrille());
        Joue(&v.dlg, touches);
        QStringList vues;
        for (const Boites::Demande& d : r.boites)
            vues << (d.texte.contains("autre vin") ? "question" : "arret");
        QCOMPARE(vues, boites);
        QCOMPARE(cave.Placements(), Casiers::Trie(apres));
        const bool enregistre = mode == "Création" || mode == "Sortie";
        QCOMPARE(v.dlg.isVisible(), !enregistre);
    }

    // The road of a purchase by keys: recorded on page 2, the question of
    // the racks answered Yes in a real box, Tab to the grid, arrows and
    // Space on free cells, Enter.
    void achatAuClavier()
    {
        Programme p;
        QVERIFY(p.ok);
        GardeBoites garde;
        Cave cave;
        cave.Ajoute("F", "Chablis", "1");
        cave.Place("F@1:A2");
        p.appli.Vue()->ActivePage(1);
        CPage2* p2 = g_pPage2;
        Fixture::Saisie saisie;
        saisie.nb = "3";
        QVERIFY(Fixture::Remplit(p2, saisie));

        QStringList curseur, marques;
        ApresLaQuestion vue([&](CDRayonnage* dlg, CGrilleCasier* g) {
            Joue(dlg, "espace d espace d espace b espace");
            curseur = CasesDuCurseur(g);
            marques = Marques(g);
            Fixture::Capture(dlg, "clavier-achat");
            Touche(dlg, Qt::Key_Return);
        });
        p2->m_BEnreg->setFocus();
        QTest::keyClick(p2->m_BEnreg, Qt::Key_Space);
        QCOMPARE(vue.textes, QStringList{QuestionAchat});
        QVERIFY(vue.active);
        QVERIFY(!vue.passes.isEmpty()); // Tab reached the grid
        QCOMPARE(curseur, QStringList{"B3"});
        QCOMPARE(marques, (QStringList{"A1", "A3", "B3"}));
        const int cle = Fixture::Valeur("SELECT max([Index]) FROM CAVE").toInt();
        cave.cles["P"] = cle;
        QCOMPARE(cave.Placements(), (QStringList{"F@1:A2", "P@1:A1", "P@1:A3", "P@1:B3"}));
    }

    // The road of an exit by keys: two bottles out on page 1, the question
    // answered Yes, then in the rack view a bottle of another wine refused
    // (No in a real box) and two of the purchase taken out.
    void sortieAuClavier()
    {
        Programme p;
        QVERIFY(p.ok);
        GardeBoites garde;
        p.appli.Vue()->ActivePage(0);
        Cave cave;
        const int cle = cave.Ajoute("P", "Château d'Arlay", "1", 6);
        cave.Ajoute("F", "Chablis", "1");
        cave.Place({"P@1:A1", "P@1:A2", "F@1:A3", "P@1:B1"});
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Type P", "Appellation P"));
        QTreeWidget* liste = g_pPage1->m_ListeVin;
        QCOMPARE(liste->topLevelItemCount(), 1);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(liste->topLevelItem(0)).center());
        QCOMPARE(g_pPage1->m_IndexVin, QString::number(cle));
        Fixture::Tape(g_pPage1->m_pNbSortie, "2");

        QStringList autreVin, curseur, marques;
        bool activeEncore = false;
        ApresLaQuestion vue([&](CDRayonnage* dlg, CGrilleCasier* g) {
            {
                // The bottle of another wine: No in a real box.
                Fixture::BoitesReelles boites;
                boites.reponses << QMessageBox::No;
                Joue(dlg, "d d espace");
                autreVin = TextesDesBoites(boites);
            }
            activeEncore = Active(dlg);
            Joue(dlg, "g espace g b espace");
            curseur = CasesDuCurseur(g);
            marques = Marques(g);
            Fixture::Capture(dlg, "clavier-sortie");
            Touche(dlg, Qt::Key_Return);
        });
        auto* sortie = g_pPage1->findChild<QPushButton*>("1070");
        sortie->setFocus();
        QTest::keyClick(sortie, Qt::Key_Space);
        QCOMPARE(vue.textes, QStringList{QuestionSortie});
        QVERIFY(vue.active && activeEncore);
        QVERIFY(!vue.passes.isEmpty()); // Tab reached the grid
        QCOMPARE(curseur, QStringList{"B1"});
        QCOMPARE(autreVin.size(), 1);
        QVERIFY2(autreVin[0].startsWith("L'emplacement A3 contient une bouteille d'un autre vin :\nChablis"),
                 qPrintable(autreVin.join('|')));
        QCOMPARE(marques, (QStringList{"A2", "B1"}));
        QCOMPARE(cave.Placements(), (QStringList{"F@1:A3", "P@1:A1"}));
        QCOMPARE(Fixture::Valeur("SELECT Stock FROM CAVE WHERE [Index] = ?", {cle}).toInt(), 4);
    }

    // The manual update by keys, opened from the frame: the purchase picked
    // with the arrow keys, Tab to the grid, a bottle added with Space, a row
    // filled from the menu key, a click beyond the bottles to place refused
    // in a real box, Enter saves, Escape closes.
    void miseAJourAuClavier()
    {
        Programme p;
        QVERIFY(p.ok);
        GardeBoites garde;
        Cave cave;
        cave.Ajoute("F", "Chablis", "1");
        cave.Ajoute("P", "Château Pétrus", "0", 5);
        cave.Place({"F@1:B1", "P@1:A1"});
        Profil::EcritTexte(Profil::Config, "Casier1", "04-03");

        QStringList compteurs, selection, menu, marques, curseur, textes;
        bool versLaListe = false, versLaGrille = false, active = false, resteOuvert = false;
        Quand<CDMajRange>([&](CDMajRange* dlg) {
            auto* liste = dlg->findChild<QTreeWidget*>("m_ListRangementMaj");
            CGrilleCasier* g = dlg->findChild<CGrilleCasier*>("m_Cadre");
            active = Active(dlg);
            versLaListe = !TabJusqua(liste).isEmpty();
            // The first purchase is current without being picked; Down picks
            // the second, Up the first again, Down the second.
            Joue(dlg, "b h b");
            selection = Marques(g, CaseSelection);
            versLaGrille = TabJusqua(g) == QStringList{"m_Cadre"}; // the grid right after the list
            Joue(dlg, "d espace b");
            menu = ToucheMenu(dlg, Qt::Key_L); // B2, B3, B4: the last three to place
            marques = Marques(g);
            active = Active(dlg) && active;
            curseur = CasesDuCurseur(g);
            Fixture::Capture(dlg, "clavier-majrange");
            {
                Fixture::BoitesReelles boites;
                Joue(dlg, "b espace");
                textes = TextesDesBoites(boites);
            }
            for (const char* nom : {"m_NbRange", "m_NbStock", "m_NbARanger"})
                compteurs << dlg->findChild<QLabel*>(nom)->text();
            Touche(dlg, Qt::Key_Return);
            resteOuvert = dlg->isVisible();
            Touche(dlg, Qt::Key_Escape);
        });
        p.appli.Frame()->Action(32806)->trigger();
        QVERIFY(versLaListe);
        QVERIFY(versLaGrille);
        QVERIFY(active);
        QVERIFY(resteOuvert); // Enter saves, the dialog stays open
        QCOMPARE(selection, QStringList{"A1"});
        QCOMPARE(menu, (QStringList{"Remplir la &ligne", "Remplir la &colonne"}));
        QCOMPARE(marques, (QStringList{"A2", "B2", "B3", "B4"}));
        QCOMPARE(curseur, QStringList{"B2"});
        QCOMPARE(textes, QStringList{"Vous avez ranger toutes les bouteilles de ce vin !"});
        QCOMPARE(compteurs,
                 (QStringList{"Nbr de vin rangés : 1", "Nbr de vin en stock : 5", "Nbr de vin à ranger : 0"}));
        QCOMPARE(cave.Placements(), (QStringList{"F@1:B1", "P@1:A1", "P@1:A2", "P@1:B2", "P@1:B3", "P@1:B4"}));
    }
};

TONNELIX_TEST(TestClavier)
#include "tst_clavier.moc"
