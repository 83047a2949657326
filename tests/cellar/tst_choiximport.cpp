// The import and export dialog of the handheld exchange file: what it reads
// into the cellar, what it writes, what it refuses, and that a failure
// leaves the cellar and the file as they were.
#include "cellar/cpage1.h"
#include "cellar/dchoiximport.h"
#include "cellar/fichierechange.h"
#include "commun/appli.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/colorstatic.h"
#include "core/services/boites.h"
#include "outilsachat.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>

#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

using Mode = CDChoixImport::Mode;

namespace {

// The lines of a file, CR CR LF each, in Windows-1252.
QByteArray Fichier(const QStringList& lignes)
{
    QByteArray b;
    for (const QString& l : lignes)
        b += FichierEchange::Octets(l);
    return b;
}

bool Ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

QByteArray Lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
}

// Every purchase, in the order of the table, as one text a row: its wine
// type by name, the columns an import writes.
QStringList Achats()
{
    QStringList l;
    auto rs = g_pAccesBase->OuvreRecordsetRequete(
        "SELECT CAVE.*, TYPEVIN.Type AS T, TYPEVIN.Appellation AS A FROM CAVE LEFT JOIN TYPEVIN ON TYPEVIN.[Index] = "
        "CAVE.RelType ORDER BY CAVE.rowid");
    for (; !rs->IsEOF(); rs->MoveNext())
        l << QStringList{rs->Texte("T"),          rs->Texte("A"),
                         rs->Texte("Nom vin"),    rs->Texte("Cru"),
                         rs->Texte("Millesime"),  QString::number(rs->Reel("Nbr Achat")),
                         rs->Texte("Stock"),      QString::number(rs->Reel("Prix Achat"), 'f', 2),
                         rs->Texte("Date Achat"), rs->Texte("Proprietaire") + "|" + rs->Texte("Cote")}
                 .join(" ; ");
    return l;
}

// Every column of every purchase but its key, as SQLite quotes it (NULL
// apart from '', 6.0 apart from 6), in the order of the table.
QStringList Rangees()
{
    QStringList colonnes;
    for (const QString& c : g_pAccesBase->Colonnes("CAVE"))
        if (c.compare("Index", Qt::CaseInsensitive) != 0)
            colonnes << QString("quote([%1])").arg(c);
    QStringList l;
    auto rs = g_pAccesBase->OuvreRecordsetRequete("SELECT " + colonnes.join(" || ' | ' || ")
                                                  + " AS r FROM CAVE ORDER BY rowid");
    for (; !rs->IsEOF(); rs->MoveNext())
        l << rs->Texte("r");
    return l;
}

int CleType(const QString& type, const QString& appellation)
{
    return Fixture::Valeur("SELECT [Index] FROM TYPEVIN WHERE Type = ? AND Appellation = ?", {type, appellation})
        .toInt();
}

// The starter cellar (or an empty one, quicker to make) with two
// purchases, each placed in a rack, and a view that counts the tree
// rebuilds.
struct Cave {
    explicit Cave(bool depart = true) : base(QStringLiteral("6.00"), depart) { remplit(); }
    Fixture::BaseOuverte base;
    Fixture::EspionVue vue;
    QString dossier = base.Dossier();
    QString fichier = dossier + "/pocket.txt";
    int margaux = CleType("Bordeaux Rouge", "Margaux");
    int cle1 = 0;
    int cle2 = 0;

    void remplit()
    {
        Fixture::Achat a;
        a.relType = margaux;
        a.nom = "Château Ancien";
        cle1 = Fixture::AjouteAchat(a);
        a.nom = "Clos Ancien";
        cle2 = Fixture::AjouteAchat(a);
        g_pAccesBase->Execute("INSERT INTO RAYONNAGE (Relation, Casier, [Coordonnees X], [Coordonnees Y]) VALUES "
                              "(?, 1, 1, 1), (?, 1, 2, 1), (999, 1, 3, 1)",
                              {cle1, cle2});
    }
};

const QString Ligne1 = "20040305/2001/Languedoc Rouge/Corbières//Domaine X/6/0/10.00/60.00/Euro";
const QString Ligne2 = "19991231/1990/Bordeaux/MARGAUX/Grand Cru/Château d'Yquem/12/3/10288.07/123456.78/Euro";
const QString Ligne3 = "20200201/2019/Alsace Blanc/Alsace Riesling//Cuvée €/3/3/5.00/15.00/Euro";

// A user at the real boxes, from a timer: presses the first button of the
// import and export dialog once (after avant, when given), and answers each
// box once, Yes or else OK (after surBoite, when given). Whatever happens,
// every dialog still open after a minute is closed, so that the test ends.
class Utilisateur {
public:
    explicit Utilisateur(std::function<void(CDChoixImport*)> avant = {},
                         std::function<void(QMessageBox*)> surBoite = {})
    {
        m_clics.setInterval(20);
        QObject::connect(&m_clics, &QTimer::timeout, [this, avant, surBoite] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || m_vus.contains(modal))
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                m_vus << box;
                vues << box->windowTitle() + ": " + box->text();
                if (surBoite)
                    surBoite(box);
                QAbstractButton* b = box->button(QMessageBox::Yes);
                clic(b ? b : box->button(QMessageBox::Ok));
            } else if (auto* dlg = qobject_cast<CDChoixImport*>(modal)) {
                m_vus << dlg;
                if (avant)
                    avant(dlg);
                clic(dlg->m_BOk);
            }
        });
        m_clics.start();
        m_fin.setSingleShot(true);
        QObject::connect(&m_fin, &QTimer::timeout, [] {
            while (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->done(0);
        });
        m_fin.start(60000);
    }
    // "caption: text" of each box, in order.
    QStringList vues;

private:
    // Each click waits for the timer's slot to return: a box opened by the
    // click runs its own loop, where this timer fires again.
    static void clic(QAbstractButton* b)
    {
        QTimer::singleShot(0, b, [b] { QTest::mouseClick(b, Qt::LeftButton); });
    }
    QTimer m_clics;
    QTimer m_fin;
    QList<QPointer<QWidget>> m_vus;
};

// "Château Lumière" on "Corbières" in UTF-8, then "Château Latour" with
// bytes that are no UTF-8: 0xC0 0xAF, or its line in Windows-1252.
QByteArray FichierLumiere(bool ligne1252)
{
    const QString lumiere = "20040305/2001/Languedoc Rouge/Corbières//Château Lumière/6/4/10.00/60.00/Euro";
    const QString latour = "20050101/2005/Languedoc Rouge/Corbières//Château Latour/12/12/8.00/96.00/Euro";
    QByteArray b = lumiere.toUtf8() + "\r\r\n";
    if (ligne1252)
        return b + Fichier({latour});
    return b + latour.toUtf8().replace(" Latour", " Latour \xC0\xAF") + "\r\r\n";
}

// The two answers to the question the case asks: "oui" true, then false.
void Reponses(const char* oui, const char* non)
{
    QTest::addColumn<bool>("oui");
    QTest::newRow(oui) << true;
    QTest::newRow(non) << false;
}

void Clique(CDChoixImport& dlg) { QTest::mouseClick(dlg.m_BOk, Qt::LeftButton); }

// The bytes imported, as the file RetourTxt of the folder, into the cellar
// open (in place of its purchases when remplace): the texts of the boxes
// shown, each answered Yes or OK.
const QString RetourTxt = "/retour.txt";
QStringList Importe(const QString& dossier, const QByteArray& octets, bool remplace = true)
{
    const QString fichier = dossier + RetourTxt;
    if (!Ecrit(fichier, octets))
        return {"(non écrit)"};
    Fixture::Repondeur r;
    CDChoixImport dlg(nullptr, fichier, Mode::Import);
    dlg.Initialise();
    dlg.m_RadioRemplacement->setChecked(remplace);
    Clique(dlg);
    return r.Textes();
}

} // namespace

