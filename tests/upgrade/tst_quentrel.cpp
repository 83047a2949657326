// Quentrel: dishes, estates and wine-type characteristics from their three
// data files, run as the real program beside them, and its dialog.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "programmesmaj.h"
#include "upgrade/quentreldlg.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sys/stat.h>

using namespace ProgrammesMaj;

namespace {

// The three dishes of the PLATS.csv fixture, one per line, each quoted and ended by a semicolon; a
// dish's line number is the number that TYPEVIN.csv's dish lists use for it.
const QString Plats = "\"Agneau\";\n\"Canard\";\n\"Choucroute\";\n";
// Two estates, each given as a quoted estate and a quoted wine type separated by a semicolon;
// their wine types match the two kinds of rows that prepare puts in TYPEVIN.
const QString Domaines = "\"Château Margaux\";\"Bordeaux Rouge\"\n\"Domaine Weinbach\";\"Alsace\"\n";
const QString TypeVinMedoc = "1;BR;Bordeaux Rouge;Médoc;Cabernet;10 ans;Graves;Tannique;2005;*1,*2,;1500;16-18";
const QString TypeVinRiesling = "2;AL;Alsace;Riesling;Riesling;5 ans;Granit;Sec;2010;*3,;900;08-10";
// Names no wine type of the file: skipped without a word.
const QString TypeVinInconnu = "3;XX;Inconnu;Nulle part;a;b;c;d;e;;f;g";
// Each line ends in "\n"; the row "CR LF, dernière ligne sans fin" builds its own file to test a
// last line with no ending.
const QString TypeVin = TypeVinMedoc + "\n" + TypeVinRiesling + "\n" + TypeVinInconnu + "\n";

// Each argument defaults to the valid fixture, so a row overrides only the file it is testing;
// every text is encoded with Cp1252 before it is written.
Fichiers fichiers(const QString& plats = Plats, const QString& domaines = Domaines, const QString& typevin = TypeVin)
{
    return {{"PLATS.csv", Cp1252(plats)}, {"DOMAINES.csv", Cp1252(domaines)}, {"TYPEVIN.csv", Cp1252(typevin)}};
}
// The map is taken by value, so the caller's copy keeps the removed file; this is how the "absent"
// rows lose exactly one file.
Fichiers sans(Fichiers f, const QString& nom)
{
    f.remove(nom);
    return f;
}

// Dishes are shown as "key|name", with keys 1 to 3 because prepare adds no dish when platsAvant is
// 0.
const QStringList PlatsEcrits{"1|Agneau", "2|Canard", "3|Choucroute"};
const QStringList DomainesEcrits{"Château Margaux|Bordeaux Rouge", "Domaine Weinbach|Alsace"};
// Index 1 is the first Bordeaux Rouge row that prepare inserts; the file's own first two fields
// are not stored, and the next eleven columns follow the order of types().
const QString Medoc = "1|Bordeaux Rouge|Médoc|Cabernet|10 ans|Graves|Tannique|2005|*1,*2,|1500|16-18";
// The last of the two Riesling rows.
const QString Riesling = "4|Alsace|Riesling|Riesling|5 ans|Granit|Sec|2010|*3,|900|08-10";

// A cellar at 5.00 with four wine types, two of them alike; `plats` dishes
// added and numbered before the program runs.
void prepare(const QString& base, int plats)
{
    // The rows go in this order, so the keys are Médoc 1, Pauillac 2, then the two Riesling rows 3
    // and 4; Riesling is expected at key 4, so the program must update the last matching row.
    CAccesBase b(base, 1);
    for (const char* a : {"Médoc", "Pauillac"})
        b.Execute("INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', ?, '0')", {a});
    // Two identical Alsace/Riesling rows give a duplicate match, with Etat '1' instead of the
    // Bordeaux rows' '0'.
    for (int i = 0; i < 2; ++i)
        b.Execute("INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Alsace', 'Riesling', '1')");
    // The old dishes are named "Ancien n" so that plats() can filter them out; they take the keys
    // 1 to n ahead of the file's dishes.
    for (int i = 1; i <= plats; ++i)
        b.Execute("INSERT INTO PLATS (Plat) VALUES (?)", {QString("Ancien %1").arg(i)});
}

// The LIKE filter hides prepare's old dishes, so each row compares only the dishes that the
// program wrote, together with their keys.
QStringList plats(const QString& base)
{
    return Lignes(base, "SELECT IndexPlats, Plat FROM PLATS WHERE Plat NOT LIKE 'Ancien%' ORDER BY IndexPlats");
}
QStringList domaines(const QString& base) { return Lignes(base, "SELECT Domaine, Type FROM DOMAINES ORDER BY rowid"); }
// Rows from prepare have a NULL Raisin, so only rows that the program filled are returned;
// Pauillac and the untouched Riesling at key 3 drop out.
QStringList types(const QString& base)
{
    return Lignes(base,
                  "SELECT [Index], Type, Appellation, Raisin, Garde, Terroir, Caracteres, Millesimesremarquables, "
                  "RelPlats, Superficie, Temperature FROM TYPEVIN WHERE Raisin IS NOT NULL ORDER BY [Index]");
}

} // namespace

