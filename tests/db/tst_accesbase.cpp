// Finding and opening the cellar file: the setting, the program's folder,
// the error boxes and the exit code.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/db/schema.h"
#include "core/db/sqlinterne.h"
#include "core/services/programme.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace {

// A folder nothing can be written to while the object lives: no write
// permission, and for root (whom permissions do not stop) the immutable
// flag where the file system has it.
struct DossierFige {
    // Takes away the owner's write permission. If the folder still reads as writable, permissions
    // do not bind this process (as for root), so it tries `chattr +i` instead. It records whether
    // that worked, so the destructor undoes only what was done.
    explicit DossierFige(const QString& d) : dossier(d)
    {
        QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Exit status 0 from chattr is taken as the immutable flag having been set; any other
        // result leaves immuable false and the folder possibly writable, which the caller checks
        // and skips on.
        if (QFileInfo(dossier).isWritable())
            immuable = QProcess::execute("chattr", {"+i", dossier}) == 0;
    }
    // Clears the immutable flag before the permission change, since on Linux a file with that flag
    // keeps its mode even for root, and only then gives the owner read, write and search rights
    // again.
    ~DossierFige()
    {
        if (immuable)
            QProcess::execute("chattr", {"-i", dossier});
        QFile::setPermissions(dossier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString dossier;
    // True only when `chattr +i` returned 0, so the destructor never runs `chattr -i` on a folder
    // it did not freeze.
    bool immuable = false;
};

// The first column of every row of a query, read by a connection of its
// own that knows none of our functions, as another SQLite tool would.
QStringList LitAPart(const QString& chemin, const QString& sql)
{
    // Stays empty when the file does not open or the query fails, so callers comparing with an
    // expected list see a mismatch rather than an exception.
    QStringList res;
    {
        // The inner block destroys this handle before removeDatabase below; Qt warns and keeps the
        // connection when a QSqlDatabase for that name is still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "lecture-a-part");
        db.setDatabaseName(chemin);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next())
                    res << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("lecture-a-part");
    return res;
}

// Sorted by name so lists compare stably; the tests filter them down to CaveTypeMillesime.
const QString IndexDeCave = "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CAVE' ORDER BY name";

} // namespace

class TestAccesBase : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with an empty ParaDB and no program path, so a path left by an earlier test
    // cannot make this one open another file.
    void init()
    {
        ParaDB.clear();
        Programme::FixeChemin(QString());
    }
    void cleanup()
    {
        ParaDB.clear();
        Programme::FixeChemin(QString());
    }

    // With ParaDB empty, the open falls back to the folder of the program, here set beside the
    // fixture's file. It must find that file there, write its path into ParaDB, and show no box.
    void sansCheminLaBaseDuDossierDuProgramme()
    {
        Fixture::FichierBase f;
        Programme::FixeChemin(f.Dossier() + "/Tonnelix");
        // Collects the message boxes the open would show into r.boites, so the test can check that
        // none appeared.
        Fixture::Repondeur r;
        CAccesBase b;
        QVERIFY(b.EstOuverte());
        QCOMPARE(ParaDB, f.Chemin());
        QCOMPARE(b.Chemin(), f.Chemin());
        QVERIFY(r.boites.isEmpty());
    }

    // The program folder holds another valid cellar. Opening the path from ParaDB, and leaving
    // ParaDB unchanged, shows that a set path is used as it stands.
    void cheminDonneOuvertSansRegarderLeDossier()
    {
        Fixture::FichierBase f;
        Fixture::FichierBase autre;
        Programme::FixeChemin(autre.Dossier() + "/Tonnelix");
        ParaDB = f.Chemin();
        CAccesBase b;
        QCOMPARE(b.Chemin(), f.Chemin());
        QCOMPARE(ParaDB, f.Chemin());
    }