class TestChoixImport : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Fixture::EffaceReglages();
        QLocale::setDefault(QLocale(QLocale::French));
    }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void modes_data()
    {
        // clang-format off
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("legende");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<bool>("radios");
        QTest::newRow("import") << Mode::Import << "Choix du type d'import" << "Fichier à Importer" << "&Importation" << true;
        QTest::newRow("export") << Mode::Export << "Exportation" << "Fichier à exporter" << "&Exportation" << false;
        // clang-format on
    }
    void modes()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, legende);
        QFETCH(QString, titre);
        QFETCH(QString, bouton);
        QFETCH(bool, radios);
        Cave c;
        CDChoixImport dlg(nullptr, "/home/moi/Documents/Pocket PC/cave-2024.txt", mode);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), legende);
        QCOMPARE(dlg.m_Titre->text(), titre);
        QCOMPARE(dlg.m_BOk->text(), bouton);
        QCOMPARE(dlg.m_BAnnuler->text(), QString("&Annuler"));
        QVERIFY(dlg.m_BOk->isDefault());
        QCOMPARE(dlg.m_RadioAjout->isVisible(), radios);
        QCOMPARE(dlg.m_RadioRemplacement->isVisible(), radios);
        QCOMPARE(dlg.m_RadioAjout->text(), QString("A&jout des enregistrements"));
        QCOMPARE(dlg.m_RadioRemplacement->text(), QString("&Rempacement total de la base"));
        QCOMPARE(dlg.m_RadioAjout->isChecked(), radios);
        QCOMPARE(dlg.m_Chemin->text(), QString("/home/moi/Documents/Pocket PC/cave-2024.txt"));
        QCOMPARE(dlg.m_Chemin->LitCouleurFond(), QColor(243, 244, 186));
        QCOMPARE(dlg.m_Chemin->LitCouleurTexte(), QColor(255, 0, 0));
        QCOMPARE(dlg.m_Progression->minimum(), 0);
        QCOMPARE(dlg.m_Progression->maximum(), 100);
        QCOMPARE(dlg.m_Progression->value(), 0);
        for (QWidget* w : dlg.findChildren<QWidget*>())
            QVERIFY2(!w->objectName().isEmpty() || w->inherits("QLayout"), w->metaObject()->className());
        Fixture::Capture(&dlg, QStringLiteral("choiximport-%1").arg(QTest::currentDataTag()));
        // "&Annuler" does nothing.
        QTest::mouseClick(dlg.m_BAnnuler, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(c.fichier));
        QCOMPARE(Fixture::Compte("CAVE"), 2);
    }

    void importeAjout()
    {
        Cave c;
        const QStringList avant = Achats();
        // The last: more bottles in stock than bought, which the two fields
        // allow (bottles added to a purchase raise its stock alone).
        QVERIFY(Ecrit(c.fichier, Fichier({Ligne1, Ligne2, Ligne3, Ligne3, QString(Ligne3).replace("/3/3/", "/3/5/")})));
        // The format's own type name, and the cellar's under another case.
        const int languedoc = Fixture::AjouteType("Languedoc", "Corbières", "0");
        Fixture::Repondeur r;
        CDChoixImport dlg(nullptr, c.fichier, Mode::Import);
        dlg.show();
        Clique(dlg);
        QCOMPARE(r.Textes(), QStringList{"Votre importation a été effectuée !\n5 achats importés."});
        QCOMPARE(r.boites[0].titre, QString("Information"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Information);
        QCOMPARE(r.boites[0].proprietaire, &dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_Progression->value(), 100);
        QCOMPARE(c.vue.parType, 1);
        const QStringList nouveaux{
            "Languedoc ; Corbières ; Domaine X ;  ; 2001 ; 6 ; 0 ; 60.00 ; 05/03/2004 ; |99",
            "Bordeaux Rouge ; Margaux ; Château d'Yquem ; Grand Cru ; 1990 ; 12 ; 3 ; 123456.78 ; "
            "31/12/1999 ; |99",
            "Alsace ; Alsace Riesling ; Cuvée € ;  ; 2019 ; 3 ; 3 ; 15.00 ; 01/02/2020 ; |99",
            "Alsace ; Alsace Riesling ; Cuvée € ;  ; 2019 ; 3 ; 3 ; 15.00 ; 01/02/2020 ; |99",
            "Alsace ; Alsace Riesling ; Cuvée € ;  ; 2019 ; 3 ; 5 ; 15.00 ; 01/02/2020 ; |99"};
        QCOMPARE(Achats(), avant + nouveaux);
        QCOMPARE(Fixture::Valeur("SELECT RelType FROM CAVE WHERE [Nom vin] = 'Domaine X'").toInt(), languedoc);
        const QVariantList yquem{"Château d'Yquem"};
        QCOMPARE(Fixture::Valeur("SELECT RelType FROM CAVE WHERE [Nom vin] = ?", yquem).toInt(), c.margaux);
        // Prices are doubles, and no text column is left null.
        QCOMPARE(Fixture::Valeur("SELECT [Prix Achat] FROM CAVE WHERE Millesime = 1990").toDouble(), 123456.78);
        QCOMPARE(Fixture::Valeur("SELECT count(*) FROM CAVE WHERE Cote = 99 AND (Cru IS NULL OR Proprietaire IS NULL)")
                     .toInt(),
                 0);
        QCOMPARE(Fixture::Compte("RAYONNAGE"), 3);
    }

    // After an import or an export, the tree is rebuilt as the view shows
    // it: by year when its " Année" button is checked.
    void arbreParAnnee_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("import") << Mode::Import;
        QTest::newRow("export") << Mode::Export;
    }
    void arbreParAnnee()
    {
        QFETCH(Mode, mode);
        Cave c;
        c.vue.annee = true;
        if (mode == Mode::Import)
            QVERIFY(Ecrit(c.fichier, Fichier({Ligne2})));
        Fixture::Repondeur r;
        CDChoixImport dlg(nullptr, c.fichier, mode);
        dlg.Initialise();
        Clique(dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(c.vue.parAnnee, 1);
        QCOMPARE(c.vue.parType, 0);
    }

    void remplacement_data() { Reponses("confirmé", "refusé"); }
    void remplacement()
    {
        QFETCH(bool, oui);
        Cave c;
        const QStringList avant = Achats();
        QVERIFY(Ecrit(c.fichier, Fichier({Ligne2, Ligne3, Ligne2})));
        Fixture::Repondeur r;
        r.reponses << (oui ? QMessageBox::Yes : QMessageBox::No);
        CDChoixImport dlg(nullptr, c.fichier, Mode::Import);
        dlg.show();
        dlg.m_RadioRemplacement->click();
        Clique(dlg);
        QCOMPARE(r.boites[0].texte,
                 QString("Tous les achats de votre cave et la place de leurs bouteilles dans les casiers vont être "
                         "supprimés, puis remplacés par les 3 achats du fichier.\nVoulez-vous continuer ?"));
        QCOMPARE(r.boites[0].boutons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(r.boites[0].titre, QString("Attention !"));
        if (!oui) {
            QCOMPARE(r.boites.size(), 1);
            QVERIFY(dlg.isVisible());
            QCOMPARE(Achats(), avant);
            QCOMPARE(Fixture::Compte("RAYONNAGE"), 3);
            QCOMPARE(c.vue.parType, 0);
            return;
        }
        QCOMPARE(r.boites[1].texte, QString("Votre importation a été effectuée !\n3 achats importés."));
        QCOMPARE(Fixture::Compte("CAVE"), 3);
        QCOMPARE(Achats().at(1), "Alsace ; Alsace Riesling ; Cuvée € ;  ; 2019 ; 3 ; 3 ; 15.00 ; 01/02/2020 ; |99");
        // The old purchases' bottles leave the racks; no new purchase takes
        // their cells. A cell of a purchase deleted long ago is not theirs.
        QCOMPARE(Fixture::Valeur("SELECT group_concat(Relation) FROM RAYONNAGE").toString(), QString("999"));
        const QVariantList anciens{c.cle1, c.cle2};
        QCOMPARE(Fixture::Valeur("SELECT count(*) FROM CAVE WHERE [Index] IN (?, ?)", anciens).toInt(), 0);
        QCOMPARE(c.vue.parType, 1);
    }

    // The first line decides whether the file is an exchange file at all;
    // the box says what is wrong with it.
    void structureMauvaise_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("remplace");
        QTest::addColumn<QString>("raison");
        const auto ligne1 = [](const QString& de, const QByteArray& vers) {
            QByteArray b = Fichier({Ligne2, Ligne3});
            b.replace(FichierEchange::Octets(de).chopped(3), vers);
            return b;
        };
        QTest::newRow("millésime 0") << Fichier({QString(Ligne2).replace("/1990/", "/0/"), Ligne3}) << true
                                     << "ligne 1 : millésime illisible";
        QTest::newRow("fichier vide") << QByteArray() << true << "Le fichier est vide.";
        QTest::newRow("première ligne vide")
            << QByteArray("\r\n") + Fichier({Ligne2}) << false << "ligne 1 : ligne vide";
        QTest::newRow("texte quelconque")
            << QByteArray("Ceci n'est pas un fichier de cave.\n") << false << "ligne 1 : moins de 11 champs";
        QTest::newRow("octets quelconques")
            << QByteArray("\x00\xff\x81/\x9d\n\x00", 7) << true
            << "ligne 1 : des octets qui ne sont pas du texte (ni Windows-1252 ni UTF-8)";
        QTest::newRow("neuf champs") << Fichier({Ligne2.section('/', 0, 8)}) << false << "ligne 1 : moins de 11 champs";
        // What the export never writes, the import never stores.
        const QString caractere = "ligne 1 : un texte contient un caractère que le fichier ne peut pas contenir";
        QTest::newRow("NUL dans le nom") << ligne1("Château d'Yquem", QByteArray("Nul \0 char", 10)) << true
                                         << caractere;
        QTest::newRow("tabulation dans le cru") << ligne1("Grand Cru", "Grand\tCru") << false << caractere;
        QTest::newRow("0x01 dans l'appellation") << ligne1("MARGAUX", "MAR\x01GAUX") << false << caractere;
        QTest::newRow("prix total de quarante 9")
            << ligne1("/123456.78/", "/" + QByteArray(40, '9') + "/") << true
            << "ligne 1 : prix trop élevé : le montant ne peut dépasser 999999999,99";
        QTest::newRow("prix unitaire au-delà du plafond")
            << ligne1("/10288.07/", "/1000000000.00/") << false
            << "ligne 1 : prix trop élevé : le montant ne peut dépasser 999999999,99";
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE" "1\0" "9\0", 6) << false
                                << "ligne 1 : le fichier est en UTF-16 ; il doit être en Windows-1252 ou en UTF-8";
        // "Ã©" in Windows-1252 is the bytes of "é" in UTF-8: one valid UTF-8
        // sequence makes the file UTF-8, and the "è" of its first line
        // (0xE8 alone) is no UTF-8.
        QTest::newRow("Windows-1252 qui contient de l'UTF-8")
            << Fichier({QString(Ligne1).replace("Domaine X", "DomÃ©ne X"), Ligne3}) << false
            << "ligne 1 : des octets qui ne sont pas de l'UTF-8, dans un fichier en UTF-8";
        // clang-format on
    }
    void structureMauvaise()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, remplace);
        QFETCH(QString, raison);
        Cave c(false);
        const QStringList avant = Achats();
        QVERIFY(Ecrit(c.fichier, octets));
        Fixture::Repondeur r;
        CDChoixImport dlg(nullptr, c.fichier, Mode::Import);
        dlg.show();
        if (remplace)
            dlg.m_RadioRemplacement->click();
        Clique(dlg);
        QCOMPARE(r.Textes(), QStringList{"La structure du fichier n'est pas bonne !\n" + raison});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Critical);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), 0);
        QCOMPARE(Achats(), avant);
        QCOMPARE(Fixture::Compte("RAYONNAGE"), 3);
        QCOMPARE(c.vue.parType, 0);
    }

    void lignesRefusees_data() { Reponses("importées sans elles", "rien d'importé"); }
    void lignesRefusees()
    {
        QFETCH(bool, oui);
        Cave c;
        const QStringList avant = Achats();
        const QByteArray octets =
            Fichier({Ligne2, "", Ligne2.section('/', 0, 8), Ligne3,
                     QString(Ligne3).replace("Cuvée €", QString(90, 'x')), QString(Ligne3).replace("/3/3/", "/3.5/3/"),
                     QString(Ligne3).replace("Alsace Blanc", "Savoie Blanc"),
                     QString(Ligne3).replace("Cuvée €", "Clos 1/2")})
            + "20200201/2019/Alsace Blanc/Alsace Riesling//Fin/1/1/1.00/1.00/Euro";
        QVERIFY(Ecrit(c.fichier, octets));
        Fixture::Repondeur r;
        r.reponses << (oui ? QMessageBox::Yes : QMessageBox::No);
        CDChoixImport dlg(nullptr, c.fichier, Mode::Import);
        dlg.show();
        Clique(dlg);
        QCOMPARE(r.boites[0].texte,
                 QString("6 lignes du fichier « %1 » ne peuvent pas être importées :\n"
                         "ligne 2 : ligne vide\n"
                         "ligne 3 : moins de 11 champs\n"
                         "ligne 5 : ligne de plus de 147 caractères\n"
                         "ligne 6 : nombre de bouteilles achetées illisible\n"
                         "ligne 7 : le vin « Savoie Blanc » d'appellation « Alsace Riesling » n'est pas dans la liste "
                         "des types de vin\n"
                         "ligne 8 : plus de 11 champs\n\n"
                         "Les 3 autres lignes peuvent l'être. Importer ces achats sans les lignes refusées ?")
                     .arg(c.fichier));
        QCOMPARE(r.boites[0].titre, QString("Question !"));
        QCOMPARE(r.boites[0].boutons, QMessageBox::Yes | QMessageBox::No);
        if (!oui) {
            QCOMPARE(r.boites.size(), 1);
            QCOMPARE(Achats(), avant);
            QVERIFY(dlg.isVisible());
            return;
        }
        QCOMPARE(r.boites[1].texte,
                 QString("Votre importation a été effectuée !\n3 achats importés.\n"
                         "Lignes refusées : 2, 3, 5, 6, 7, 8."));
        const QStringList apres = Achats();
        QCOMPARE(apres.size(), avant.size() + 3);
        QVERIFY(apres.last().contains(" ; Fin ; "));
    }

    void aucuneLigneBonne()
    {
        Cave c;
        QVERIFY(Ecrit(c.fichier, Fichier({QString(Ligne3).replace("Alsace Riesling", "Alsace Inconnu")})));
        Fixture::Repondeur r;
        CDChoixImport dlg(nullptr, c.fichier, Mode::Import);
        dlg.Initialise();
        Clique(dlg);
        QCOMPARE(
            r.Textes(),
            QStringList{QString("Aucune ligne du fichier « %1 » ne peut être importée :\nligne 1 : le vin « Alsace "
                                "Blanc » d'appellation « Alsace Inconnu » n'est pas dans la liste des types de "
                                "vin\nRien n'a été importé.")
                            .arg(c.fichier)});
        QCOMPARE(Fixture::Compte("CAVE"), 2);
    }

    // A line the database refuses takes back the whole import, the emptying
    // of a total replacement included; the box shows once the cellar is free.
    void remplacementRepris()
    {
        Cave c;
        const QStringList avant = Achats();
        g_pAccesBase->Execute("CREATE TRIGGER refus BEFORE INSERT ON CAVE WHEN NEW.[Nom vin] = 'Refusé' "
                              "BEGIN SELECT RAISE(ABORT, 'refusé'); END");
        QVERIFY(Ecrit(c.fichier, Fichier({Ligne2, Ligne3, QString(Ligne3).replace("Cuvée €", "Refusé"), Ligne3})));
        Fixture::Repondeur r;
        bool libre = false;
        Boites::FixeRepondeurMessage([&](const Boites::Demande& d) {
            r.boites << d;
            if (d.texte == "Impossible d'écrire l'enregistrement CAVE") {
                // Another program can write: the transaction is over.
                QSqlDatabase autre = QSqlDatabase::addDatabase("QSQLITE", "autre");
                autre.setDatabaseName(c.base.Chemin());
                autre.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
                if (autre.open()) {
                    QSqlQuery q(autre);
                    libre = q.exec("BEGIN IMMEDIATE") && q.exec("ROLLBACK");
                }
                autre.close();
            }
            return d.boutons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        {
            CDChoixImport dlg(nullptr, c.fichier, Mode::Import);
            dlg.show();
            dlg.m_RadioRemplacement->click();
            Clique(dlg);
            QCOMPARE(r.boites.size(), 2);
            QCOMPARE(r.boites[1].texte, QString("Impossible d'écrire l'enregistrement CAVE"));
            QCOMPARE(r.boites[1].titre, QString("Erreur"));
            QCOMPARE(r.boites[1].icone, QMessageBox::Warning);
            QVERIFY(libre);
            QVERIFY(dlg.isVisible());
            QCOMPARE(dlg.m_Progression->value(), 0);
        }
        QSqlDatabase::removeDatabase("autre");
        QCOMPARE(Achats(), avant);
        QCOMPARE(Fixture::Compte("RAYONNAGE"), 3);
        QCOMPARE(c.vue.parType, 0);
    }

    void fichierIntrouvable_data()
    {
        // clang-format off
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("nom"); // under the cellar's folder
        QTest::addColumn<QString>("texte");
        QTest::newRow("import d'un fichier absent")
            << Mode::Import << "/absent.txt" << "Le fichier « %1 » ne peut pas être ouvert en lecture.\nRien n'a été importé.";
        QTest::newRow("import d'un dossier")
            << Mode::Import << "/dossier" << "Le fichier « %1 » ne peut pas être ouvert en lecture.\nRien n'a été importé.";
        QTest::newRow("export dans un dossier absent")
            << Mode::Export << "/absent/pocket.txt"
            << "Le fichier « %1 » ne peut pas être écrit : vérifiez le dossier et vos droits.\nVotre cave n'a pas "
               "été exportée.";
        // clang-format on
    }
    void fichierIntrouvable()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, nom);
        QFETCH(QString, texte);
        Cave c(false);
        QDir(c.dossier).mkdir("dossier");
        const QStringList avant = Achats();
        const QString chemin = c.dossier + nom;
        Fixture::Repondeur r;
        CDChoixImport dlg(nullptr, chemin, mode);
        dlg.show();
        Clique(dlg);
        QCOMPARE(r.Textes(), QStringList{texte.arg(chemin)});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(Achats(), avant);
        QCOMPARE(c.vue.parType, 0);
    }

    void exporte()
    {
        Cave c;
        Fixture::Achat a;
        a.relType = CleType("Roussillon", "Collioure");
        a.nom = "Mas d'Été";
        a.cru = "Premier Cru";
        a.millesime = 2018;
        a.nbAchat = 0;
        a.stock = 0;
        a.prix = 123456.78;
        a.date = "09/08/2021";
        Fixture::AjouteAchat(a);
        a.relType = 9999; // no wine type: not exported
        Fixture::AjouteAchat(a);
        const QByteArray attendu = Fichier({"20161105/2015/Bordeaux Rouge/Margaux//Château Ancien/6/6/10.00/60.00/Euro",
                                            "20161105/2015/Bordeaux Rouge/Margaux//Clos Ancien/6/6/10.00/60.00/Euro",
                                            "20210809/2018/Roussillon Rouge/Collioure/Premier Cru/Mas d'Été/0/0/0.00/"
                                            "123456.78/Euro"});
        QVERIFY(attendu.contains("Ch\xe2teau") && attendu.contains("\r\r\n"));
        for (int fois = 1; fois <= 2; ++fois) {
            Fixture::Repondeur r;
            CDChoixImport dlg(nullptr, c.fichier, Mode::Export);
            dlg.show();
            Clique(dlg);
            QStringList textes{"Votre Exportation a été effectuée !\n3 achats exportés."};
            // The second time the file is there: it is replaced, once asked.
            if (fois == 2)
                textes.prepend(QString("Le fichier « %1 » existe déjà.\nVoulez-vous le remplacer par l'exportation "
                                       "de votre cave ?")
                                   .arg(c.fichier));
            QCOMPARE(r.Textes(), textes);
            QCOMPARE(r.boites.last().titre, QString("Information"));
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(Lit(c.fichier), attendu);
            // The tree is rebuilt after each export, as after an import.
            QCOMPARE(c.vue.parType, fois);
        }
        // Not replaced: the file and the dialog stay.
        QVERIFY(Ecrit(c.fichier, "ancien"));
        Fixture::Repondeur r;
        r.reponses << QMessageBox::No;
        CDChoixImport dlg(nullptr, c.fichier, Mode::Export);
        dlg.show();
        Clique(dlg);
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].boutons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(Lit(c.fichier), QByteArray("ancien"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(c.vue.parType, 2);
    }

    void exporteCaveVide()
    {
        Fixture::BaseOuverte base("6.00", true);
        Fixture::EspionVue vue;
        const QString fichier = base.Dossier() + "/vide.txt";
        Fixture::Repondeur r;
        CDChoixImport dlg(nullptr, fichier, Mode::Export);
        dlg.Initialise();
        Clique(dlg);
        QCOMPARE(r.Textes(), QStringList{"Votre Exportation a été effectuée !\n0 achat exporté."});
        QCOMPARE(Lit(fichier), QByteArray());
        QCOMPARE(vue.parType, 1);
    }

    void exporteRefus_data() { Reponses("les autres exportés", "rien d'exporté"); }
    void exporteRefus()
    {
        QFETCH(bool, oui);
        Cave c;
        Fixture::Achat a;
        a.relType = c.margaux;
        a.nom = "Clos 1/2";
        Fixture::AjouteAchat(a);
        Fixture::Repondeur r;
        r.reponses << (oui ? QMessageBox::Yes : QMessageBox::No);
        CDChoixImport dlg(nullptr, c.fichier, Mode::Export);
        dlg.show();
        Clique(dlg);
        QCOMPARE(r.boites[0].texte,
                 QString("1 achat ne peut pas être écrit dans le fichier :\n« Clos 1/2 » (Bordeaux Rouge Margaux, "
                         "millésime 2015) : un texte contient « / »\n\nExporter les 2 autres achats ?"));
        QCOMPARE(r.boites[0].titre, QString("Question !"));
        if (!oui) {
            QVERIFY(!QFile::exists(c.fichier));
            QVERIFY(dlg.isVisible());
            return;
        }
        QCOMPARE(FichierEchange::Lignes(Lit(c.fichier)).size(), 2);
        QVERIFY(!Lit(c.fichier).contains("Clos 1"));
    }

    // Many purchases the file cannot hold: the box names the first fifteen
    // and counts the others; the one left is exported, the bar full.
    void exporteRefusNombreux()
    {
        Cave c;
        g_pAccesBase->Execute("DELETE FROM CAVE");
        Fixture::Achat a;
        a.relType = c.margaux;
        for (int i = 1; i <= 17; ++i) {
            a.nom = QString("Clos %1/2").arg(i);
            Fixture::AjouteAchat(a);
        }
        a.nom = "Château Ancien";
        Fixture::AjouteAchat(a);
        Fixture::Repondeur r;
        r.reponses << QMessageBox::Yes;
        CDChoixImport dlg(nullptr, c.fichier, CDChoixImport::Mode::Export);
        dlg.show();
        Clique(dlg);
        QStringList noms;
        for (int i = 1; i <= 15; ++i)
            noms << QString("« Clos %1/2 » (Bordeaux Rouge Margaux, millésime 2015) : un texte contient « / »").arg(i);
        QCOMPARE(r.Textes(),
                 (QStringList{QString("17 achats ne peuvent pas être écrits dans le fichier :\n%1\n… et "
                                      "2 autres\n\nExporter l'autre achat ?")
                                  .arg(noms.join('\n')),
                              "Votre Exportation a été effectuée !\n1 achat exporté."}));
        QCOMPARE(Lit(c.fichier),
                 Fichier({"20161105/2015/Bordeaux Rouge/Margaux//Château Ancien/6/6/10.00/60.00/Euro"}));
        QCOMPARE(dlg.m_Progression->value(), 100);
    }

    // What one cellar exports, another reads back the same.
    void allerRetour()
    {
        QStringList parti;
        QByteArray octets;
        {
            Fixture::BaseOuverte depart("6.00", true);
            Fixture::EspionVue vue;
            const auto achat = [](const QString& type, const QString& appellation, const QString& nom,
                                  const QString& cru, int stock, double nb, double prix) {
                Fixture::Achat a;
                a.relType = CleType(type, appellation);
                QVERIFY(a.relType);
                a.nom = nom;
                a.cru = cru;
                a.stock = stock;
                a.nbAchat = nb;
                a.prix = prix;
                a.cote = 99;
                Fixture::AjouteAchat(a);
            };
            // The first purchase is drunk out.
            achat("Languedoc Rouge", "Corbières", "Château de l'Œil", "", 0, 6, 54.3);
            achat("Alsace", "Crémant d'Alsace", "Cuvée « Été »", "Grand Cru", 4, 12, 123456.78);
            achat("Roussillon", "Collioure", "Mas", "Cru Bourgeois", 1, 1, 0);
            achat("Bordeaux Rouge", "Saint-Émilion Grand Cru", "Ôde", "Premier Grand Cru Classé", 2, 3, 100000.01);
            parti = Achats();
            const QString fichier = depart.Dossier() + "/aller.txt";
            Fixture::Repondeur r;
            CDChoixImport dlg(nullptr, fichier, Mode::Export);
            dlg.Initialise();
            Clique(dlg);
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            octets = Lit(fichier);
        }
        Fixture::BaseOuverte arrivee("6.00", true);
        Fixture::EspionVue vue;
        QCOMPARE(Importe(arrivee.Dossier(), octets).size(), 2);
        QCOMPARE(Achats(), parti);
        QCOMPARE(Achats().first().section(" ; ", 6, 6), QString("0"));
    }

    // Whatever the export writes, the import reads back as the same
    // purchase: the cellar exported, then read in place of another cellar's
    // purchases, gives the same rows, column for column.
    void allerRetourCave()
    {
        // The purchases of the edges, in the columns the file carries (the
        // others as an import leaves them); the first one has no date.
        const auto remplit = [] {
            const int languedoc = Fixture::AjouteType("Languedoc", "Corbières", "0");
            const int cahors = Fixture::AjouteType("Cahors", "Cahors", "0");
            const QVariant sansDate;
            const QList<QVariantList> achats{
                {"Château de l'Œil", languedoc, 2001, "", 6.0, 0, sansDate, 54.3},
                {"Clos d'Œuf €", cahors, 1998, "Cru d'Ô", 0.0, 0, "29/02/2000", 12.5},
                {"L'Été", CleType("Alsace", "Crémant d'Alsace"), 2019, "Grand Cru", 12.0, 4, "31/12/2023", 123456.78},
                {"Mas « Été »", CleType("Roussillon", "Collioure"), 1, "", 1.0, 1, "01/01/0001", 0.0},
                {"Œnothèque €", CleType("Bordeaux Rouge", "Margaux"), 32767, "Premier Grand Cru Classé", 32767.0, 32767,
                 "15/08/2024", 999999999.99},
                {"", CleType("Bordeaux Rouge", "Bordeaux"), 2010, "", 3.0, 2, sansDate, 0.01},
                // More in stock than bought: the two fields are apart.
                {"Clos des Ajouts", CleType("Bordeaux Rouge", "Margaux"), 2016, "", 6.0, 18, "10/10/2020", 90.0},
                {"Sans achat", CleType("Bordeaux Rouge", "Margaux"), 2017, "", 0.0, 32767, "11/10/2020", 0.0},
            };
            for (QVariantList a : achats) {
                a.insert(2, "");
                a.insert(3, 99);
                g_pAccesBase->Execute("INSERT INTO CAVE ([Nom vin], RelType, Proprietaire, Cote, Millesime, Cru, "
                                      "[Nbr Achat], Stock, [Date Achat], [Prix Achat]) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                      "?, ?, ?)",
                                      a);
            }
        };
        QStringList parti;
        QByteArray octets;
        {
            Fixture::BaseOuverte depart("6.00", true);
            Fixture::EspionVue vue;
            remplit();
            parti = Rangees();
            QCOMPARE(parti.size(), 8);
            const QString fichier = depart.Dossier() + "/aller.txt";
            Fixture::Repondeur r;
            CDChoixImport dlg(nullptr, fichier, Mode::Export);
            dlg.Initialise();
            Clique(dlg);
            QCOMPARE(r.Textes(), QStringList{"Votre Exportation a été effectuée !\n8 achats exportés."});
            octets = Lit(fichier);
        }
        QVERIFY2(octets.startsWith("/2001/Languedoc Rouge/Corbi\xe8res//Ch\xe2teau de l'\x8c"
                                   "il/6/0/9.05/54.30/Euro\r\r\n"),
                 octets.constData());
        // The copy: the same wine types, other purchases, replaced.
        Fixture::BaseOuverte arrivee("6.00", true);
        Fixture::EspionVue vue;
        Fixture::AjouteType("Languedoc", "Corbières", "0");
        Fixture::AjouteType("Cahors", "Cahors", "0");
        Fixture::AjouteAchat({});
        QCOMPARE(Importe(arrivee.Dossier(), octets).value(1),
                 QString("Votre importation a été effectuée !\n8 achats importés."));
        QCOMPARE(Rangees(), parti);
    }

    // A file written in UTF-8 (with or without its mark) reads as UTF-8; a
    // Windows-1252 one as Windows-1252, whatever its bytes look like.
    void codes_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("nom");
        const QString ligne = "20040305/2001/Bordeaux/Saint-Émilion Grand Cru/Premier Grand Cru Classé/Château "
                              "Test/6/6/10.00/60.00/Euro\r\n";
        QTest::newRow("UTF-8") << ligne.toUtf8() + ligne.toUtf8() << "Château Test";
        QTest::newRow("UTF-8 avec sa marque") << "\xEF\xBB\xBF" + ligne.toUtf8() + ligne.toUtf8() << "Château Test";
        QTest::newRow("Windows-1252") << Fichier({ligne.trimmed(), ligne.trimmed()}) << "Château Test";
    }
    void codes()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, nom);
        Cave c(false);
        Fixture::AjouteType("Bordeaux Rouge", "Saint-Émilion Grand Cru", "0");
        QVERIFY(Ecrit(c.fichier, octets));
        Fixture::Repondeur r;
        CDChoixImport dlg(nullptr, c.fichier, Mode::Import);
        dlg.Initialise();
        Clique(dlg);
        QCOMPARE(r.Textes(), QStringList{"Votre importation a été effectuée !\n2 achats importés."});
        QCOMPARE(Fixture::Valeur("SELECT group_concat(Cru, '|') FROM CAVE WHERE Millesime = 2001").toString(),
                 QString("Premier Grand Cru Classé|Premier Grand Cru Classé"));
        QCOMPARE(Fixture::Valeur("SELECT [Nom vin] FROM CAVE WHERE Millesime = 2001 ORDER BY rowid").toString(), nom);
    }

    // A file that holds valid UTF-8 is read as UTF-8: a line with bytes that
    // are not UTF-8 is refused alone, and the others are imported as
    // written (not garbled as Windows-1252, nor refused for a wine type
    // that "CorbiÃ¨res" is not).
    void utf8MalForme_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("remplace");
        QTest::newRow("C0 AF, ajout") << FichierLumiere(false) << false;
        QTest::newRow("C0 AF, remplacement") << FichierLumiere(false) << true;
        QTest::newRow("une ligne en Windows-1252") << FichierLumiere(true) << false;
    }
    void utf8MalForme()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, remplace);
        Cave c(false);
        const int corbieres = Fixture::AjouteType("Languedoc", "Corbières", "0");
        const QStringList vues = Importe(c.dossier, octets, remplace);
        QStringList textes{QString("1 ligne du fichier « %1 » ne peut pas être importée :\nligne 2 : des octets qui ne "
                                   "sont pas de l'UTF-8, dans un fichier en UTF-8\n\nUne ligne peut l'être. Importer "
                                   "ces achats sans la ligne refusée ?")
                               .arg(c.dossier + RetourTxt),
                           "Votre importation a été effectuée !\n1 achat importé.\nLigne refusée : 2."};
        if (remplace)
            textes.insert(1,
                          "Tous les achats de votre cave et la place de leurs bouteilles dans les casiers vont être "
                          "supprimés, puis remplacés par l'achat du fichier.\nVoulez-vous continuer ?");
        QCOMPARE(vues, textes);
        QCOMPARE(Fixture::Valeur("SELECT count(*) FROM CAVE WHERE [Nom vin] = ? AND RelType = ?",
                                 {"Château Lumière", corbieres})
                     .toInt(),
                 1);
        QCOMPARE(Fixture::Compte("CAVE"), remplace ? 1 : 3);
        QCOMPARE(Fixture::Valeur("SELECT count(*) FROM CAVE WHERE [Nom vin] LIKE '%Latour%'").toInt(), 0);
    }

    // Neither a pipe nor an endless device is read: refused before it is
    // opened, at once (a pipe would block the opening for ever). A file too
    // large is refused at once with its size.
    void sourcesRefusees_data()
    {
        QTest::addColumn<QString>("nom"); // under the cellar's folder, or a path
        QTest::addColumn<QString>("texte");
        const QString pasOrdinaire = "« %1 » n'est pas un fichier ordinaire (c'est un tube, un périphérique ou une "
                                     "prise) : il ne peut pas être importé.\nRien n'a été importé.";
        QTest::newRow("tube nommé") << "tube" << pasOrdinaire;
        QTest::newRow("lien vers un tube") << "lien" << pasOrdinaire;
        QTest::newRow("/dev/zero") << "/dev/zero" << pasOrdinaire;
        // The cellar and the engine's files beside it are never opened
        // here (closed, their descriptor would let go of the engine's locks).
        const QString illisible = "Le fichier « %1 » ne peut pas être ouvert en lecture.\nRien n'a été importé.";
        QTest::newRow("la cave") << "Tonnelix.mdb" << illisible;
        QTest::newRow("mémoire partagée de la cave") << "Tonnelix.mdb-shm" << illisible;
        QTest::newRow("trop gros")
            << "gros.txt"
            << "Le fichier « %1 » fait %2 octets (32,0 Mo) : un fichier d'échange ne dépasse pas %3 octets (32,0 "
               "Mo).\nRien n'a été importé.";
    }
    void sourcesRefusees()
    {
        QFETCH(QString, nom);
        QFETCH(QString, texte);
        Cave c(false);
        const QString tube = c.dossier + "/tube";
        QCOMPARE(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
        QVERIFY(QFile::link(tube, c.dossier + "/lien"));
        QFile gros(c.dossier + "/gros.txt");
        QVERIFY(gros.open(QIODevice::WriteOnly) && gros.write(Fichier({Ligne2})) > 0);
        QVERIFY(gros.resize(FichierEchange::TailleMax + 1)); // sparse: made at once
        gros.close();
        const QStringList avant = Achats();
        const QString chemin = nom.startsWith('/') ? nom : c.dossier + "/" + nom;
        const QString shm = c.base.Chemin() + "-shm";
        const int verrous = Fixture::Verrous(shm);
        QVERIFY(verrous > 0);
        Fixture::Repondeur r;
        CDChoixImport dlg(nullptr, chemin, Mode::Import);
        dlg.show();
        QElapsedTimer chrono;
        chrono.start();
        Clique(dlg);
        QVERIFY2(chrono.elapsed() < 2000, qPrintable(QString::number(chrono.elapsed())));
        const QString attendu = texte.contains("%2")
            ? texte.arg(chemin, QLocale().toString(FichierEchange::TailleMax + 1),
                        QLocale().toString(FichierEchange::TailleMax))
            : texte.arg(chemin);
        QCOMPARE(r.Textes(), QStringList{attendu});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(Achats(), avant);
        QCOMPARE(Fixture::Verrous(shm), verrous);
    }

    // The 10 MB file of one good line and five million bad ones: read as a
    // stream, its boxes list the first refusals and count the others, in
    // bounded time and memory.
    void millionsDeLignesRefusees()
    {
        Cave c;
        {
            QFile f(c.fichier);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Fichier({Ligne2}));
            const QByteArray x = QByteArray("x\n").repeated(1 << 16);
            for (int i = 0; i < 80; ++i)
                f.write(x);
        }
        const int nbX = 80 << 16; // 5,242,880
        struct rusage avant {};
        getrusage(RUSAGE_SELF, &avant);
        Fixture::Repondeur r;
        CDChoixImport dlg(nullptr, c.fichier, Mode::Import);
        dlg.show();
        QElapsedTimer chrono;
        chrono.start();
        Clique(dlg);
        const qint64 ms = chrono.elapsed();
        struct rusage apres {};
        getrusage(RUSAGE_SELF, &apres);
        // CPU time, not the clock: on a loaded machine the clock also counts
        // the time other programs had.
        const auto msCpu = [](const struct rusage& u) {
            return (qint64(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1000
                + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
        };
        const qint64 cpu = msCpu(apres) - msCpu(avant);
        qInfo("10 MB file: %lld ms (CPU %lld ms), peak memory %ld MB (before %ld MB)", ms, cpu, apres.ru_maxrss / 1024,
              avant.ru_maxrss / 1024);
        QStringList premieres;
        QStringList numeros;
        for (int l = 2; l <= 16; ++l) {
            premieres << QString("ligne %1 : moins de 11 champs").arg(l);
            numeros << QString::number(l);
        }
        QCOMPARE(r.Textes(),
                 (QStringList{QString("%1 lignes du fichier « %2 » ne peuvent pas être importées :\n%3\n… et %4 "
                                      "autres\n\nUne ligne peut l'être. Importer ces achats sans les lignes refusées ?")
                                  .arg(nbX)
                                  .arg(c.fichier, premieres.join('\n'))
                                  .arg(nbX - 15),
                              QString("Votre importation a été effectuée !\n1 achat importé.\nLignes refusées : %1 … "
                                      "et %2 autres.")
                                  .arg(numeros.join(", "))
                                  .arg(nbX - 15)}));
        QCOMPARE(Fixture::Compte("CAVE"), 3);
        // Generous: the sanitizers slow every line down many times.
        QVERIFY2(cpu < 120000, qPrintable(QString::number(cpu)));
        // The file is never held whole, nor its lines. (The address
        // sanitizer keeps freed memory aside: its figures say nothing.)
#ifndef __SANITIZE_ADDRESS__
        QVERIFY2(apres.ru_maxrss - avant.ru_maxrss < 100 * 1024, qPrintable(QString::number(apres.ru_maxrss)));
#endif
    }

    // The lines are checked, then read again to be written: a file changed
    // in between (while the question is asked) is not imported at all.
    void fichierChangeEntreTemps()
    {
        Cave c;
        const QStringList avant = Achats();
        QVERIFY(Ecrit(c.fichier, Fichier({Ligne2, "", Ligne3})));
        Fixture::Repondeur r;
        QStringList textes;
        Boites::FixeRepondeurMessage([&](const Boites::Demande& d) {
            textes << d.texte;
            if (textes.size() == 1)
                Ecrit(c.fichier, Fichier({Ligne3, "", Ligne3}));
            return d.boutons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        CDChoixImport dlg(nullptr, c.fichier, Mode::Import);
        dlg.show();
        Clique(dlg);
        QCOMPARE(textes.size(), 2);
        QCOMPARE(textes[1],
                 QString("Le fichier « %1 » a changé pendant son importation.\nRien n'a été importé.").arg(c.fichier));
        QVERIFY(dlg.isVisible());
        QCOMPARE(Achats(), avant);
        QCOMPARE(c.vue.parType, 0);
    }

    // The bar moves a few times a second at most, however many lines.
    void progressionBornee()
    {
        Cave c;
        QStringList lignes;
        for (int i = 0; i < 3000; ++i)
            lignes << Ligne3;
        QVERIFY(Ecrit(c.fichier, Fichier(lignes)));
        Fixture::Repondeur r;
        CDChoixImport dlg(nullptr, c.fichier, Mode::Import);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        int valeurs = 0;
        connect(dlg.m_Progression, &QProgressBar::valueChanged, [&] { ++valeurs; });
        QElapsedTimer chrono;
        chrono.start();
        Clique(dlg);
        const qint64 ms = chrono.elapsed();
        QCOMPARE(r.Textes(), QStringList{"Votre importation a été effectuée !\n3000 achats importés."});
        QCOMPARE(dlg.m_Progression->value(), 100);
        QVERIFY2(valeurs <= ms / CDChoixImport::IntervalleAvanceMs + 3,
                 qPrintable(QString("%1 in %2 ms").arg(valeurs).arg(ms)));
    }

    // The export never replaces what is not a regular file, nor the cellar
    // open here (by its name, a link, a second name or its journal: it
    // would be lost while the program went on writing into the file
    // replaced), and writes its file whole: under a hidden name beside it,
    // then renamed (what a kill left of an earlier export is removed). A
    // refusal comes at once, before any question, and the cellar goes on.
    void cibleExport_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("cave"); // the name is one of the cellar's
        QTest::newRow("tube nommé") << "tube" << false;
        QTest::newRow("lien vers un tube") << "lien" << false;
        QTest::newRow("/dev/full") << "/dev/full" << false;
        QTest::newRow("/dev/zero") << "/dev/zero" << false;
        QTest::newRow("dossier") << "dossier" << false;
        QTest::newRow("la cave") << "Tonnelix.mdb" << true;
        QTest::newRow("lien vers la cave") << "lienCave.txt" << true;
        QTest::newRow("second nom de la cave") << "second.txt" << true;
        QTest::newRow("journal de la cave") << "Tonnelix.mdb-wal" << true;
    }
    void cibleExport()
    {
        QFETCH(QString, nom);
        QFETCH(bool, cave);
        Cave c;
        const QString tube = c.dossier + "/tube";
        QCOMPARE(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
        QVERIFY(QFile::link(tube, c.dossier + "/lien"));
        QVERIFY(QDir(c.dossier).mkdir("dossier"));
        QVERIFY(QFile::link(c.base.Chemin(), c.dossier + "/lienCave.txt"));
        QCOMPARE(::link(QFile::encodeName(c.base.Chemin()).constData(),
                        QFile::encodeName(c.dossier + "/second.txt").constData()),
                 0);
        const QString chemin = nom.startsWith('/') ? nom : c.dossier + "/" + nom;
        QVERIFY2(QFileInfo::exists(chemin), qPrintable(chemin));
        struct stat avant {};
        QCOMPARE(::stat(QFile::encodeName(chemin).constData(), &avant), 0);
        Fixture::Repondeur r;
        CDChoixImport dlg(nullptr, chemin, Mode::Export);
        dlg.show();
        QElapsedTimer chrono;
        chrono.start();
        Clique(dlg);
        QVERIFY2(chrono.elapsed() < 1000, qPrintable(QString::number(chrono.elapsed())));
        QCOMPARE(r.Textes(),
                 QStringList{(cave ? QString("« %1 » est un fichier de votre cave, ouverte dans Tonnelix : "
                                             "l'exportation ne peut pas l'écrire à sa place.")
                                   : QString("« %1 » n'est pas un fichier ordinaire (c'est un dossier, un "
                                             "tube ou un périphérique) : l'exportation ne peut pas "
                                             "l'écrire."))
                                 .arg(chemin)
                             + "\nVotre cave n'a pas été exportée."});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QVERIFY(dlg.isVisible());
        struct stat apres {};
        QCOMPARE(::stat(QFile::encodeName(chemin).constData(), &apres), 0);
        QCOMPARE(apres.st_ino, avant.st_ino);
        QCOMPARE(apres.st_mode, avant.st_mode);
        QCOMPARE(Fixture::CaveVivante({"Château Ancien", "Clos Ancien"}), QString());
    }
    void exportEntier()
    {
        Cave c;
        // A file a kill left behind, and a link that must keep its target.
        const QString reste = c.dossier + "/.cible.txt.Tonnelix-AbC123";
        QVERIFY(Ecrit(reste, "moitié"));
        const QString cible = c.dossier + "/cible.txt";
        QVERIFY(Ecrit(cible, "ancien"));
        QVERIFY(QFile::setPermissions(cible, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(QFile::link(cible, c.fichier));
        struct stat avant {};
        QCOMPARE(::stat(QFile::encodeName(cible).constData(), &avant), 0);
        Fixture::Repondeur r;
        CDChoixImport dlg(nullptr, c.fichier, Mode::Export);
        dlg.Initialise();
        Clique(dlg);
        QCOMPARE(r.Textes().last(), QString("Votre Exportation a été effectuée !\n2 achats exportés."));
        QCOMPARE(FichierEchange::Lignes(Lit(cible)).size(), 2);
        QCOMPARE(QFileInfo(c.fichier).symLinkTarget(), cible);
        struct stat apres {};
        QCOMPARE(::stat(QFile::encodeName(cible).constData(), &apres), 0);
        QVERIFY(apres.st_ino != avant.st_ino); // a new file renamed in place
        QCOMPARE(QFile::permissions(cible),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        QCOMPARE(QDir(c.dossier).entryList({".*Tonnelix-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A screen reader hears the heading and the path itself.
    void cheminAccessible()
    {
        Cave c(false);
        CDChoixImport dlg(nullptr, "/home/moi/Pocket PC/cave.txt", Mode::Import);
        dlg.show();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(dlg.m_Chemin);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QString("Fichier à Importer"));
        QCOMPARE(a->text(QAccessible::Description), QString("/home/moi/Pocket PC/cave.txt"));
    }

    // Both roads with the real boxes, answered as a user does.
    void vraiesBoites_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<int>("mauvaises"); // bad lines of the file
        QTest::newRow("import") << Mode::Import << 1;
        QTest::newRow("export") << Mode::Export << 1;
        // Its boxes stay within the screen, their buttons in reach.
        QTest::newRow("import de 20 000 lignes refusées") << Mode::Import << 20000;
    }
    void vraiesBoites()
    {
        QFETCH(Mode, mode);
        QFETCH(int, mauvaises);
        Cave c;
        QVERIFY(Ecrit(c.fichier, Fichier(QStringList{Ligne2} + QStringList(mauvaises, "") + QStringList{Ligne3})));
        const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
        QStringList horsEcran;
        int rang = 0;
        Utilisateur u(
            [&](CDChoixImport* dlg) {
                if (mode == Mode::Import)
                    dlg->m_RadioRemplacement->click();
            },
            [&](QMessageBox* box) {
                if (box->height() > ecran.height() || box->width() > ecran.width())
                    horsEcran << box->windowTitle();
                if (mauvaises > 1)
                    Fixture::Capture(box, QStringLiteral("choiximport-refus-%1").arg(++rang));
            });
        CDChoixImport dlg(nullptr, c.fichier, mode);
        const int res = dlg.exec();
        const QStringList& vues = u.vues;
        QCOMPARE(res, int(QDialog::Accepted));
        if (mode == Mode::Export) {
            QCOMPARE(vues.size(), 2);
            QVERIFY(vues[0].startsWith("Attention !: Le fichier « " + c.fichier + " » existe déjà."));
            QCOMPARE(vues[1], QString("Information: Votre Exportation a été effectuée !\n2 achats exportés."));
            QCOMPARE(FichierEchange::Lignes(Lit(c.fichier)).size(), 2);
            return;
        }
        QCOMPARE(vues.size(), 3);
        QCOMPARE(horsEcran, QStringList());
        QVERIFY(vues[1].startsWith("Attention !: Tous les achats"));
        if (mauvaises > 1) {
            QVERIFY(vues[0].startsWith("Question !: 20000 lignes du fichier"));
            QCOMPARE(vues[2],
                     QString("Information: Votre importation a été effectuée !\n2 achats importés.\nLignes "
                             "refusées : 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 … et 19985 "
                             "autres."));
            return;
        }
        QVERIFY(vues[0].startsWith("Question !: 1 ligne du fichier"));
        QCOMPARE(vues[2],
                 QString("Information: Votre importation a été effectuée !\n2 achats importés.\n"
                         "Ligne refusée : 2."));
        QCOMPARE(Fixture::Compte("CAVE"), 2);
        const QVariantList anciens{c.cle1, c.cle2};
        QCOMPARE(Fixture::Valeur("SELECT count(*) FROM CAVE WHERE [Index] IN (?, ?)", anciens).toInt(), 0);
    }

    // The whole program with its real boxes: the user names the cellar
    // itself as the file to export to. Told at once, before any question;
    // the dialog stays for another choice, and the cellar, whole, goes on
    // taking purchases that another program reads.
    void exportSurLaCaveVraiesBoites()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        Fixture::Achat a;
        a.relType = CleType("Bordeaux Rouge", "Margaux");
        a.nom = "Avant";
        Fixture::AjouteAchat(a);
        const QString cave = g_pAccesBase->Chemin();
        Boites::FixeRepondeurFichier([&](const Boites::DemandeFichier&) { return cave; });
        QPointer<CDChoixImport> dialogue;
        QElapsedTimer chrono;
        qint64 duree = -1;
        bool ouvertApres = false;
        QStringList vues;
        {
            Utilisateur u(
                [&](CDChoixImport* dlg) {
                    dialogue = dlg;
                    chrono.start();
                },
                [&](QMessageBox* box) {
                    duree = chrono.elapsed();
                    Fixture::Capture(box, "choiximport-export-sur-la-cave");
                });
            // Once the box is answered, the user gives up.
            QTimer abandon;
            abandon.setInterval(20);
            QObject::connect(&abandon, &QTimer::timeout, [&] {
                if (duree >= 0 && dialogue && QApplication::activeModalWidget() == dialogue) {
                    ouvertApres = dialogue->isVisible();
                    dialogue->reject();
                }
            });
            abandon.start();
            appli.Frame()->ExecuteCommande(32787);
            vues = u.vues;
        }
        Boites::FixeRepondeurFichier({});
        QCOMPARE(vues,
                 QStringList{QString("Erreur: « %1 » est un fichier de votre cave, ouverte dans Tonnelix : "
                                     "l'exportation ne peut pas l'écrire à sa place.\nVotre cave n'a pas été "
                                     "exportée.")
                                 .arg(cave)});
        QVERIFY2(duree >= 0 && duree < 1000, qPrintable(QString::number(duree)));
        QVERIFY(ouvertApres);
        QCOMPARE(Fixture::CaveVivante({"Avant"}), QString());
    }

    // The whole program with its real boxes: a UTF-8 file whose second line
    // holds bytes that are no UTF-8, imported from the menu; the user
    // imports the other line and finds it in the tree as written.
    void programmeEntierUtf8()
    {
        QTemporaryDir dossier;
        const QString fichier = dossier.path() + "/cave.txt";
        QVERIFY(Ecrit(fichier, FichierLumiere(false)));
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        Boites::FixeRepondeurFichier([&](const Boites::DemandeFichier&) { return fichier; });
        QStringList vues;
        {
            int rang = 0;
            Utilisateur u({}, [&](QMessageBox* box) {
                Fixture::Capture(box, QStringLiteral("choiximport-utf8-%1").arg(++rang));
            });
            appli.Frame()->ExecuteCommande(32777);
            vues = u.vues;
        }
        Boites::FixeRepondeurFichier({});
        QCOMPARE(vues,
                 (QStringList{QString("Question !: 1 ligne du fichier « %1 » ne peut pas être importée :\nligne "
                                      "2 : des octets qui ne sont pas de l'UTF-8, dans un fichier en UTF-8\n\n"
                                      "Une ligne peut l'être. Importer ces achats sans la ligne refusée ?")
                                  .arg(fichier),
                              "Information: Votre importation a été effectuée !\n1 achat importé.\nLigne "
                              "refusée : 2."}));
        QCOMPARE(Fixture::Valeur("SELECT group_concat([Nom vin] || '|' || Cru) FROM CAVE").toString(),
                 QString("Château Lumière|"));
        QCOMPARE(Fixture::Valeur("SELECT TYPEVIN.Appellation FROM CAVE JOIN TYPEVIN ON TYPEVIN.[Index] = CAVE.RelType")
                     .toString(),
                 QString("Corbières"));
        // In the tree, by type: Rouge, FR, Languedoc Rouge, Corbières, 2001.
        QTreeWidgetItem* corbieres = nullptr;
        for (QTreeWidgetItemIterator it(appli.Vue()->Arbre()); *it; ++it)
            if ((*it)->text(0) == "Corbières")
                corbieres = *it;
        QVERIFY(corbieres);
        QCOMPARE(corbieres->childCount(), 1);
        QCOMPARE(corbieres->child(0)->text(0), QString("2001"));
        QCOMPARE(corbieres->parent()->text(0), QString("Languedoc Rouge"));
    }

    // The whole program: the cellar exported from the menu, read into a new
    // cellar (added, then replaced), seen in the tree; a damaged file told.
    void programmeEntier()
    {
        QByteArray octets;
        QString fichier;
        QTemporaryDir dossier;
        fichier = dossier.path() + "/cave.txt";
        {
            Fixture::Appli appli;
            QVERIFY(appli.Demarre());
            Fixture::Achat a;
            a.relType = CleType("Bourgogne Rouge", "Pommard");
            QVERIFY(a.relType);
            a.nom = "Clos des Épeneaux";
            a.millesime = 2012;
            Fixture::AjouteAchat(a);
            Fixture::Repondeur r;
            r.fichiers << fichier;
            Fixture::QuandDialogue([&](QWidget* w) {
                auto* dlg = qobject_cast<CDChoixImport*>(w);
                if (!dlg)
                    return false;
                Fixture::Capture(dlg, "choiximport-programme-export");
                // The whole screen: the dialog over the main window.
                (void)QTest::qWaitForWindowExposed(dlg);
                QTest::qWait(100);
                const QString ecran = Fixture::Capture(dlg, "choiximport-programme-ecran");
                dlg->screen()->grabWindow(0).save(ecran);
                QTest::mouseClick(dlg->m_BOk, Qt::LeftButton);
                return true;
            });
            appli.Frame()->ExecuteCommande(32787);
            QCOMPARE(r.fichiersDemandes.size(), 1);
            QCOMPARE(r.Textes(), QStringList{"Votre Exportation a été effectuée !\n1 achat exporté."});
            octets = Lit(fichier);
            QVERIFY(octets.contains("/Clos des \xc9peneaux/"));
        }
        for (bool remplace : {false, true}) {
            Fixture::Appli appli;
            QVERIFY(appli.Demarre());
            QTreeWidget* arbre = appli.Vue()->Arbre();
            const auto noeud = [&]() -> QTreeWidgetItem* {
                for (QTreeWidgetItemIterator it(arbre); *it; ++it)
                    if ((*it)->text(0) == "Pommard")
                        return *it;
                return nullptr;
            };
            QVERIFY(!noeud());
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
            appli.Frame()->ExecuteCommande(32777);
            QCOMPARE(r.Textes().last(), QString("Votre importation a été effectuée !\n1 achat importé."));
            QCOMPARE(Fixture::Compte("CAVE"), 1);
            QTreeWidgetItem* pommard = noeud();
            QVERIFY(pommard);
            // The purchase is listed when the user picks its vintage.
            for (QTreeWidgetItem* p = pommard; p; p = p->parent())
                p->setExpanded(true);
            QCOMPARE(pommard->childCount(), 1);
            QCOMPARE(pommard->child(0)->text(0), QString("2012"));
            arbre->setCurrentItem(pommard->child(0));
            QVERIFY(g_pPage1);
            QCOMPARE(g_pPage1->m_ListeVin->topLevelItemCount(), 1);
            QCOMPARE(g_pPage1->m_ListeVin->topLevelItem(0)->text(Cpage1::ColNom), QString("Clos des Épeneaux"));
            Fixture::Capture(appli.Frame(), QStringLiteral("choiximport-programme-arbre-%1").arg(remplace));
        }
        // A damaged file: told, and the dialog stays for another try.
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        QVERIFY(Ecrit(fichier, octets.left(octets.size() / 2)));
        Fixture::Repondeur r;
        r.fichiers << fichier;
        bool ouvert = false;
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDChoixImport*>(w);
            if (!dlg)
                return false;
            QTest::mouseClick(dlg->m_BOk, Qt::LeftButton);
            ouvert = dlg->isVisible();
            dlg->reject();
            return true;
        });
        appli.Frame()->ExecuteCommande(32777);
        QCOMPARE(r.Textes(), QStringList{"La structure du fichier n'est pas bonne !\nligne 1 : moins de 11 champs"});
        QVERIFY(ouvert);
        QCOMPARE(Fixture::Compte("CAVE"), 0);
    }
};

TONNELIX_TEST(TestChoixImport)
#include "tst_choiximport.moc"