// Runs the copied Quentrel program against temporary cellars and reads back PLATS, DOMAINES and
// TYPEVIN, and also drives CQuentrelDlg in-process with its message boxes captured.
class TestQuentrel : public QObject {
    Q_OBJECT
private slots:
    // Each test starts from cleared settings, so one test's stored choices cannot reach the next.
    void init() { Fixture::EffaceReglages(); }
    // Dialog tests set the no-wait flag, which is static to CDlgMiseAJour; resetting it keeps
    // later tests from inheriting it.
    void cleanup() { CDlgMiseAJour::FixeSansAttente(false); }

    // Each row gives the input files, the number of old dishes, the expected exit code, fragments
    // that stderr must contain, and the expected content of the three tables.
    void remplissage_data()
    {
        // clang-format off
        QTest::addColumn<Fichiers>("entree");
        QTest::addColumn<int>("platsAvant");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("lesPlats");
        QTest::addColumn<QStringList>("lesDomaines");
        QTest::addColumn<QStringList>("lesTypes");
        // An empty list serves both as "no message required" and as "table left empty".
        const QStringList rien;

        // The line of no wine type is told at the end, and is no error.
        const QStringList uneLigneSansType{"1 ligne(s) de « TYPEVIN.csv » ne correspondent à aucun type de vin",
                                           "ligne(s) 3."};
        // Success with an information message: the third TYPEVIN line names no cellar wine type,
        // so it is reported but changes nothing.
        QTest::newRow("trois fichiers valides") << fichiers() << 0 << CodeSortie::Reussite << uneLigneSansType
                                                << PlatsEcrits << DomainesEcrits << QStringList{Medoc, Riesling};
        // Turns every "\n" into a lone "\r", so the reader must accept old-style line ends.
        auto cr = [](QString s) { return s.replace("\n", "\r"); };
        QTest::newRow("fins de ligne CR seul")
            << fichiers(cr(Plats), cr(Domaines), cr(TypeVin)) << 0 << CodeSortie::Reussite << uneLigneSansType
            << PlatsEcrits << DomainesEcrits << QStringList{Medoc, Riesling};
        // The same texts as UTF-8 instead of Cp1252 must give the same tables, with the accents of
        // "Château" and "Médoc" intact.
        QTest::newRow("fichiers en UTF-8") << Fichiers{{"PLATS.csv", Plats.toUtf8()},
                                                       {"DOMAINES.csv", Domaines.toUtf8()},
                                                       {"TYPEVIN.csv", TypeVin.toUtf8()}}
                                           << 0 << CodeSortie::Reussite << uneLigneSansType << PlatsEcrits
                                           << DomainesEcrits << QStringList{Medoc, Riesling};
        // Upper-case accented type and appellation must still match the lower-case cellar row, and
        // the stored values stay the cellar's own spelling ("Médoc").
        QTest::newRow("type et appellation en capitales accentuées")
            << fichiers(Plats, Domaines, "1;BR;BORDEAUX ROUGE;MÉDOC;Cabernet;10 ans;Graves;Tannique;2005;*1,*2,;1500;16-18\n")
            << 0 << CodeSortie::Reussite << rien << PlatsEcrits << DomainesEcrits << QStringList{Medoc};
        auto crlf = [](QString s) { return s.replace("\n", "\r\n"); };
        // The TYPEVIN text here has no third line and no final line end.
        QTest::newRow("CR LF, dernière ligne sans fin")
            << fichiers(crlf(Plats), crlf(Domaines), crlf(TypeVinMedoc + "\n" + TypeVinRiesling)) << 0
            << CodeSortie::Reussite << rien << PlatsEcrits << DomainesEcrits << QStringList{Medoc, Riesling};
        // A semicolon after the twelfth field is accepted as a line ending, not as a thirteenth
        // field.
        QTest::newRow("douzième champ suivi d'un point-virgule")
            << fichiers(Plats, Domaines, TypeVinMedoc + ";\n") << 0 << CodeSortie::Reussite << rien << PlatsEcrits
            << DomainesEcrits << QStringList{Medoc};
        // Empty fields 6 and 10 are written as empty strings, not refused, so the expected row has
        // "||" at both places.
        QTest::newRow("champ vide à sa place")
            << fichiers(Plats, Domaines, "1;BR;Bordeaux Rouge;Médoc;Cabernet;;Graves;Tannique;2005;;1500;16-18\n") << 0
            << CodeSortie::Reussite << rien << PlatsEcrits << DomainesEcrits
            << QStringList{"1|Bordeaux Rouge|Médoc|Cabernet||Graves|Tannique|2005||1500|16-18"};
        // Mixed case across the two key fields still matches.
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
        // Three empty files are a success that writes nothing.
        QTest::newRow("fichiers vides") << fichiers("", "", "") << 0 << CodeSortie::Reussite << rien << rien << rien
                                        << rien;
        // A quote, 145 characters, a quote and a semicolon make 148, the longest dish line
        // accepted.
        const QString ligne145 = "\"" + QString(145, 'p') + "\";";
        QTest::newRow("ligne de plat à la limite") << fichiers(ligne145 + "\n", "", "") << 0 << CodeSortie::Reussite
                                                   << rien << QStringList{"1|" + QString(145, 'p')} << rien << rien;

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
        // The message quotes the expected shape "plat"; as in every stop, the valid first line is
        // not kept.
        QTest::newRow("plat sans guillemets")
            << fichiers("\"Agneau\";\nCanard;\n") << 0 << CodeSortie::FichierInvalide
            << QStringList{"« PLATS.csv », ligne 2", "\"plat\";"} << rien << rien << rien;
        QTest::newRow("domaine sans type")
            << fichiers(Plats, "\"Château Margaux\"\n") << 0 << CodeSortie::FichierInvalide
            << QStringList{"« DOMAINES.csv », ligne 1"} << rien << rien << rien;
        // A third field is counted in the message, which also shows the two-field shape.
        QTest::newRow("domaine à trois champs")
            << fichiers(Plats, "\"Château Margaux\";\"Bordeaux\";\"champ en trop\"\n") << 0 << CodeSortie::FichierInvalide
            << QStringList{"« DOMAINES.csv », ligne 1", "elle en a 3", "\"domaine\";\"type de vin\""} << rien << rien
            << rien;
        // A second quoted field after the dish is refused, even though it is itself a valid dish.
        QTest::newRow("plat suivi d'un autre champ")
            << fichiers("\"Agneau\";\n\"Canard\";\"Choucroute\";\n") << 0 << CodeSortie::FichierInvalide
            << QStringList{"« PLATS.csv », ligne 2", "un seul champ"} << rien << rien << rien;
        QTest::newRow("plat sans point-virgule")
            << fichiers("\"Agneau\"\n") << 0 << CodeSortie::FichierInvalide
            << QStringList{"« PLATS.csv », ligne 1", "finir par « ; »"} << rien << rien << rien;
        // TYPEVIN fields must be bare; quotes on field 3 are reported with the field's number.
        QTest::newRow("guillemets dans TYPEVIN")
            << fichiers(Plats, Domaines, "1;BR;\"Bordeaux Rouge\";Médoc;a;b;c;d;e;;f;g\n") << 0
            << CodeSortie::FichierInvalide
            << QStringList{"« TYPEVIN.csv », ligne 1", "le champ 3 ne doit pas être entre guillemets"} << rien << rien
            << rien;
        // A thirteenth non-empty field after the twelfth is refused, unlike the lone trailing
        // semicolon above.
        QTest::newRow("treize champs") << fichiers(Plats, Domaines, TypeVinMedoc + ";en trop\n") << 0
                                       << CodeSortie::FichierInvalide
                                       << QStringList{"« TYPEVIN.csv », ligne 1", "elle en a 13"} << rien << rien
                                       << rien;
        // The raw bytes are written without Cp1252(), so byte 0x90 reaches the reader and is
        // reported by its value.
        QTest::newRow("octet non défini")
            << Fichiers{{"PLATS.csv", "\"Agneau\";\n\"Canard\x90\";\n"}, {"DOMAINES.csv", ""}, {"TYPEVIN.csv", ""}} << 0
            << CodeSortie::FichierInvalide << QStringList{"« PLATS.csv », ligne 2", "0x90"} << rien << rien << rien;
        QTest::newRow("UTF-8, puis une séquence mal formée")
            << Fichiers{{"PLATS.csv", Plats.toUtf8()},
                        {"DOMAINES.csv",
                         QString("\"Château Lumière\";\"Corbières\"\n").toUtf8() + "\"\xC0\xAF\";\"X\"\n"},
                        {"TYPEVIN.csv", TypeVin.toUtf8()}}
            << 0 << CodeSortie::FichierInvalide << QStringList{"« DOMAINES.csv », ligne 2", "0xC0 n'est pas de l'UTF-8"}
            << rien << rien << rien;
        // The message gives both the expected count of 12 and the count found.
        QTest::newRow("onze champs") << fichiers(Plats, Domaines, "1;BR;Bordeaux Rouge;Médoc;a;b;c;d;e;*1,;1500\n") << 0
                                     << CodeSortie::FichierInvalide
                                     << QStringList{"« TYPEVIN.csv », ligne 1", "12 champs", "elle en a 11"} << rien
                                     << rien << rien;
        QTest::newRow("champ plus long que sa place")
            << fichiers(Plats, Domaines, TypeVinMedoc + "\n1;BR;Alsace;Riesling;a;" + QString(15, 'g') + ";c;d;e;;f;g\n")
            << 0 << CodeSortie::FichierInvalide
            << QStringList{"« TYPEVIN.csv », ligne 2", "champ 6 (garde) dépasse 14 caractères"} << rien << rien << rien;
        // The dish list names dish 4, but PLATS.csv has only three lines.
        QTest::newRow("plat inconnu") << fichiers(Plats, Domaines, "1;BR;Bordeaux Rouge;Médoc;a;b;c;d;e;*1,*4,;f;g\n")
                                      << 0 << CodeSortie::FichierInvalide
                                      << QStringList{"« TYPEVIN.csv », ligne 1", "le plat 4 ne correspond"} << rien
                                      << rien << rien;
        // Each entry of a dish list must be written as "*n,"; a plain "1,2" is refused, and the
        // message shows the expected form.
        QTest::newRow("liste de plats mal formée")
            << fichiers(Plats, Domaines, "1;BR;Bordeaux Rouge;Médoc;a;b;c;d;e;1,2;f;g\n") << 0
            << CodeSortie::FichierInvalide << QStringList{"« TYPEVIN.csv », ligne 1", "*1,*2,"} << rien << rien << rien;
        // The lines pass every file check, but the 202-character grape value fails at write time,
        // which is reported with a separate exit code; the tables are still left empty.
        QTest::newRow("valeur plus longue que sa colonne")
            << fichiers(Plats, Domaines, "1;BR;Bordeaux Rouge;Médoc;" + QString(202, 'r') + ";b;c;d;e;;f;g\n") << 0
            << CodeSortie::EcritureRefusee << QStringList{"Impossible de modifier ce vin"} << rien << rien << rien;
        // clang-format on
    }
    // Each row builds a fresh 5.00 cellar, writes the files next to it, runs a copy of the program
    // there, and checks its exit code, stderr and all three tables.
    void remplissage()
    {
        QFETCH(Fichiers, entree);
        QFETCH(int, platsAvant);
        QFETCH(int, code);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, lesPlats);
        QFETCH(QStringList, lesDomaines);
        QFETCH(QStringList, lesTypes);

