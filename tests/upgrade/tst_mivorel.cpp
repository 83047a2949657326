// Mivorel: the countries of "PAYS.csv" and the country code of the wine
// types, run as the real program beside its data files, and its dialog.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "programmesmaj.h"
#include "upgrade/mivoreldlg.h"

#include "core/db/sqlinterne.h"
#include "core/services/verrou.h"
#include "upgrade/lecturecsv.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <sqlite3.h>
#include <sys/stat.h>

using namespace ProgrammesMaj;

namespace {

// Three countries with LF line ends, each line in the two-quoted-fields form that PAYS.csv needs.
const QByteArray TroisPays = "\"FRANCE\";\"FR\"\n\"ITALIE\";\"IT\"\n\"ESPAGNE\";\"ES\"\n";
// The rows of PAYS as Lignes gives them, with the columns joined by "|", in the order they were
// inserted.
const QStringList TroisLignes{"FRANCE|FR", "ITALIE|IT", "ESPAGNE|ES"};

// A cellar at 6.00 with two wine types that have no country code yet.
void ajouteTypes(const QString& base)
{
    // The access lives only in this function, so it is gone before the companion program opens the
    // same file.
    CAccesBase b(base, 1);
    // This type has no country code: it is the one the program fills.
    b.Execute("INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Médoc', '0')");
    // This type already has a code, and the rows below expect it to stay "DE".
    b.Execute("INSERT INTO TYPEVIN (Type, Appellation, Etat, Nic) VALUES ('Alsace', 'Riesling', '1', 'DE')");
}

// Ordered by rowid, so the comparison also checks the order in which countries were added.
QStringList pays(const QString& base) { return Lignes(base, "SELECT Pays, Nic FROM PAYS ORDER BY rowid"); }
// Ordered by [Index], the first value is the type without a code and the second the one already
// set to DE.
QStringList codesTypes(const QString& base) { return Lignes(base, "SELECT Nic FROM TYPEVIN ORDER BY [Index]"); }

} // namespace

class TestMivorel : public QObject {
    Q_OBJECT
private slots:
    // Every test starts with no saved settings.
    void init() { Fixture::EffaceReglages(); }
    // Puts back waiting for the user, which some tests turn off.
    void cleanup() { CDlgMiseAJour::FixeSansAttente(false); }

