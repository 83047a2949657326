// The tab sheet and the cellar tree in the whole program: after the tree is
// rebuilt (a purchase recorded, a copy restored), the page shown is always
// the page of the current tab, the tabs clicked with the mouse as a user
// does.
#include "cellar/cpage1.h"
#include "cellar/cpage2.h"
#include "cellar/cpage3.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/app/sauvegarde.h"
#include "core/services/horloge.h"
#include "outilsachat.h"

#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// The program on the starter cellar with France and one purchase, its
// frame active.
struct Programme {
    Fixture::Appli appli;
    bool ok = false;

    Programme()
    {
        {
            CAccesBase b(appli.fichier.Chemin(), 1);
            b.Execute("INSERT INTO PAYS (Pays, Nic) VALUES ('FRANCE', 'FR')");
        }
        ok = appli.Demarre();
        QLocale::setDefault(QLocale(QLocale::French));
        if (!ok)
            return;
        Fixture::Achat a;
        a.nom = QStringLiteral("Château Témoin");
        a.millesime = 2015;
        a.relType = Fixture::Valeur("SELECT min([Index]) FROM TYPEVIN").toInt();
        Fixture::AjouteAchat(a);
        ReconstruitArbre();
        ok = Active();
    }
    // What the window manager does when a modal box or dialog closes.
    bool Active() const
    {
        appli.Frame()->show();
        appli.Frame()->activateWindow();
        return QTest::qWaitForWindowActive(appli.Frame());
    }
    CTonnelixView* Vue() const { return appli.Vue(); }
    QTabWidget* Feuille() const { return appli.Vue()->Feuille(); }
};

// Clicks the tab on the tab bar.
void cliqueOnglet(QTabWidget* feuille, int index)
{
    QTabBar* barre = feuille->tabBar();
    QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(index).center());
}

// What the user sees of the sheet: the current tab, the page the sheet
// holds as current, the pages that show.
QString etat(QTabWidget* feuille)
{
    QStringList visibles;
    for (int i = 0; i < feuille->count(); ++i)
        if (feuille->widget(i)->isVisible())
            visibles << QString::number(i);
    auto* pile = feuille->findChild<QStackedWidget*>();
    return QStringLiteral("onglet %1, page %2, visibles %3")
        .arg(feuille->tabBar()->currentIndex())
        .arg(pile ? pile->currentIndex() : -1)
        .arg(visibles.join(','));
}

QString accord(int index) { return QStringLiteral("onglet %1, page %1, visibles %1").arg(index); }

// Clicks the first year node (by type: Rouge/FR/type/appellation/year).
void cliqueAnnee(QTreeWidget* arbre)
{
    QTreeWidgetItem* n = nullptr;
    for (QTreeWidgetItemIterator it(arbre); *it && !n; ++it)
        if (!(*it)->childCount() && (*it)->parent())
            n = *it;
    QVERIFY(n);
    for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
        p->setExpanded(true);
    arbre->scrollToItem(n);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(n).center());
    QCOMPARE(arbre->currentItem(), n);
}

QStringList nomsListes()
{
    QStringList noms;
    for (int i = 0; i < g_pPage1->m_ListeVin->topLevelItemCount(); ++i)
        noms << g_pPage1->m_ListeVin->topLevelItem(i)->text(Cpage1::ColNom);
    return noms;
}

// Asks for another page from inside the sheet's change, when the page being
// left is hidden.
class DemandeAuMasquage : public QObject {
public:
    DemandeAuMasquage(CTonnelixView* vue, int page) : m_vue(vue), m_page(page) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && m_page >= 0) {
            // The tab bar has moved on, the sheet still holds the page left.
            QTabWidget* f = m_vue->Feuille();
            vuEnChangement = f->currentWidget() == o && f->widget(f->currentIndex()) != o;
            m_vue->ActivePage(std::exchange(m_page, -1));
        }
        return QObject::eventFilter(o, e);
    }
    bool vuEnChangement = false;

private:
    CTonnelixView* m_vue;
    int m_page;
};

} // namespace