        // The cellar file and its folder are temporary and belong to this row alone.
        Fixture::FichierBase f("5.00");
        prepare(f.Chemin(), platsAvant);
        EcritFichiers(f.Dossier(), entree);
        // The program runs as its own process from the cellar's folder, so it finds the CSV files
        // beside itself.
        const Resultat r = Lance(CopieProgramme("Quentrel", f.Dossier()));
        QCOMPARE(r.code, code);
        QVERIFY(Contient(r.erreurs, messages));
        // On success, the "no wine type" notice may appear, but nothing labelled "Erreur" may.
        if (code == CodeSortie::Reussite)
            QVERIFY2(!r.erreurs.contains("Erreur"), qPrintable(r.erreurs));
        // The tables are compared even after a failure, which is how every stop is shown to leave
        // the three tables as they were.
        QCOMPARE(plats(f.Chemin()), lesPlats);
        QCOMPARE(domaines(f.Chemin()), lesDomaines);
        QCOMPARE(types(f.Chemin()), lesTypes);
    }

    // After a failed run, a second run with good files must produce the same keys as a first run
    // would, with no duplicates and no gaps.
    void relanceApresUnArretSansDoublon()
    {
        Fixture::FichierBase f("5.00");
        prepare(f.Chemin(), 0);
        const QString programme = CopieProgramme("Quentrel", f.Dossier());
        // The second TYPEVIN line has only three fields, so the run stops even though PLATS and
        // DOMAINES are valid.
        EcritFichiers(f.Dossier(), fichiers(Plats, Domaines, TypeVinMedoc + "\n2;AL;Alsace\n"));
        QCOMPARE(Lance(programme).code, CodeSortie::FichierInvalide);
        QCOMPARE(plats(f.Chemin()), QStringList());
        QCOMPARE(domaines(f.Chemin()), QStringList());
        QCOMPARE(types(f.Chemin()), QStringList());

        EcritFichiers(f.Dossier(), fichiers());
        // The same copied program runs again on the corrected files.
        QCOMPARE(Lance(programme).code, CodeSortie::Reussite);
        // The keys start where they would have on the first run.
        QCOMPARE(plats(f.Chemin()), PlatsEcrits);
        QCOMPARE(domaines(f.Chemin()), DomainesEcrits);
        QCOMPARE(types(f.Chemin()), (QStringList{Medoc, Riesling}));
    }

    // The dialog runs in this process against an open 5.00 cellar that holds only the Médoc type.
    void progressionSurLesTroisFichiers()
    {
        Fixture::BaseOuverte b("5.00");
        Fixture::AjouteType("Bordeaux Rouge", "Médoc", "0");
        EcritFichiers(b.Dossier(), fichiers());
        // The dialog finds its files through this global folder, which needs the trailing slash.
        g_Repertoire = b.Dossier() + "/";
        Fixture::Repondeur r;
        CDlgMiseAJour::FixeSansAttente(true); // a stop would not wait
        CQuentrelDlg dlg;
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.windowTitle(), QString("Quentrel"));
        // The bar counts the lines of all three files: 3 dishes, 2 estates and 3 wine-type lines.
        QCOMPARE(dlg.findChild<QProgressBar*>("1000")->value(), 3 + 2 + 3);
        QCOMPARE(Fixture::Compte("PLATS"), 3);
        // The two lines without a wine type in this file, told once the
        // work is done.
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].titre, QString("Information"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Information);
        QVERIFY(r.boites[0].proprietaire == &dlg);
        QCOMPARE(r.boites[0].texte,
                 QString("2 ligne(s) de « TYPEVIN.csv » ne correspondent à aucun type de vin de la "
                         "cave et n'ont rien changé : ligne(s) 2, 3."));
    }

    // The three files are read before the work takes the cellar: with the
    // last one a pipe, a device or a huge file, the work stops at once,
    // while another program holds the cellar's write lock.
    void fichierSansFin_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::newRow("tube nommé") << "tube";
        QTest::newRow("lien vers /dev/zero") << "zero";
        QTest::newRow("fichier énorme") << "enorme";
    }
    // Each genre replaces TYPEVIN.csv with input that never ends or is far too large, while a
    // second connection holds the write lock.
    void fichierSansFin()
    {
        QFETCH(QString, genre);
        Fixture::BaseOuverte b("6.00");
        Fixture::AjouteType("Bordeaux Rouge", "Médoc", "0");
        EcritFichiers(b.Dossier(), sans(fichiers(), "TYPEVIN.csv"));
        const QString typevin = b.Dossier() + "/TYPEVIN.csv";
        // A named pipe with no writer: opening it or reading it would block, so the run must
        // refuse it without waiting.
        if (genre == "tube")
            QCOMPARE(::mkfifo(QFile::encodeName(typevin).constData(), 0600), 0);
        else if (genre == "zero")
            QVERIFY(QFile::link("/dev/zero", typevin));
        else {
            QFile f(typevin);
            // 4 << 30 is 4 GiB, written as a sparse file by resize.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(4) << 30));
        }
        g_Repertoire = b.Dossier() + "/";

        // A separate named connection with a busy timeout of 0 stands for the other program.
        QSqlDatabase autre = QSqlDatabase::addDatabase("QSQLITE", "autre");
        autre.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        autre.setDatabaseName(b.Chemin());
        QVERIFY(autre.open());
        int code = -1;
        qint64 ms = 0;
        {
            QSqlQuery q(autre);
            // BEGIN IMMEDIATE takes the write lock at once; the insert shows that this transaction
            // is the one writing.
            QVERIFY(q.exec("BEGIN IMMEDIATE"));
            QVERIFY(q.exec("INSERT INTO PLATS (Plat) VALUES ('Fromage')"));
            Fixture::Repondeur r;
            CDlgMiseAJour::FixeSansAttente(true);
            CQuentrelDlg dlg;
            QElapsedTimer chrono;
            chrono.start();
            // With the no-wait flag set, exec returns after the stop; the elapsed time shows the
            // file was rejected before any attempt to lock the cellar.
            dlg.exec();
            ms = chrono.elapsed();
            code = dlg.CodeDeSortie();
            QCOMPARE(r.boites.size(), 1);
            QVERIFY2(r.boites[0].texte.startsWith("Le fichier de données « TYPEVIN.csv » "),
                     qPrintable(r.boites[0].texte));
            // Committing after the dialog keeps the lock held for the whole run, then makes
            // 'Fromage' visible to the checks below.
            QVERIFY(q.exec("COMMIT"));
        }
        autre.close();
        // The handle must be released before removeDatabase, or Qt reports that the connection is
        // still in use.
        autre = QSqlDatabase();
        QSqlDatabase::removeDatabase("autre");
        QCOMPARE(code, CodeSortie::FichierInvalide);
        // Under one second means no wait on the pipe, the device or the 4 GiB read.
        QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
        // Only the other connection's dish is present, so the program wrote nothing.
        QCOMPARE(Fixture::Valeur("SELECT group_concat(Plat) FROM PLATS").toString(), QString("Fromage"));
        QCOMPARE(Fixture::Compte("DOMAINES"), 0);
    }

    // Existing rows that differ only in case must be matched rather than duplicated, and a second
    // run must leave every table byte for byte as it was.
    void deuxiemeLanceNeDoubleRien()
    {
        // A dish and an estate there before, in other cases.
        Fixture::FichierBase f("5.00");
        prepare(f.Chemin(), 0);
        {
            CAccesBase b(f.Chemin(), 1);
            // Upper-case "CANARD" takes key 1 and should stand for the file's "Canard".
            b.Execute("INSERT INTO PLATS (Plat) VALUES ('CANARD')");
            b.Execute("INSERT INTO DOMAINES (Domaine, Type) VALUES ('CHÂTEAU MARGAUX', 'bordeaux rouge')");
        }
        EcritFichiers(f.Dossier(), fichiers());
        const QString programme = CopieProgramme("Quentrel", f.Dossier());
        QCOMPARE(Lance(programme).code, CodeSortie::Reussite);
        const QString tous = "SELECT * FROM %1 ORDER BY rowid";
        // "Canard" is the dish already there (key 1); the dish lists point at it.
        QCOMPARE(Lignes(f.Chemin(), tous.arg("PLATS")), (QStringList{"1|CANARD", "2|Agneau", "3|Choucroute"}));
        // The Médoc line's "*1,*2," (Agneau, Canard) becomes "*2,*1,", with Agneau the new key 2
        // and Canard the old key 1; "*3," keeps Choucroute's new key 3.
        QCOMPARE(Lignes(f.Chemin(), "SELECT RelPlats FROM TYPEVIN WHERE Raisin IS NOT NULL ORDER BY [Index]"),
                 (QStringList{"*2,*1,", "*3,"}));
        QCOMPARE(Lignes(f.Chemin(), tous.arg("DOMAINES")),
                 (QStringList{"CHÂTEAU MARGAUX|bordeaux rouge", "Domaine Weinbach|Alsace"}));

        // The user changes a characteristic, a dish list and adds a dish;
        // then the program runs again.
        {
            CAccesBase b(f.Chemin(), 1);
            // These edits go against the file's values, so the second run must not restore them.
            b.Execute("UPDATE TYPEVIN SET Temperature = '17-18', RelPlats = '*4,' WHERE Appellation = 'Médoc'");
            b.Execute("INSERT INTO PLATS (Plat) VALUES ('Fromage')");
        }
        // Full snapshots of the three tables, taken after the user's edits, are compared after the
        // second run.
        const QStringList plats = Lignes(f.Chemin(), tous.arg("PLATS"));
        const QStringList domaines = Lignes(f.Chemin(), tous.arg("DOMAINES"));
        const QStringList types = Lignes(f.Chemin(), tous.arg("TYPEVIN"));
        const Resultat r = Lance(programme);
        QCOMPARE(r.code, CodeSortie::Reussite);
        QCOMPARE(Lignes(f.Chemin(), tous.arg("PLATS")), plats);
        QCOMPARE(Lignes(f.Chemin(), tous.arg("DOMAINES")), domaines);
        QCOMPARE(Lignes(f.Chemin(), tous.arg("TYPEVIN")), types);
        // Confirms the snapshot really held the edited values, so the equality above proves they
        // survived.
        QVERIFY(types.join('\n').contains("|*4,|1500|17-18"));
    }

    // Both runs must end with no stderr at all, so every shipped line matches a wine type of the
    // starter cellar.
    void fichiersLivresDeuxFois()
    {
        // The program's own data files on the starter cellar, run twice:
        // every line matches a wine type, and the second run changes nothing.
        Fixture::FichierBase f("5.00", true);
        for (const char* nom : {"PLATS.csv", "DOMAINES.csv", "TYPEVIN.csv"})
            QVERIFY(QFile::copy(qEnvironmentVariable("TONNELIX_SOURCE_DIR") + "/upgrade/donnees/" + nom,
                                f.Dossier() + "/" + nom));
        const QString programme = CopieProgramme("Quentrel", f.Dossier());
        QStringList avant;
        // The first pass records every table; the second pass must find exactly the same rows.
        for (int fois = 0; fois < 2; ++fois) {
            const Resultat r = Lance(programme);
            QCOMPARE(r.code, CodeSortie::Reussite);
            QVERIFY2(r.erreurs.isEmpty(), qPrintable(r.erreurs));
            // The same counts are required after each run, so the second run adds no row.
            QCOMPARE(Lignes(f.Chemin(), "SELECT count(*) FROM PLATS"), QStringList{"331"});
            QCOMPARE(Lignes(f.Chemin(), "SELECT count(*) FROM DOMAINES"), QStringList{"298"});
            QCOMPARE(Lignes(f.Chemin(), "SELECT count(*) FROM TYPEVIN WHERE Raisin <> ''"), QStringList{"225"});
            const QStringList tout = Lignes(f.Chemin(), "SELECT * FROM PLATS ORDER BY rowid")
                + Lignes(f.Chemin(), "SELECT * FROM DOMAINES ORDER BY rowid")
                + Lignes(f.Chemin(), "SELECT * FROM TYPEVIN ORDER BY rowid");
            // Only the second pass compares; the first pass only fills avant.
            if (fois == 1)
                QCOMPARE(tout, avant);
            avant = tout;
        }
    }
};

// The macro supplies the test's entry point.
TONNELIX_TEST(TestQuentrel)
#include "tst_quentrel.moc"
