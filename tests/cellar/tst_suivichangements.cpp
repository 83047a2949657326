// What the windows of the whole program show after a change the user makes:
// page 1's list and details and the tree after an import, a modification,
// a deletion and a purchase recorded on page 2; page 2's lists and the
// library page after a wine type is added or renamed; the pages that show
// a growth, an appellation, a characteristic, an estate or a dish after
// the reference-table dialogs change them; the statistics page on screen
// after a change to the purchases. Real dialogs, real buttons.
#include "cellar/cpage1.h"
#include "cellar/cpage2.h"
#include "cellar/cpage4.h"
#include "cellar/cpage5.h"
#include "cellar/dajout.h"
#include "cellar/dajoutvin.h"
#include "cellar/dchoiximport.h"
#include "cellar/ddomaines.h"
#include "cellar/dmajtype.h"
#include "cellar/dmodifvat.h"
#include "cellar/dmodifvin.h"
#include "cellar/dplats.h"
#include "commun/appli.h"
#include "commun/arbre.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "core/services/horloge.h"
#include "core/services/texte.h"
#include "outilsachat.h"
#include "outilstables.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using Fixture::Choisit;
using Fixture::Clique;
using Fixture::Elements;
using Fixture::Tape;

namespace {

int CleType(const QString& type, const QString& appellation)
{
    return Fixture::Valeur("SELECT [Index] FROM TYPEVIN WHERE Type = ? AND Appellation = ?", {type, appellation})
        .toInt();
}

// The whole program on the starter cellar with France among its
// countries, its frame shown and active, French numbers.
struct Programme {
    Fixture::Appli appli;
    bool ok = false;
    Programme()
    {
        {
            CAccesBase b(appli.fichier.Chemin(), 1);
            b.Execute("INSERT INTO PAYS (Pays, Nic) VALUES ('FRANCE', 'FR'), ('ITALIE', 'IT')");
        }
        ok = appli.Demarre() && g_pPage1 && g_pPage2;
        QLocale::setDefault(QLocale(QLocale::French));
        if (!ok)
            return;
        appli.Frame()->show();
        appli.Frame()->activateWindow();
        ok = QTest::qWaitForWindowActive(appli.Frame());
    }
    ~Programme() { QLocale::setDefault(QLocale::c()); }
    QTreeWidget* Arbre() const { return appli.Vue()->Arbre(); }
    // A purchase of six bottles of the wine type and vintage, stored by
    // another hand, then seen in the tree; gives its key.
    int Achete(const QString& type, const QString& appellation, const QString& nom, int millesime) const
    {
        Fixture::Achat a;
        a.nom = nom;
        a.millesime = millesime;
        return Achete(type, appellation, a);
    }
    // The same for the purchase a, of the wine type.
    int Achete(const QString& type, const QString& appellation, Fixture::Achat a) const
    {
        a.relType = CleType(type, appellation);
        const int cle = Fixture::AjouteAchat(a);
        ReconstruitArbre();
        return cle;
    }
    // A click on the node of the path; false when the tree has none.
    bool Clique(const QString& chemin) const
    {
        QTreeWidgetItem* n = Fixture::TrouveNoeud(Arbre(), chemin);
        if (!n)
            return false;
        Fixture::CliqueNoeud(Arbre(), n);
        return Arbre()->currentItem() == n;
    }
};

QTreeWidget* Liste() { return g_pPage1->m_ListeVin; }

// A user's click on a row of page 1's list.
void CliqueLigne(int ligne)
{
    const QRect r = Liste()->visualItemRect(Liste()->topLevelItem(ligne));
    QTest::mouseClick(Liste()->viewport(), Qt::LeftButton, {}, r.center());
}

// The rows of page 1's list as the user reads them: "name|stock" each, or
// the name and another column.
QStringList Lignes(int colonne = Cpage1::ColStock)
{
    QStringList t;
    for (int i = 0; i < Liste()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* l = Liste()->topLevelItem(i);
        t << l->text(Cpage1::ColNom) + QLatin1Char('|') + l->text(colonne);
    }
    return t;
}

// A purchase of the Jura's L'Étoile of 2019 shown on page 1, and on page 2
// France, the Jura and the appellation chosen.
bool JuraSurLesPages(const Programme& p, const QString& appellation)
{
    p.Achete("Jura", "L'Étoile", "Château d'Arlay", 2019);
    if (!p.Clique("Blanc/FR/Jura/L'Étoile"))
        return false;
    CliqueLigne(0);
    p.appli.Vue()->ActivePage(1);
    return Choisit(g_pPage2->m_CbPays, "FR - FRANCE") && Choisit(g_pPage2->m_CbVin, "Jura")
        && Choisit(g_pPage2->m_CbAppellation, appellation);
}

// Whether a row of the list is selected or current: what the user sees
// highlighted or framed.
bool LigneMarquee() { return !Liste()->selectedItems().isEmpty() || Liste()->currentItem(); }

// The details below the list: "name|type|stock|vintage|keeping state".
QString Details()
{
    QStringList t;
    for (const char* nom : {"m_NomVin", "m_TypeVin", "m_Stock", "m_Millesime"})
        t << g_pPage1->findChild<QLineEdit*>(nom)->text();
    t << g_pPage1->findChild<QLabel*>("m_EtatGarde")->text();
    return t.join(QLatin1Char('|'));
}

QPushButton* Bouton(const char* nom) { return g_pPage1->findChild<QPushButton*>(nom); }

// A detail of the purchase shown on page 1, by its field's name.
QString Detail(const char* champ) { return g_pPage1->findChild<QLineEdit*>(champ)->text(); }

// The rows of the library page's list: "type|appellation" each.
QStringList Bibliotheque(const CPage5* page)
{
    QStringList t;
    for (int i = 0; i < page->m_ListeType->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* l = page->m_ListeType->topLevelItem(i);
        t << l->text(CPage5::ColType) + QLatin1Char('|') + l->text(CPage5::ColAppellation);
    }
    return t;
}

// A user's click on the library's row of that type and appellation.
bool CliqueType(CPage5* page, const QString& type, const QString& appellation)
{
    QTreeWidget* l = page->m_ListeType;
    const int i = Bibliotheque(page).indexOf(type + QLatin1Char('|') + appellation);
    if (i < 0)
        return false;
    l->scrollToItem(l->topLevelItem(i));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->topLevelItem(i)).center());
    return page->m_TypeSelectionne == type && page->m_AppellationSelectionnee == appellation;
}

