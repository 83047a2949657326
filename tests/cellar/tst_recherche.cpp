// The search: its lists, each criterion and their combinations, the dish
// search, the result rows, clicks and double-clicks on them, and the box of
// a dish combined with other criteria.
#include "cellar/colonnesachat.h"
#include "cellar/drecherche.h"
#include "cellar/listesachat.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/services/horloge.h"
#include "outilsachat.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

using Fixture::Choisit;
using Fixture::Elements;

namespace {

// Wine types, dishes and six purchases named A1 to A6:
//   A1 Bordeaux Rouge / Margaux 2004, Premier Cru, 0,75 L (dishes 11, 21)
//   A2 Bordeaux Rouge / Margaux 2005, 1,5 L (Magnum)
//   A3 Bordeaux Rouge / Pauillac 2000, Grand Cru (dishes 3, 1)
//   A4 Jura / L'Étoile 2004, Cru d'exception, clavelin (dish 1), white
//   A5 Bordeaux / Bordeaux 2010, rosé (dish 22, named like dish 1)
//   A6 Côtes d'Auvergne / Châteaugay 2003, other, no dishes (Null)
struct Cave {
    Fixture::BaseOuverte base{QStringLiteral("6.00"), false};
    QList<int> cles;

    Cave()
    {
        for (const char* cru : {"Premier Cru", "Grand Cru", "Cru d'exception"})
            g_pAccesBase->Execute("INSERT INTO CRUS (Nom) VALUES (?)", {QString::fromUtf8(cru)});
        const struct {
            int cle;
            const char* nom;
        } plats[] = {{1, "Agneau"}, {3, "Fromage"}, {5, "Dessert"}, {11, "Gibier"}, {21, "Poisson"}, {22, "Agneau"}};
        for (const auto& p : plats)
            g_pAccesBase->Execute("INSERT INTO PLATS (IndexPlats, Plat) VALUES (?, ?)",
                                  {p.cle, QString::fromUtf8(p.nom)});
        const int margaux = type("Bordeaux Rouge", "Margaux", "0", "*11,*21,");
        const int pauillac = type("Bordeaux Rouge", "Pauillac", "0", "*3,*1,");
        const int etoile = type("Jura", "L'Étoile", "1", "*1,");
        const int bordeaux = type("Bordeaux", "Bordeaux", "2", "*22,");
        const int auvergne = type("Côtes d'Auvergne", "Châteaugay", "3", QString());
        achat("A1", margaux, 2004, "Premier Cru", "0,75 L");
        achat("A2", margaux, 2005, "", "1,5 L (Magnum)");
        achat("A3", pauillac, 2000, "Grand Cru", "0,75 L");
        achat("A4", etoile, 2004, "Cru d'exception", "0,62 CL (le clavelin)");
        achat("A5", bordeaux, 2010, "", "0,75 L");
        achat("A6", auvergne, 2003, "", "0,75 L");
    }
    static int type(const QString& t, const QString& a, const QString& etat, const QString& plats)
    {
        const int cle = Fixture::AjouteType(t, a, etat);
        g_pAccesBase->Execute("UPDATE TYPEVIN SET RelPlats = ? WHERE [Index] = ?",
                              {plats.isNull() ? QVariant() : QVariant(plats), cle});
        return cle;
    }
    void achat(const QString& nom, int relType, int millesime, const QString& cru, const QString& contenance)
    {
        Fixture::Achat a;
        a.nom = nom;
        a.relType = relType;
        a.millesime = millesime;
        a.cru = cru;
        a.contenance = contenance;
        cles << Fixture::AjouteAchat(a);
    }
};

// The list as a user reads it: its rows, a row's text and icon.
int Lignes(const QTreeView* liste) { return liste->model()->rowCount(); }

QString Texte(const QTreeView* liste, int ligne, int c) { return liste->model()->index(ligne, c).data().toString(); }

QIcon Icone(const QTreeView* liste, int ligne)
{
    return liste->model()->index(ligne, 0).data(Qt::DecorationRole).value<QIcon>();
}

QStringList Colonne(const QTreeView* liste, int c)
{
    QStringList t;
    for (int i = 0; i < Lignes(liste); ++i)
        t << Texte(liste, i, c);
    return t;
}

bool ChoisitPlat(QComboBox* cb, int cle)
{
    const int i = cb->findData(cle);
    if (i < 0)
        return false;
    cb->setCurrentIndex(i);
    emit cb->activated(i);
    return true;
}

QImage Image(const QIcon& i) { return i.pixmap(16, 16).toImage(); }

QPoint Centre(QTreeView* liste, int ligne) { return liste->visualRect(liste->model()->index(ligne, 0)).center(); }

const QString AucunVin = QStringLiteral("Aucun vin ne répondant aux critéres");

// A user's double-click: a click, then a second press that the window
// system reports as a double-click, then its release.
void DoubleClic(QWidget* vue, const QPoint& p)
{
    QTest::mouseClick(vue, Qt::LeftButton, {}, p);
    QTest::mousePress(vue, Qt::LeftButton, {}, p);
    QTest::mouseDClick(vue, Qt::LeftButton, {}, p);
    QTest::mouseRelease(vue, Qt::LeftButton, {}, p);
}

} // namespace