class TestFeuilleOnglets : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // A purchase recorded with Alt+E and "Non" to the placement, then the
    // "Années" tab clicked: the vintage page shows alone under its tab; the
    // other tabs and the tree work after it.
    void achatPuisOnglet_data()
    {
        QTest::addColumn<bool>("reelles");
        QTest::newRow("répondeur") << false;
        QTest::newRow("boîtes réelles") << true;
    }
    void achatPuisOnglet()
    {
        QFETCH(bool, reelles);
        Programme p;
        QVERIFY(p.ok);
        QTabWidget* feuille = p.Feuille();
        cliqueOnglet(feuille, 1);
        QCOMPARE(etat(feuille), accord(1));
        CPage2* page2 = g_pPage2;
        QVERIFY(Fixture::Remplit(page2, Fixture::Saisie()));
        QTest::mouseClick(page2->m_NbBouteilles, Qt::LeftButton);
        QVERIFY(page2->isAncestorOf(QApplication::focusWidget()));

        const int achats = Fixture::Compte("CAVE");
        std::unique_ptr<Fixture::Repondeur> repondeur;
        std::unique_ptr<Fixture::BoitesReelles> boites;
        if (reelles) {
            boites = std::make_unique<Fixture::BoitesReelles>();
            boites->reponses << QMessageBox::No;
        } else {
            repondeur = std::make_unique<Fixture::Repondeur>();
            repondeur->reponses << QMessageBox::No;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(Fixture::Compte("CAVE"), achats + 1);
        const QString question = QStringLiteral(
            "Votre enregistrement a été effectué !\nVoulez vous positionner vos bouteilles dans votre cave");
        QTRY_COMPARE(reelles ? boites->Textes() : repondeur->Textes(), QStringList{question});
        if (reelles)
            QVERIFY(p.Active());
        // The road at stake: the focus on the page left, a tree rebuilt with
        // no node chosen.
        QVERIFY(page2->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!p.Vue()->Arbre()->currentItem());

        cliqueOnglet(feuille, 2);
        QCOMPARE(feuille->tabText(2), QString("Années"));
        QCOMPARE(etat(feuille), accord(2));
        cliqueOnglet(feuille, 0);
        QCOMPARE(etat(feuille), accord(0));
        cliqueOnglet(feuille, 2);
        QCOMPARE(etat(feuille), accord(2));
        cliqueAnnee(p.Vue()->Arbre());
        QCOMPARE(etat(feuille), accord(0));
        QCOMPARE(nomsListes(), QStringList{"Château Témoin"});
    }

    // On the vintage page with a vintage selected, a copy restored from the
    // menu (real boxes), then another tab clicked: its page shows alone.
    void restaurationPuisOnglet_data()
    {
        QTest::addColumn<int>("onglet");
        QTest::newRow("Ajout de bouteilles") << 1;
        QTest::newRow("Stat sur la Cave") << 3;
        QTest::newRow("Bibliothéque") << 4;
        QTest::newRow("Etat du vin sélectionné") << 0;
    }
    void restaurationPuisOnglet()
    {
        QFETCH(int, onglet);
        // The copy's name; the next function starts on the real clock again,
        // so its year lists are not in the past.
        const Fixture::HorlogeFixee horloge(QDateTime(QDate(2006, 11, 5), QTime(14, 7, 31)));
        Programme p;
        QVERIFY(p.ok);
        QTabWidget* feuille = p.Feuille();
        {
            Fixture::Repondeur r;
            p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_SAUVEGARDE);
            QCOMPARE(r.boites.size(), 1);
        }
        cliqueOnglet(feuille, 2);
        auto* page3 = qobject_cast<CPage3*>(p.Vue()->Page(2));
        QVERIFY(page3);
        QTreeWidget* annees = page3->m_ListeAnnees;
        QVERIFY(annees->topLevelItemCount() > 1);
        QTest::mouseClick(annees->viewport(), Qt::LeftButton, {},
                          annees->visualItemRect(annees->topLevelItem(1)).center());
        QCOMPARE(QApplication::focusWidget(), annees);

        Fixture::BoitesReelles boites;
        Fixture::QuandDialogue([](QWidget* w) {
            auto* dlg = qobject_cast<CDRestauration*>(w);
            if (!dlg)
                return false;
            QTreeWidget* l = dlg->m_ListSauvegarde;
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->topLevelItem(0)).center());
            QTest::mouseClick(dlg->findChild<QPushButton*>("1"), Qt::LeftButton);
            return true;
        });
        // The menu item "Outils / Restauration".
        QAction* restaurer = p.appli.Frame()->Action(CMainFrame::ID_OUTILS_RESTAURATION);
        QVERIFY(restaurer);
        restaurer->trigger();
        QVERIFY(boites.Textes().constLast().startsWith(QString("Votre base à été restaurer !\n")));
        QVERIFY(p.Active());
        QCOMPARE(QApplication::focusWidget(), annees);
        QVERIFY(!p.Vue()->Arbre()->currentItem());

        cliqueOnglet(feuille, onglet);
        QCOMPARE(etat(feuille), accord(onglet));
        cliqueOnglet(feuille, 5);
        QCOMPARE(etat(feuille), accord(5));
        cliqueAnnee(p.Vue()->Arbre());
        QCOMPARE(etat(feuille), accord(0));
        QCOMPARE(nomsListes(), QStringList{"Château Témoin"});
    }

    // Whatever asks for a page while the sheet is changing pages, the sheet
    // ends on one page, under its tab: the page asked for last.
    void pageDemandeePendantLeChangement_data()
    {
        QTest::addColumn<int>("demandee");
        QTest::addColumn<int>("fin");
        QTest::newRow("une autre page") << 4 << 4;
        QTest::newRow("la page de l'arbre") << 0 << 0;
        QTest::newRow("la page cliquée") << 3 << 3;
    }
    void pageDemandeePendantLeChangement()
    {
        QFETCH(int, demandee);
        QFETCH(int, fin);
        Programme p;
        QVERIFY(p.ok);
        QTabWidget* feuille = p.Feuille();
        cliqueOnglet(feuille, 1);
        DemandeAuMasquage filtre(p.Vue(), demandee);
        feuille->widget(1)->installEventFilter(&filtre);
        cliqueOnglet(feuille, 3);
        feuille->widget(1)->removeEventFilter(&filtre);
        QVERIFY(filtre.vuEnChangement);
        QCOMPARE(etat(feuille), accord(fin));
        cliqueOnglet(feuille, 2);
        QCOMPARE(etat(feuille), accord(2));
    }
};

TONNELIX_TEST(TestFeuilleOnglets)
#include "tst_feuilleonglets.moc"