// Each row after the one before, in French order, by the column.
bool EnOrdre(const QStringList& lignes, int colonne)
{
    for (int i = 1; i < lignes.size(); ++i)
        if (Texte::Avant(lignes[i].section(QLatin1Char('|'), colonne, colonne),
                         lignes[i - 1].section(QLatin1Char('|'), colonne, colonne)))
            return false;
    return true;
}

// The dialog of class T that `ouvre` runs, worked in by `travail` once it
// is shown; false when none was shown.
template <class T> bool DansDialogue(const std::function<void()>& ouvre, const std::function<void(T*)>& travail)
{
    bool vu = false;
    Fixture::QuandDialogue([&](QWidget* w) {
        auto* d = qobject_cast<T*>(w);
        if (!d)
            return false;
        vu = true;
        travail(d);
        return true;
    });
    ouvre();
    return vu;
}

// The same for the dialog of a menu command of the frame.
template <class T> bool DansDialogue(CMainFrame* f, int commande, const std::function<void(T*)>& travail)
{
    return DansDialogue<T>([f, commande] { f->Action(commande)->trigger(); }, travail);
}

// A growth (or an appellation of the wine type vin) typed in the dialog of
// Ajouter › Cru (or › Appellation) and saved, the real boxes answered as a
// user would; gives "caption|text" of each box, "" when no dialog showed.
QStringList Ajoute(CMainFrame* f, int commande, const QString& vin, const QString& nom)
{
    auto boites = std::make_shared<QStringList>();
    const bool vu = DansDialogue<CDAjout>(f, commande, [&](CDAjout* d) {
        if (!vin.isEmpty() && !Choisit(d->m_CbVin, vin)) {
            d->reject();
            return;
        }
        Tape(d->m_Saisie, nom);
        Fixture::RepondVraiesBoites(boites, {QMessageBox::Ok});
        QTest::mouseClick(d->m_BOk, Qt::LeftButton);
    });
    return vu ? *boites : QStringList{QString()};
}

// A user's click on a button of a page, by its control number.
void CliqueBouton(QWidget* page, const char* nom)
{
    QTest::mouseClick(page->findChild<QPushButton*>(nom), Qt::LeftButton);
}

// Bought, left, invested and the price of a bottle of a statistics group.
QString Groupe(const CPage4* page, int g)
{
    const CPage4::Champs& c = page->m_Groupes[g];
    return QStringList{c.achetees->text(), c.restantes->text(), c.somme->text(), c.soit->text()}.join(QLatin1Char('|'));
}

} // namespace

class TestSuiviChangements : public QObject {
    Q_OBJECT
    // The clock of every function: a fixed day.
    const Fixture::HorlogeFixee m_horloge{QDateTime(QDate(2024, 6, 15), QTime(10, 30))};

private slots:
    void init() { Fixture::EffaceReglages(); }