class TestRecherche : public QObject {
    Q_OBJECT
    // The clock of every function: a fixed day.
    const Fixture::HorlogeFixee m_horloge{QDateTime(QDate(2024, 6, 15), QTime(10, 30))};

private slots:
    void init()
    {
        Fixture::EffaceReglages();
        QLocale::setDefault(QLocale(QLocale::French));
    }

    void listes()
    {
        Cave c;
        // Two types whose names differ only by an ending, and one that
        // differs only in case: each name once.
        Fixture::AjouteType("Bordeaux Rouge", "Médoc", "0");
        Fixture::AjouteType("JURA", "Arbois", "1");
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        QCOMPARE(Elements(dlg.m_CbVin), (QStringList{"", "Bordeaux", "Bordeaux Rouge", "Côtes d'Auvergne", "Jura"}));
        QCOMPARE(dlg.m_CbVin->currentIndex(), 0);
        QCOMPARE(Elements(dlg.m_CbCru), (QStringList{"", "Cru d'exception", "Grand Cru", "Premier Cru"}));
        // No appellation before the first type change.
        QCOMPARE(dlg.m_CbAppellation->count(), 0);
        QVERIFY(Choisit(dlg.m_CbVin, "Jura"));
        QCOMPARE(Elements(dlg.m_CbAppellation), (QStringList{"", "Arbois", "L'Étoile"}));
        QVERIFY(Choisit(dlg.m_CbVin, "Bordeaux Rouge"));
        QCOMPARE(Elements(dlg.m_CbAppellation), (QStringList{"", "Margaux", "Médoc", "Pauillac"}));
        // The sizes offered for a purchase, the clavelin among them.
        QStringList tailles{""};
        tailles << Contenances();
        QCOMPARE(Elements(dlg.m_CbContenance), tailles);
        QVERIFY(tailles.contains("0,62 CL (le clavelin)"));
        // Vintages from two years ahead down to 1801, none chosen.
        for (QComboBox* cb : {dlg.m_CbAnneeDebut, dlg.m_CbAnneeFin}) {
            QCOMPARE(cb->itemText(0), QString());
            QCOMPARE(cb->itemText(1), QString("2026"));
            QCOMPARE(cb->itemText(cb->count() - 1), QString("1801"));
            QCOMPARE(cb->count(), 1 + 2026 - 1801 + 1);
            QCOMPARE(cb->currentIndex(), -1);
        }
        // The dishes in French order, two of one name, none chosen.
        QCOMPARE(Elements(dlg.m_CbPlats),
                 (QStringList{"", "Agneau", "Agneau", "Dessert", "Fromage", "Gibier", "Poisson"}));
        QCOMPARE(dlg.m_NbPlats, 6);
        QCOMPARE(dlg.m_CbPlats->currentIndex(), -1);
        // The columns: eight shown, the three data columns hidden.
        QCOMPARE(dlg.m_Liste->model()->columnCount(), 11);
        QCOMPARE(dlg.m_Liste->model()->headerData(6, Qt::Horizontal).toString(), QString(" Prix unitée"));
        for (int col = 8; col < 11; ++col)
            QVERIFY(dlg.m_Liste->isColumnHidden(col));
    }

    // The empty item chooses no type: it lists no appellation, not even
    // those of a type stored without a name.
    void sansTypeAucuneAppellation()
    {
        Cave c;
        Fixture::AjouteType("", "Sans nom", "0");
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        QVERIFY(Choisit(dlg.m_CbVin, "Jura"));
        QCOMPARE(Elements(dlg.m_CbAppellation), (QStringList{"", "L'Étoile"}));
        QVERIFY(Choisit(dlg.m_CbVin, ""));
        QCOMPARE(dlg.m_CbVin->currentIndex(), 0);
        QCOMPARE(Elements(dlg.m_CbAppellation), QStringList{""});
    }