    void remplissage_data()
    {
        // clang-format off
        QTest::addColumn<Fichiers>("fichiers");
        // Whether the two wine types are added before the run; without them the expected codes are
        // an empty list.
        QTest::addColumn<bool>("types");
        QTest::addColumn<int>("code");
        // Parts of the standard error that must all be found.
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("lignes");
        // The wine types' country codes after the run.
        QTest::addColumn<QStringList>("nic");

        // The codes as ajouteTypes left them, which every refused run must keep.
        const QStringList avant{"", "DE"};
        // Only the wine type without a code gets France's.
        const QStringList france{"FR", "DE"};
        QTest::newRow("trois lignes LF") << Fichiers{{"PAYS.csv", TroisPays}} << true << CodeSortie::Reussite
                                         << QStringList() << TroisLignes << france;
        QTest::newRow("CR LF, accents, dernière ligne sans fin")
            << Fichiers{{"PAYS.csv", Cp1252("\"FRANCE\";\"FR\"\r\n\"RÉPUBLIQUE TCHÈQUE\";\"CZ\"")}} << true
            << CodeSortie::Reussite << QStringList() << QStringList{"FRANCE|FR", "RÉPUBLIQUE TCHÈQUE|CZ"} << france;
        // The name and the code are stored exactly as written, with their spaces and lower case.
        QTest::newRow("nom et code tels quels")
            << Fichiers{{"PAYS.csv", "\" Pays-Bas \";\"nl\"\n"}} << true << CodeSortie::Reussite << QStringList()
            << QStringList{" Pays-Bas |nl"} << france;
        // An empty file still succeeds, and the type without a code still gets France's.
        QTest::newRow("fichier vide") << Fichiers{{"PAYS.csv", ""}} << true << CodeSortie::Reussite << QStringList()
                                      << QStringList() << france;
        QTest::newRow("aucun type de vin") << Fichiers{{"PAYS.csv", TroisPays}} << false << CodeSortie::Reussite
                                           << QStringList() << TroisLignes << QStringList();
        // With no data file, the message gives its full path.
        QTest::newRow("fichier absent") << Fichiers{} << true << CodeSortie::FichierAbsent
                                        << QStringList{"« PAYS.csv » est introuvable", "/PAYS.csv"} << QStringList()
                                        << avant;
        // The exit code is the same as for an absent file, while the message adds "ou illisible".
        QTest::newRow("fichier illisible")
            << Fichiers{{"PAYS.csv/", ""}} << true << CodeSortie::FichierAbsent
            << QStringList{"« PAYS.csv » est introuvable ou illisible"} << QStringList() << avant;
        // A bad line stops the program before anything is kept, the lines
        // before it included.
        QTest::newRow("ligne sans point-virgule")
            << Fichiers{{"PAYS.csv", "\"FRANCE\";\"FR\"\n\"ITALIE\" \"IT\"\n"}} << true << CodeSortie::FichierInvalide
            << QStringList{"« PAYS.csv », ligne 2", "\"pays\";\"code\""} << QStringList() << avant;
        QTest::newRow("ligne sans guillemets")
            << Fichiers{{"PAYS.csv", "FRANCE;FR\n"}} << true << CodeSortie::FichierInvalide
            << QStringList{"« PAYS.csv », ligne 1"} << QStringList() << avant;
        QTest::newRow("ligne vide") << Fichiers{{"PAYS.csv", "\"FRANCE\";\"FR\"\n\n\"ITALIE\";\"IT\"\n"}} << true
                                    << CodeSortie::FichierInvalide << QStringList{"« PAYS.csv », ligne 2"}
                                    << QStringList() << avant;
        // The line is 1 + 493 + 1 quote characters, then ";" and the 4 characters of "IT": 500 in
        // all, above the 498 allowed.
        QTest::newRow("ligne trop longue")
            << Fichiers{{"PAYS.csv", "\"FRANCE\";\"FR\"\n\"" + QByteArray(493, 'A') + "\";\"IT\"\n"}} << true
            << CodeSortie::FichierInvalide
            << QStringList{"« PAYS.csv », ligne 2", "trop longue (500 caractères, 498 au plus)"} << QStringList()
            << avant;
        QTest::newRow("fins de ligne CR seul")
            << Fichiers{{"PAYS.csv", "\"FRANCE\";\"FR\"\r\"ITALIE\";\"IT\"\r\"ESPAGNE\";\"ES\""}} << true
            << CodeSortie::Reussite << QStringList() << TroisLignes << france;
        QTest::newRow("UTF-8 sans marque")
            << Fichiers{{"PAYS.csv", QString("\"CÔTE D'IVOIRE\";\"CI\"\n\"ÎLES ÅLAND\";\"AX\"\n").toUtf8()}} << true
            << CodeSortie::Reussite << QStringList() << QStringList{"CÔTE D'IVOIRE|CI", "ÎLES ÅLAND|AX"} << france;
        // One sequence that is not UTF-8 makes its line wrong, not the whole
        // file Windows-1252 ("CÃ”TE D'IVOIRE").
        QTest::newRow("UTF-8, puis une séquence mal formée")
            << Fichiers{{"PAYS.csv", QString("\"CÔTE D'IVOIRE\";\"CI\"\n").toUtf8() + "\"\xC0\xAF\";\"AX\"\n"}} << true
            << CodeSortie::FichierInvalide
            << QStringList{"« PAYS.csv », ligne 2", "la suite d'octets qui commence par 0xC0 n'est pas de l'UTF-8"}
            << QStringList() << avant;
        QTest::newRow("UTF-8 avec marque")
            << Fichiers{{"PAYS.csv", "\xEF\xBB\xBF\"FRANCE\";\"FR\"\n"}} << true << CodeSortie::Reussite
            << QStringList() << QStringList{"FRANCE|FR"} << france;
        QTest::newRow("trois champs")
            << Fichiers{{"PAYS.csv", "\"FRANCE\";\"FR\";\"en trop\"\n"}} << true << CodeSortie::FichierInvalide
            << QStringList{"« PAYS.csv », ligne 1", "2 champs", "elle en a 3"} << QStringList() << avant;
        QTest::newRow("guillemet dans un nom")
            << Fichiers{{"PAYS.csv", "\"FRANCE\";\"FR\"\n\"ITA\"LIE\";\"IT\"\n"}} << true << CodeSortie::FichierInvalide
            << QStringList{"« PAYS.csv », ligne 2", "guillemet"} << QStringList() << avant;
        QTest::newRow("octet non défini en Windows-1252")
            << Fichiers{{"PAYS.csv", "\"FRANCE\";\"FR\"\n\"ITALIE\x8D\";\"IT\"\n"}} << true
            << CodeSortie::FichierInvalide << QStringList{"« PAYS.csv », ligne 2", "0x8D"} << QStringList() << avant;
        // Here the file itself is valid. Writing a four-letter code fails, and FRANCE, already
        // written, is not kept either.
        QTest::newRow("code trop long pour sa colonne")
            << Fichiers{{"PAYS.csv", "\"FRANCE\";\"FR\"\n\"ITALIE\";\"ITAL\"\n"}} << true << CodeSortie::EcritureRefusee
            << QStringList{"Impossible d'écrire l'enregistrement Pays"} << QStringList() << avant;
        // clang-format on
    }
    void remplissage()
    {
        QFETCH(Fichiers, fichiers);
        QFETCH(bool, types);
        QFETCH(int, code);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, lignes);
        QFETCH(QStringList, nic);