    // An import lists the branch shown again: added, the purchase shown and
    // the new one; replacing, only the new one, the purchase shown gone.
    void import_data()
    {
        // clang-format off
        QTest::addColumn<bool>("remplace");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QString>("details");
        QTest::newRow("ajout") << false << QStringList{"Domaine X|6", "Domaine X|4"} << "Domaine X|Languedoc Rouge|6|2001|Vin à boire";
        QTest::newRow("remplacement") << true << QStringList{"Domaine X|4"} << "||||";
        // clang-format on
    }
    void import()
    {
        QFETCH(bool, remplace);
        QFETCH(QStringList, lignes);
        QFETCH(QString, details);
        Programme p;
        QVERIFY(p.ok);
        p.Achete("Languedoc Rouge", "Corbières", "Domaine X", 2001);
        QVERIFY(p.Clique("Rouge/FR/Languedoc Rouge/Corbières"));
        QCOMPARE(Lignes(), QStringList{"Domaine X|6"});
        CliqueLigne(0);
        QCOMPARE(Details(), QString("Domaine X|Languedoc Rouge|6|2001|Vin à boire"));

        QTemporaryDir dossier;
        const QString fichier = dossier.path() + "/pocket.txt";
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("20040305/2001/Languedoc Rouge/Corbi\xe8res//Domaine X/6/4/10.00/60.00/Euro\r\r\n");
        f.close();
        Fixture::Repondeur r;
        r.fichiers << fichier;
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDChoixImport*>(w);
            if (!dlg)
                return false;
            if (remplace)
                dlg->m_RadioRemplacement->click();
            QTest::mouseClick(dlg->m_BOk, Qt::LeftButton);
            return true;
        });
        p.appli.Frame()->Action(CMainFrame::ID_FICHIER_IMPORTER)->trigger();
        QCOMPARE(r.Textes().last(), QString("Votre importation a été effectuée !\n1 achat importé."));
        QCOMPARE(Lignes(), lignes);
        QVERIFY(!LigneMarquee());
        QCOMPARE(Details(), details);
    }

    // After "Modification d'un vin" the list is emptied, as the tree it
    // followed is rebuilt, and the details show the purchase as it is now
    // stored, what another program changed meanwhile included.
    void modification()
    {
        Programme p;
        QVERIFY(p.ok);
        const int cle = p.Achete("Bordeaux Rouge", "Margaux", "Château Test", 2015);
        QVERIFY(p.Clique("Rouge/FR/Bordeaux Rouge/Margaux/2015"));
        CliqueLigne(0);
        QCOMPARE(Details(), QString("Château Test|Bordeaux Rouge|6|2015|Vin à garder"));

        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDModifVin*>(w);
            if (!dlg)
                return false;
            Tape(dlg->m_NomVin, "Château Neuf");
            Choisit(dlg->m_CbMillesime, "2001");
            // Two bottles taken out by another program while the dialog is open.
            Fixture::ExecuteAPart(p.appli.fichier.Chemin(),
                                  {QStringLiteral("UPDATE CAVE SET Stock = 4 WHERE [Index] = %1").arg(cle)});
            QTest::mouseClick(dlg->m_BOk, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(Bouton("1129"), Qt::LeftButton);
        QCOMPARE(Fixture::Valeur("SELECT [Nom vin] || '|' || Millesime FROM CAVE").toString(),
                 QString("Château Neuf|2001"));
        QCOMPARE(Lignes(), QStringList{});
        QCOMPARE(Details(), QString("Château Neuf|Bordeaux Rouge|4|2001|Vin à boire"));
        QVERIFY(Fixture::TrouveNoeud(p.Arbre(), "Rouge/FR/Bordeaux Rouge/Margaux/2001"));
        QVERIFY(!Fixture::TrouveNoeud(p.Arbre(), "Rouge/FR/Bordeaux Rouge/Margaux/2015"));
        // The buttons act on it still.
        QString nom;
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDModifVin*>(w);
            if (!dlg)
                return false;
            nom = dlg->m_NomVin->text();
            dlg->reject();
            return true;
        });
        QTest::mouseClick(Bouton("1129"), Qt::LeftButton);
        QCOMPARE(nom, QString("Château Neuf"));
    }

    // After a deletion, with real boxes: no row stays highlighted or framed
    // while no purchase is shown, and the tree drops the vintage that has
    // no purchase left.
    void suppression()
    {
        Programme p;
        QVERIFY(p.ok);
        p.Achete("Bordeaux Rouge", "Margaux", "Château A", 2015);
        p.Achete("Bordeaux Rouge", "Margaux", "Château B", 2016);
        QVERIFY(p.Clique("Rouge/FR/Bordeaux Rouge/Margaux"));
        CliqueLigne(0);
        QCOMPARE(Details(), QString("Château A|Bordeaux Rouge|6|2015|Vin à garder"));

        auto boites = std::make_shared<QStringList>();
        Fixture::RepondVraiesBoites(boites, {QMessageBox::Yes, QMessageBox::Ok});
        QTest::mouseClick(Bouton("1075"), Qt::LeftButton);
        QCOMPARE(*boites,
                 (QStringList{"Attention !|Confirmer vous la suppression ?",
                              "Information !|Votre suppression a été effectuée !"}));
        QCOMPARE(Lignes(), QStringList{"Château B|6"});
        QVERIFY(!LigneMarquee());
        QCOMPARE(Details(), QString("||||"));
        // The list has the keyboard once the frame is active again, and that
        // picks no row by itself.
        QCOMPARE(p.appli.Frame()->focusWidget(), Liste());
        p.appli.Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p.appli.Frame()));
        QTRY_VERIFY(Liste()->hasFocus());
        QVERIFY(!LigneMarquee());
        QVERIFY(!Fixture::TrouveNoeud(p.Arbre(), "Rouge/FR/Bordeaux Rouge/Margaux/2015"));
        QVERIFY(Fixture::TrouveNoeud(p.Arbre(), "Rouge/FR/Bordeaux Rouge/Margaux/2016"));
        Fixture::Capture(p.appli.Frame(), "suivi-suppression");
    }

    // A purchase recorded on page 2 shows on page 1 when it belongs to the
    // branch listed there.
    void achatEnregistre()
    {
        Programme p;
        QVERIFY(p.ok);
        p.Achete("Jura", "L'Étoile", "Château Ancien", 2019);
        QVERIFY(p.Clique("Blanc/FR/Jura/L'Étoile"));
        QCOMPARE(Lignes(), QStringList{"Château Ancien|6"});

        p.appli.Vue()->ActivePage(1);
        QVERIFY(Fixture::Remplit(g_pPage2, Fixture::Saisie{}));
        Fixture::Repondeur r;
        r.reponses << QMessageBox::No; // no placing in the racks
        QTest::mouseClick(g_pPage2->m_BEnreg, Qt::LeftButton);
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(Lignes(), (QStringList{"Château Ancien|6", "Château d'Yquem|6"}));
        QVERIFY(!LigneMarquee());
        QVERIFY(Fixture::TrouveNoeud(p.Arbre(), "Blanc/FR/Jura/L'Étoile/2019"));
    }

    // A wine type made with Ajouter › Vin is offered at once by page 2, in
    // the list of the country chosen there, and listed by the library page
    // in the order chosen there, the choices made on both kept. Renamed and
    // recoloured with Modifier › Vin, it shows so in the tree, on page 1
    // and in both lists, and what was chosen under its old name is let go.
    // Real boxes throughout.
    void typesDeVin()
    {
        Programme p;
        QVERIFY(p.ok);
        CTonnelixView* vue = p.appli.Vue();
        CMainFrame* f = p.appli.Frame();
        CPage2* page2 = g_pPage2;
        vue->ActivePage(4);
        auto* page5 = qobject_cast<CPage5*>(vue->Page(4));
        QVERIFY(page5);

        // Page 2: France, the Jura's L'Étoile, a name typed.
        vue->ActivePage(1);
        QVERIFY(Choisit(page2->m_CbPays, "FR - FRANCE"));
        QVERIFY(Choisit(page2->m_CbVin, "Jura"));
        QVERIFY(Choisit(page2->m_CbAppellation, "L'Étoile"));
        Tape(page2->m_CbNom->lineEdit(), "Château d'Arlay");
        // The library sorted by appellation, the Jura's Arbois selected.
        vue->ActivePage(4);
        const QHeaderView* h = page5->m_ListeType->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(CPage5::ColAppellation) + 5, h->height() / 2));
        QVERIFY(EnOrdre(Bibliotheque(page5), 1));
        QVERIFY(CliqueType(page5, "Jura", "Arbois"));

        auto boites = std::make_shared<QStringList>();
        QVERIFY(DansDialogue<CDAjoutVin>(f, CMainFrame::ID_AJOUTER_VIN, [&](CDAjoutVin* d) {
            Tape(d->m_NomVin, "Bugey");
            Tape(d->m_Appellation, "Cerdon");
            Choisit(d->m_CbCouleur, "Rosé");
            Choisit(d->m_CbPays, "FR - FRANCE");
            Fixture::RepondVraiesBoites(boites, {QMessageBox::Ok, QMessageBox::Ok});
            QTest::mouseClick(d->m_BOk, Qt::LeftButton);
        }));
        QCOMPARE(boites->size(), 2);
        QCOMPARE(boites->last(), QString("Information|Votre enregistrement a été effectué !"));
        QVERIFY(Fixture::Elements(page2->m_CbVin).contains("Bugey"));
        QCOMPARE(page2->m_CbVin->currentText(), QString("Jura"));
        QCOMPARE(page2->m_CbAppellation->currentText(), QString("L'Étoile"));
        QCOMPARE(page2->m_CbNom->currentText(), QString("Château d'Arlay"));
        const QStringList types = Bibliotheque(page5);
        QVERIFY(types.contains("Bugey|Cerdon"));
        QVERIFY(EnOrdre(types, 1));
        QCOMPARE(page5->m_ListeType->selectedItems().size(), 1);
        QCOMPARE(page5->m_ListeType->selectedItems()[0]->text(CPage5::ColAppellation), QString("Arbois"));
        QCOMPARE(page5->m_TypeSelectionne, QString("Jura"));

        // A purchase of it, shown on page 1; the type chosen on page 2 and
        // in the library.
        p.Achete("Bugey", "Cerdon", "Domaine Renardat", 2020);
        QVERIFY(p.Clique("Rosé/FR/Bugey/Cerdon"));
        CliqueLigne(0);
        QCOMPARE(Details(), QString("Domaine Renardat|Bugey|6|2020|Vin à garder"));
        vue->ActivePage(1);
        QVERIFY(Choisit(page2->m_CbVin, "Bugey"));
        vue->ActivePage(4);
        QVERIFY(CliqueType(page5, "Bugey", "Cerdon"));

        boites->clear();
        QVERIFY(DansDialogue<CDAjoutVin>(f, CMainFrame::ID_MODIFIER_VIN, [&](CDAjoutVin* d) {
            QVERIFY(Fixture::Clique(d->m_ListeVin, "Bugey"));
            Tape(d->m_NomVin, "Vin du Bugey");
            Choisit(d->m_CbCouleur, "Rouge");
            Fixture::RepondVraiesBoites(boites, {QMessageBox::Ok, QMessageBox::Ok});
            QTest::mouseClick(d->m_BOk, Qt::LeftButton);
        }));
        QCOMPARE(boites->size(), 2);
        QCOMPARE(boites->last(), QString("Information|Votre Modificetion a été effectuée !"));
        QVERIFY(Fixture::TrouveNoeud(p.Arbre(), "Rouge/FR/Vin du Bugey/Cerdon/2020"));
        QVERIFY(!Fixture::TrouveNoeud(p.Arbre(), "Rosé/FR/Bugey"));
        // Page 1's branch was the old name's: it lists nothing now, and the
        // details show the new name.
        QCOMPARE(Lignes(), QStringList{});
        QCOMPARE(Details(), QString("Domaine Renardat|Vin du Bugey|6|2020|Vin à garder"));
        const QStringList vins = Fixture::Elements(page2->m_CbVin);
        QVERIFY(vins.contains("Vin du Bugey") && !vins.contains("Bugey"));
        QCOMPARE(page2->m_CbVin->currentIndex(), 0);
        QCOMPARE(Fixture::Elements(page2->m_CbAppellation).isEmpty(), false);
        QCOMPARE(page2->m_CbAppellation->currentIndex(), 0);
        const QStringList apres = Bibliotheque(page5);
        QVERIFY(apres.contains("Vin du Bugey|Cerdon") && !apres.contains("Bugey|Cerdon"));
        QVERIFY(EnOrdre(apres, 1));
        QVERIFY(page5->m_ListeType->selectedItems().isEmpty());
        QCOMPARE(page5->m_TypeSelectionne, QString());
        QCOMPARE(page5->m_pPays->text(), QString());
        Fixture::Capture(f, "suivi-types");
    }

    // A growth made with Ajouter › Cru is offered at once by page 2 and by
    // the three lists of the statistics page, the growths chosen there kept.
    // Nothing else moves: the tree keeps its node, page 1 its row. Real
    // boxes.
    void ajoutCru()
    {
        Programme p;
        QVERIFY(p.ok);
        CTonnelixView* vue = p.appli.Vue();
        p.Achete("Bordeaux Rouge", "Margaux", "Château Test", 2015);
        QVERIFY(p.Clique("Rouge/FR/Bordeaux Rouge/Margaux"));
        CliqueLigne(0);
        vue->ActivePage(1);
        QVERIFY(Choisit(g_pPage2->m_CbCru, "Premier Cru Classé"));
        vue->ActivePage(3);
        auto* page4 = qobject_cast<CPage4*>(vue->Page(3));
        QVERIFY(page4);
        QVERIFY(Choisit(page4->m_Groupes[CPage4::Blanc].cru, "Deuxième Cru Classé"));
        QTreeWidgetItem* noeud = p.Arbre()->currentItem();

        QCOMPARE(Ajoute(p.appli.Frame(), CMainFrame::ID_AJOUTER_CRU, QString(), "Cru de l'Été"),
                 QStringList{"Information|Votre enregistrement a été effectué !"});
        QVERIFY(Elements(g_pPage2->m_CbCru).contains("Cru de l'Été"));
        QCOMPARE(g_pPage2->m_CbCru->currentText(), QString("Premier Cru Classé"));
        for (const CPage4::Champs& c : page4->m_Groupes)
            QVERIFY(Elements(c.cru).contains("Cru de l'Été"));
        QCOMPARE(page4->m_Groupes[CPage4::Blanc].cru->currentText(), QString("Deuxième Cru Classé"));
        QCOMPARE(page4->m_Groupes[CPage4::Rouge].cru->currentIndex(), -1);
        QCOMPARE(p.Arbre()->currentItem(), noeud);
        QVERIFY(LigneMarquee());
    }

    // A growth renamed with Modifier › Cru: page 1's rows and details show
    // the new name of their purchases' growth; page 2 and the statistics
    // page offer it in place of the old one, and let the old one go where
    // it was chosen: the statistics page on screen then counts the period
    // for that group, the other groups what they counted.
    void renommeCru()
    {
        Programme p;
        QVERIFY(p.ok);
        CTonnelixView* vue = p.appli.Vue();
        Fixture::Achat a;
        a.nom = "Château A";
        a.cru = "Premier Cru Classé";
        p.Achete("Bordeaux Rouge", "Margaux", a);
        a.nom = "Château C";
        a.cru.clear();
        a.nbAchat = 12;
        a.stock = 12;
        a.prix = 96;
        p.Achete("Bordeaux Rouge", "Margaux", a);
        Fixture::Achat b;
        b.nom = "Château B";
        b.cru = "Deuxième Cru Classé";
        p.Achete("Jura", "L'Étoile", b);
        QVERIFY(p.Clique("Rouge/FR/Bordeaux Rouge/Margaux"));
        CliqueLigne(0);
        QCOMPARE(Detail("m_Cru"), QString("Premier Cru Classé"));
        vue->ActivePage(1);
        QVERIFY(Choisit(g_pPage2->m_CbCru, "Premier Cru Classé"));
        vue->ActivePage(3);
        auto* page4 = qobject_cast<CPage4*>(vue->Page(3));
        QVERIFY(page4);
        QVERIFY(Choisit(page4->m_Groupes[CPage4::Rouge].cru, "Premier Cru Classé"));
        QVERIFY(Choisit(page4->m_Groupes[CPage4::Blanc].cru, "Deuxième Cru Classé"));
        QCOMPARE(Groupe(page4, CPage4::Rouge), QString("6|6|60,00|Soit 10,00 par bouteille"));

        QVERIFY(DansDialogue<CDModifVAT>(p.appli.Frame(), CMainFrame::ID_MODIFIER_CRU, [&](CDModifVAT* d) {
            QVERIFY(Clique(d->m_ListeVAT, "Premier Cru Classé"));
            Tape(d->m_Nouveau, "Cru du Plateau");
            QTest::mouseClick(d->m_BOk, Qt::LeftButton);
        }));
        QCOMPARE(Lignes(Cpage1::ColCru), (QStringList{"Château A|Cru du Plateau", "Château C|"}));
        QCOMPARE(Detail("m_Cru"), QString("Cru du Plateau"));
        const QStringList crus = Elements(g_pPage2->m_CbCru);
        QVERIFY(crus.contains("Cru du Plateau") && !crus.contains("Premier Cru Classé"));
        QCOMPARE(g_pPage2->m_CbCru->currentIndex(), 0);
        QCOMPARE(Elements(page4->m_Groupes[CPage4::Rouge].cru), crus.mid(1));
        QCOMPARE(page4->m_Groupes[CPage4::Rouge].cru->currentIndex(), -1);
        QCOMPARE(Groupe(page4, CPage4::Rouge), QString("18|18|156,00|Soit 8,67 par bouteille"));
        QCOMPARE(page4->m_Groupes[CPage4::Blanc].cru->currentText(), QString("Deuxième Cru Classé"));
        QCOMPARE(Groupe(page4, CPage4::Blanc), QString("6|6|60,00|Soit 10,00 par bouteille"));
    }

    // An appellation made with Ajouter › Appellation is offered by page 2
    // under its type and listed by the library page, the choices made on
    // both kept, the tree and page 1 left as they are (no purchase has it).
    // Renamed with Modifier › Appellation, it shows so in the tree, on page
    // 1, on page 2 and in the library. Real boxes.
    void appellations()
    {
        Programme p;
        QVERIFY(p.ok);
        CTonnelixView* vue = p.appli.Vue();
        CPage2* page2 = g_pPage2;
        QVERIFY(JuraSurLesPages(p, "Arbois"));
        Tape(page2->m_CbNom->lineEdit(), "Domaine Rolet");
        vue->ActivePage(4);
        auto* page5 = qobject_cast<CPage5*>(vue->Page(4));
        QVERIFY(page5);
        QVERIFY(CliqueType(page5, "Jura", "Arbois"));
        QTreeWidgetItem* noeud = p.Arbre()->currentItem();

        QCOMPARE(Ajoute(p.appli.Frame(), CMainFrame::ID_AJOUTER_APPELLATION, "Jura", "Vin Jaune"),
                 QStringList{"Information|Votre enregistrement a été effectué !"});
        QVERIFY(Elements(page2->m_CbAppellation).contains("Vin Jaune"));
        QCOMPARE(page2->m_CbVin->currentText(), QString("Jura"));
        QCOMPARE(page2->m_CbAppellation->currentText(), QString("Arbois"));
        QCOMPARE(page2->m_CbNom->currentText(), QString("Domaine Rolet"));
        QVERIFY(Bibliotheque(page5).contains("Jura|Vin Jaune"));
        QCOMPARE(page5->m_AppellationSelectionnee, QString("Arbois"));
        QCOMPARE(p.Arbre()->currentItem(), noeud);
        QVERIFY(LigneMarquee());

        QVERIFY(DansDialogue<CDModifVAT>(p.appli.Frame(), CMainFrame::ID_MODIFIER_APPELLATION, [&](CDModifVAT* d) {
            QVERIFY(Clique(d->m_ListeVAT, "Jura"));
            QVERIFY(Clique(d->m_ListeAppellation, "L'Étoile"));
            Tape(d->m_Nouveau, "Étoile");
            QTest::mouseClick(d->m_BOk, Qt::LeftButton);
        }));
        QVERIFY(Fixture::TrouveNoeud(p.Arbre(), "Blanc/FR/Jura/Étoile/2019"));
        QVERIFY(!Fixture::TrouveNoeud(p.Arbre(), "Blanc/FR/Jura/L'Étoile"));
        QCOMPARE(Detail("m_Appellation"), QString("Étoile"));
        const QStringList appellations = Elements(page2->m_CbAppellation);
        QVERIFY(appellations.contains("Étoile") && !appellations.contains("L'Étoile"));
        QCOMPARE(page2->m_CbAppellation->currentText(), QString("Arbois"));
        const QStringList types = Bibliotheque(page5);
        QVERIFY(types.contains("Jura|Étoile") && !types.contains("Jura|L'Étoile"));
        QCOMPARE(page5->m_AppellationSelectionnee, QString("Arbois"));
    }

    // A wine type's keeping and serving temperature changed from the
    // library page: page 1 shows the new temperature of its purchase, page
    // 2 the new standard keeping of the type chosen there, and the keeping
    // it preselects while the user has chosen none of their own.
    void caracteristiques_data()
    {
        // clang-format off
        QTest::addColumn<QString>("choixGarde");
        QTest::addColumn<QString>("garde");
        QTest::newRow("garde preselectionnee") << "" << "5";
        QTest::newRow("garde choisie") << "10" << "10";
        // clang-format on
    }
    void caracteristiques()
    {
        QFETCH(QString, choixGarde);
        QFETCH(QString, garde);
        Programme p;
        QVERIFY(p.ok);
        CTonnelixView* vue = p.appli.Vue();
        CPage2* page2 = g_pPage2;
        QVERIFY(JuraSurLesPages(p, "L'Étoile"));
        QCOMPARE(g_pPage1->m_Temperature->text(), QString());
        QCOMPARE(page2->m_GardeStandard->text(), QString());
        QCOMPARE(page2->m_CbGarde->currentText(), QString());
        if (!choixGarde.isEmpty())
            QVERIFY(Choisit(page2->m_CbGarde, choixGarde));
        vue->ActivePage(4);
        auto* page5 = qobject_cast<CPage5*>(vue->Page(4));
        QVERIFY(page5);
        QVERIFY(CliqueType(page5, "Jura", "L'Étoile"));

        QVERIFY(DansDialogue<CDMajType>([page5] { CliqueBouton(page5, "1248"); },
                                        [](CDMajType* d) {
                                            Tape(d->m_pNouvelleValeur, "5 ans");
                                            QTest::mouseClick(d->m_BEnregistrer, Qt::LeftButton);
                                        }));
        QVERIFY(DansDialogue<CDMajType>([page5] { CliqueBouton(page5, "1127"); },
                                        [](CDMajType* d) {
                                            QVERIFY(Choisit(d->m_CbTempMin, "10"));
                                            QVERIFY(Choisit(d->m_CbTempMax, "12"));
                                            QTest::mouseClick(d->m_BEnregistrer, Qt::LeftButton);
                                        }));
        QCOMPARE(page5->m_Garde->text(), QString("5 ans"));
        QCOMPARE(page5->m_pTemperature->text(), QString("10-12"));
        QCOMPARE(g_pPage1->m_Temperature->text(), QString("10-12"));
        QCOMPARE(Details(), QString("Château d'Arlay|Jura|6|2019|Vin à garder"));
        QCOMPARE(page2->m_GardeStandard->text(), QString("5 ans"));
        QCOMPARE(page2->m_CbGarde->currentText(), garde);
        QCOMPARE(page2->m_CbAppellation->currentText(), QString("L'Étoile"));
    }

    // An estate added with Ajouter › Domaines is offered at once among the
    // estates of the type chosen on page 2, and one deleted with Modifier ›
    // Domaine is offered no more; the name typed there stays. Real boxes.
    void domaines()
    {
        Programme p;
        QVERIFY(p.ok);
        CPage2* page2 = g_pPage2;
        p.appli.Vue()->ActivePage(1);
        QVERIFY(Choisit(page2->m_CbPays, "FR - FRANCE"));
        QVERIFY(Choisit(page2->m_CbVin, "Jura"));
        QCOMPARE(Elements(page2->m_CbNom), QStringList{});
        Tape(page2->m_CbNom->lineEdit(), "Château d'Arlay");

        for (const char* domaine : {"Domaine Rolet", "Domaine Macle"})
            QVERIFY(DansDialogue<CDDomaines>(p.appli.Frame(), CMainFrame::ID_AJOUTER_DOMAINES, [&](CDDomaines* d) {
                QVERIFY(Clique(d->m_ListeType, "Jura"));
                Tape(d->m_Domaine, QString::fromUtf8(domaine));
                QTest::mouseClick(d->m_BOk, Qt::LeftButton);
            }));
        QCOMPARE(Elements(page2->m_CbNom), (QStringList{"Domaine Macle", "Domaine Rolet"}));
        QCOMPARE(page2->m_CbNom->currentText(), QString("Château d'Arlay"));

        auto boites = std::make_shared<QStringList>();
        QVERIFY(DansDialogue<CDDomaines>(p.appli.Frame(), CMainFrame::ID_MODIFIER_DOMAINE, [&](CDDomaines* d) {
            QVERIFY(Clique(d->m_ListeType, "Jura"));
            QVERIFY(Clique(d->m_ListeDomaine, "Domaine Rolet"));
            Fixture::RepondVraiesBoites(boites, {QMessageBox::Yes});
            QTest::mouseClick(d->m_BSupprimer, Qt::LeftButton);
            // Offered no more while the dialog is still open.
            QCOMPARE(Elements(page2->m_CbNom), QStringList{"Domaine Macle"});
            d->reject();
        }));
        QCOMPARE(boites->size(), 1);
        QCOMPARE(Elements(page2->m_CbNom), QStringList{"Domaine Macle"});
        QCOMPARE(page2->m_CbNom->currentText(), QString("Château d'Arlay"));
    }

    // A dish renamed with Modifier › Plat shows under its new name among
    // the dishes of the type the library page shows.
    void plats()
    {
        Programme p;
        QVERIFY(p.ok);
        g_pAccesBase->Execute("INSERT INTO PLATS (Plat) VALUES ('Poulet de Bresse')");
        const int plat = Fixture::Valeur("SELECT IndexPlats FROM PLATS WHERE Plat = 'Poulet de Bresse'").toInt();
        g_pAccesBase->Execute("UPDATE TYPEVIN SET RelPlats = ? WHERE Type = 'Jura' AND Appellation = 'Arbois'",
                              {QStringLiteral("*%1,").arg(plat)});
        p.appli.Vue()->ActivePage(4);
        auto* page5 = qobject_cast<CPage5*>(p.appli.Vue()->Page(4));
        QVERIFY(page5);
        QVERIFY(CliqueType(page5, "Jura", "Arbois"));
        QCOMPARE(page5->m_Plats->text(), QString("Poulet de Bresse; "));

        QVERIFY(DansDialogue<CDModifPlat>(p.appli.Frame(), CMainFrame::ID_MODIFIER_PLAT, [](CDModifPlat* d) {
            QVERIFY(Clique(d->m_ListePlats, "Poulet de Bresse"));
            Tape(d->m_Nouveau, "Poularde de Bresse");
            QTest::mouseClick(d->m_BOk, Qt::LeftButton);
        }));
        QCOMPARE(page5->m_Plats->text(), QString("Poularde de Bresse; "));
        QCOMPARE(page5->m_AppellationSelectionnee, QString("Arbois"));
    }

    // The statistics page on screen while an import runs from the menu
    // counts again what it showed: the period and the growth chosen, which
    // stay chosen.
    void statistiques_data()
    {
        // clang-format off
        QTest::addColumn<QString>("periode");
        QTest::addColumn<QString>("cru");
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("apres");
        QTest::addColumn<QString>("total");
        QTest::newRow("cave") << "Toutes les années contenues dans la cave" << "" << "24|24|216,00|Soit 9,00 par bouteille" << "30|28|276,00|Soit 9,20 par bouteille" << "4 bouteilles dans la cave";
        QTest::newRow("annee") << "Pour l'année 2001" << "" << "18|18|156,00|Soit 8,67 par bouteille" << "24|22|216,00|Soit 9,00 par bouteille" << "3 bouteilles dans la cave";
        QTest::newRow("cru") << "Toutes les années contenues dans la cave" << "Premier Cru Classé" << "12|12|120,00|Soit 10,00 par bouteille" << "18|16|180,00|Soit 10,00 par bouteille" << "3 bouteilles dans la cave";
        QTest::newRow("cru et annee") << "Pour l'année 2001" << "Premier Cru Classé" << "6|6|60,00|Soit 10,00 par bouteille" << "12|10|120,00|Soit 10,00 par bouteille" << "2 bouteilles dans la cave";
        // clang-format on
    }
    void statistiques()
    {
        QFETCH(QString, periode);
        QFETCH(QString, cru);
        QFETCH(QString, avant);
        QFETCH(QString, apres);
        QFETCH(QString, total);
        Programme p;
        QVERIFY(p.ok);
        // Of the growth: one of 2001 and one of 2015; of none: one of 2001.
        Fixture::Achat a;
        a.cru = "Premier Cru Classé";
        a.millesime = 2001;
        p.Achete("Languedoc Rouge", "Corbières", a);
        a.millesime = 2015;
        p.Achete("Bordeaux Rouge", "Margaux", a);
        a.cru.clear();
        a.millesime = 2001;
        a.nbAchat = 12;
        a.stock = 12;
        a.prix = 96;
        p.Achete("Bordeaux Rouge", "Margaux", a);
        p.appli.Vue()->ActivePage(3);
        auto* page4 = qobject_cast<CPage4*>(p.appli.Vue()->Page(3));
        QVERIFY(page4);
        QVERIFY(Choisit(page4->m_CbPeriode, periode));
        if (!cru.isEmpty())
            QVERIFY(Choisit(page4->m_Groupes[CPage4::Rouge].cru, cru));
        QCOMPARE(Groupe(page4, CPage4::Rouge), avant);

        QTemporaryDir dossier;
        const QString fichier = dossier.path() + "/pocket.txt";
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "20040305/2001/Languedoc Rouge/Corbi\xe8res/Premier Cru Class\xe9/Domaine X/6/4/10.00/60.00/Euro\r\r\n");
        f.close();
        Fixture::Repondeur r;
        r.fichiers << fichier;
        QVERIFY(DansDialogue<CDChoixImport>(p.appli.Frame(), CMainFrame::ID_FICHIER_IMPORTER,
                                            [](CDChoixImport* d) { QTest::mouseClick(d->m_BOk, Qt::LeftButton); }));
        QCOMPARE(r.Textes().last(), QString("Votre importation a été effectuée !\n1 achat importé."));
        QCOMPARE(Groupe(page4, CPage4::Rouge), apres);
        QCOMPARE(page4->m_Total->text(), total);
        QCOMPARE(page4->m_CbPeriode->currentText(), periode);
        QCOMPARE(page4->m_Groupes[CPage4::Rouge].cru->currentText(), cru);
        if (QByteArray(QTest::currentDataTag()) == "cru")
            Fixture::Capture(p.appli.Frame(), "suivi-statistiques");
    }

    // A wine type recoloured with Modifier › Vin moves its purchases from
    // one group of the statistics page on screen to another. Real boxes.
    void statistiquesCouleur()
    {
        Programme p;
        QVERIFY(p.ok);
        p.Achete("Languedoc Rouge", "Corbières", "Domaine X", 2001);
        p.appli.Vue()->ActivePage(3);
        auto* page4 = qobject_cast<CPage4*>(p.appli.Vue()->Page(3));
        QVERIFY(page4);
        QCOMPARE(Groupe(page4, CPage4::Rouge), QString("6|6|60,00|Soit 10,00 par bouteille"));
        QCOMPARE(Groupe(page4, CPage4::Rose), QString("0|0|0,00|"));

        auto boites = std::make_shared<QStringList>();
        QVERIFY(DansDialogue<CDAjoutVin>(p.appli.Frame(), CMainFrame::ID_MODIFIER_VIN, [&](CDAjoutVin* d) {
            QVERIFY(Clique(d->m_ListeVin, "Languedoc Rouge"));
            Choisit(d->m_CbCouleur, "Rosé");
            Fixture::RepondVraiesBoites(boites, {QMessageBox::Ok, QMessageBox::Ok});
            QTest::mouseClick(d->m_BOk, Qt::LeftButton);
        }));
        QCOMPARE(boites->size(), 2);
        QCOMPARE(Groupe(page4, CPage4::Rouge), QString("0|0|0,00|"));
        QCOMPARE(Groupe(page4, CPage4::Rose), QString("6|6|60,00|Soit 10,00 par bouteille"));
    }
};

TONNELIX_TEST(TestSuiviChangements)
#include "tst_suivichangements.moc"
