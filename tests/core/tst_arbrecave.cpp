// The cellar tree: its two fills, its images, and what a selected node
// lists on page 1, driven through the real view.
#include "cellar/cpage1.h"
#include "commun/appli.h"
#include "commun/arbre.h"
#include "commun/testmain.h"
#include "core/app/arbrecave.h"
#include "core/db/parcours.h"
#include "core/icones.h"
#include "core/vuecave.h"

#include <QApplication>
#include <QHelpEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolTip>
#include <QTreeWidget>

namespace {

// A purchase as the tree sees it: "etat|nic|type|appellation|year|name".
// A nic of "NULL" is stored as a null value.
void ajoute(const QString& achat)
{
    // Fields are colour code, nic, type, appellation, year and an optional name. c[5] is read with
    // value(), so a five-field string keeps Achat's default name.
    const QStringList c = achat.split(QLatin1Char('|'));
    const bool nul = c[1] == QLatin1String("NULL");
    const int type = Fixture::AjouteType(c[2], c[3], c[0], nul ? QString() : c[1]);
    // AjouteType gets an empty nic first, then that type's Nic is set to NULL by its key. This way
    // the "NULL" and "" cases of the data differ in the file.
    if (nul)
        g_pAccesBase->Execute("UPDATE TYPEVIN SET Nic = NULL WHERE [Index] = ?", {type});
    Fixture::Achat a;
    a.relType = type;
    a.millesime = c[4].toInt();
    a.nom = c.value(5, a.nom);
    Fixture::AjouteAchat(a);
}

int indexImage(const CTonnelixView* vue, const QIcon& icone)
{
    // Matches by cacheKey, i.e. the icon's identity in the view's own list rather than its pixels.
    // The result is the image index the tree used, or -1 for an icon that is not in the list.
    const QVector<QIcon>& images = vue->ImagesArbre();
    for (int i = 0; i < images.size(); ++i)
        if (images[i].cacheKey() == icone.cacheKey())
            return i;
    return -1;
}

// Every node, depth first in tree order, as "path #image".
QStringList noeuds(const CTonnelixView* vue)
{
    QStringList res;
    // std::function lets the lambda call itself for each child. The order of the result is parent
    // first, then its children in order.
    std::function<void(QTreeWidgetItem*)> parcours = [&](QTreeWidgetItem* n) {
        res << Fixture::CheminNoeud(n) + QStringLiteral(" #") + QString::number(indexImage(vue, n->icon(0)));
        for (int i = 0; i < n->childCount(); ++i)
            parcours(n->child(i));
    };
    for (int i = 0; i < vue->Arbre()->topLevelItemCount(); ++i)
        parcours(vue->Arbre()->topLevelItem(i));
    return res;
}

QStringList nomsListes()
{
    QStringList noms;
    for (int i = 0; i < g_pPage1->m_ListeVin->topLevelItemCount(); ++i)
        noms << g_pPage1->m_ListeVin->topLevelItem(i)->text(Cpage1::ColNom);
    return noms;
}

// The by-year view spells its pink root "Rose" without an accent. Both lists rely on that
// difference to tell which view was built.
const QStringList Racines{"Contenu de la cave #3", "Rouge #0", "Blanc #1", "Rosé #7", "Autres #2"};
const QStringList RacinesAnnee{"Contenu de la cave #3", "Rouge #0", "Blanc #1", "Rose #7", "Autres #2"};

// The cellar behind the selection cases.
const QStringList CaveSelection{
    "0|FR|Bordeaux Rouge|Pauillac|2015|A", "0|FR|Bordeaux Rouge|Pauillac|2016|B", "0|FR|Bordeaux Rouge|Margaux|2015|C",
    "1|FR|Bordeaux Blanc|Graves|2015|D",   "0|FR|Bordeaux Rouge|Graves|2015|E",   "2|FR|Provence|Bandol|2020|F",
    "7|FR|Divers|Vin de France|2019|G",    "3|FR|Champagne|Champagne|2019|H",
};

} // namespace

