// Backup and restore through the frame's commands: the dated copy beside the
// file, the restore dialog and its list, the restored cellar shown again.
#include "cellar/cpage1.h"
#include "cellar/cpage2.h"
#include "cellar/cpage3.h"
#include "cellar/cpage4.h"
#include "cellar/cpage5.h"
#include "cellar/outilsachat.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/app/sauvegarde.h"
#include "core/db/copiebase.h"
#include "core/db/majbase.h"
#include "core/db/schema.h"
#include "core/services/boites.h"
#include "core/services/horloge.h"
#include "core/services/verrou.h"
#include "core/tableannees.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Every text of the tree, depth first.
QStringList textesArbre(QTreeWidget* arbre)
{
    QStringList r;
    std::function<void(QTreeWidgetItem*)> parcourt = [&](QTreeWidgetItem* i) {
        r << i->text(0);
        for (int k = 0; k < i->childCount(); ++k)
            parcourt(i->child(k));
    };
    for (int k = 0; k < arbre->topLevelItemCount(); ++k)
        parcourt(arbre->topLevelItem(k));
    return r;
}

QString millesimes() { return Fixture::Valeur("SELECT group_concat(Millesime) FROM CAVE").toString(); }

// The program on a starter cellar holding one purchase of 2015, the clock
// at 5 November 2006, 14:07.
struct Programme {
    Fixture::Appli appli;
    Fixture::HorlogeFixee horloge;
    Programme()
    {
        QLocale::setDefault(QLocale(QLocale::French));
        horloge.Fixe(QDateTime(QDate(2006, 11, 5), QTime(14, 7, 31)));
        ok = appli.Demarre();
        appli.Frame()->activateWindow();
        ok = ok && QTest::qWaitForWindowActive(appli.Frame());
        Fixture::Achat a;
        a.nom = "Château Témoin";
        a.millesime = 2015;
        a.relType = Fixture::Valeur("SELECT min([Index]) FROM TYPEVIN").toInt();
        cle = Fixture::AjouteAchat(a);
        ReconstruitArbre();
    }
    ~Programme() { Fixture::CompagnonsFictifs(); }
    QString dossier() const { return appli.fichier.Dossier(); }
    QString copie(const QString& nom) const { return dossier() + "/" + nom; }
    // The box of a restore done, which names the copy the replaced file was
    // kept as.
    QString restauree(const QString& gardee = "Save200611051407-avant-restauration.mdb") const
    {
        return "Votre base à été restaurer !\n\nLa base remplacée est gardée sous :\n" + copie(gardee)
            + "\nPour revenir en arrière, restaurez cette copie depuis cette même fenêtre.";
    }
    bool ok = false;
    int cle = 0;
};

// Answers the restore dialog: selects the row of the file name given ("" for
// none) and presses OK (or double-clicks the row); the dialog and the row
// count are handed back.
void repondRestauration(const QString& nom, bool doubleClic, int* lignes, bool* resteOuvert = nullptr,
                        quintptr* dialogue = nullptr)
{
    Fixture::QuandDialogue([=](QWidget* w) {
        auto* dlg = qobject_cast<CDRestauration*>(w);
        if (!dlg)
            return false;
        if (dialogue)
            *dialogue = quintptr(dlg);
        *lignes = dlg->m_ListSauvegarde->topLevelItemCount();
        QTreeWidgetItem* ligne = nullptr;
        for (int i = 0; i < *lignes; ++i)
            if (dlg->m_ListSauvegarde->topLevelItem(i)->data(0, Qt::UserRole).toString() == nom)
                ligne = dlg->m_ListSauvegarde->topLevelItem(i);
        if (ligne) {
            const QRect r = dlg->m_ListSauvegarde->visualItemRect(ligne);
            QTest::mouseClick(dlg->m_ListSauvegarde->viewport(), Qt::LeftButton, {}, r.center());
            if (doubleClic)
                QTest::mouseDClick(dlg->m_ListSauvegarde->viewport(), Qt::LeftButton, {}, r.center());
        }
        if (!doubleClic)
            QTest::mouseClick(dlg->findChild<QPushButton*>("1"), Qt::LeftButton);
        if (resteOuvert) {
            *resteOuvert = dlg->isVisible();
            dlg->reject();
        }
        return true;
    });
}

// Restores the copy named nom from the frame's menu, the boxes real and
// answered by boites: the dialog lists one row, then shows one box of its
// own, captioned "Erreur", that tells why nothing was restored (raison).
void restaurationRefusee(CMainFrame* frame, Fixture::BoitesReelles& boites, const QString& copie, const QString& raison)
{
    int lignes = -1;
    repondRestauration(QFileInfo(copie).fileName(), false, &lignes);
    frame->Action(CMainFrame::ID_OUTILS_RESTAURATION)->trigger();
    QCOMPARE(lignes, 1);
    // The dialog, then its one box.
    QCOMPARE(boites.vues.size(), 2);
    QCOMPARE(boites.vues[1].titre, QString("Erreur"));
    QCOMPARE(boites.vues[1].classeProprietaire, QString("CDRestauration"));
    QCOMPARE(boites.vues[1].texte,
             "Votre base n'a pas été restaurée à partir de :\n" + copie + "\n\nLe fichier " + copie + raison);
}

} // namespace