    // A path that cannot be opened: the path box, the error box telling the
    // cause in French, exit code 0.
    void ouvertureRatee_data()
    {
        // clang-format off
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("cause");
        // Each row names how ouvertureRatee spoils the path and the French cause expected at the
        // head of the second box, before the engine's number.
        QTest::newRow("absent") << "absent" << "Le fichier de la base de données est introuvable.";
        QTest::newRow("dossier") << "dossier" << "Ce chemin est celui d'un dossier, pas d'un fichier de base de données.";
        QTest::newRow("tube nommé") << "tube"
                                    << "Ce chemin est celui d'un tube, d'un périphérique ou d'une prise, pas d'un fichier "
                                       "de base de données.";
        // A text file and a cellar whose header is overwritten get the same cause, so the message
        // does not tell them apart.
        QTest::newRow("pas une base") << "texte" << "Ce fichier n'est pas une base de données Tonnelix, ou il est endommagé.";
        QTest::newRow("abime") << "abime" << "Ce fichier n'est pas une base de données Tonnelix, ou il est endommagé.";
        // Files SQLite opens, that are no cellar: nothing may be written to them.
        QTest::newRow("vide") << "vide"
                              << "Ce fichier n'est pas une cave Tonnelix : il n'a pas de table CAVE.";
        QTest::newRow("autre base") << "autre base"
                                    << "Ce fichier n'est pas une cave Tonnelix : il n'a pas de table CAVE.";
        QTest::newRow("sans ANNEES") << "sans ANNEES"
                                     << "Ce fichier n'est pas une cave Tonnelix : il n'a pas de table ANNEES.";
        // Another connection holds an exclusive transaction with a pending write, so the open can
        // take no lock within its short busy delay.
        QTest::newRow("verrouille")
            << "verrou"
            << "La base de données est utilisée par un autre programme, qui la garde verrouillée.";
        QTest::newRow("lecture seule") << "lecture seule"
                                       << "Le fichier de la base de données est en lecture seule.";
        QTest::newRow("dossier en lecture seule") << "dossier en lecture seule"
                                                  << "Le dossier de la base de données est en lecture seule : Tonnelix "
                                                     "doit pouvoir y écrire le journal de la base.";
        // clang-format on
    }
    // Each case builds a path that must fail and snapshots the file's bytes if it is a regular
    // file. It then expects the process to end with code 0 after two boxes, and the file to be
    // left byte for byte as it was.
    void ouvertureRatee()
    {
        QFETCH(QString, cas);
        QFETCH(QString, cause);
        Fixture::FichierBase f;
        // The default path names a file that is never made, which is the whole set-up of the
        // "absent" case.
        QString chemin = f.Dossier() + "/Absente.mdb";
        QByteArray avant;
        QSqlDatabase verrou;
        const QString nomVerrou = "verrou-test";
        // Held by pointer so it can be released at a chosen point, before the comparisons, and not
        // at the end of the function.
        std::unique_ptr<DossierFige> dossierFige;
        if (cas == "dossier") {
            chemin = f.Dossier();
        } else if (cas == "tube") {
            chemin = f.Dossier() + "/Tube.mdb";
            // A named pipe exists on disk but is not a regular file, so the byte snapshot below
            // skips it.
            QCOMPARE(::mkfifo(QFile::encodeName(chemin).constData(), 0600), 0);
        } else if (cas == "texte") {
            chemin = f.Dossier() + "/Notes.mdb";
            QFile t(chemin);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write("Ceci n'est pas une cave.\n");
        } else if (cas == "abime") {
            chemin = f.Chemin();
            QFile t(chemin);
            QVERIFY(t.open(QIODevice::ReadWrite));
            t.seek(0);
            // Overwrites the first 100 bytes, the size of the SQLite file header, so the magic
            // string at its start is lost.
            t.write(QByteArray(100, 'x'));
        } else if (cas == "vide" || cas == "autre base" || cas == "sans ANNEES") {
            chemin = f.Dossier() + "/Etranger.mdb";
            QFile t(chemin);
            QVERIFY(t.open(QIODevice::WriteOnly));
            // For "vide" the empty statement list leaves the file at zero bytes, which SQLite
            // opens as a database without tables.
            t.close();
            const QStringList sql = cas == "vide" ? QStringList()
                : cas == "autre base"
                ? QStringList{"CREATE TABLE contacts (nom TEXT)", "INSERT INTO contacts VALUES ('Lucie')"}
                : QStringList{"CREATE TABLE cave (x)", "CREATE TABLE TypeVin (x)", "CREATE TABLE CRUS (Nom)"};
            QVERIFY(Fixture::ExecuteAPart(chemin, sql));
        } else if (cas == "verrou") {
            chemin = f.Chemin();
            verrou = QSqlDatabase::addDatabase("QSQLITE", nomVerrou);
            verrou.setDatabaseName(chemin);
            QVERIFY(verrou.open());
            QSqlQuery(verrou).exec("BEGIN EXCLUSIVE");
            QSqlQuery(verrou).exec("INSERT INTO CRUS (Nom) VALUES ('x')");
            // Shortens the busy wait so the locked case fails after 100 ms; it is set to 5000
            // again right after the open.
            CAccesBase::FixeDelaiOccupe(100);
        } else if (cas == "dossier en lecture seule") {
            chemin = f.Chemin();
            dossierFige.reset(new DossierFige(f.Dossier()));
            // When DossierFige could neither drop write permission nor set the flag, the case
            // cannot be reached here and is skipped.
            if (QFileInfo(f.Dossier()).isWritable())
                QSKIP("the folder stays writable (run as root where the file system has no immutable flag)");
        } else if (cas == "lecture seule") {
            chemin = f.Chemin();
            // Owner and user read only. Root ignores this, so the case skips when the file still
            // reads as writable.
            QVERIFY(QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::ReadUser));
            if (QFileInfo(chemin).isWritable())
                QSKIP("the file stays writable (run as root)");
        }
        // Only regular files get a snapshot; a folder, a pipe or an absent path has no content to
        // compare afterwards.
        bool fichier = QFileInfo(chemin).isFile();
        if (fichier) {
            QFile t(chemin);
            t.open(QIODevice::ReadOnly);
            avant = t.readAll();
        }
        ParaDB = chemin;
        Fixture::Repondeur r;
        // While this is in scope, the end of the process arrives as a FinProcessus carrying the
        // exit code, which is caught below.
        Fixture::Terminaison fin;
        int code = -1;
        try {
            CAccesBase b;
            // Reaching this line means the constructor returned an open base instead of ending the
            // process.
            QFAIL("opened");
        } catch (const FinProcessus& e) {
            code = e.code;
        }
        // The busy delay, the frozen folder and the lock are all undone before any QCOMPARE. A
        // failing comparison returns from the test, and must not leave a lock or a read-only
        // folder for later tests.
        CAccesBase::FixeDelaiOccupe(5000);
        dossierFige.reset();
        if (verrou.isOpen()) {
            QSqlQuery(verrou).exec("ROLLBACK");
            verrou.close();
        }
        // Drops the last handle to the connection, so removeDatabase can really remove it.
        verrou = QSqlDatabase();
        QSqlDatabase::removeDatabase(nomVerrou);

