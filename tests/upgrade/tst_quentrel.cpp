// Quentrel: dishes, estates and wine-type characteristics from their three
// data files, run as the real program beside them, and its dialog.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "programmesmaj.h"
#include "upgrade/quentreldlg.h"

#include <QProgressBar>

using namespace ProgrammesMaj;

namespace {

const QString Plats = "\"Agneau\";\n\"Canard\";\n\"Choucroute\";\n";
const QString Domaines = "\"Château Margaux\";\"Bordeaux Rouge\"\n\"Domaine Weinbach\";\"Alsace\"\n";
const QString TypeVinMedoc = "1;BR;Bordeaux Rouge;Médoc;Cabernet;10 ans;Graves;Tannique;2005;*1,*2,;1500;16-18";
const QString TypeVinRiesling = "2;AL;Alsace;Riesling;Riesling;5 ans;Granit;Sec;2010;*3,;900;08-10";
// Names no wine type of the file: skipped without a word.
const QString TypeVinInconnu = "3;XX;Inconnu;Nulle part;a;b;c;d;e;;f;g";
const QString TypeVin = TypeVinMedoc + "\n" + TypeVinRiesling + "\n" + TypeVinInconnu + "\n";

Fichiers fichiers(const QString& plats = Plats, const QString& domaines = Domaines, const QString& typevin = TypeVin)
{
    return {{"PLATS.csv", Cp1252(plats)}, {"DOMAINES.csv", Cp1252(domaines)}, {"TYPEVIN.csv", Cp1252(typevin)}};
}
Fichiers sans(Fichiers f, const QString& nom)
{
    f.remove(nom);
    return f;
}

const QStringList PlatsEcrits{"1|Agneau", "2|Canard", "3|Choucroute"};
const QStringList DomainesEcrits{"Château Margaux|Bordeaux Rouge", "Domaine Weinbach|Alsace"};
const QString Medoc = "1|Bordeaux Rouge|Médoc|Cabernet|10 ans|Graves|Tannique|2005|*1,*2,|1500|16-18";
// The last of the two Riesling rows.
const QString Riesling = "4|Alsace|Riesling|Riesling|5 ans|Granit|Sec|2010|*3,|900|08-10";

// A cellar at 5.00 with four wine types, two of them alike; `plats` dishes
// added and numbered before the program runs.
void prepare(const QString& base, int plats)
{
    CAccesBase b(base, 1);
    for (const char* a : {"Médoc", "Pauillac"})
        b.Execute("INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', ?, '0')", {a});
    for (int i = 0; i < 2; ++i)
        b.Execute("INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Alsace', 'Riesling', '1')");
    for (int i = 1; i <= plats; ++i)
        b.Execute("INSERT INTO PLATS (Plat) VALUES (?)", {QString("Ancien %1").arg(i)});
}

QStringList plats(const QString& base)
{
    return Lignes(base, "SELECT IndexPlats, Plat FROM PLATS WHERE Plat NOT LIKE 'Ancien%' ORDER BY IndexPlats");
}
QStringList domaines(const QString& base) { return Lignes(base, "SELECT Domaine, Type FROM DOMAINES ORDER BY rowid"); }
QStringList types(const QString& base)
{
    return Lignes(base, "SELECT [Index], Type, Appellation, Raisin, Garde, Terroir, Caracteres, Millesimesremarquables, "
                        "RelPlats, Superficie, Temperature FROM TYPEVIN WHERE Raisin IS NOT NULL ORDER BY [Index]");
}

} // namespace