    void recherche_data()
    {
        // clang-format off
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("appellation");
        QTest::addColumn<QString>("cru");
        QTest::addColumn<QString>("contenance");
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<int>("plat"); // a dish key, 0 for none
        QTest::addColumn<QStringList>("trouves");

        const QStringList aucun{AucunVin};
        QTest::newRow("aucun critère : tous les achats") << "" << "" << "" << "" << "" << "" << 0
                                                        << QStringList{"A1", "A2", "A3", "A4", "A5", "A6"};
        QTest::newRow("type") << "Bordeaux Rouge" << "" << "" << "" << "" << "" << 0 << QStringList{"A1", "A2", "A3"};
        QTest::newRow("type entier, pas un début") << "Bordeaux" << "" << "" << "" << "" << "" << 0 << QStringList{"A5"};
        QTest::newRow("type et appellation") << "Bordeaux Rouge" << "Pauillac" << "" << "" << "" << "" << 0
                                             << QStringList{"A3"};
        QTest::newRow("cru") << "" << "" << "Premier Cru" << "" << "" << "" << 0 << QStringList{"A1"};
        QTest::newRow("contenance du clavelin") << "" << "" << "" << "0,62 CL (le clavelin)" << "" << "" << 0
                                                << QStringList{"A4"};
        QTest::newRow("contenance") << "" << "" << "" << "1,5 L (Magnum)" << "" << "" << 0 << QStringList{"A2"};
        QTest::newRow("bornes égales, incluses") << "" << "" << "" << "" << "2004" << "2004" << 0
                                                 << QStringList{"A1", "A4"};
        QTest::newRow("bornes incluses") << "" << "" << "" << "" << "2000" << "2005" << 0
                                         << QStringList{"A1", "A2", "A3", "A4", "A6"};
        QTest::newRow("début seul") << "" << "" << "" << "" << "2005" << "" << 0 << QStringList{"A2", "A5"};
        QTest::newRow("fin seule") << "" << "" << "" << "" << "" << "2003" << 0 << QStringList{"A3", "A6"};
        QTest::newRow("bornes inversées") << "" << "" << "" << "" << "2005" << "2000" << 0 << aucun;
        QTest::newRow("type et millésimes") << "Bordeaux Rouge" << "" << "" << "" << "2001" << "2005" << 0
                                            << QStringList{"A1", "A2"};
        QTest::newRow("type, appellation, cru, contenance, millésimes")
            << "Bordeaux Rouge" << "Margaux" << "Premier Cru" << "0,75 L" << "2004" << "2004" << 0 << QStringList{"A1"};
        QTest::newRow("apostrophe dans l'appellation") << "Jura" << "L'Étoile" << "" << "" << "" << "" << 0
                                                       << QStringList{"A4"};
        QTest::newRow("apostrophe dans le type") << "Côtes d'Auvergne" << "" << "" << "" << "" << "" << 0
                                                 << QStringList{"A6"};
        QTest::newRow("apostrophe dans le cru") << "" << "" << "Cru d'exception" << "" << "" << "" << 0
                                                << QStringList{"A4"};
        QTest::newRow("rien ne répond") << "Jura" << "" << "Premier Cru" << "" << "" << "" << 0 << aucun;
        QTest::newRow("plat 1 : pas dans *11,*21, mais dans *3,*1, et *1,") << "" << "" << "" << "" << "" << "" << 1
                                                                           << QStringList{"A3", "A4"};
        QTest::newRow("plat 21, à la fin de son texte") << "" << "" << "" << "" << "" << "" << 21
                                                        << QStringList{"A1", "A2"};
        QTest::newRow("plat du même nom qu'un autre") << "" << "" << "" << "" << "" << "" << 22 << QStringList{"A5"};
        QTest::newRow("plat d'aucun vin : liste vide, sans message") << "" << "" << "" << "" << "" << "" << 5
                                                                     << QStringList{};
        // clang-format on
    }
    void recherche()
    {
        QFETCH(QString, type);
        QFETCH(QString, appellation);
        QFETCH(QString, cru);
        QFETCH(QString, contenance);
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        QFETCH(int, plat);
        QFETCH(QStringList, trouves);
        Cave c;
        Fixture::Repondeur r;
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        const auto choisit = [](QComboBox* cb, const QString& t) { return t.isEmpty() || Choisit(cb, t); };
        QVERIFY(choisit(dlg.m_CbVin, type));
        QVERIFY(choisit(dlg.m_CbAppellation, appellation));
        QVERIFY(choisit(dlg.m_CbCru, cru));
        QVERIFY(choisit(dlg.m_CbContenance, contenance));
        QVERIFY(choisit(dlg.m_CbAnneeDebut, debut));
        QVERIFY(choisit(dlg.m_CbAnneeFin, fin));
        if (plat)
            QVERIFY(ChoisitPlat(dlg.m_CbPlats, plat));
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        QCOMPARE(r.boites.size(), 0);
        QCOMPARE(Colonne(dlg.m_Liste, 0), trouves);
        // Each row holds its purchase's key in its hidden column.
        for (int i = 0; i < Lignes(dlg.m_Liste); ++i) {
            const QString nom = Texte(dlg.m_Liste, i, 0);
            const QString cle = nom == AucunVin ? QString() : QString::number(c.cles.value(nom.mid(1).toInt() - 1));
            QCOMPARE(Texte(dlg.m_Liste, i, 8), cle);
        }
        // Every value went to the database bound: no text of the user's in the query.
        for (const QString& t : {type, appellation, cru, contenance, debut, fin})
            if (!t.isEmpty())
                QVERIFY(!dlg.m_Requete.contains(t));
    }

