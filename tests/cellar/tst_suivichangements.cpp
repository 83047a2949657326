// What the windows of the whole program show after a change the user makes:
// page 1's list and details and the tree after an import, a modification,
// a deletion and a purchase recorded on page 2; page 2's lists and the
// library page after a wine type is added or renamed. Real dialogs, real
// buttons.
#include "cellar/cpage1.h"
#include "cellar/cpage2.h"
#include "cellar/cpage5.h"
#include "cellar/dajoutvin.h"
#include "cellar/dchoiximport.h"
#include "cellar/dmodifvin.h"
#include "commun/appli.h"
#include "commun/arbre.h"
#include "commun/testmain.h"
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
        a.relType = CleType(type, appellation);
        a.nom = nom;
        a.millesime = millesime;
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

// The rows of page 1's list as the user reads them: "name|stock" each.
QStringList Lignes()
{
    QStringList t;
    for (int i = 0; i < Liste()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* l = Liste()->topLevelItem(i);
        t << l->text(Cpage1::ColNom) + QLatin1Char('|') + l->text(Cpage1::ColStock);
    }
    return t;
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

// The wine type dialog of the menu command, worked in by f once it is shown.
void DansDialogueVin(CMainFrame* f, int commande, std::function<void(CDAjoutVin*)> travail)
{
    bool vu = false;
    Fixture::QuandDialogue([&](QWidget* w) {
        auto* d = qobject_cast<CDAjoutVin*>(w);
        if (!d)
            return false;
        vu = true;
        travail(d);
        return true;
    });
    f->Action(commande)->trigger();
    QVERIFY(vu);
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
        DansDialogueVin(f, CMainFrame::ID_AJOUTER_VIN, [&](CDAjoutVin* d) {
            Tape(d->m_NomVin, "Bugey");
            Tape(d->m_Appellation, "Cerdon");
            Choisit(d->m_CbCouleur, "Rosé");
            Choisit(d->m_CbPays, "FR - FRANCE");
            Fixture::RepondVraiesBoites(boites, {QMessageBox::Ok, QMessageBox::Ok});
            QTest::mouseClick(d->m_BOk, Qt::LeftButton);
        });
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
        DansDialogueVin(f, CMainFrame::ID_MODIFIER_VIN, [&](CDAjoutVin* d) {
            QVERIFY(Fixture::Clique(d->m_ListeVin, "Bugey"));
            Tape(d->m_NomVin, "Vin du Bugey");
            Choisit(d->m_CbCouleur, "Rouge");
            Fixture::RepondVraiesBoites(boites, {QMessageBox::Ok, QMessageBox::Ok});
            QTest::mouseClick(d->m_BOk, Qt::LeftButton);
        });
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
};

TONNELIX_TEST(TestSuiviChangements)
#include "tst_suivichangements.moc"