        QCOMPARE(code, 0);
        // The first box shows the path alone, under the open-error title and with no owner. The
        // second gives the cause, three spaces, the engine's number in parentheses, then the help
        // question.
        QCOMPARE(r.boites.size(), 2);
        QCOMPARE(r.boites[0].texte, chemin);
        QCOMPARE(r.boites[0].titre, QString("ERREUR ouverture base"));
        QVERIFY(r.boites[0].proprietaire == nullptr);
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(cause)
                                    + "   \\(\\d+\\)\n\nWould you like to see help\\?$")
                     .match(r.boites[1].texte)
                     .hasMatch(),
                 qPrintable(r.boites[1].texte));
        QCOMPARE(r.boites[1].titre, QString("Tonnelix"));
        // Nothing was made or written.
        if (cas == "absent")
            QVERIFY(!QFileInfo::exists(chemin));
        if (fichier) {
            QFile t(chemin);
            t.open(QIODevice::ReadOnly);
            QCOMPARE(t.readAll(), avant);
        }
    }

    // Row "version" picks the fixture file. A non-empty "tables" list instead builds a separate
    // cellar by another tool, and "index" is the expected list of CaveTypeMillesime names after
    // each open.
    void indexDesLectures_data()
    {
        // clang-format off
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("tables"); // a cellar made by another tool when given
        QTest::addColumn<QStringList>("index");
        QTest::newRow("première version") << "base" << QStringList{} << QStringList{"CaveTypeMillesime"};
        QTest::newRow("6.00") << "6.00" << QStringList{} << QStringList{"CaveTypeMillesime"};
        // This CAVE has no Millesime column, so the index cannot be made and the expected list is
        // empty, yet the open must succeed.
        QTest::newRow("cave sans millésime")
            << "" << QStringList{"CREATE TABLE CAVE ([Index] INTEGER PRIMARY KEY, RelType INTEGER)",
                                 "CREATE TABLE TYPEVIN ([Index] INTEGER PRIMARY KEY, Type TEXT)",
                                 "CREATE TABLE CRUS (Nom TEXT)", "CREATE TABLE ANNEES (Type TEXT, Cote TEXT)"}
            << QStringList{};
        // clang-format on
    }
    void indexDesLectures()
    {
        // The open adds the index of the large reads to a cellar that lacks
        // it, once; another tool still reads and writes the file; a cellar
        // where it cannot be made opens all the same.
        QFETCH(QString, version);
        QFETCH(QStringList, tables);
        QFETCH(QStringList, index);
        // An empty version still needs a fixture, for its folder.
        Fixture::FichierBase f(version.isEmpty() ? QStringLiteral("base") : version);
        QString chemin = f.Chemin();
        if (!tables.isEmpty()) {
            chemin = f.Dossier() + "/Autre.mdb";
            QVERIFY(Fixture::ExecuteAPart(chemin, tables));
        }
        // Precondition: neither the fixture nor the hand-made cellar holds the index before the
        // first open.
        QCOMPARE(LitAPart(chemin, IndexDeCave).filter("CaveTypeMillesime"), QStringList{});
        // Opening twice checks that the second open finds the index already there and neither
        // fails nor adds a second one.
        for (int fois = 0; fois < 2; ++fois) {
            // The second argument is the exit code used if the open fails, as programmeDesAnnexes
            // shows with 3.
            CAccesBase b(chemin, 3);
            QVERIFY(b.EstOuverte());
            QCOMPARE(LitAPart(chemin, IndexDeCave).filter("CaveTypeMillesime"), index);
        }
        if (!tables.isEmpty())
            return;
        // Written by a plain connection that knows none of the program's functions, so the index
        // and the file must stay usable without them.
        QVERIFY(Fixture::ExecuteAPart(
            chemin, {"INSERT INTO CAVE ([Nom vin], RelType, Millesime) VALUES ('Autre outil', 1, 2001)"}));
        QCOMPARE(LitAPart(chemin, "PRAGMA integrity_check"), QStringList{"ok"});
        // INDEXED BY makes the query fail when the index is missing. The expected "1" means the
        // row just inserted is the only one with RelType 1 and Millesime 2001, found through the
        // index.
        QCOMPARE(
            LitAPart(chemin,
                     "SELECT count(*) FROM CAVE INDEXED BY CaveTypeMillesime WHERE RelType = 1 AND Millesime = 2001"),
            QStringList{"1"});
    }

    void ecrivainPendantLePassageAuJournal()
    {
        // A cellar still in rollback journal that another program writes to
        // in short transactions while it opens: the change to the
        // write-ahead log waits for those writes, as any other lock does,
        // where the engine alone would say "busy" at once.
        for (int fois = 0; fois < 20; ++fois) {
            // Repeated 20 times because whether the open meets a write in progress depends on
            // timing.
            Fixture::FichierBase f("6.00");
            // Forces rollback journal mode first, so that the open has to switch the file to the
            // write-ahead log.
            QCOMPARE(LitAPart(f.Chemin(), "PRAGMA journal_mode=DELETE"), QStringList{"delete"});
            sqlite3* autre = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(f.Chemin()).constData(), &autre), SQLITE_OK);
            // The writer waits up to 5000 ms on locks, so its inserts wait for the open's locks
            // instead of failing at once.
            sqlite3_busy_timeout(autre, 5000);
            std::atomic<bool> fini{false};
            std::atomic<int> ecritures{0};
            std::thread ecrivain([&] {
                // Inserts about every 200 µs until fini is set, counting only the inserts that
                // succeed.
                while (!fini) {
                    if (sqlite3_exec(autre, "INSERT INTO CRUS (Nom) VALUES ('Autre outil')", nullptr, nullptr, nullptr)
                        == SQLITE_OK)
                        ++ecritures;
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            });
            // Waits for one successful write, so the open starts while the writer is active.
            while (ecritures == 0)
                std::this_thread::yield();
            Fixture::Repondeur r;
            Fixture::Terminaison fin;
            bool ouverte = false;
            // A failed open ends in FinProcessus. ouverte then stays false, and the last box's
            // text goes into the failure message.
            try {
                CAccesBase b(f.Chemin(), 3);
                ouverte = b.EstOuverte();
            } catch (const FinProcessus&) {
            }
            // The writer stops and is joined before its handle is closed, since the thread uses
            // that handle until it ends.
            fini = true;
            ecrivain.join();
            sqlite3_close(autre);
            QVERIFY2(
                ouverte,
                qPrintable(
                    QString("essai %1 : %2").arg(fois).arg(r.boites.isEmpty() ? QString() : r.boites.last().texte)));
            // The switch is stored in the file, so a separate connection afterwards must see
            // "wal".
            QCOMPARE(LitAPart(f.Chemin(), "PRAGMA journal_mode"), QStringList{"wal"});
        }
    }

    // The engine's codes that the open reports in French, for a file that
    // is there and writable.
    void causesDesCodes_data()
    {
        // clang-format off
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cause");
        // Codes as SQLite defines them: 1544 SQLITE_READONLY_DIRECTORY, 8 SQLITE_READONLY, 5
        // SQLITE_BUSY, 14 SQLITE_CANTOPEN, 26 SQLITE_NOTADB. Code 1 has no French text, so the
        // engine's text passes through.
        QTest::newRow("dossier en lecture seule (1544)") << 1544
                                                         << "Le dossier de la base de données est en lecture seule : "
                                                            "Tonnelix doit pouvoir y écrire le journal de la base.";
        QTest::newRow("lecture seule (8)") << 8 << "Le fichier de la base de données est en lecture seule.";
        QTest::newRow("verrouillée (5)") << 5 << "La base de données est utilisée par un autre programme, qui la garde verrouillée.";
        QTest::newRow("ne s'ouvre pas (14)")
            << 14 << "Le fichier de la base de données ne peut pas être ouvert : vérifiez ses droits d'accès.";
        QTest::newRow("pas une base (26)") << 26 << "Ce fichier n'est pas une base de données Tonnelix, ou il est endommagé.";
        QTest::newRow("autre (1)") << 1 << "texte du moteur";
        // clang-format on
    }
    void causesDesCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, cause);
        Fixture::FichierBase f;
        // Only the description is replaced; the number must come out exactly as it went in.
        const DbError e = SqlInterne::ErreurOuverture(DbError(code, "texte du moteur"), f.Chemin());
        QCOMPARE(e.numero(), code);
        QCOMPARE(e.description(), cause);
    }

    // An error the program raised itself carries no code of the engine's:
    // its number, cut down to a byte, is never read as one (3078, a missing
    // table, would read as SQLITE_LOCKED, a file another program holds).
    void natureSansCauseDuMoteur_data()
    {
        // clang-format off
        QTest::addColumn<int>("nature");
        QTest::addColumn<int>("codeMoteur");
        QTest::newRow("table introuvable (3078)") << int(DbError::Nature::TableIntrouvable) << 0;
        QTest::newRow("objet invalide (3420)") << int(DbError::Nature::ObjetInvalide) << 0;
        QTest::newRow("pas d'enregistrement (3021)") << int(DbError::Nature::PasEnregistrementCourant) << 0;
        // Even with SQLITE_CONSTRAINT_UNIQUE beside it, a nature the program gives keeps its own
        // number and text; the engine code is only carried along.
        QTest::newRow("en double, du moteur") << int(DbError::Nature::ValeurEnDouble) << SQLITE_CONSTRAINT_UNIQUE;
        // clang-format on
    }
    void natureSansCauseDuMoteur()
    {
        QFETCH(int, nature);
        QFETCH(int, codeMoteur);
        Fixture::FichierBase f;
        const DbError e =
            SqlInterne::ErreurOuverture(DbError(DbError::Nature(nature), "texte du programme", codeMoteur), f.Chemin());
        QCOMPARE(int(e.nature()), nature);
        QCOMPARE(e.codeMoteur(), codeMoteur);
        QCOMPARE(e.numero(), nature);
        QCOMPARE(e.description(), QString("texte du programme"));
    }

    // What the engine refuses keeps the engine's code beside the nature the
    // program gives it; the box shows the nature's number, else the code.
    void natureEtCodeDuMoteur_data()
    {
        // clang-format off
        QTest::addColumn<QString>("sql"); // "" opens the table PASDETABLE
        QTest::addColumn<int>("nature");
        QTest::addColumn<int>("codeMoteur");
        QTest::addColumn<int>("numero");
        // numero is the nature's number (3380, 3022, 3078) when the nature is not Autre. Otherwise
        // it is the engine's code, as for the CHECK refusal and the unknown table.
        QTest::newRow("colonne déjà là") << "ALTER TABLE CAVE ADD COLUMN Images TEXT" << int(DbError::Nature::ChampExisteDeja) << SQLITE_ERROR << 3380;
        QTest::newRow("cru en double") << "INSERT INTO CRUS (Nom) VALUES ('Pommard'), ('Pommard')" << int(DbError::Nature::ValeurEnDouble) << SQLITE_CONSTRAINT_UNIQUE << 3022;
        // Eleven characters, which the table's CHECK refuses; no nature matches, so the number
        // stays SQLITE_CONSTRAINT_CHECK.
        QTest::newRow("texte trop long") << "UPDATE INFO SET [Version Base] = '12345678901'" << int(DbError::Nature::Autre) << SQLITE_CONSTRAINT_CHECK << SQLITE_CONSTRAINT_CHECK;
        QTest::newRow("table inconnue du moteur") << "DELETE FROM PASDETABLE" << int(DbError::Nature::Autre) << SQLITE_ERROR << SQLITE_ERROR;
        // A missing table opened as a record set is raised by the program itself, so it carries no
        // engine code, only the nature.
        QTest::newRow("table introuvable") << "" << int(DbError::Nature::TableIntrouvable) << 0 << 3078;
        // clang-format on
    }
    void natureEtCodeDuMoteur()
    {
        QFETCH(QString, sql);
        QFETCH(int, nature);
        QFETCH(int, codeMoteur);
        QFETCH(int, numero);
        Fixture::BaseOuverte b;
        try {
            if (sql.isEmpty())
                g_pAccesBase->OuvreRecordsetTable("PASDETABLE");
            else
                g_pAccesBase->Execute(sql);
            QFAIL("accepted");
        } catch (const DbError& e) {
            QCOMPARE(int(e.nature()), nature);
            QCOMPARE(e.codeMoteur(), codeMoteur);
            QCOMPARE(e.numero(), numero);
            Fixture::Repondeur r;
            // The single box must end with the same number that numero() gave, in the usual
            // format.
            AfficheErreurDao(e);
            QCOMPARE(r.boites.size(), 1);
            QVERIFY2(r.boites[0].texte.endsWith(QString("   (%1)\n\nWould you like to see help?").arg(numero)),
                     qPrintable(r.boites[0].texte));
        }
    }

    void programmeDesAnnexes()
    {
        // The companion programs' constructor ends with their own code.
        Fixture::Repondeur r;
        Fixture::Terminaison fin;
        int code = -1;
        try {
            // A folder that does not exist, so the open must fail whatever the machine holds.
            CAccesBase b("/nulle/part/Tonnelix.mdb", 3);
        } catch (const FinProcessus& e) {
            code = e.code;
        }
        // The constructor's second argument, 3, becomes the exit code, where the default
        // constructor ends with 0.
        QCOMPARE(code, 3);
        QCOMPARE(r.boites.size(), 2);
        QCOMPARE(r.boites[0].texte, QString("/nulle/part/Tonnelix.mdb"));
    }

    void erreurSansNumero()
    {
        Fixture::Repondeur r;
        // With nature Autre and no engine code there is no number to show, so the box falls back
        // to zeroed fields and a single Ok button.
        AfficheErreurDao(DbError(DbError::Nature::Autre, "x"));
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].texte,
                 QString("ERROR:CDaoException\n\nSCODE_CODE      =0\nSCODE_FACILITY  =0\nSCODE_SEVERITY  "
                         "=0\nResultFromScode =0\n"));
        QCOMPARE(r.boites[0].boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // The guard made beside an open closes the current record set on the
    // way out, an exception's included.
    void gardeFermeEnSortie()
    {
        Fixture::BaseOuverte b;
        try {
            QVERIFY(OuvreRequete("Test::garde", "SELECT * FROM INFO"));
            FermeRequeteEnSortie fermeture;
            // The guard was made after the open, and the exception thrown by reading a missing
            // column must unwind through it.
            QVERIFY(g_pAccesBase->m_pRecordset);
            g_pAccesBase->m_pRecordset->Texte("pas de colonne");
            QFAIL("read");
        } catch (const DbError&) {
        }
        // The guard's destructor ran during unwinding and cleared m_pRecordset.
        QVERIFY(!g_pAccesBase->m_pRecordset);
    }

    // Ferme() closes the set before the scope ends, and the end of the scope
    // closes what was opened after it.
    void gardeFermeAvantLaFin()
    {
        Fixture::BaseOuverte b;
        FermeRequeteEnSortie fermeture;
        QVERIFY(OuvreRequete("Test::garde", "SELECT * FROM INFO"));
        // Closes the set right away; the later destructor of this guard must then find nothing to
        // close.
        fermeture.Ferme();
        QVERIFY(!g_pAccesBase->m_pRecordset);
        {
            FermeRequeteEnSortie suivante;
            QVERIFY(OuvreTable("Test::garde", "CRUS"));
            QVERIFY(g_pAccesBase->m_pRecordset);
        }
        // The inner guard closed the table set opened within its own scope.
        QVERIFY(!g_pAccesBase->m_pRecordset);
    }

    // A failed open shows its box at once, or adds it to the caller's list,
    // over the caller's owner, when the caller defers it.
    void boiteDeLOuvertureDifferee_data()
    {
        // clang-format off
        QTest::addColumn<bool>("table");
        QTest::addColumn<QString>("titre");
        QTest::newRow("requête") << false << "";
        QTest::newRow("table") << true << "Erreur";
        // clang-format on
    }
    void boiteDeLOuvertureDifferee()
    {
        QFETCH(bool, table);
        QFETCH(QString, titre);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;
        // With table true it opens the missing table, otherwise a query on it; both must fail.
        const auto ouvre = [&](const BoiteDifferee& d) {
            return table ? OuvreTable("Test::differee", "PASDETABLE", d)
                         : OuvreRequete("Test::differee", "SELECT * FROM PASDETABLE", {}, d);
        };
        QWidget proprietaire;
        QList<Boites::Demande> differees;
        // Deferred: it returns 0, leaves no record set, shows no box, and appends one request
        // carrying the given owner.
        QCOMPARE(ouvre({&differees, &proprietaire}), 0);
        QVERIFY(!g_pAccesBase->m_pRecordset);
        QVERIFY(r.boites.isEmpty());
        // An empty BoiteDifferee shows the box at once, so r.boites gains one while the deferred
        // list is unchanged.
        QCOMPARE(ouvre({}), 0);
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(differees.size(), 1);
        // Both ways build the same request: a newline and the caller's name, Ok, a warning icon.
        // The title is empty for a query and "Erreur" for a table.
        for (const Boites::Demande& d : {differees[0], r.boites[0]}) {
            QCOMPARE(d.texte, QString("\nTest::differee"));
            QCOMPARE(d.titre, titre);
            QCOMPARE(d.boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(d.icone, QMessageBox::Warning);
        }
        QVERIFY(differees[0].proprietaire == &proprietaire);
    }

    void ecritureRefuseeEstUneErreurNumerotee()
    {
        Fixture::BaseOuverte b;
        try {
            g_pAccesBase->Execute("ALTER TABLE CAVE ADD COLUMN Images TEXT");
            QFAIL("accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.numero(), int(DbError::Nature::ChampExisteDeja));
        }
    }

    // A statement run many times on the engine itself: each kind of value
    // stored as Qt SQL stores it, and its refusals numbered the same.
    void instruction()
    {
        Fixture::BaseOuverte b;
        // Columns a to d have no type, so each value keeps the storage class it was bound with. e
        // refuses more than 3 characters, and u refuses duplicates.
        g_pAccesBase->Execute("CREATE TABLE T (a, b, c, d, e TEXT CHECK(length(e) <= 3), u UNIQUE)");
        {
            Instruction i("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?)");
            i.Execute({QVariant(), QString(), QString(""), 7, "Œ€é", 1});
            // Traced: 2.5 is stored as a real, 1<<40 as 1099511627776, true as 1, and the two
            // bytes as a blob X'0078'.
            i.Execute({2.5, qint64(1) << 40, true, QByteArray("\0x", 2), QVariant(QString("abc")), 2});
        }
        // quote() shows each column's storage class, and rows are joined by " ; ". NULL and an
        // empty string stay distinct, and 2.5, 1099511627776 and 1 run together as
        // "2.510995116277761".
        QCOMPARE(g_pAccesBase
                     ->Valeur("SELECT group_concat(quote(a) || quote(b) || quote(c) || quote(d) || quote(e) "
                              "|| quote(u), ' ; ') FROM T")
                     .toString(),
                 QString("NULLNULL''7'Œ€é'1 ; 2.510995116277761X'0078''abc'2"));
        Instruction i("INSERT INTO T (e, u) VALUES (?, ?)");
        try {
            // Four characters break e's CHECK, and the description keeps the engine's word CHECK.
            i.Execute({"abcd", 3});
            QFAIL("accepted");
        } catch (const DbError& e) {
            QVERIFY2(e.description().contains("CHECK"), qPrintable(e.description()));
        }
        // The statement is ready again after a refusal.
        try {
            // "x" passes the CHECK but u = 1 repeats the first row, so this refusal also shows
            // that the statement was reset after the first one.
            i.Execute({"x", 1});
            QFAIL("accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.numero(), int(DbError::Nature::ValeurEnDouble));
        }
        i.Execute({"y", 4});
        // Two rows from the first statement plus "y" make 3.
        QCOMPARE(Fixture::Compte("T"), 3);
        try {
            // Preparing a statement on a missing table throws in the constructor, and the
            // description names that table.
            Instruction mauvaise("INSERT INTO Absente VALUES (?)");
            QFAIL("prepared");
        } catch (const DbError& e) {
            QVERIFY2(e.description().contains("Absente"), qPrintable(e.description()));
        }
    }
};

TONNELIX_TEST(TestAccesBase)
#include "tst_accesbase.moc"