    void lignes()
    {
        Cave c;
        Fixture::Achat a;
        a.nom = "Sans bouteille";
        a.relType = Fixture::AjouteType("Alsace", "Riesling", "1");
        a.cru = "Grand Cru";
        a.proprietaire = "Domaine Weinbach";
        a.nbAchat = 0;
        a.stock = 0;
        a.prix = 30;
        a.cote = 8;
        a.millesime = 2012;
        a.contenance = "0,75 L";
        const int sans = Fixture::AjouteAchat(a);
        a.nom = "Trois bouteilles";
        a.nbAchat = 3;
        a.stock = 2;
        a.prix = 25;
        const int trois = Fixture::AjouteAchat(a);
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        QVERIFY(Choisit(dlg.m_CbVin, "Alsace"));
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        QCOMPARE(Lignes(dlg.m_Liste), 2);
        const auto textes = [&](int i) {
            QStringList t;
            for (int col = 0; col < 11; ++col)
                t << Texte(dlg.m_Liste, i, col);
            return t;
        };
        // No bottle bought: no unit price, never "inf" or "nan".
        QCOMPARE(textes(0),
                 (QStringList{"Sans bouteille", "Grand Cru", "Domaine Weinbach", "0", "05/11/2016", "0", "", "2012",
                              QString::number(sans), "8", "0,75 L"}));
        QCOMPARE(textes(1),
                 (QStringList{"Trois bouteilles", "Grand Cru", "Domaine Weinbach", "2", "05/11/2016", "3", "8,33",
                              "2012", QString::number(trois), "8", "0,75 L"}));

        // The images by colour: red, white, blue for rosé and the others;
        // the message row is yellow.
        QTest::mouseClick(dlg.m_BInit, Qt::LeftButton);
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        const QStringList noms = Colonne(dlg.m_Liste, 0);
        const auto image = [&](const QString& nom) { return Image(Icone(dlg.m_Liste, int(noms.indexOf(nom)))); };
        QCOMPARE(image("A1"), Image(dlg.m_ImageList[0]));
        QCOMPARE(image("A4"), Image(dlg.m_ImageList[1]));
        QCOMPARE(image("A5"), Image(dlg.m_ImageList[2]));
        QCOMPARE(image("A6"), Image(dlg.m_ImageList[3]));
        QCOMPARE(Image(dlg.m_ImageList[2]), Image(dlg.m_ImageList[3]));
        QVERIFY(Choisit(dlg.m_CbAnneeDebut, "2026"));
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        QCOMPARE(Colonne(dlg.m_Liste, 0), QStringList{AucunVin});
        QCOMPARE(Image(Icone(dlg.m_Liste, 0)), Image(dlg.m_ImageList[1]));
    }

    void initialisation()
    {
        Cave c;
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        QVERIFY(Choisit(dlg.m_CbVin, "Bordeaux Rouge"));
        QVERIFY(Choisit(dlg.m_CbAppellation, "Margaux"));
        QVERIFY(Choisit(dlg.m_CbCru, "Premier Cru"));
        QVERIFY(Choisit(dlg.m_CbContenance, "0,75 L"));
        QVERIFY(Choisit(dlg.m_CbAnneeDebut, "2001"));
        QVERIFY(Choisit(dlg.m_CbAnneeFin, "2010"));
        QVERIFY(ChoisitPlat(dlg.m_CbPlats, 3));
        QTest::mouseClick(dlg.m_BInit, Qt::LeftButton);
        for (QComboBox* cb :
             {dlg.m_CbVin, dlg.m_CbAppellation, dlg.m_CbCru, dlg.m_CbContenance, dlg.m_CbAnneeDebut, dlg.m_CbAnneeFin})
            QCOMPARE(cb->currentIndex(), 0);
        // The dish stays: the next search is on it.
        QCOMPARE(dlg.m_CbPlats->currentData().toInt(), 3);
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        QCOMPARE(Colonne(dlg.m_Liste, 0), QStringList{"A3"});
    }