        // The program in the cellar's folder, started without an argument.
        Fixture::FichierBase f("6.00");
        if (types)
            ajouteTypes(f.Chemin());
        EcritFichiers(f.Dossier(), fichiers);
        // Run without an argument from the cellar's folder, the program uses the Tonnelix.mdb
        // placed there.
        const Resultat r = Lance(CopieProgramme("Mivorel", f.Dossier()));
        QCOMPARE(r.code, code);
        QVERIFY(Contient(r.erreurs, messages));
        // A successful run must print no "Erreur" at all.
        if (code == CodeSortie::Reussite)
            QVERIFY2(!r.erreurs.contains("Erreur"), qPrintable(r.erreurs));
        QCOMPARE(pays(f.Chemin()), lignes);
        QCOMPARE(codesTypes(f.Chemin()), nic);
    }

    void relanceApresUnArretSansDoublon()
    {
        Fixture::FichierBase f("6.00");
        ajouteTypes(f.Chemin());
        const QString programme = CopieProgramme("Mivorel", f.Dossier());
        EcritFichiers(f.Dossier(), {{"PAYS.csv", "\"FRANCE\";\"FR\"\n\"ITALIE\";\"IT\"\nESPAGNE\n"}});
        QCOMPARE(Lance(programme).code, CodeSortie::FichierInvalide);
        QCOMPARE(pays(f.Chemin()), QStringList());
        EcritFichiers(f.Dossier(), {{"PAYS.csv", TroisPays}});
        // Because the refused run kept nothing, running again gives exactly three rows, with no
        // duplicates.
        QCOMPARE(Lance(programme).code, CodeSortie::Reussite);
        QCOMPARE(pays(f.Chemin()), TroisLignes);
    }

    void deuxiemeLanceNeDoubleRien()
    {
        // Countries there before, by name or by code, in other cases.
        Fixture::FichierBase f("6.00");
        ajouteTypes(f.Chemin());
        {
            CAccesBase b(f.Chemin(), 1);
            // The existing rows differ from the file in case and accents: "de" against "DE",
            // États-Unis against ÉTATS-UNIS.
            b.Execute("INSERT INTO PAYS (Pays, Nic) VALUES ('États-Unis', 'US'), ('Deutschland', 'de')");
        }
        EcritFichiers(f.Dossier(),
                      {{"PAYS.csv",
                        Cp1252("\"FRANCE\";\"FR\"\n\"ÉTATS-UNIS\";\"US\"\n"
                               "\"ALLEMAGNE\";\"DE\"\n\"ITALIE\";\"IT\"\n")}});
        const QString programme = CopieProgramme("Mivorel", f.Dossier());
        QCOMPARE(Lance(programme).code, CodeSortie::Reussite);
        // Neither ÉTATS-UNIS nor ALLEMAGNE is added, since each matches an existing row, and those
        // rows keep their own spelling. Only FRANCE and ITALIE are new.
        const QStringList apres{"États-Unis|US", "Deutschland|de", "FRANCE|FR", "ITALIE|IT"};
        QCOMPARE(pays(f.Chemin()), apres);
        QCOMPARE(codesTypes(f.Chemin()), (QStringList{"FR", "DE"}));

        // The user gives the first wine type another country; run again.
        {
            CAccesBase b(f.Chemin(), 1);
            b.Execute("UPDATE TYPEVIN SET Nic = 'IT' WHERE Appellation = 'Médoc'");
        }
        const Resultat r = Lance(programme);
        QCOMPARE(r.code, CodeSortie::Reussite);
        QVERIFY2(r.erreurs.isEmpty(), qPrintable(r.erreurs));
        QCOMPARE(pays(f.Chemin()), apres);
        // A type that already has a code is left alone on a later run, so the user's IT stays, and
        // nothing goes to the standard error.
        QCOMPARE(codesTypes(f.Chemin()), (QStringList{"IT", "DE"}));
    }

    void fichierLivreDeuxFois()
    {
        // The program's own data file, on the starter cellar whose wine
        // types have no country yet.
        Fixture::FichierBase f("6.00", true);
        {
            CAccesBase b(f.Chemin(), 1);
            // With every code cleared, every type of the starter cellar is one to fill.
            b.Execute("UPDATE TYPEVIN SET Nic = NULL");
        }
        // Uses the data file shipped with the program, found through the TONNELIX_SOURCE_DIR
        // environment variable.
        QFile::copy(qEnvironmentVariable("TONNELIX_SOURCE_DIR") + "/upgrade/donnees/PAYS.csv",
                    f.Dossier() + "/PAYS.csv");
        const QString programme = CopieProgramme("Mivorel", f.Dossier());
        for (int fois = 0; fois < 2; ++fois) {
            const Resultat r = Lance(programme);
            QCOMPARE(r.code, CodeSortie::Reussite);
            QVERIFY2(r.erreurs.isEmpty(), qPrintable(r.erreurs));
            // The same 249 rows, with 249 different codes, after both runs: the second run adds
            // nothing.
            QCOMPARE(Lignes(f.Chemin(), "SELECT count(*), count(DISTINCT Nic) FROM PAYS"), QStringList{"249|249"});
            // IS NOT also counts NULL codes, so 0 means every type got FR.
            QCOMPARE(Lignes(f.Chemin(), "SELECT count(*) FROM TYPEVIN WHERE Nic IS NOT 'FR'"), QStringList{"0"});
            // A name with an accent in the shipped file comes out correctly.
            QCOMPARE(Lignes(f.Chemin(), "SELECT Pays FROM PAYS WHERE Nic = 'CI'"), QStringList{"CÔTE D'IVOIRE"});
        }
    }

    void deuxiemeInstanceRefusee()
    {
        // While one Mivorel works on the file (or waits for its user),
        // another one on the same file, by any path, does nothing.
        Fixture::FichierBase f("6.00");
        EcritFichiers(f.Dossier(), {{"PAYS.csv", TroisPays}});
        const QString programme = CopieProgramme("Mivorel", f.Dossier());
        {
            // Holds Mivorel's lock on this cellar until the end of the block. Not Occupe means
            // this holder got it.
            const Verrou::Travail premier("Mivorel", f.Chemin());
            QVERIFY(!premier.Occupe());
            // The path goes through "/./", yet the lock is still found: it holds for the file,
            // whatever path names it.
            const Resultat r = Lance(programme, {f.Dossier() + "/./Tonnelix.mdb"});
            QCOMPARE(r.code, CodeSortie::DejaEnCours);
            QVERIFY(Contient(r.erreurs, {"Mivorel met déjà à jour la base"}));
            QCOMPARE(pays(f.Chemin()), QStringList());
            // Another program's lock is not Mivorel's.
            const Verrou::Travail autre("Quentrel", f.Chemin());
            // Quentrel gets its own lock on the same file while Mivorel's is held.
            QVERIFY(!autre.Occupe());
        }
        // Once the lock has gone with its scope, the same run succeeds.
        QCOMPARE(Lance(programme).code, CodeSortie::Reussite);
        QCOMPARE(pays(f.Chemin()), TroisLignes);
        // After a normal end, no Mivorel lock is left on the file.
        QVERIFY(!Verrou::EnCours("Mivorel", f.Chemin()));
    }

    // Real boxes: while the box of a stopped fill waits for its user, the
    // fill has been taken back and another program can write to the file.
    void boiteApresLAnnulation_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("contenu"); // of PAYS.csv; "" for none
        QTest::addColumn<QString>("lien");       // PAYS.csv a link to it instead
        QTest::addColumn<QString>("texte");
        QTest::newRow("ligne mal formée") << QByteArray("\"FRANCE\";\"FR\"\nESPAGNE;ES\n") << "" << "ligne 2";
        QTest::newRow("fichier absent") << QByteArray() << "" << "introuvable";
        QTest::newRow("écriture refusée") << QByteArray("\"FRANCE\";\"FR\"\n\"ITALIE\";\"ITAL\"\n") << ""
                                          << "Impossible d'écrire l'enregistrement Pays";
        // "tube" is replaced below by a named pipe made in the cellar's folder.
        QTest::newRow("tube nommé") << QByteArray() << "tube" << "n'est pas un fichier ordinaire";
        QTest::newRow("lien vers /dev/zero") << QByteArray() << "/dev/zero" << "n'est pas un fichier ordinaire";
        // clang-format on
    }
    void boiteApresLAnnulation()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, lien);
        QFETCH(QString, texte);
        // Opens the cellar inside the test itself, where the dialog does its work.
        Fixture::BaseOuverte b("6.00");
        Fixture::AjouteType("Bordeaux Rouge", "Médoc", "0", "");
        if (!contenu.isEmpty())
            EcritFichiers(b.Dossier(), {{"PAYS.csv", contenu}});
        if (lien == "tube") {
            lien = b.Dossier() + "/tube";
            QCOMPARE(::mkfifo(QFile::encodeName(lien).constData(), 0600), 0);
        }
        if (!lien.isEmpty())
            QVERIFY(QFile::link(lien, b.Dossier() + "/PAYS.csv"));
        // The folder with a trailing "/", where the dialog looks for PAYS.csv.
        g_Repertoire = b.Dossier() + "/";

        // The write starts as "pas essayé", so a box that never appears also fails the check that
        // it is empty.
        QString vu, ecriture = "pas essayé";
        bool dialogueVu = false;
        // Every 20 ms the timer looks at the modal widget: first the message box, then the dialog.
        QTimer minuterie;
        minuterie.setInterval(20);
        connect(&minuterie, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The vu.isEmpty() test makes sure the box is handled only once.
            if (auto* boite = qobject_cast<QMessageBox*>(modal); boite && vu.isEmpty()) {
                vu = boite->text();
                // Tags such as "lien vers /dev/zero" contain "/", which is replaced before the tag
                // becomes a file name.
                Fixture::Capture(boite, "mivorel-boite-" + QString(QTest::currentDataTag()).replace('/', '-'));
                // A second connection, as another program would: it may
                // write at once (it waits 200 ms at most for a lock).
                {
                    QSqlDatabase autre = QSqlDatabase::addDatabase("QSQLITE", "autre");
                    // If the fill still held the cellar while its box is open, this insert would
                    // fail within 200 ms.
                    autre.setConnectOptions("QSQLITE_BUSY_TIMEOUT=200");
                    autre.setDatabaseName(b.Chemin());
                    QSqlQuery q(autre);
                    if (!autre.open() || !q.exec("INSERT INTO PAYS (Pays, Nic) VALUES ('PORTUGAL', 'PT')"))
                        ecriture = q.lastError().text() + autre.lastError().text();
                    else
                        ecriture.clear();
                    // The query is released before close and removeDatabase, so no query still
                    // uses the connection when it is removed.
                    q = QSqlQuery();
                    autre.close();
                }
                QSqlDatabase::removeDatabase("autre");
                // OK closes the box, and the dialog stays open until the Escape sent on a later
                // tick.
                boite->button(QMessageBox::Ok)->click();
            } else if (modal && modal->objectName() == "CMivorelDlg" && modal->isVisible()) {
                dialogueVu = true;
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        minuterie.start();
        CMivorelDlg dlg;
        // Rejected, because the dialog was closed with Escape.
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        minuterie.stop();
        QVERIFY2(vu.contains(texte), qPrintable(vu));
        QCOMPARE(ecriture, QString());
        QVERIFY(dialogueVu);
        // Nothing of the fill, the other program's row.
        QCOMPARE(Fixture::Valeur("SELECT group_concat(Pays) FROM PAYS").toString(), QString("PORTUGAL"));
        QCOMPARE(Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Nic = 'FR'").toInt(), 0);
    }

    // A query of the work that cannot be opened stops it; the shared open's
    // box (the label, no caption) is shown over the dialog once the work has
    // been taken back, never while it holds the cellar.
    void ouvertureRateeBoiteApresLeTravail()
    {
        Fixture::BaseOuverte b("6.00");
        EcritFichiers(b.Dossier(), {{"PAYS.csv", TroisPays}});
        g_Repertoire = b.Dossier() + "/";
        // With TYPEVIN renamed, the work's query on that table cannot be prepared.
        g_pAccesBase->Execute("ALTER TABLE TYPEVIN RENAME TO TYPEVIN_AILLEURS");
        // The raw SQLite handle lets the responder ask whether a transaction is open.
        sqlite3* moteur = SqlInterne::Moteur(QSqlDatabase::database(g_pAccesBase->Connexion(), false));
        QVERIFY(moteur);
        Fixture::Repondeur r; // takes the responder below away at the end
        QList<Boites::Demande> boites;
        QList<bool> pendantLeTravail;
        // Records each box and whether a transaction was open when it was asked for.
        // sqlite3_get_autocommit returns 0 while one is open.
        Boites::FixeRepondeurMessage([&](const Boites::Demande& d) {
            boites << d;
            pendantLeTravail << !sqlite3_get_autocommit(moteur);
            return QMessageBox::Ok;
        });
        // The dialog then ends without waiting for its user.
        CDlgMiseAJour::FixeSansAttente(true);
        CMivorelDlg dlg;
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(dlg.CodeDeSortie(), CodeSortie::EcritureRefusee);
        QCOMPARE(boites.size(), 1);
        // A newline and then the method name; the list's single entry proves only this box
        // appeared.
        QCOMPARE(boites[0].texte, QString("\nCMivorelDlg::MajTypeVin"));
        QCOMPARE(boites[0].titre, QString());
        QCOMPARE(boites[0].icone, QMessageBox::Warning);
        QVERIFY(boites[0].proprietaire == &dlg);
        // The single box came after the transaction had ended.
        QCOMPARE(pendantLeTravail, QList<bool>{false});
        // The countries already written were taken back along with the rest.
        QCOMPARE(Fixture::Compte("PAYS"), 0);
    }

    void sansConvertisseurWindows1252()
    {
        // A system without the converter: a file that needs it stops the
        // work with a message; nothing is written.
        Fixture::BaseOuverte b("6.00");
        Fixture::AjouteType("Bordeaux Rouge", "Médoc", "0", "");
        EcritFichiers(b.Dossier(), {{"PAYS.csv", Cp1252("\"FRANCE\";\"FR\"\n\"RÉUNION\";\"RE\"\n")}});
        g_Repertoire = b.Dossier() + "/";
        // A name no codec has: the Windows-1252 converter cannot be created.
        Csv::FixeCodage8Bits("pas-un-jeu-de-caracteres");
        Fixture::Repondeur r;
        CDlgMiseAJour::FixeSansAttente(true);
        CMivorelDlg dlg;
        dlg.exec();
        // Restored right after the run, since this class's cleanup does not reset it.
        Csv::FixeCodage8Bits({});
        QCOMPARE(dlg.CodeDeSortie(), CodeSortie::ConvertisseurAbsent);
        QCOMPARE(r.Textes(),
                 QStringList{"Le fichier de données « PAYS.csv » est en Windows-1252, mais le convertisseur "
                             "de ce jeu de caractères n'a pas pu être créé : la mise à jour ne peut pas le "
                             "lire."});
        QCOMPARE(Fixture::Compte("PAYS"), 0);
        // The wine type keeps no code.
        QCOMPARE(Fixture::Valeur("SELECT Nic FROM TYPEVIN").toString(), QString());
    }

    void baseAbsenteDuDossier()
    {
        QTemporaryDir dossier;
        EcritFichiers(dossier.path(), {{"PAYS.csv", TroisPays}});
        const Resultat r = Lance(CopieProgramme("Mivorel", dossier.path()));
        QCOMPARE(r.code, CodeSortie::BaseInaccessible);
        // The message gives the path where the program looked: its own folder.
        QVERIFY(Contient(r.erreurs, {"ERREUR ouverture base : " + dossier.path() + "/Tonnelix.mdb"}));
    }

    void baseEnArgumentDonneesDuDossierDuProgramme()
    {
        // The database where the argument says; the data files, and not
        // those beside the database, beside the program, whatever its name.
        Fixture::FichierBase f("6.00");
        EcritFichiers(f.Dossier(), {{"PAYS.csv", "\"ITALIE\";\"IT\"\n"}});
        QTemporaryDir ailleurs;
        EcritFichiers(ailleurs.path(), {{"PAYS.csv", "\"FRANCE\";\"FR\"\n"}});
        // The copy has another name and lives in "ailleurs", and the cellar is given as the
        // argument.
        const Resultat r = Lance(CopieProgramme("Mivorel", ailleurs.path(), "AutreNom"), {f.Chemin()});
        QCOMPARE(r.code, CodeSortie::Reussite);
        // FRANCE comes from the program's folder, not ITALIE from the cellar's.
        QCOMPARE(pays(f.Chemin()), QStringList{"FRANCE|FR"});
        // Nothing is created beside the program.
        QVERIFY(!QFile::exists(ailleurs.path() + "/Tonnelix.mdb"));
    }

    void dialogueSeFermeSeulEnFinDeTravail()
    {
        Fixture::BaseOuverte b("6.00");
        Fixture::AjouteType("Bordeaux Rouge", "Médoc", "0", "");
        EcritFichiers(b.Dossier(), {{"PAYS.csv", TroisPays}});
        g_Repertoire = b.Dossier() + "/";
        Fixture::Repondeur r;
        CDlgMiseAJour::FixeSansAttente(true); // a stop would not wait
        CMivorelDlg dlg;
        // At the end of the work the dialog accepts and closes by itself.
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.CodeDeSortie(), CodeSortie::Reussite);
        QVERIFY(r.boites.isEmpty());
        QCOMPARE(dlg.windowTitle(), QString("Mivorel"));
        // The progress bar is found by its object name, "1000".
        auto* barre = dlg.findChild<QProgressBar*>("1000");
        QVERIFY(barre);
        QCOMPARE(barre->minimum(), 0);
        QCOMPARE(barre->maximum(), 1050);
        QCOMPARE(barre->value(), 3);
        // The dialog shows no buttons.
        QVERIFY(dlg.findChildren<QPushButton*>().isEmpty());
        QCOMPARE(Fixture::Compte("PAYS"), 3);
        // The type without a code got FR.
        QCOMPARE(Fixture::Valeur("SELECT Nic FROM TYPEVIN").toString(), QString("FR"));
    }

    void dialogueResteOuvertApresUnArret()
    {
        Fixture::BaseOuverte b("6.00");
        EcritFichiers(b.Dossier(), {{"PAYS.csv", "\"FRANCE\";\"FR\"\n\"ITALIE\";\"IT\"\nESPAGNE;ES\n"}});
        g_Repertoire = b.Dossier() + "/";
        Fixture::Repondeur r;
        CMivorelDlg dlg;
        bool vu = false;
        // The callback acts only on this dialog and returns true once it has handled it.
        Fixture::QuandDialogue([&](QWidget* w) {
            if (w != &dlg)
                return false;
            vu = true;
            Fixture::Capture(w, "mivorel_arret");
            auto* texte = w->findChild<QLabel*>();
            // vu ends true only if the label has this exact text and is centred horizontally.
            vu = texte && texte->text() == "Veulliez patienter mise à jour de la base"
                && texte->alignment().testFlag(Qt::AlignHCenter);
            QTest::keyClick(w, Qt::Key_Escape);
            return true;
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QVERIFY(vu);
        QCOMPARE(dlg.CodeDeSortie(), CodeSortie::FichierInvalide);
        QCOMPARE(dlg.m_Progression->value(), 3);
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        QVERIFY(r.boites[0].proprietaire == &dlg);
        // The box text starts with the file and the line that stopped the work.
        QVERIFY(r.boites[0].texte.startsWith("Fichier « PAYS.csv », ligne 3 :"));
        QCOMPARE(Fixture::Compte("PAYS"), 0);

        // Enter closes it as well.
        CMivorelDlg encore;
        Fixture::QuandDialogue([&](QWidget* w) {
            QTest::keyClick(w, Qt::Key_Return);
            return true;
        });
        QCOMPARE(encore.exec(), int(QDialog::Accepted));
    }
};

TONNELIX_TEST(TestMivorel)
#include "tst_mivorel.moc"