class TestArbreCave : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    void drapeaux_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("image");
        const char* codes[] = {"FR", "ZA", "DE", "AU", "AT", "BE", "CA", "DK", "ES", "FI",
                               "GR", "IE", "IT", "JP", "LU", "NL", "PT", "GB", "SE", "CH"};
        for (int i = 0; i < 20; ++i)
            QTest::newRow(codes[i]) << QString(codes[i]) << 10 + i;
        QTest::newRow("minuscules") << "fr" << 9;
        QTest::newRow("vide") << "" << 9;
        QTest::newRow("inconnu") << "US" << 9;
        QTest::newRow("trop long") << "FRA" << 9;
    }
    void drapeaux()
    {
        QFETCH(QString, code);
        QFETCH(int, image);
        QCOMPARE(ArbreCave::IndexDrapeau(code), image);
    }

    void imagesDansLOrdre()
    {
        // Each image is the icon of its resource id, in the list's order.
        const QVector<QIcon> images = ArbreCave::Images();
        QCOMPARE(images.size(), 30);
        const int ids[30] = {177, 174, 218, 110, 158, 161, 163, 240, 241, 257, 132, 196, 135, 195, 139,
                             118, 123, 166, 128, 140, 168, 138, 170, 193, 171, 142, 143, 165, 167, 194};
        for (int i = 0; i < 30; ++i)
            QCOMPARE(images[i].pixmap(16, 16).toImage(), PixmapIcone(ids[i]).toImage());
        // The flag of image 19 is Finland's, of image 25 the Netherlands'.
        QCOMPARE(images[19].pixmap(16, 16).toImage(), Drapeau("fi").toImage());
        QCOMPARE(images[25].pixmap(16, 16).toImage(), Drapeau("nl").toImage());
    }

    void remplissage_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("achats");
        QTest::addColumn<bool>("parAnnee");
        QTest::addColumn<QStringList>("attendus"); // the nodes after the five roots' own lines

        // Two identical purchases make one node at each level. Each node carries the image of its
        // colour (4 for red) below the country's flag.
        QTest::newRow("même chemin une fois")
            << QStringList{"0|FR|Bordeaux Rouge|Pauillac|2015", "0|FR|Bordeaux Rouge|Pauillac|2015"} << false
            << QStringList{"Rouge/FR #10", "Rouge/FR/Bordeaux Rouge #4", "Rouge/FR/Bordeaux Rouge/Pauillac #4",
                           "Rouge/FR/Bordeaux Rouge/Pauillac/2015 #4"};
        QTest::newRow("une autre année ajoute un noeud")
            << QStringList{"0|FR|Bordeaux Rouge|Pauillac|2015", "0|FR|Bordeaux Rouge|Pauillac|2015",
                           "0|FR|Bordeaux Rouge|Pauillac|2010"}
            << false
            << QStringList{"Rouge/FR #10", "Rouge/FR/Bordeaux Rouge #4", "Rouge/FR/Bordeaux Rouge/Pauillac #4",
                           "Rouge/FR/Bordeaux Rouge/Pauillac/2015 #4", "Rouge/FR/Bordeaux Rouge/Pauillac/2010 #4"};
        // A NULL nic and an empty one land under one country node whose text is empty, hence the
        // "//" in the paths. That node gets image 9, the same as an unknown code.
        QTest::newRow("pays nul et vide sous le globe")
            << QStringList{"1|NULL|Loire Blanc|Vouvray|2018", "1||Loire Blanc|Vouvray|2019"} << false
            << QStringList{"Blanc/ #9", "Blanc//Loire Blanc #5", "Blanc//Loire Blanc/Vouvray #5",
                           "Blanc//Loire Blanc/Vouvray/2018 #5", "Blanc//Loire Blanc/Vouvray/2019 #5"};
        // "fr" is not a known flag code, since the lookup is case-sensitive: it gets image 9 but
        // keeps its own text as a separate country.
        QTest::newRow("FI, NL, fr")
            << QStringList{"3|FI|Finlande|Mustikka|2020", "3|NL|Pays-Bas|Limburg|2021", "3|fr|Minuscule|Appel|2022"}
            << false
            << QStringList{"Autres/FI #19", "Autres/FI/Finlande #6", "Autres/FI/Finlande/Mustikka #6",
                           "Autres/FI/Finlande/Mustikka/2020 #6", "Autres/NL #25", "Autres/NL/Pays-Bas #6",
                           "Autres/NL/Pays-Bas/Limburg #6", "Autres/NL/Pays-Bas/Limburg/2021 #6", "Autres/fr #9",
                           "Autres/fr/Minuscule #6", "Autres/fr/Minuscule/Appel #6", "Autres/fr/Minuscule/Appel/2022 #6"};
        // By year, the year comes right under the country, with type and appellation below it. A
        // single 2015 node groups Pauillac and Margaux.
        QTest::newRow("par année")
            << QStringList{"0|FR|Bordeaux Rouge|Pauillac|2015", "0|FR|Bordeaux Rouge|Margaux|2015",
                           "0|IT|Toscane|Chianti|2015"}
            << true
            << QStringList{"Rouge/FR #10",
                           "Rouge/FR/2015 #4",
                           "Rouge/FR/2015/Bordeaux Rouge #4",
                           "Rouge/FR/2015/Bordeaux Rouge/Pauillac #4",
                           "Rouge/FR/2015/Bordeaux Rouge/Margaux #4",
                           "Rouge/IT #22",
                           "Rouge/IT/2015 #4",
                           "Rouge/IT/2015/Toscane #4",
                           "Rouge/IT/2015/Toscane/Chianti #4"};
        QTest::newRow("rosé par type")
            << QStringList{"2|FR|Provence|Bandol|2020"} << false
            << QStringList{"Rosé/FR #10", "Rosé/FR/Provence #8", "Rosé/FR/Provence/Bandol #8",
                           "Rosé/FR/Provence/Bandol/2020 #8"};
        QTest::newRow("rosé par année")
            << QStringList{"2|FR|Provence|Bandol|2020"} << true
            << QStringList{"Rose/FR #10", "Rose/FR/2020 #8", "Rose/FR/2020/Provence #8",
                           "Rose/FR/2020/Provence/Bandol #8"};
        // An empty colour code goes under Autres with image 6, like code 7. So neither one is lost
        // from the tree.
        QTest::newRow("code de couleur inconnu sous Autres")
            << QStringList{"7|FR|Divers|Vin de France|2019", "|FR|Sans|Couleur|2019"} << false
            << QStringList{"Autres/FR #10", "Autres/FR/Divers #6", "Autres/FR/Divers/Vin de France #6",
                           "Autres/FR/Divers/Vin de France/2019 #6", "Autres/FR/Sans #6", "Autres/FR/Sans/Couleur #6",
                           "Autres/FR/Sans/Couleur/2019 #6"};
        // Types differing only in case make two branches: the fill compares texts exactly.
        QTest::newRow("textes comparés exactement")
            << QStringList{"0|FR|Bordeaux Rouge|Pauillac|2015", "0|FR|bordeaux rouge|Pauillac|2015"} << false
            << QStringList{"Rouge/FR #10", "Rouge/FR/Bordeaux Rouge #4", "Rouge/FR/Bordeaux Rouge/Pauillac #4",
                           "Rouge/FR/Bordeaux Rouge/Pauillac/2015 #4", "Rouge/FR/bordeaux rouge #4",
                           "Rouge/FR/bordeaux rouge/Pauillac #4", "Rouge/FR/bordeaux rouge/Pauillac/2015 #4"};
        // clang-format on
    }
    void remplissage()
    {
        QFETCH(QStringList, achats);
        QFETCH(bool, parAnnee);
        QFETCH(QStringList, attendus);
        Fixture::Appli a;
        QVERIFY(a.Demarre());
        CTonnelixView* vue = a.Vue();
        // Before any purchase the tree holds the five roots alone, at the images given in Racines.
        QCOMPARE(noeuds(vue), Racines); // the starter cellar holds no purchase
        for (const QString& achat : achats)
            ajoute(achat);
        // Installed after the purchases are added, so only boxes raised by the rebuild itself are
        // recorded.
        Fixture::Repondeur r;
        // The radio handler rebuilds in the by-year view. ReconstruitArbre rebuilds in the by-type
        // view the application starts in, as the Racines expected here show.
        if (parAnnee)
            vue->OnBnClickedRadioannee();
        else
            ReconstruitArbre();

        const QStringList vus = noeuds(vue);
        // The roots in order, each colour's nodes right under it.
        const QStringList& attenduesRacines = parAnnee ? RacinesAnnee : Racines;
        QStringList sansRacines;
        QStringList racinesVues;
        // Root paths hold no slash, so this splits the roots from their descendants while keeping
        // each group's order.
        for (const QString& n : vus)
            (n.contains('/') ? sansRacines : racinesVues) << n;
        QCOMPARE(racinesVues, attenduesRacines);
        QCOMPARE(sansRacines, attendus);
        // "Contenu de la cave" stays childless: every purchase hangs under one of the four colour
        // roots.
        QCOMPARE(vue->Arbre()->topLevelItem(0)->childCount(), 0);
        QVERIFY(r.boites.isEmpty());
        // The wait cursor the fill sets must be gone once it returns.
        QVERIFY(!QApplication::overrideCursor());
        // Nothing is expanded by the fill.
        for (QTreeWidgetItemIterator it(vue->Arbre()); *it; ++it)
            QVERIFY(!(*it)->isExpanded());
    }

    void ordreDesPremiersAchats_data()
    {
        QTest::addColumn<bool>("parAnnee");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("par type") << false
                                  << QStringList{"Rouge/IT #22",
                                                 "Rouge/IT/Toscane #4",
                                                 "Rouge/IT/Toscane/Chianti #4",
                                                 "Rouge/IT/Toscane/Chianti/2010 #4",
                                                 "Rouge/IT/Toscane/Chianti/2005 #4",
                                                 "Rouge/FR #10",
                                                 "Rouge/FR/Bordeaux Rouge #4",
                                                 "Rouge/FR/Bordeaux Rouge/Pauillac #4",
                                                 "Rouge/FR/Bordeaux Rouge/Pauillac/2015 #4",
                                                 "Rouge/FR/Bordeaux Rouge/Pauillac/2010 #4",
                                                 "Rouge/FR/Bordeaux Rouge/Margaux #4",
                                                 "Rouge/FR/Bordeaux Rouge/Margaux/2010 #4"};
        QTest::newRow("par année") << true
                                   << QStringList{"Rouge/IT #22",
                                                  "Rouge/IT/2010 #4",
                                                  "Rouge/IT/2010/Toscane #4",
                                                  "Rouge/IT/2010/Toscane/Chianti #4",
                                                  "Rouge/IT/2005 #4",
                                                  "Rouge/IT/2005/Toscane #4",
                                                  "Rouge/IT/2005/Toscane/Chianti #4",
                                                  "Rouge/FR #10",
                                                  "Rouge/FR/2015 #4",
                                                  "Rouge/FR/2015/Bordeaux Rouge #4",
                                                  "Rouge/FR/2015/Bordeaux Rouge/Pauillac #4",
                                                  "Rouge/FR/2010 #4",
                                                  "Rouge/FR/2010/Bordeaux Rouge #4",
                                                  "Rouge/FR/2010/Bordeaux Rouge/Margaux #4",
                                                  "Rouge/FR/2010/Bordeaux Rouge/Pauillac #4"};
    }
    void ordreDesPremiersAchats()
    {
        // Purchases of a few wine types and vintages, interleaved, the later
        // types first: the nodes come in the order of each path's first
        // purchase, neither by key nor by year.
        QFETCH(bool, parAnnee);
        QFETCH(QStringList, attendus);
        Fixture::Appli a;
        QVERIFY(a.Demarre());
        CTonnelixView* vue = a.Vue();
        const int pauillac = Fixture::AjouteType("Bordeaux Rouge", "Pauillac", "0", "FR");
        const int margaux = Fixture::AjouteType("Bordeaux Rouge", "Margaux", "0", "FR");
        const int chianti = Fixture::AjouteType("Toscane", "Chianti", "0", "IT");
        // Worked order by type. The first purchase is Chianti 2010, so IT comes before FR.
        // Pauillac (2nd purchase) comes before Margaux (4th), and Pauillac's 2015 before its 2010.
        // By year: IT 2010 comes before IT 2005. Under FR/2010, Margaux (4th) comes before
        // Pauillac (5th).
        const QList<QPair<int, int>> achats{{chianti, 2010},  {pauillac, 2015}, {chianti, 2005},  {margaux, 2010},
                                            {pauillac, 2010}, {chianti, 2010},  {pauillac, 2015}, {margaux, 2010}};
        for (const auto& [type, annee] : achats) {
            Fixture::Achat achat;
            achat.relType = type;
            achat.millesime = annee;
            Fixture::AjouteAchat(achat);
        }
        if (parAnnee)
            vue->OnBnClickedRadioannee();
        else
            ReconstruitArbre();
        QStringList vus;
        for (const QString& n : noeuds(vue))
            if (n.contains('/'))
                vus << n;
        QCOMPARE(vus, attendus);
        // The pairs are read from the index the open made, never sorted
        // out of every purchase.
        QStringList plan;
        // Column 3 of SQLite's EXPLAIN QUERY PLAN rows is the detail text of each step.
        QVERIFY(ParcourtRequete("plan", "EXPLAIN QUERY PLAN " + ArbreCave::Requete(), {},
                                [&](const LigneLue& l) { plan << l.Texte(3); }));
        // The plan must use the CaveTypeMillesime index. It must also show no GROUP BY step, which
        // SQLite reports when it sorts rows in a temporary tree.
        QVERIFY2(plan.join('\n').contains("CaveTypeMillesime"), qPrintable(plan.join('\n')));
        QVERIFY2(!plan.join('\n').contains("GROUP BY"), qPrintable(plan.join('\n')));
    }

    void selection_data()
    {
        // clang-format off
        QTest::addColumn<bool>("parAnnee");
        QTest::addColumn<QString>("noeud");
        QTest::addColumn<QStringList>("listes");

        QTest::newRow("type: la cave") << false << "Contenu de la cave" << QStringList{};
        QTest::newRow("type: une couleur") << false << "Rouge" << QStringList{};
        QTest::newRow("type: un pays") << false << "Rouge/FR" << QStringList{};
        // A type node lists every purchase of that type across appellations and years: A, B, C and
        // E. D has the appellation Graves too, but is Bordeaux Blanc.
        QTest::newRow("type: un type (7)") << false << "Rouge/FR/Bordeaux Rouge" << QStringList{"A", "B", "C", "E"};
        QTest::newRow("type: une appellation (1)") << false << "Rouge/FR/Bordeaux Rouge/Pauillac" << QStringList{"A", "B"};
        QTest::newRow("type: une année (2)") << false << "Rouge/FR/Bordeaux Rouge/Pauillac/2015" << QStringList{"A"};
        // Only D, though E also has Graves 2015: the selection keys on type and appellation
        // together.
        QTest::newRow("type: même appellation, autre type (2)")
            << false << "Blanc/FR/Bordeaux Blanc/Graves/2015" << QStringList{"D"};
        QTest::newRow("type: rosé (7)") << false << "Rosé/FR/Provence" << QStringList{"F"};
        QTest::newRow("type: rosé (2)") << false << "Rosé/FR/Provence/Bandol/2020" << QStringList{"F"};
        QTest::newRow("type: autres, code inconnu (7)") << false << "Autres/FR/Divers" << QStringList{"G"};

        QTest::newRow("année: une couleur") << true << "Blanc" << QStringList{};
        QTest::newRow("année: un pays") << true << "Rouge/FR" << QStringList{};
        QTest::newRow("année: une année (3)") << true << "Rouge/FR/2015" << QStringList{"A", "C", "E"};
        QTest::newRow("année: un type (6)") << true << "Rouge/FR/2015/Bordeaux Rouge" << QStringList{"A", "C", "E"};
        QTest::newRow("année: une appellation (5)") << true << "Rouge/FR/2015/Bordeaux Rouge/Graves" << QStringList{"E"};
        QTest::newRow("année: blanc (5)") << true << "Blanc/FR/2015/Bordeaux Blanc/Graves" << QStringList{"D"};
        QTest::newRow("année: rose (3)") << true << "Rose/FR/2020" << QStringList{"F"};
        QTest::newRow("année: rose (5)") << true << "Rose/FR/2020/Provence/Bandol" << QStringList{"F"};
        // G (code 7) and H (code 3) both list under Autres for 2019: the colour follows the root,
        // not the stored code.
        QTest::newRow("année: autres (3)") << true << "Autres/FR/2019" << QStringList{"G", "H"};
        QTest::newRow("année: autres, code inconnu (5)")
            << true << "Autres/FR/2019/Divers/Vin de France" << QStringList{"G"};
        // clang-format on
    }
    void selection()
    {
        QFETCH(bool, parAnnee);
        QFETCH(QString, noeud);
        QFETCH(QStringList, listes);
        Fixture::Appli a;
        QVERIFY(a.Demarre());
        CTonnelixView* vue = a.Vue();
        for (const QString& achat : CaveSelection)
            ajoute(achat);
        if (parAnnee)
            vue->OnBnClickedRadioannee();
        else
            vue->OnBnClickedRadiotype();

        // A row left from an earlier selection goes first, and page 1 comes to the front.
        g_pPage1->OnMajListeVin(Branche::TypeAppellation("Bordeaux Rouge", "Pauillac"));
        QVERIFY(g_pPage1->m_ListeVin->topLevelItemCount() > 0);
        vue->ActivePage(2);
        Fixture::Repondeur r;
        QTreeWidgetItem* n = Fixture::TrouveNoeud(vue->Arbre(), noeud);
        QVERIFY2(n, qPrintable(noeud));
        Fixture::CliqueNoeud(vue->Arbre(), n);
        QCOMPARE(vue->Arbre()->currentItem(), n);
        QCOMPARE(vue->Feuille()->currentIndex(), 0);
        QCOMPARE(nomsListes(), listes);
        QVERIFY(r.boites.isEmpty()); // a country where a year stands fails no query
    }

    // What each level of either view stands for; the colour comes from the
    // root itself, whatever its text reads.
    void brancheDesNoeuds_data()
    {
        // clang-format off
        QTest::addColumn<bool>("parAnnee");
        QTest::addColumn<QString>("noeud");
        QTest::addColumn<QString>("branche"); // "mode|colour (if it counts)|type|appellation|year"
        using M = Branche::Mode;
        // Builds "mode|colour|type|appellation|year". The colour field is filled only for the
        // three modes that select by colour.
        const auto b = [](M m, const char* couleur, const char* type, const char* app, const char* annee) {
            return QStringLiteral("%1|%2|%3|%4|%5").arg(int(m)).arg(QString::fromUtf8(couleur), QString::fromUtf8(type), QString::fromUtf8(app), QString::fromUtf8(annee));
        };
        const QString aucune = b(M::Aucune, "", "", "", "");
        // The root, a colour and a country select nothing: their Branche mode is Aucune.
        QTest::newRow("type: la cave") << false << "Contenu de la cave" << aucune;
        QTest::newRow("type: une couleur") << false << "Rosé" << aucune;
        QTest::newRow("type: un pays") << false << "Rouge/FR" << aucune;
        QTest::newRow("type: un type") << false << "Rouge/FR/Bordeaux Rouge" << b(M::CouleurType, "0", "Bordeaux Rouge", "", "");
        QTest::newRow("type: une appellation") << false << "Blanc/FR/Bordeaux Blanc/Graves" << b(M::TypeAppellation, "", "Bordeaux Blanc", "Graves", "");
        QTest::newRow("type: une année") << false << "Rosé/FR/Provence/Bandol/2020" << b(M::TypeAppellationAnnee, "", "Provence", "Bandol", "2020");
        // G's stored code is 7, yet the Autres root gives colour "3". BrancheDe takes the colour
        // from the root.
        QTest::newRow("type: un type autre") << false << "Autres/FR/Divers" << b(M::CouleurType, "3", "Divers", "", "");
        QTest::newRow("année: une année") << true << "Autres/FR/2019" << b(M::CouleurAnnee, "3", "", "", "2019");
        QTest::newRow("année: un type") << true << "Rouge/FR/2015/Bordeaux Rouge" << b(M::TypeAnnee, "", "Bordeaux Rouge", "", "2015");
        QTest::newRow("année: une appellation") << true << "Rose/FR/2020/Provence/Bandol" << b(M::CouleurAnneeTypeAppellation, "2", "Provence", "Bandol", "2020");
        QTest::newRow("année: une appellation blanche") << true << "Blanc/FR/2015/Bordeaux Blanc/Graves" << b(M::CouleurAnneeTypeAppellation, "1", "Bordeaux Blanc", "Graves", "2015");
        // clang-format on
    }
    void brancheDesNoeuds()
    {
        QFETCH(bool, parAnnee);
        QFETCH(QString, noeud);
        QFETCH(QString, branche);
        Fixture::Appli a;
        QVERIFY(a.Demarre());
        for (const QString& achat : CaveSelection)
            ajoute(achat);
        if (parAnnee)
            a.Vue()->OnBnClickedRadioannee();
        else
            ReconstruitArbre();
        const ArbreCave::Vue vue = parAnnee ? ArbreCave::Vue::ParAnnee : ArbreCave::Vue::ParType;
        QTreeWidgetItem* n = Fixture::TrouveNoeud(a.Vue()->Arbre(), noeud);
        QVERIFY2(n, qPrintable(noeud));
        const auto texte = [](const Branche& b) {
            using M = Branche::Mode;
            const bool parCouleur =
                b.mode == M::CouleurAnnee || b.mode == M::CouleurAnneeTypeAppellation || b.mode == M::CouleurType;
            return QStringLiteral("%1|%2|%3|%4|%5")
                .arg(int(b.mode))
                .arg(parCouleur ? Robe::Code(b.couleur) : QString(), b.type, b.appellation, b.annee);
        };
        QCOMPARE(texte(ArbreCave::BrancheDe(n, vue)), branche);
        // Another wording of the roots changes nothing of what is listed.
        for (int i = 0; i < a.Vue()->Arbre()->topLevelItemCount(); ++i)
            a.Vue()->Arbre()->topLevelItem(i)->setText(0, QStringLiteral("racine %1").arg(i));
        QCOMPARE(texte(ArbreCave::BrancheDe(n, vue)), branche);
    }

    void niveauSansTexteNeListeRien_data()
    {
        QTest::addColumn<bool>("parAnnee");
        QTest::addColumn<QString>("noeud");
        // A purchase with an empty type makes a node whose path segment is empty. Clicking below
        // it lists nothing, even though "Sans type" matches every other level.
        QTest::newRow("type vide sous une année") << false << "Rouge/FR//Pauillac/2015";
        QTest::newRow("type vide au-dessus d'une appellation") << true << "Rouge/FR/2015//Pauillac";
    }
    void niveauSansTexteNeListeRien()
    {
        QFETCH(bool, parAnnee);
        QFETCH(QString, noeud);
        Fixture::Appli a;
        QVERIFY(a.Demarre());
        ajoute("0|FR||Pauillac|2015|Sans type");
        if (parAnnee)
            a.Vue()->OnBnClickedRadioannee();
        else
            ReconstruitArbre();
        QTreeWidgetItem* n = Fixture::TrouveNoeud(a.Vue()->Arbre(), noeud);
        QVERIFY(n);
        Fixture::CliqueNoeud(a.Vue()->Arbre(), n);
        QVERIFY(nomsListes().isEmpty());
    }

    void clavierEtBasculeDesVues()
    {
        Fixture::Appli a;
        QVERIFY(a.Demarre());
        CTonnelixView* vue = a.Vue();
        for (const QString& achat : CaveSelection)
            ajoute(achat);
        ReconstruitArbre();
        QTreeWidget* arbre = vue->Arbre();
        QTreeWidgetItem* n = Fixture::TrouveNoeud(arbre, "Rouge/FR/Bordeaux Rouge/Pauillac");
        Fixture::CliqueNoeud(arbre, n);
        QCOMPARE(nomsListes(), (QStringList{"A", "B"}));
        // The keyboard moves the selection too: down to the first year.
        arbre->setFocus();
        // Expanded first, so Key_Down moves to the first child, the year 2015. Otherwise it would
        // go to the next sibling appellation.
        n->setExpanded(true);
        QTest::keyClick(arbre, Qt::Key_Down);
        QCOMPARE(Fixture::CheminNoeud(arbre->currentItem()), QString("Rouge/FR/Bordeaux Rouge/Pauillac/2015"));
        QCOMPARE(nomsListes(), QStringList{"A"});

        // A rebuild is no selection: the page shown and the list stay.
        vue->ActivePage(1);
        ReconstruitArbre();
        QCOMPARE(vue->Feuille()->currentIndex(), 1);
        QCOMPARE(nomsListes(), QStringList{"A"});
        QVERIFY(!arbre->currentItem());

        // The radios rebuild the tree in the other view each time.
        const auto clic = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); };
        clic(vue->m_RadioAnnee);
        QVERIFY(Fixture::TrouveNoeud(arbre, "Rose/FR/2020/Provence/Bandol"));
        // In the by-year view the pink root reads "Rose", so "Rosé" is no longer found.
        QVERIFY(!Fixture::TrouveNoeud(arbre, "Rosé"));
        clic(vue->m_RadioType);
        QVERIFY(Fixture::TrouveNoeud(arbre, "Rosé/FR/Provence/Bandol/2020"));
    }

    void requeteEnEchec()
    {
        Fixture::Appli a;
        QVERIFY(a.Demarre());
        ajoute("0|FR|Bordeaux Rouge|Pauillac|2015");
        ReconstruitArbre();
        QCOMPARE(a.Vue()->Arbre()->topLevelItem(1)->childCount(), 1);
        // Renaming TYPEVIN makes the tree's query fail for both views.
        g_pAccesBase->Execute("ALTER TABLE TYPEVIN RENAME TO TYPEVIN_AILLEURS");

        // The box comes while the wait cursor shows; the cursor goes after.
        QList<Qt::CursorShape> curseurs;
        QStringList textes;
        Boites::FixeRepondeurMessage([&](const Boites::Demande& d) {
            textes << d.texte;
            // Records the cursor shape while the box is open. It must be the wait cursor, and no
            // override may remain after the rebuild.
            curseurs << (QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor);
            return QMessageBox::Ok;
        });
        for (bool parAnnee : {false, true}) {
            if (parAnnee)
                a.Vue()->OnBnClickedRadioannee();
            else
                ReconstruitArbre();
            QVERIFY(!QApplication::overrideCursor());
            // A failed query still leaves the five roots, named for the view asked for.
            QCOMPARE(noeuds(a.Vue()), parAnnee ? RacinesAnnee : Racines);
        }
        Boites::FixeRepondeurMessage({});
        // One box per rebuild, with the text "\nCTonnelixView::OnInitDialog", whichever view
        // failed.
        QCOMPARE(textes, QStringList(2, "\nCTonnelixView::OnInitDialog"));
        QCOMPARE(curseurs, QList<Qt::CursorShape>(2, Qt::WaitCursor));
    }

    // A name that the tree's width cuts shows whole in its tip, at any
    // depth of either view; a name shown whole has none.
    void bulleDesNomsCoupes_data()
    {
        QTest::addColumn<bool>("parAnnee");
        QTest::addColumn<QString>("noeud");
        QTest::addColumn<bool>("coupe");
        const QString bourgogne = QStringLiteral("Rouge/FR/Bourgogne Rouge/Bourgogne Hautes-Côtes de Nuits");
        QTest::newRow("appellation longue, par type") << false << bourgogne << true;
        QTest::newRow("appellation courte, par type") << false << "Rouge/FR/Bordeaux Rouge/Pauillac" << false;
        QTest::newRow("type long, par type") << false << "Blanc/FR/Vin de Savoie Roussette de Savoie" << true;
        QTest::newRow("millésime, par type") << false << bourgogne + "/2015" << false;
        QTest::newRow("racine") << false << "Rouge" << false;
        QTest::newRow("appellation longue, par année")
            << true << "Rouge/FR/2015/Bourgogne Rouge/Bourgogne Hautes-Côtes de Nuits" << true;
        QTest::newRow("appellation courte, par année") << true << "Rouge/FR/2016/Bordeaux Rouge/Pauillac" << false;
    }
    void bulleDesNomsCoupes()
    {
        QFETCH(bool, parAnnee);
        QFETCH(QString, noeud);
        QFETCH(bool, coupe);
        Fixture::Appli a;
        QVERIFY(a.Demarre());
        QLocale::setDefault(QLocale(QLocale::French));
        ajoute("0|FR|Bourgogne Rouge|Bourgogne Hautes-Côtes de Nuits|2015|A");
        ajoute("0|FR|Bordeaux Rouge|Pauillac|2016|B");
        ajoute("1|FR|Vin de Savoie Roussette de Savoie|Frangy|2019|C");
        CTonnelixView* vue = a.Vue();
        if (parAnnee)
            vue->OnBnClickedRadioannee();
        else
            vue->OnBnClickedRadiotype();
        // At 1000×700 the tree is narrow enough to cut the long Bourgogne and Savoie names, yet
        // wide enough to show Pauillac and the years whole.
        a.Frame()->resize(1000, 700);
        a.Frame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(a.Frame()));
        QTreeWidget* arbre = vue->Arbre();
        arbre->expandAll();
        QTreeWidgetItem* n = Fixture::TrouveNoeud(arbre, noeud);
        QVERIFY(n);
        arbre->scrollToItem(n);
        const QRect r = arbre->visualItemRect(n);
        const QString texte = n->text(0);
        // What the user sees: the text alone is wider than its row, or the
        // text, its icon and a margin fit it.
        const int largeurTexte = arbre->fontMetrics().horizontalAdvance(texte);
        // A cut name is one whose text alone is wider than its row. A whole name must fit with its
        // icon and a margin of 16 pixels, so borderline widths fail either way.
        if (coupe)
            QVERIFY2(largeurTexte > r.width(), qPrintable(QString("%1 <= %2").arg(largeurTexte).arg(r.width())));
        else
            QVERIFY2(largeurTexte + arbre->iconSize().width() + 16 < r.width(),
                     qPrintable(QString("%1 >= %2").arg(largeurTexte).arg(r.width())));
        QToolTip::hideText();
        // Waits until any tip still shown from before has gone, so the check below sees only the
        // tip this event brings.
        QTRY_VERIFY(!QToolTip::isVisible());
        const QPoint p = r.center();
        // A ToolTip help event at the row's centre, sent to the viewport, as Qt sends one on
        // hover.
        QHelpEvent e(QEvent::ToolTip, p, arbre->viewport()->mapToGlobal(p));
        QCoreApplication::sendEvent(arbre->viewport(), &e);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString("(aucune)"), coupe ? texte : QString("(aucune)"));
        QToolTip::hideText();
    }

    void recouleurParLaVue()
    {
        Fixture::Appli a;
        QVERIFY(a.Demarre());
        Profil::EcritEntier(Profil::Config, "Couleur", 3);
        // MajCouleurArbre reads the Couleur setting on each call. Settings 3 and 9 both give the
        // base colour (178, 244, 152).
        g_CView->MajCouleurArbre();
        QCOMPARE(a.Vue()->Arbre()->palette().color(QPalette::Base), QColor(178, 244, 152));
        Profil::EcritEntier(Profil::Config, "Couleur", 9);
        g_CView->MajCouleurArbre();
        QCOMPARE(a.Vue()->Arbre()->palette().color(QPalette::Base), QColor(178, 244, 152));
    }

    void captures()
    {
        Fixture::Appli a;
        QVERIFY(a.Demarre());
        QLocale::setDefault(QLocale(QLocale::French));
        CTonnelixView* vue = a.Vue();
        for (const QString& achat : CaveSelection)
            ajoute(achat);
        ajoute("0|IT|Toscane|Chianti Classico|2016|Castello");
        ajoute("1|DE|Moselle|Riesling|2021|Weingut");
        ajoute("1|NULL|Loire Blanc|Vouvray|2018|Sans pays");
        a.Frame()->resize(1280, 800);
        for (bool parAnnee : {false, true}) {
            if (parAnnee)
                vue->OnBnClickedRadioannee();
            else
                vue->OnBnClickedRadiotype();
            // Each view is fully expanded and its red 2015 or Bordeaux Rouge node clicked. Page
            // 1's list then holds rows for the picture.
            vue->Arbre()->expandAll();
            Fixture::CliqueNoeud(
                vue->Arbre(),
                Fixture::TrouveNoeud(vue->Arbre(), parAnnee ? "Rouge/FR/2015" : "Rouge/FR/Bordeaux Rouge"));
            QTreeWidget* liste = g_pPage1->m_ListeVin;
            // Clicks the list's first row so the capture shows a selected wine.
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                              liste->visualItemRect(liste->topLevelItem(0)).center());
            Fixture::Capture(a.Frame(), parAnnee ? "arbre-par-annee" : "arbre-par-type");
        }
    }
};

// Registers the class under "tst_arbrecave", the name to give on the command line to run it alone.
TONNELIX_TEST(TestArbreCave)
#include "tst_arbrecave.moc"