    void platEtAutreCritere_data()
    {
        // clang-format off
        QTest::addColumn<QString>("liste");
        QTest::addColumn<QString>("choix");
        QTest::newRow("cru") << "m_CbCru" << "Grand Cru";
        QTest::newRow("type") << "m_CbVin" << "Jura";
        QTest::newRow("contenance") << "m_CbContenance" << "0,75 L";
        QTest::newRow("millésime de fin") << "m_CbAnneeFin" << "2004";
        // clang-format on
    }
    void platEtAutreCritere()
    {
        QFETCH(QString, liste);
        QFETCH(QString, choix);
        Cave c;
        Fixture::Repondeur r;
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        QCOMPARE(Lignes(dlg.m_Liste), 6);
        QVERIFY(ChoisitPlat(dlg.m_CbPlats, 1));
        QVERIFY(Choisit(dlg.findChild<QComboBox*>(liste), choix));
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        QCOMPARE(r.Textes(),
                 QStringList{"Pour lancer une recherche sur un plat\nvous devez mettre à blanc les autres critères !"});
        QCOMPARE(r.boites[0].titre, QString("Attention !"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        QCOMPARE(r.boites[0].boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(r.boites[0].proprietaire, &dlg);
        // The list was emptied before the box.
        QCOMPARE(Lignes(dlg.m_Liste), 0);
    }

    void boiteReelle()
    {
        // The same box in a real modal loop, answered by a timer, while the
        // dialog itself runs modally.
        Cave c;
        CDRecherche dlg;
        QString texte, titre;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        int lignesPendant = -1;
        int lignesAvant = -1;
        bool choisis = false;
        Fixture::QuandDialogue([&](QWidget* w) {
            if (w != &dlg)
                return false;
            QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
            lignesAvant = Lignes(dlg.m_Liste);
            choisis = ChoisitPlat(dlg.m_CbPlats, 1) && Choisit(dlg.m_CbCru, "Grand Cru");
            Fixture::QuandDialogue([&](QWidget* b) {
                auto* box = qobject_cast<QMessageBox*>(b);
                if (!box)
                    return false;
                texte = box->text();
                titre = box->windowTitle();
                icone = box->icon();
                lignesPendant = Lignes(dlg.m_Liste);
                box->button(QMessageBox::Ok)->click();
                return true;
            });
            QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
            QTest::mouseClick(dlg.m_BQuitter, Qt::LeftButton);
            return true;
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(lignesAvant, 6);
        QVERIFY(choisis);
        QCOMPARE(texte,
                 QString("Pour lancer une recherche sur un plat\nvous devez mettre à blanc les autres critères !"));
        QCOMPARE(titre, QString("Attention !"));
        QCOMPARE(icone, QMessageBox::Warning);
        QCOMPARE(lignesPendant, 0);
    }

    // The keys of the chosen type cannot be read (the column they are found
    // by is gone, while the list of purchases could still be read): the
    // search stops after the box of that lookup, with no row, not even the
    // row that says nothing was found. With the responder, and with the real
    // box of a dialog running modally.
    void typeIntrouvable_data()
    {
        QTest::addColumn<bool>("reelles");
        QTest::newRow("répondeur") << false;
        QTest::newRow("boîtes réelles") << true;
    }
    void typeIntrouvable()
    {
        QFETCH(bool, reelles);
        Cave c;
        CDRecherche dlg;
        QStringList textes;
        int lignes = -1;
        const auto cherche = [&] {
            QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
            QCOMPARE(Lignes(dlg.m_Liste), 6);
            QVERIFY(Choisit(dlg.m_CbVin, "Jura"));
            g_pAccesBase->Execute("ALTER TABLE TYPEVIN RENAME COLUMN Type TO Genre");
            QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
            lignes = Lignes(dlg.m_Liste);
        };
        if (!reelles) {
            Fixture::Repondeur r;
            QVERIFY(dlg.Initialise());
            cherche();
            textes = r.Textes();
        } else {
            Fixture::QuandDialogue([&](QWidget* w) {
                if (w != &dlg)
                    return false;
                Fixture::QuandDialogue([&](QWidget* b) {
                    auto* box = qobject_cast<QMessageBox*>(b);
                    if (!box)
                        return false;
                    textes << box->text();
                    box->button(QMessageBox::Ok)->click();
                    return true;
                });
                cherche();
                QTest::mouseClick(dlg.m_BQuitter, Qt::LeftButton);
                return true;
            });
            QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        }
        QCOMPARE(textes, QStringList{"\nCDRecherche::OnBrecherche"});
        QCOMPARE(lignes, 0);
    }

    void clicsEtDoubleClics()
    {
        Cave c;
        Fixture::EspionRangement rangement;
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QWidget* vue = dlg.m_Liste->viewport();
        // The message row: its key is empty, nothing opens.
        QVERIFY(Choisit(dlg.m_CbVin, "Jura"));
        QVERIFY(Choisit(dlg.m_CbCru, "Premier Cru"));
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        DoubleClic(vue, Centre(dlg.m_Liste, 0));
        QVERIFY(rangement.appels.isEmpty());

        QTest::mouseClick(dlg.m_BInit, Qt::LeftButton);
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        QCOMPARE(Lignes(dlg.m_Liste), 6);
        // A double-click opens the rack view on the purchase of its row.
        DoubleClic(vue, Centre(dlg.m_Liste, 2));
        QCOMPARE(rangement.appels.size(), 1);
        QCOMPARE(rangement.appels[0].cle, c.cles[2]);
        QCOMPARE(rangement.appels[0].mode, QString("Visualisation"));
        QCOMPARE(rangement.appels[0].nb, 0);
        QCOMPARE(dlg.m_IndexVin, QString::number(c.cles[2]));
        // With several rows selected, the last in list order counts.
        QTest::mouseClick(vue, Qt::LeftButton, {}, Centre(dlg.m_Liste, 4));
        QTest::mouseClick(vue, Qt::LeftButton, Qt::ControlModifier, Centre(dlg.m_Liste, 1));
        QCOMPARE(dlg.m_Liste->selectionModel()->selectedRows().size(), 2);
        QCOMPARE(dlg.m_IndexVin, QString::number(c.cles[4]));
        // A click on empty space keeps the purchase, and a double-click
        // opens the purchase kept, wherever it lands.
        const QPoint vide(5, vue->height() - 3);
        QVERIFY(!dlg.m_Liste->indexAt(vide).isValid());
        QTest::mouseClick(vue, Qt::LeftButton, {}, vide);
        QCOMPARE(dlg.m_IndexVin, QString::number(c.cles[4]));
        DoubleClic(vue, vide);
        QCOMPARE(rangement.appels.size(), 2);
        QCOMPARE(rangement.appels[1].cle, c.cles[4]);
        // Right after a click on a row, a double-click on empty space opens
        // that row's purchase, though its first click let go of the row.
        QTest::mouseClick(vue, Qt::LeftButton, {}, Centre(dlg.m_Liste, 5));
        DoubleClic(vue, vide);
        QCOMPARE(dlg.m_Liste->selectionModel()->selectedRows().size(), 0);
        QCOMPARE(rangement.appels.size(), 3);
        QCOMPARE(rangement.appels[2].cle, c.cles[5]);
        QCOMPARE(rangement.appels[2].mode, QString("Visualisation"));
        // A change of type forgets it, and a double-click on empty space
        // then opens nothing.
        QVERIFY(Choisit(dlg.m_CbVin, "Jura"));
        QCOMPARE(dlg.m_IndexVin, QString());
        DoubleClic(vue, vide);
        QCOMPARE(rangement.appels.size(), 3);
        // The same while the row clicked is still selected: the view lets
        // go of it only after its release, and nothing opens either.
        QTest::mouseClick(vue, Qt::LeftButton, {}, Centre(dlg.m_Liste, 3));
        QCOMPARE(dlg.m_IndexVin, QString::number(c.cles[3]));
        QVERIFY(Choisit(dlg.m_CbVin, "Bordeaux Rouge"));
        QCOMPARE(dlg.m_IndexVin, QString());
        QCOMPARE(dlg.m_Liste->selectionModel()->selectedRows().size(), 1);
        DoubleClic(vue, vide);
        QCOMPARE(rangement.appels.size(), 3);
        QCOMPARE(dlg.m_IndexVin, QString());
        QCOMPARE(dlg.m_EIndexVin->text(), QString());
    }

    void largeurs()
    {
        // A column is as wide as its widest text in the list's font, not its
        // longest: capitals take more room than as many small letters.
        Cave c;
        Fixture::Achat a;
        a.relType = Fixture::AjouteType("Alsace", "Riesling", "1");
        const QString capitales = QStringLiteral("DEUXIÈME GRAND CRU CLASSÉ");
        const QString petites = QStringLiteral("vieilles vignes, l'île fine");
        for (const QString& cru : {capitales, petites}) {
            a.nom = cru.left(4);
            a.cru = cru;
            a.proprietaire = cru;
            Fixture::AjouteAchat(a);
        }
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        dlg.resize(1000, 600);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QFontMetrics fm = dlg.m_Liste->fontMetrics();
        QVERIFY(petites.size() > capitales.size());
        QVERIFY(fm.horizontalAdvance(capitales) > fm.horizontalAdvance(petites) + 20);
        QVERIFY(Choisit(dlg.m_CbVin, "Alsace"));
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        QCOMPARE(Lignes(dlg.m_Liste), 2);
        for (int col : {1, 2})
            QVERIFY2(dlg.m_Liste->columnWidth(col) > fm.horizontalAdvance(capitales), qPrintable(QString::number(col)));
        // Every text of every row fits its column.
        QTest::mouseClick(dlg.m_BInit, Qt::LeftButton);
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        for (int i = 0; i < Lignes(dlg.m_Liste); ++i)
            for (int col = 1; col < 8; ++col)
                QVERIFY(dlg.m_Liste->columnWidth(col) > fm.horizontalAdvance(Texte(dlg.m_Liste, i, col)));
        Fixture::Capture(&dlg, "recherche-largeurs");
    }

    // The dialog is wide enough for its columns, within the screen: it opens
    // so, and a search whose texts widen the columns widens it, never
    // past the screen, where a dialog that was shown at the right of the
    // screen stays whole. "depart" narrows the dialog first (the tests'
    // screen is 800 pixels wide); "nom" is the name of the one purchase.
    void largeurDuDialogue_data()
    {
        QTest::addColumn<int>("depart");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("entier");
        QTest::newRow("à l'ouverture") << 0 << QString() << true;
        QTest::newRow("colonnes élargies") << 480 << QStringLiteral("Château Lynch-Bages") << true;
        QTest::newRow("nom plus large que l'écran") << 0 << QString(255, QLatin1Char('W')) << false;
    }
    void largeurDuDialogue()
    {
        QFETCH(int, depart);
        QFETCH(QString, nom);
        QFETCH(bool, entier);
        Fixture::BaseOuverte base;
        Fixture::Achat a;
        a.relType = Fixture::AjouteType("Bordeaux Rouge", "Pauillac", "0");
        a.nom = nom;
        Fixture::AjouteAchat(a);
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        if (depart)
            dlg.resize(depart, dlg.height());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QRect dispo = dlg.screen()->availableGeometry();
        dlg.move(dispo.right() - dlg.frameGeometry().width(), dispo.top());
        QTRY_COMPARE(dlg.frameGeometry().right(), dispo.right() - 1);
        if (!nom.isEmpty()) {
            QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
            QCOMPARE(Texte(dlg.m_Liste, 0, 0), nom);
        }
        QTRY_VERIFY(dispo.contains(dlg.frameGeometry()));
        QApplication::processEvents();
        QHeaderView* h = dlg.m_Liste->header();
        const int derniere =
            h->sectionViewportPosition(ColonnesAchat::ColMillesime) + h->sectionSize(ColonnesAchat::ColMillesime);
        QCOMPARE(derniere <= dlg.m_Liste->viewport()->width(), entier);
        QCOMPARE(dlg.m_Liste->horizontalScrollBar()->isVisible(), !entier);
        if (!entier)
            QVERIFY2(dlg.frameGeometry().width() >= dispo.width() * 9 / 10, qPrintable(QString::number(dlg.width())));
        Fixture::Capture(&dlg,
                         entier ? QStringLiteral("recherche-largeur") : QStringLiteral("recherche-largeur-ecran"));
    }

    void largeurParmiBeaucoupDeTextesVoisins()
    {
        // Many texts near the widest one, the widest coming last: it still
        // fits its column.
        Cave c;
        Fixture::Achat a;
        a.relType = Fixture::AjouteType("Alsace", "Riesling", "1");
        const QString debut = QStringLiteral("Château de la Grande Maison ");
        for (int i = 0; i < 300; ++i) {
            a.cru = debut + QString::number(i).rightJustified(5, u'0');
            Fixture::AjouteAchat(a);
        }
        const QString plusLarge = debut + QStringLiteral("WWWWW");
        a.cru = plusLarge;
        Fixture::AjouteAchat(a);
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        QVERIFY(Choisit(dlg.m_CbVin, "Alsace"));
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        QCOMPARE(Lignes(dlg.m_Liste), 301);
        QCOMPARE(Texte(dlg.m_Liste, 300, 1), plusLarge);
        const QFontMetrics fm = dlg.m_Liste->fontMetrics();
        QVERIFY2(dlg.m_Liste->columnWidth(1) > fm.horizontalAdvance(plusLarge),
                 qPrintable(QString("%1 <= %2").arg(dlg.m_Liste->columnWidth(1)).arg(fm.horizontalAdvance(plusLarge))));
    }

    // A list whose texts fill more than one of the model's blocks: every
    // row reads back its own texts, on either side of where a block ends.
    void textesDeNombreusesLignes()
    {
        Cave c;
        const int type = Fixture::AjouteType("Alsace", "Riesling", "1");
        constexpr int Nb = 5000;
        // About 1.5 kB of UTF-8 a row, 7 MB in all.
        const QString nom(240, u'é'), cru(250, u'ô'), proprietaire(250, u'à');
        g_pAccesBase->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                              "INSERT INTO CAVE ([Nom vin], RelType, Proprietaire, Cru, Millesime, [Nbr Achat], Stock, "
                              "[Prix Achat], [Date Achat], Cote, Contenance) SELECT printf('%05d ', i) || ?, ?, "
                              "? || i, ?, 2000, 6, i % 7, 60, '05/11/2016', 10, '0,75 L' FROM n",
                              {Nb, nom, type, proprietaire, cru});
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        QVERIFY(Choisit(dlg.m_CbVin, "Alsace"));
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        QCOMPARE(Lignes(dlg.m_Liste), Nb);
        for (int i = 0; i < Nb; ++i) {
            const QString n = QString::number(i + 1);
            const QStringList vus{Texte(dlg.m_Liste, i, 0), Texte(dlg.m_Liste, i, 1), Texte(dlg.m_Liste, i, 2),
                                  Texte(dlg.m_Liste, i, 3), Texte(dlg.m_Liste, i, 4), Texte(dlg.m_Liste, i, 10)};
            const QStringList attendus{n.rightJustified(5, u'0') + ' ' + nom, cru,          proprietaire + n,
                                       QString::number((i + 1) % 7),          "05/11/2016", "0,75 L"};
            if (vus != attendus)
                QFAIL(qPrintable(QString("ligne %1").arg(i)));
        }
    }

    // A new search shows its list from the first row, as a list filled anew
    // does, even when the previous one was scrolled down.
    void nouvelleRechercheEnHaut()
    {
        Cave c;
        Fixture::Achat a;
        a.relType = Fixture::AjouteType("Alsace", "Riesling", "1");
        for (int i = 0; i < 200; ++i) {
            a.nom = QStringLiteral("Vin %1").arg(i);
            Fixture::AjouteAchat(a);
        }
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(Choisit(dlg.m_CbVin, "Alsace"));
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        QCOMPARE(Lignes(dlg.m_Liste), 200);
        QApplication::processEvents();
        dlg.m_Liste->scrollToBottom();
        QApplication::processEvents();
        QVERIFY(dlg.m_Liste->verticalScrollBar()->value() > 0);
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(dlg.m_Liste->verticalScrollBar()->value(), 0);
        QCOMPARE(dlg.m_Liste->indexAt(QPoint(2, 2)).row(), 0);
    }

    void capture()
    {
        Cave c;
        CDRecherche dlg;
        QVERIFY(dlg.Initialise());
        QVERIFY(Choisit(dlg.m_CbVin, "Bordeaux Rouge"));
        QVERIFY(Choisit(dlg.m_CbAnneeDebut, "2000"));
        QVERIFY(Choisit(dlg.m_CbAnneeFin, "2005"));
        QTest::mouseClick(dlg.m_BRecherche, Qt::LeftButton);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        Fixture::Capture(&dlg, "recherche-resultats");
        // Every column shows its header whole.
        for (int col = 0; col < 8; ++col)
            QVERIFY(dlg.m_Liste->columnWidth(col) >= dlg.m_Liste->header()->sectionSizeHint(col));
    }
};

TONNELIX_TEST(TestRecherche)
#include "tst_recherche.moc"