class TestSauvegarde : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    // The copy is named after the minute, beside the file; the box tells its
    // path. A second copy in the same minute is refused and told, the first
    // one stays, the file is open again.
    void sauvegardeEtDeuxiemeDeLaMinute()
    {
        Programme p;
        QVERIFY(p.ok);
        Fixture::Repondeur r;
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_SAUVEGARDE);
        const QString copie = p.copie("Save200611051407.mdb");
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].texte, "Votre base à été sauvé sous :\n" + copie);
        QCOMPARE(r.boites[0].titre, QString("Sauvegarde"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        QCOMPARE(r.boites[0].boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(r.boites[0].proprietaire, p.appli.Frame());
        QCOMPARE(CopieBase::Verifie(copie), QString("6.00"));
        QVERIFY(g_pAccesBase->EstOuverte());

        QFile f(copie);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray octets = f.readAll();
        f.close();
        Horloge::Fixe(QDateTime(QDate(2006, 11, 5), QTime(14, 7, 59)));
        r.Vide();
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_SAUVEGARDE);
        QCOMPARE(r.boites.size(), 1);
        QVERIFY2(r.boites[0].texte.contains("n'a pas pu être sauvegardée"), qPrintable(r.boites[0].texte));
        QVERIFY2(r.boites[0].texte.contains("existe déjà"), qPrintable(r.boites[0].texte));
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Critical);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), octets);
        // The file is open again and takes writes.
        QVERIFY(g_pAccesBase->EstOuverte());
        g_pAccesBase->Execute("UPDATE CAVE SET Stock = 5");
        QCOMPARE(Fixture::Valeur("SELECT Stock FROM CAVE").toInt(), 5);

        // The next minute makes the next copy.
        Horloge::Fixe(QDateTime(QDate(2006, 11, 5), QTime(14, 8, 0)));
        r.Vide();
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_SAUVEGARDE);
        QCOMPARE(r.Textes(), QStringList{"Votre base à été sauvé sous :\n" + p.copie("Save200611051408.mdb")});
    }

    // The backup's name taken by a link to a device (once the way to fill
    // the disk; the copy is now written under a hidden name, and a name that
    // is there is never written through): told, the link left as it was, no
    // hidden file left, the file open again.
    void sauvegardeSurUnLien()
    {
        if (!QFile::exists("/dev/full"))
            QSKIP("no /dev/full here");
        Programme p;
        QVERIFY(p.ok);
        QVERIFY(QFile::link("/dev/full", p.copie("Save200611051407.mdb")));
        Fixture::Repondeur r;
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_SAUVEGARDE);
        QCOMPARE(r.boites.size(), 1);
        QVERIFY2(r.boites[0].texte.contains("existe déjà"), qPrintable(r.boites[0].texte));
        QVERIFY(QFileInfo(p.copie("Save200611051407.mdb")).isSymLink());
        QCOMPARE(QDir(p.dossier()).entryList({".Tonnelix*"}, QDir::Files | QDir::Hidden | QDir::System), QStringList());
        QVERIFY(g_pAccesBase->EstOuverte());
        QCOMPARE(millesimes(), QString("2015"));
    }

    // The cells of each copy cut from its name; names in either case, the
    // real name kept with its row; other files and hidden ones left out.
    void listeDesCopies()
    {
        Programme p;
        QVERIFY(p.ok);
        for (const char* n : {"Save200701011230.mdb", "Save200611051407.mdb", "save200801020304.mdb", "saved.mdb",
                              "SAVE2010.MDB", ".Save200901010101.mdb", "Tonnelix-vieux.mdb", "Save200611051407.txt",
                              "Save200611051407-avant-restauration.mdb", "Save200611051407-avant-restauration-2.mdb"}) {
            QFile f(p.copie(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        CDRestauration dlg;
        dlg.Initialise();
        QCOMPARE(dlg.windowTitle(), QString("Restauration"));
        QTreeWidget* l = dlg.m_ListSauvegarde;
        QCOMPARE(l->objectName(), QString("m_ListSauvegarde"));
        // The five cells of each name, then our remark on the copies a
        // restore kept.
        QCOMPARE(l->columnCount(), 6);
        const QStringList titres{"Année", "Mois", "Jour", "Heure", "Minutes", "Remarque"};
        const QList<bool> droite{false, true, false, true, true, false};
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(l->headerItem()->text(c), titres[c]);
            QCOMPARE(bool(l->headerItem()->textAlignment(c) & Qt::AlignRight), droite[c]);
        }
        QStringList vu;
        for (int i = 0; i < l->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = l->topLevelItem(i);
            QStringList cellules;
            for (int c = 0; c < 6; ++c)
                cellules << it->text(c);
            vu << it->data(0, Qt::UserRole).toString() + "=" + cellules.join('|');
            QVERIFY(!it->icon(0).isNull());
        }
        QCOMPARE(vu,
                 (QStringList{"Save200611051407-avant-restauration-2.mdb=2006|11|05|14|07|Base remplacée par une "
                              "restauration (2)",
                              "Save200611051407-avant-restauration.mdb=2006|11|05|14|07|Base remplacée par une "
                              "restauration",
                              "Save200611051407.mdb=2006|11|05|14|07|", "Save200701011230.mdb=2007|01|01|12|30|",
                              "save200801020304.mdb=2008|01|02|03|04|", "SAVE2010.MDB=2010|.M|DB|||",
                              "saved.mdb=d.md|b||||"}));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        for (int c = 0; c < 6; ++c)
            QVERIFY(l->columnWidth(c) >= l->header()->sectionSizeHint(c));
        // The remark shows whole.
        QVERIFY(l->columnWidth(5) > l->fontMetrics().horizontalAdvance(l->topLevelItem(0)->text(5)));
        QVERIFY(l->viewport()->width() >= l->header()->length());
        Fixture::Capture(&dlg, "restauration");
    }

    // OK without a row chosen: the dialog stays, nothing is touched.
    void okSansChoix()
    {
        Programme p;
        QVERIFY(p.ok);
        CopieBase::Copie(p.appli.fichier.Chemin(), p.copie("Save200611051407.mdb"));
        g_pAccesBase->Execute("UPDATE CAVE SET Millesime = 1999");
        Fixture::Repondeur r;
        int lignes = -1;
        bool resteOuvert = false;
        repondRestauration("", false, &lignes, &resteOuvert);
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_RESTAURATION);
        QCOMPARE(lignes, 1);
        QVERIFY(resteOuvert);
        QVERIFY(r.boites.isEmpty());
        QCOMPARE(millesimes(), QString("1999"));
    }

    // The whole road: backup, change, restore by double-click; the tree,
    // page 1 and page 2 show the restored cellar, no key of the file before.
    void restaurationRemplaceLeContenu_data()
    {
        QTest::addColumn<bool>("doubleClic");
        QTest::addColumn<QString>("nom"); // the copy's name on disk
        QTest::newRow("OK") << false << "Save200611051407.mdb";
        QTest::newRow("double-clic, nom en minuscules") << true << "save200611051407.mdb";
    }
    void restaurationRemplaceLeContenu()
    {
        QFETCH(bool, doubleClic);
        QFETCH(QString, nom);
        Programme p;
        QVERIFY(p.ok);
        Fixture::Repondeur r;
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_SAUVEGARDE);
        if (nom != "Save200611051407.mdb")
            QVERIFY(QFile::rename(p.copie("Save200611051407.mdb"), p.copie(nom)));
        QVERIFY(textesArbre(p.appli.Vue()->Arbre()).contains("2015"));

        // The purchase changes, a type and a growth are added; page 1 shows
        // the purchase, page 2 lists the new type.
        g_pAccesBase->Execute("UPDATE CAVE SET Millesime = 1999");
        const int type = Fixture::AjouteType("Type Après", "Appellation Après", "1");
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES ('Cru Après')");
        Fixture::Achat a;
        a.relType = type;
        a.nom = "Achat Après";
        Fixture::AjouteAchat(a);
        ReconstruitArbre();
        g_pPage2->OnMAJCB();
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Type Après", "Appellation Après"));
        g_pPage1->m_ListeVin->setCurrentItem(g_pPage1->m_ListeVin->topLevelItem(0));
        g_pPage1->OnClickList1();
        QCOMPARE(g_pPage1->m_IndexVin, QString::number(p.cle + 1));
        QVERIFY(textesArbre(p.appli.Vue()->Arbre()).contains("1999"));
        QVERIFY(g_pPage2->m_CbVin->findText("Type Après") >= 0);
        const int annees = g_NbEnrAnnees;
        g_pAccesBase->Execute("DELETE FROM ANNEES");
        p.appli.Vue()->OnRempliTableAnnees();
        QCOMPARE(g_NbEnrAnnees, 0);

        r.Vide();
        int lignes = -1;
        quintptr dialogue = 0;
        repondRestauration(nom, doubleClic, &lignes, nullptr, &dialogue);
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_RESTAURATION);
        QCOMPARE(lignes, 1);
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].texte, p.restauree());
        QCOMPARE(r.boites[0].titre, QString("Information !"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Information);
        // Owned by the restore dialog, which waits for it.
        QVERIFY(dialogue != 0);
        QCOMPARE(quintptr(r.boites[0].proprietaire), dialogue);

        QVERIFY(g_pAccesBase->EstOuverte());
        QCOMPARE(millesimes(), QString("2015"));
        const QStringList arbre = textesArbre(p.appli.Vue()->Arbre());
        QVERIFY(arbre.contains("2015"));
        QVERIFY(!arbre.contains("1999"));
        QVERIFY(!arbre.contains("Type Après"));
        QCOMPARE(g_pPage1->m_ListeVin->topLevelItemCount(), 0);
        QCOMPARE(g_pPage1->m_IndexVin, QString());
        QCOMPARE(g_pPage1->m_pNomVin->text(), QString());
        QCOMPARE(g_pPage2->m_CbVin->findText("Type Après"), -1);
        QVERIFY(g_pPage2->m_CbVin->count() > 0);
        QCOMPARE(g_pPage2->m_CbCru->findText("Cru Après"), -1);
        QVERIFY(g_pPage2->m_CbPays->findText("FR - FRANCE") >= 0 || g_pPage2->m_CbPays->count() == 0);
        QCOMPARE(g_NbEnrAnnees, annees);
        QVERIFY(annees > 0);
        QCOMPARE(Profil::LitTexte(Profil::Config, "Version Base"), QString("6.00"));

        // The file replaced was kept as a saved copy, which the dialog lists:
        // restoring it undoes the restore.
        r.Vide();
        repondRestauration("Save200611051407-avant-restauration.mdb", doubleClic, &lignes);
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_RESTAURATION);
        QCOMPARE(lignes, 2);
        QCOMPARE(r.Textes(), QStringList{p.restauree("Save200611051407-avant-restauration-2.mdb")});
        QCOMPARE(Fixture::Compte("CAVE"), 2);
        QVERIFY(millesimes().contains("1999"));
        QVERIFY(textesArbre(p.appli.Vue()->Arbre()).contains("1999"));
    }

    // The vintage page, the statistics page and the library show the
    // restored file too, not the rows of the file replaced.
    void pagesApresRestauration()
    {
        Programme p;
        QVERIFY(p.ok);
        Fixture::Repondeur r;
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_SAUVEGARDE);
        auto* page3 = p.appli.Vue()->findChild<CPage3*>();
        auto* page4 = p.appli.Vue()->findChild<CPage4*>();
        auto* page5 = p.appli.Vue()->findChild<CPage5*>();
        QVERIFY(page3 && page4 && page5);
        for (CPageOnglet* page : std::initializer_list<CPageOnglet*>{page3, page4, page5})
            QVERIFY(page->Initialise());
        const int annees = page3->m_ListeAnnees->topLevelItemCount();
        QVERIFY(annees > 0);

        Fixture::AjouteType("Type Après", "Appellation Après", "1");
        g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES ('Cru Après')");
        g_pAccesBase->Execute("DELETE FROM ANNEES");
        page3->OnRempli();
        QCOMPARE(page3->m_ListeAnnees->topLevelItemCount(), 0);

        int lignes = -1;
        repondRestauration("Save200611051407.mdb", false, &lignes);
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_RESTAURATION);
        QCOMPARE(r.Textes().last(), p.restauree());

        QCOMPARE(page3->m_ListeAnnees->topLevelItemCount(), annees);
        for (const auto& g : page4->m_Groupes) {
            QCOMPARE(g.cru->findText("Cru Après"), -1);
            QVERIFY(g.cru->count() > 0);
        }
        QVERIFY(page5->m_ListeType->findItems("Type Après", Qt::MatchExactly, CPage5::ColType).isEmpty());
        QCOMPARE(page5->m_ListeType->topLevelItemCount(), Fixture::Compte("TYPEVIN"));
        QVERIFY(page5->m_TypeSelectionne.isEmpty());
    }

    // A damaged copy: told, "Votre base à été restaurer !" is not shown, the
    // live file is the same and open.
    void copieAbimee()
    {
        Programme p;
        QVERIFY(p.ok);
        QFile f(p.copie("Save200611051407.mdb"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("SQLite format 3").append(QByteArray(5000, '\x7f')));
        f.close();
        Fixture::Repondeur r;
        int lignes = -1;
        repondRestauration("Save200611051407.mdb", false, &lignes);
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_RESTAURATION);
        QCOMPARE(r.boites.size(), 1);
        QVERIFY2(r.boites[0].texte.startsWith("Votre base n'a pas été restaurée à partir de :\n"
                                              + p.copie("Save200611051407.mdb")),
                 qPrintable(r.boites[0].texte));
        QVERIFY(r.boites[0].texte.contains("n'est pas une base de données Tonnelix"));
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QVERIFY(g_pAccesBase->EstOuverte());
        QCOMPARE(millesimes(), QString("2015"));
        QVERIFY(textesArbre(p.appli.Vue()->Arbre()).contains("2015"));
    }

    // A copy of an older schema is brought to the current one at once: its
    // state comes from its INFO row, the companion programs are started,
    // and the tree is filled without a box.
    void copieAncienne_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("compagnons");
        QTest::newRow("3.00") << "3.00" << QStringList{"Quentrel", "Mivorel"};
        QTest::newRow("5.00") << "5.00" << QStringList{"Mivorel"};
        QTest::newRow("première version") << "base" << QStringList{"Quentrel", "Mivorel"};
        QTest::newRow("6.00") << "6.00" << QStringList{};
    }
    void copieAncienne()
    {
        QFETCH(QString, version);
        QFETCH(QStringList, compagnons);
        Programme p;
        QVERIFY(p.ok);
        const QString copie = p.copie("Save200501010101.mdb");
        Schema::CreeBase(copie, version, {QStringLiteral(TONNELIX_STARTER_DIR "/typevin.sql")});
        {
            CAccesBase b(copie, 1);
            b.Execute("INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock) VALUES ('Ancien', 1, 1985, 2)");
            // The fills a file of that version has had.
            if (b.TableExiste("PLATS"))
                b.Execute("INSERT INTO PLATS (Plat) VALUES ('Gigot')");
            if (b.TableExiste("PAYS"))
                b.Execute("INSERT INTO PAYS (Pays, Nic) VALUES ('FRANCE', 'FR')");
        }
        // Each companion started stays at work on the file until the end.
        QStringList lances;
        std::vector<std::unique_ptr<Verrou::Travail>> auTravail;
        MajBase::FixeLanceur([&](const QString& programme, const QString& argument) {
            lances << QFileInfo(programme).fileName();
            auTravail.push_back(std::make_unique<Verrou::Travail>(QFileInfo(programme).fileName(), argument));
            return argument == QFileInfo(p.appli.fichier.Chemin()).absoluteFilePath();
        });
        Fixture::Repondeur r;
        int lignes = -1;
        repondRestauration("Save200501010101.mdb", false, &lignes);
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_RESTAURATION);
        QCOMPARE(r.Textes(), QStringList{p.restauree()});
        QCOMPARE(lances, compagnons);
        QCOMPARE(Profil::LitTexte(Profil::Config, "Version Base"), QString("6.00"));
        QCOMPARE(Fixture::Valeur("SELECT [Version Base] FROM INFO").toString(), QString("6.00"));
        QVERIFY(g_pAccesBase->Colonnes("TYPEVIN").contains("Nic", Qt::CaseInsensitive));
        QVERIFY(textesArbre(p.appli.Vue()->Arbre()).contains("1985"));
    }

    // A restore whose upgrade state cannot be saved: the copy is in place
    // but not brought to the schema, and the box says to restore it again;
    // restored again once the settings can be written, it is.
    void versionNonEnregistree()
    {
        Programme p;
        QVERIFY(p.ok);
        const QString copie = p.copie("Save200501010101.mdb");
        Schema::CreeBase(copie, "5.00", {QStringLiteral(TONNELIX_STARTER_DIR "/typevin.sql")});
        {
            CAccesBase b(copie, 1);
            b.Execute("INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock) VALUES ('Ancien', 1, 1985, 2)");
            b.Execute("INSERT INTO PLATS (Plat) VALUES ('Gigot')");
        }
        QStringList lances;
        MajBase::FixeLanceur([&](const QString& programme, const QString&) {
            lances << QFileInfo(programme).fileName();
            return true;
        });
        Fixture::Repondeur r;
        bool fait = false;
        {
            Fixture::ReglagesBloques bloques;
            fait = RestaureBase(copie, p.appli.fichier.Chemin(), p.appli.Frame());
        }
        QVERIFY(fait);
        QCOMPARE(r.Textes(),
                 QStringList{Profil::TexteEchec("La base restaurée n'a pas été mise à jour : restaurez-la "
                                                "de nouveau quand les réglages pourront être enregistrés.")});
        QCOMPARE(r.boites[0].proprietaire, p.appli.Frame());
        QCOMPARE(millesimes(), QString("1985"));
        QVERIFY(!g_pAccesBase->Colonnes("TYPEVIN").contains("Nic", Qt::CaseInsensitive));
        QCOMPARE(lances, QStringList());

        r.Vide();
        Horloge::Fixe(QDateTime(QDate(2006, 11, 5), QTime(14, 8, 31)));
        QVERIFY(RestaureBase(copie, p.appli.fichier.Chemin(), p.appli.Frame()));
        QCOMPARE(r.Textes(), QStringList());
        QCOMPARE(lances, QStringList{"Mivorel"});
        QCOMPARE(Profil::LitTexte(Profil::Config, "Version Base"), QString("6.00"));
        QVERIFY(g_pAccesBase->Colonnes("TYPEVIN").contains("Nic", Qt::CaseInsensitive));
    }

    // The file cannot be opened again after the restore: told; the tree and
    // the pages are empty, nothing writes to the closed file.
    void rouvertureRatee()
    {
        Programme p;
        QVERIFY(p.ok);
        const QString copie = p.copie("Save200611051407.mdb");
        CopieBase::Copie(p.appli.fichier.Chemin(), copie);
        // Between the copy and the rename the live file's name becomes a
        // folder's: the rename fails, and so does the opening.
        CopieBase::FixeCrochetAvantRemplacement([&] {
            QFile::rename(p.appli.fichier.Chemin(), p.copie("ailleurs.mdb"));
            QDir().mkdir(p.appli.fichier.Chemin());
        });
        Fixture::Repondeur r;
        int lignes = -1;
        repondRestauration("Save200611051407.mdb", false, &lignes);
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_RESTAURATION);
        CopieBase::FixeCrochetAvantRemplacement({});
        QCOMPARE(r.boites.size(), 1);
        QVERIFY2(r.boites[0].texte.contains("n'a pas pu être rouverte"), qPrintable(r.boites[0].texte));
        QVERIFY(!g_pAccesBase->EstOuverte());
        QCOMPARE(p.appli.Vue()->Arbre()->topLevelItemCount(), 0);
        QCOMPARE(g_pPage1->m_IndexVin, QString());
        QCOMPARE(g_pPage2->m_CbVin->count(), 0);
        QCOMPARE(g_NbEnrAnnees, 0);
        // A save of page 2 now fails with its box, and writes nothing.
        r.Vide();
        QVERIFY_THROWS_EXCEPTION(DbError, g_pAccesBase->Execute("DELETE FROM CAVE"));
        QDir().rmdir(p.appli.fichier.Chemin());
        QFile::rename(p.copie("ailleurs.mdb"), p.appli.fichier.Chemin());
    }

    // A copy whose tables would not take the program's writes, restored
    // from the menu with real boxes: refused with what differs, the cellar
    // as it was, and two purchases typed on page 2 are recorded with their
    // keys.
    void copieRefuseeVraiesBoites_data()
    {
        // clang-format off
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("raison");
        QTest::newRow("[Index] déclaré TEXT")
            << "cle" << "la colonne [Index] de la table CAVE est déclarée « TEXT » au lieu de « INTEGER ».";
        QTest::newRow("index unique à elle")
            << "index" << "il contient l'index « UnParAn » de la table CAVE, que Tonnelix ne crée pas.";
        QTest::newRow("texte dans Stock") << "stock"
                                          << "la colonne [Stock] de la table CAVE contient « beaucoup » (ligne 1), "
                                             "quand elle n'attend que des nombres entiers.";
        QTest::newRow("[Index] hors des int")
            << "horsint"
            << "la colonne [Index] de la table CAVE contient 4294967302 (ligne 4294967302), hors des nombres entiers "
               "que Tonnelix garde (de -2147483648 à 2147483647).";
        QTest::newRow("compteur au bout")
            << "compteur"
            << "le compteur des clés de la table CAVE (sqlite_sequence) est à 9223372036854775807 : il ne reste "
               "aucune clé pour une nouvelle ligne (Tonnelix en donne de 1 à 2147483647).";
        // The table's statement says it is not virtual: the engine knows.
        QTest::newRow("RAYONNAGE virtuelle cachée") << "virtuelle" << "la table RAYONNAGE est une table virtuelle, que Tonnelix ne crée pas.";
        // clang-format on
    }
    void copieRefuseeVraiesBoites()
    {
        QFETCH(QString, cas);
        QFETCH(QString, raison);
        Programme p;
        QVERIFY(p.ok);
        const QString copie = p.copie("Save200611051407.mdb");
        CopieBase::Copie(p.appli.fichier.Chemin(), copie);
        {
            CAccesBase b(copie, 1);
            if (cas == "cle") {
                const QString sql = b.Valeur("SELECT sql FROM sqlite_master WHERE name = 'CAVE'").toString();
                b.Execute("ALTER TABLE CAVE RENAME TO ancienne");
                b.Execute(
                    QString(sql).replace("[Index] INTEGER PRIMARY KEY AUTOINCREMENT", "[Index] TEXT PRIMARY KEY"));
                b.Execute("INSERT INTO CAVE SELECT * FROM ancienne");
                b.Execute("DROP TABLE ancienne");
            } else if (cas == "index") {
                b.Execute("CREATE UNIQUE INDEX UnParAn ON CAVE (Millesime)");
            } else if (cas == "horsint") {
                b.Execute(
                    "INSERT INTO CAVE ([Index], [Nom vin], RelType, Millesime, Stock) VALUES (4294967302, 'x', 1, "
                    "2010, 1)");
            } else if (cas == "compteur") {
                b.Execute("UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'CAVE'");
            } else if (cas == "virtuelle") {
                QVERIFY(Fixture::ExecuteAPart(
                    copie,
                    {"DROP TABLE RAYONNAGE",
                     "CREATE VIRTUAL TABLE RAYONNAGE USING fts4([Relation] INTEGER, [Casier] INTEGER, "
                     "[Coordonnees X] INTEGER, [Coordonnees Y] INTEGER)",
                     "PRAGMA writable_schema = ON",
                     "UPDATE sqlite_master SET sql = replace(sql, 'CREATE VIRTUAL TABLE', 'CREATE /**/ VIRTUAL "
                     "TABLE') WHERE name = 'RAYONNAGE'"}));
            } else {
                b.Execute("UPDATE CAVE SET Stock = 'beaucoup'");
            }
        }
        const int avant = Fixture::Compte("CAVE");
        const int derniere = Fixture::Valeur("SELECT max([Index]) FROM CAVE").toInt();

        Fixture::BoitesReelles boites;
        restaurationRefusee(p.appli.Frame(), boites, copie, " n'est pas une base Tonnelix : " + raison);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(g_pAccesBase->EstOuverte());
        QCOMPARE(millesimes(), QString("2015"));
        QCOMPARE(QDir(p.dossier()).entryList({"*avant-restauration*"}), QStringList());
        QVERIFY(!QFileInfo::exists(copie + "-wal") && !QFileInfo::exists(copie + "-shm"));

        // Two purchases typed on page 2 (the clock is in 2006), the rack
        // question answered no.
        Fixture::AjoutePays("FR", "FRANCE");
        g_pPage2->BaseRemplacee();
        p.appli.Vue()->ActivePage(1);
        for (const char* nom : {"Premier achat", "Second achat"}) {
            CPage2* p2 = g_pPage2;
            QVERIFY(Fixture::Choisit(p2->m_CbPays, "FR - FRANCE"));
            QVERIFY(Fixture::Choisit(p2->m_CbVin, "Jura"));
            QVERIFY(Fixture::Choisit(p2->m_CbAppellation, "L'Étoile"));
            QVERIFY(Fixture::Choisit(p2->m_CbMillesime, "2005"));
            Fixture::Tape(p2->m_CbNom->lineEdit(), nom);
            Fixture::Tape(p2->m_NbBouteilles, "6");
            Fixture::Tape(p2->m_Montant, "12.50");
            Fixture::Tape(p2->m_Jour, "5");
            Fixture::Tape(p2->m_Mois, "11");
            Fixture::Tape(p2->m_Annee, "2006");
            boites.reponses << QMessageBox::No;
            const qsizetype vues = boites.vues.size();
            QTest::mouseClick(g_pPage2->m_BEnreg, Qt::LeftButton);
            QTRY_COMPARE(boites.vues.size(), vues + 1);
            QCOMPARE(boites.vues.constLast().texte,
                     QString("Votre enregistrement a été effectué !\nVoulez vous positionner vos bouteilles dans "
                             "votre cave"));
            QTRY_VERIFY(!QApplication::activeModalWidget());
        }
        QCOMPARE(Fixture::Compte("CAVE"), avant + 2);
        QCOMPARE(Fixture::Valeur("SELECT group_concat([Index]) FROM CAVE WHERE [Nom vin] LIKE '% achat'").toString(),
                 QString("%1,%2").arg(derniere + 1).arg(derniere + 2));
        QCOMPARE(boites.vues.size(), 4);
    }

    // A backup and a restore show the wait cursor while they copy, and no
    // longer once they tell what came of it.
    void curseurAttente()
    {
        Programme p;
        QVERIFY(p.ok);
        const auto attente = [] {
            return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        };
        QList<bool> pendant, boites;
        CopieBase::FixeCrochetAvantRemplacement([&] { pendant << attente(); });
        Boites::FixeRepondeurMessage([&](const Boites::Demande&) {
            boites << attente();
            return QMessageBox::Ok;
        });
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_SAUVEGARDE);
        const bool fait = RestaureBase(p.copie("Save200611051407.mdb"), p.appli.fichier.Chemin(), p.appli.Frame());
        CopieBase::FixeCrochetAvantRemplacement({});
        Boites::FixeRepondeurMessage({});
        QVERIFY(fait);
        QCOMPARE(pendant, (QList<bool>{true, true}));
        QCOMPARE(boites, QList<bool>{false});
        QVERIFY(!QApplication::overrideCursor());
    }

    // A second name of the cellar open, listed as a copy, restored with
    // real boxes: refused as what it is before anything opens it, nothing
    // made beside it, the program's locks on the cellar kept; the cellar
    // takes a purchase, which another program reads.
    void secondNomDeLaBase()
    {
        Programme p;
        QVERIFY(p.ok);
        const QString copie = p.copie("Save202601010000.mdb");
        QVERIFY(::link(QFile::encodeName(p.appli.fichier.Chemin()).constData(), QFile::encodeName(copie).constData())
                == 0);
        const QStringList avant = QDir(p.dossier()).entryList({"Save*"}, QDir::Files | QDir::Hidden | QDir::System);
        Fixture::BoitesReelles boites;
        restaurationRefusee(p.appli.Frame(), boites, copie,
                            " est la base de données ouverte elle-même, sous un autre nom : une base ne peut pas être "
                            "remplacée par elle-même.");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QDir(p.dossier()).entryList({"Save*"}, QDir::Files | QDir::Hidden | QDir::System), avant);
        QVERIFY(Fixture::Verrous(p.appli.fichier.Chemin()) > 0);
        QCOMPARE(millesimes(), QString("2015"));
        QCOMPARE(Fixture::CaveVivante({"Château Témoin"}), QString());
    }

    // By the keyboard alone, with real boxes: Down to a copy, then Enter,
    // restores that copy, the row the list shows as current. No row shows
    // as current before the user moves to one.
    void clavier_data()
    {
        // clang-format off
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("bas"); // presses of Down
        QTest::addColumn<QString>("millesime");
        QTest::newRow("une copie, Bas") << 1 << 1 << "2001";
        QTest::newRow("deux copies, Bas deux fois") << 2 << 2 << "2002";
        QTest::newRow("deux copies, Bas une fois") << 2 << 1 << "2001";
        // clang-format on
    }
    void clavier()
    {
        QFETCH(int, copies);
        QFETCH(int, bas);
        QFETCH(QString, millesime);
        Programme p;
        QVERIFY(p.ok);
        // Copies a minute apart, each of its vintage.
        for (int i = 1; i <= copies; ++i) {
            g_pAccesBase->Execute("UPDATE CAVE SET Millesime = ?", {2000 + i});
            CopieBase::Copie(p.appli.fichier.Chemin(), p.copie(QString("Save20061105140%1.mdb").arg(6 + i)));
        }
        g_pAccesBase->Execute("UPDATE CAVE SET Millesime = 1999");

        Fixture::BoitesReelles boites(1000);
        bool aucuneAvant = false;
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDRestauration*>(w);
            if (!dlg || !QApplication::focusWidget() || QApplication::focusWidget()->window() != dlg)
                return false;
            aucuneAvant = QApplication::focusWidget() == dlg->m_ListSauvegarde && !dlg->m_ListSauvegarde->currentItem()
                && dlg->m_ListSauvegarde->selectedItems().isEmpty();
            for (int i = 0; i < bas; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return true;
        });
        p.appli.Frame()->Action(CMainFrame::ID_OUTILS_RESTAURATION)->trigger();
        QCOMPARE(boites.Textes().size(), 2);
        QCOMPARE(boites.vues[1].texte, p.restauree());
        QCOMPARE(millesimes(), millesime);
        QVERIFY(textesArbre(p.appli.Vue()->Arbre()).contains(millesime));
        QVERIFY(aucuneAvant);
    }

    // The same road with real boxes, answered by a timer: backup, change,
    // restore, the old purchase back in the tree.
    void vraiesBoites()
    {
        Programme p;
        QVERIFY(p.ok);
        QStringList textes;
        // Clicks the default button of each message box as it comes.
        QTimer repondeur;
        repondeur.setInterval(20);
        connect(&repondeur, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            textes << box->text();
            box->button(QMessageBox::Ok)->click();
        });
        repondeur.start();
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_SAUVEGARDE);
        QCOMPARE(textes, QStringList{"Votre base à été sauvé sous :\n" + p.copie("Save200611051407.mdb")});

        g_pAccesBase->Execute("UPDATE CAVE SET Millesime = 1999");
        ReconstruitArbre();
        int lignes = -1;
        repondRestauration("Save200611051407.mdb", false, &lignes);
        p.appli.Frame()->ExecuteCommande(CMainFrame::ID_OUTILS_RESTAURATION);
        repondeur.stop();
        QCOMPARE(textes.size(), 2);
        QCOMPARE(textes[1], p.restauree());
        QVERIFY(textesArbre(p.appli.Vue()->Arbre()).contains("2015"));
        QVERIFY(!textesArbre(p.appli.Vue()->Arbre()).contains("1999"));
        QCOMPARE(millesimes(), QString("2015"));
    }
};

TONNELIX_TEST(TestSauvegarde)
#include "tst_sauvegarde.moc"