class TestQuentrel : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }
    void cleanup() { CDlgMiseAJour::FixeSansAttente(false); }

    void remplissage_data()
    {
        QTest::addColumn<Fichiers>("entree");
        QTest::addColumn<int>("platsAvant");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("lesPlats");
        QTest::addColumn<QStringList>("lesDomaines");
        QTest::addColumn<QStringList>("lesTypes");
        const QStringList rien;

        QTest::newRow("trois fichiers valides") << fichiers() << 0 << CodeSortie::Reussite << rien << PlatsEcrits
                                                << DomainesEcrits << QStringList{Medoc, Riesling};
        auto crlf = [](QString s) { return s.replace("\n", "\r\n"); };
        QTest::newRow("CR LF, dernière ligne sans fin")
            << fichiers(crlf(Plats), crlf(Domaines), crlf(TypeVinMedoc + "\n" + TypeVinRiesling)) << 0
            << CodeSortie::Reussite << rien << PlatsEcrits << DomainesEcrits << QStringList{Medoc, Riesling};
        QTest::newRow("douzième champ suivi d'un point-virgule")
            << fichiers(Plats, Domaines, TypeVinMedoc + ";\n") << 0 << CodeSortie::Reussite << rien << PlatsEcrits
            << DomainesEcrits << QStringList{Medoc};
        QTest::newRow("champ vide à sa place")
            << fichiers(Plats, Domaines, "1;BR;Bordeaux Rouge;Médoc;Cabernet;;Graves;Tannique;2005;;1500;16-18\n") << 0
            << CodeSortie::Reussite << rien << PlatsEcrits << DomainesEcrits
            << QStringList{"1|Bordeaux Rouge|Médoc|Cabernet||Graves|Tannique|2005||1500|16-18"};
        QTest::newRow("type et appellation sans égard à la casse")
            << fichiers(Plats, Domaines, "1;BR;BORDEAUX ROUGE;médoc;Cabernet;10 ans;Graves;Tannique;2005;*1,*2,;1500;16-18\n")
            << 0 << CodeSortie::Reussite << rien << PlatsEcrits << DomainesEcrits << QStringList{Medoc};
        // The dish numbers of the file are its lines; the dishes got the keys
        // that came after those already there.
        QTest::newRow("plats numérotés après ceux de la base")
            << fichiers() << 2 << CodeSortie::Reussite << rien << QStringList{"3|Agneau", "4|Canard", "5|Choucroute"}
            << DomainesEcrits
            << QStringList{"1|Bordeaux Rouge|Médoc|Cabernet|10 ans|Graves|Tannique|2005|*3,*4,|1500|16-18",
                           "4|Alsace|Riesling|Riesling|5 ans|Granit|Sec|2010|*5,|900|08-10"};
        QTest::newRow("fichiers vides") << fichiers("", "", "") << 0 << CodeSortie::Reussite << rien << rien << rien
                                        << rien;
        const QString ligne145 = "\"" + QString(145, 'p') + "\";";
        QTest::newRow("ligne de plat à la limite")
            << fichiers(ligne145 + "\n", "", "") << 0 << CodeSortie::Reussite << rien
            << QStringList{"1|" + QString(145, 'p')} << rien << rien;

        // Every stop leaves the file as it was, the rows of the earlier
        // files included.
        QTest::newRow("plats absent") << sans(fichiers(), "PLATS.csv") << 0 << CodeSortie::FichierAbsent
                                      << QStringList{"« PLATS.csv » est introuvable"} << rien << rien << rien;
        QTest::newRow("domaines absent") << sans(fichiers(), "DOMAINES.csv") << 0 << CodeSortie::FichierAbsent
                                         << QStringList{"« DOMAINES.csv » est introuvable"} << rien << rien << rien;
        QTest::newRow("typevin absent") << sans(fichiers(), "TYPEVIN.csv") << 0 << CodeSortie::FichierAbsent
                                        << QStringList{"« TYPEVIN.csv » est introuvable"} << rien << rien << rien;
        QTest::newRow("ligne de plat trop longue")
            << fichiers("\"Agneau\";\n\"" + QString(146, 'p') + "\";\n") << 0 << CodeSortie::FichierInvalide
            << QStringList{"« PLATS.csv », ligne 2", "trop longue (149 caractères, 148 au plus)"} << rien << rien
            << rien;
        QTest::newRow("plat sans guillemets") << fichiers("\"Agneau\";\nCanard;\n") << 0 << CodeSortie::FichierInvalide
                                              << QStringList{"« PLATS.csv », ligne 2", "\"plat\";"} << rien << rien
                                              << rien;
        QTest::newRow("domaine sans type") << fichiers(Plats, "\"Château Margaux\"\n") << 0
                                           << CodeSortie::FichierInvalide << QStringList{"« DOMAINES.csv », ligne 1"}
                                           << rien << rien << rien;
        QTest::newRow("onze champs") << fichiers(Plats, Domaines, "1;BR;Bordeaux Rouge;Médoc;a;b;c;d;e;*1,;1500\n") << 0
                                     << CodeSortie::FichierInvalide
                                     << QStringList{"« TYPEVIN.csv », ligne 1", "12 champs", "elle en a 11"} << rien
                                     << rien << rien;
        QTest::newRow("champ plus long que sa place")
            << fichiers(Plats, Domaines, TypeVinMedoc + "\n1;BR;Alsace;Riesling;a;" + QString(15, 'g') + ";c;d;e;;f;g\n")
            << 0 << CodeSortie::FichierInvalide
            << QStringList{"« TYPEVIN.csv », ligne 2", "champ 6 (garde) dépasse 14 caractères"} << rien << rien << rien;
        QTest::newRow("plat inconnu") << fichiers(Plats, Domaines, "1;BR;Bordeaux Rouge;Médoc;a;b;c;d;e;*1,*4,;f;g\n")
                                      << 0 << CodeSortie::FichierInvalide
                                      << QStringList{"« TYPEVIN.csv », ligne 1", "le plat 4 ne correspond"} << rien
                                      << rien << rien;
        QTest::newRow("liste de plats mal formée")
            << fichiers(Plats, Domaines, "1;BR;Bordeaux Rouge;Médoc;a;b;c;d;e;1,2;f;g\n") << 0
            << CodeSortie::FichierInvalide << QStringList{"« TYPEVIN.csv », ligne 1", "*1,*2,"} << rien << rien << rien;
        QTest::newRow("valeur plus longue que sa colonne")
            << fichiers(Plats, Domaines, "1;BR;Bordeaux Rouge;Médoc;" + QString(202, 'r') + ";b;c;d;e;;f;g\n") << 0
            << CodeSortie::EcritureRefusee << QStringList{"Impossible de modifier ce vin"} << rien << rien << rien;
    }
    void remplissage()
    {
        QFETCH(Fichiers, entree);
        QFETCH(int, platsAvant);
        QFETCH(int, code);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, lesPlats);
        QFETCH(QStringList, lesDomaines);
        QFETCH(QStringList, lesTypes);

        Fixture::FichierBase f("5.00");
        prepare(f.Chemin(), platsAvant);
        EcritFichiers(f.Dossier(), entree);
        const Resultat r = Lance(CopieProgramme("Quentrel", f.Dossier()));
        QCOMPARE(r.code, code);
        QVERIFY(Contient(r.erreurs, messages));
        if (code == CodeSortie::Reussite)
            QVERIFY2(!r.erreurs.contains("Erreur"), qPrintable(r.erreurs));
        QCOMPARE(plats(f.Chemin()), lesPlats);
        QCOMPARE(domaines(f.Chemin()), lesDomaines);
        QCOMPARE(types(f.Chemin()), lesTypes);
    }

    void relanceApresUnArretSansDoublon()
    {
        Fixture::FichierBase f("5.00");
        prepare(f.Chemin(), 0);
        const QString programme = CopieProgramme("Quentrel", f.Dossier());
        EcritFichiers(f.Dossier(), fichiers(Plats, Domaines, TypeVinMedoc + "\n2;AL;Alsace\n"));
        QCOMPARE(Lance(programme).code, CodeSortie::FichierInvalide);
        QCOMPARE(plats(f.Chemin()), QStringList());
        QCOMPARE(domaines(f.Chemin()), QStringList());
        QCOMPARE(types(f.Chemin()), QStringList());

        EcritFichiers(f.Dossier(), fichiers());
        QCOMPARE(Lance(programme).code, CodeSortie::Reussite);
        // The keys start where they would have on the first run.
        QCOMPARE(plats(f.Chemin()), PlatsEcrits);
        QCOMPARE(domaines(f.Chemin()), DomainesEcrits);
        QCOMPARE(types(f.Chemin()), (QStringList{Medoc, Riesling}));
    }

    void progressionSurLesTroisFichiers()
    {
        Fixture::BaseOuverte b("5.00");
        Fixture::AjouteType("Bordeaux Rouge", "Médoc", "0");
        EcritFichiers(b.Dossier(), fichiers());
        g_Repertoire = b.Dossier() + "/";
        Fixture::Repondeur r;
        CDlgMiseAJour::FixeSansAttente(true); // a stop would not wait
        CQuentrelDlg dlg;
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        QVERIFY(r.boites.isEmpty());
        QCOMPARE(dlg.windowTitle(), QString("Quentrel"));
        QCOMPARE(dlg.findChild<QProgressBar*>("1000")->value(), 3 + 2 + 3);
        QCOMPARE(Fixture::Compte("PLATS"), 3);
    }
};

TONNELIX_TEST(TestQuentrel)
#include "tst_quentrel.moc"
