// Copies of the cellar file made by the engine, the check of a copy, and the
// restore that puts a copy in place of the open file: never neither file,
// never the old file's log read into the new one.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/db/copiebase.h"
#include "core/db/fichiers.h"
#include "core/db/programme.h"
#include "core/db/schema.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <sys/stat.h>

namespace {

// The rows of one table of a file, read with a connection of the test's own.
QStringList lignes(const QString& chemin, const QString& sql)
{
    QStringList r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lecture-test"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(chemin);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next())
                    r << q.value(0).toString();
            else
                r << QStringLiteral("ERREUR ") + q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lecture-test"));
    return r;
}

QString integrite(const QString& chemin) { return lignes(chemin, QStringLiteral("PRAGMA integrity_check")).join('\n'); }

QString noms(const QString& chemin)
{
    return lignes(chemin, QStringLiteral("SELECT [Nom vin] FROM CAVE ORDER BY [Index]")).join(',');
}

// A cellar file at a version, with a purchase named nom, at chemin.
void faitBase(const QString& chemin, const QString& version, const QString& nom)
{
    Schema::CreeBase(chemin, version, {QStringLiteral(TONNELIX_STARTER_DIR "/typevin.sql")});
    CAccesBase b(chemin, 1);
    b.Execute(QStringLiteral("INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock) VALUES (?, 1, 2010, 6)"), {nom});
}

// Files that hold the four base tables and yet are no cellar: tables
// without their columns, a trigger or a view of someone else's.
const QStringList Etrangeres = {"quatre tables vides", "CAVE sans [Nom vin]", "déclencheur", "vue",
                                "6.00 sans PAYS", "INFO sans version"};

void faitEtrangere(const QString& chemin, const QString& cas)
{
    if (cas == "quatre tables vides") {
        CAccesBase::FixeDelaiOccupe(1000);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "etrangere");
            db.setDatabaseName(chemin);
            QVERIFY(db.open());
            for (const char* t : {"CAVE", "TYPEVIN", "CRUS", "ANNEES"})
                QVERIFY(QSqlQuery(db).exec(QString("CREATE TABLE %1 (x)").arg(t)));
            db.close();
        }
        QSqlDatabase::removeDatabase("etrangere");
        return;
    }
    faitBase(chemin, "6.00", "Copie");
    CAccesBase b(chemin, 1);
    if (cas == "CAVE sans [Nom vin]")
        b.Execute("ALTER TABLE CAVE DROP COLUMN [Nom vin]");
    else if (cas == "déclencheur")
        b.Execute("CREATE TRIGGER vide AFTER INSERT ON CAVE BEGIN DELETE FROM CAVE; DELETE FROM RAYONNAGE; END");
    else if (cas == "vue")
        b.Execute("CREATE VIEW tout AS SELECT * FROM CAVE");
    else if (cas == "6.00 sans PAYS")
        b.Execute("DROP TABLE PAYS");
    else if (cas == "INFO sans version")
        b.Execute("ALTER TABLE INFO DROP COLUMN [Version Base]");
}

// The part of the French refusal that names what is wrong.
QString raisonEtrangere(const QString& cas)
{
    if (cas == "quatre tables vides")
        return "n'est pas une base Tonnelix : la table CAVE n'a pas de colonne [Index].";
    if (cas == "CAVE sans [Nom vin]")
        return "n'est pas une base Tonnelix : la table CAVE n'a pas de colonne [Nom vin].";
    if (cas == "déclencheur")
        return "n'est pas une base Tonnelix : il contient le déclencheur (trigger) « vide », que Tonnelix ne crée pas.";
    if (cas == "vue")
        return "n'est pas une base Tonnelix : il contient la vue « tout », que Tonnelix ne crée pas.";
    if (cas == "6.00 sans PAYS")
        return "n'est pas une base Tonnelix : il n'a pas de table PAYS, que sa version (6.00) comporte.";
    return "n'est pas une base Tonnelix : la table INFO n'a pas de colonne [Version Base].";
}

QByteArray contenu(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The hidden files of a folder: copies not yet in their place.
QStringList cachees(const QString& dossier)
{
    return QDir(dossier).entryList({".Tonnelix*"}, QDir::Files | QDir::Hidden | QDir::System);
}

void ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
}

// The POSIX locks (SQLite's) that process pid holds on the file chemin, as
// the kernel lists them.
int verrousDe(qint64 pid, const QString& chemin)
{
    struct stat st {};
    if (::stat(QFile::encodeName(chemin).constData(), &st) != 0)
        return -1;
    QFile f("/proc/locks");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // "1: POSIX  ADVISORY  READ 1234 08:01:5678 128 128"
    const QString inode = ":" + QString::number(qulonglong(st.st_ino));
    int n = 0;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QStringList c = QString::fromLatin1(l).simplified().split(' ');
        if (c.size() >= 6 && c.at(1) == "POSIX" && c.at(4) == QString::number(pid) && c.at(5).endsWith(inode))
            ++n;
    }
    return n;
}

// The files that process pid holds open although their names are gone.
QStringList effacesOuverts(qint64 pid)
{
    QStringList r;
    const QString dossier = QString("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(dossier).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString cible = QFile::symLinkTarget(dossier + "/" + fd);
        if (cible.endsWith(" (deleted)"))
            r << cible;
    }
    return r;
}

// Sends one order to the helper that holds the file, and waits until it is
// done.
bool ordonne(QProcess& p, const QByteArray& ordre)
{
    p.write(ordre + "\n");
    QByteArray sortie;
    while (!sortie.contains("fait\n") && p.waitForReadyRead(30000))
        sortie += p.readAllStandardOutput();
    return sortie.contains("fait\n");
}

} // namespace

class TestCopieBase : public QObject {
    Q_OBJECT
private slots:
    // What the check of a copy says of files of every kind.
    void verification_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("version"); // when sound
        QTest::addColumn<QString>("erreur");  // part of the French text, when refused
        QTest::newRow("6.00") << "6.00" << "6.00" << "";
        QTest::newRow("3.00") << "3.00" << "3.00" << "";
        QTest::newRow("2.00") << "2.00" << "2.00" << "";
        QTest::newRow("première version, sans INFO") << "base" << "" << "";
        QTest::newRow("INFO sans ligne") << "info vide" << "" << "";
        QTest::newRow("texte") << "texte" << "" << "n'est pas une base de données Tonnelix";
        QTest::newRow("vide") << "vide" << "" << "n'a pas de table CAVE";
        QTest::newRow("tronqué") << "tronque" << "" << "endommagé";
        QTest::newRow("page abîmée") << "abime" << "" << "endommagé";
        QTest::newRow("une autre base") << "autre" << "" << "n'a pas de table CAVE";
        QTest::newRow("version inconnue") << "9.00" << "" << "version de base que Tonnelix ne connaît pas (« 9.00 »)";
        QTest::newRow("absent") << "absent" << "" << "introuvable";
        for (const QString& cas : Etrangeres)
            QTest::newRow(qPrintable(cas)) << cas << "" << raisonEtrangere(cas);
    }
    void verification()
    {
        QFETCH(QString, cas);
        QFETCH(QString, version);
        QFETCH(QString, erreur);
        QTemporaryDir d;
        const QString chemin = d.path() + "/Save200611051407.mdb";
        if (Etrangeres.contains(cas)) {
            faitEtrangere(chemin, cas);
        } else if (Schema::Versions().contains(cas)) {
            faitBase(chemin, cas, "Margaux");
        } else if (cas == "info vide" || cas == "9.00") {
            faitBase(chemin, "6.00", "Margaux");
            CAccesBase b(chemin, 1);
            if (cas == "9.00")
                b.Execute("UPDATE INFO SET [Version Base] = ?", {QStringLiteral("9.00")});
            else
                b.Execute("DELETE FROM INFO");
        } else if (cas == "texte") {
            ecrit(chemin, QByteArray("Ceci n'est pas une base.\n").repeated(50));
        } else if (cas == "vide") {
            ecrit(chemin, QByteArray());
        } else if (cas == "tronque" || cas == "abime") {
            Schema::CreeBase(chemin, "6.00",
                             {QStringLiteral(TONNELIX_STARTER_DIR "/typevin.sql"),
                              QStringLiteral(TONNELIX_STARTER_DIR "/annees.sql")});
            QByteArray octets = contenu(chemin);
            QVERIFY(octets.size() > 16 * 4096);
            if (cas == "tronque")
                octets.truncate(octets.size() / 2);
            else
                for (int i = 0; i < 4096; ++i)
                    octets[octets.size() / 2 + i] = char(0x5A);
            ecrit(chemin, octets);
        } else if (cas == "autre") {
            CAccesBase::FixeDelaiOccupe(1000);
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "autre");
            db.setDatabaseName(chemin);
            QVERIFY(db.open());
            QSqlQuery(db).exec("CREATE TABLE clients (nom TEXT)");
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase("autre");
        }
        const QByteArray avant = contenu(chemin);
        try {
            const QString v = CopieBase::Verifie(chemin);
            QVERIFY2(erreur.isEmpty(), qPrintable("accepted: " + v));
            QCOMPARE(v, version);
        } catch (const DbError& e) {
            QVERIFY2(!erreur.isEmpty(), qPrintable(e.description()));
            QVERIFY2(e.description().contains(erreur), qPrintable(e.description()));
        }
        // The check only reads.
        QCOMPARE(contenu(chemin), avant);
    }

    // The copy is made by the engine, from what the open file holds (its
    // log included), and is a sound file of its own.
    void copieDuFichierOuvert()
    {
        Fixture::BaseOuverte base;
        Fixture::Achat a;
        a.nom = "Château Ouvert";
        Fixture::AjouteAchat(a);
        const QString cible = base.Dossier() + "/Save202601020304.mdb";
        CopieBase::Copie(base.Chemin(), cible);
        QCOMPARE(integrite(cible), QString("ok"));
        QCOMPARE(noms(cible), QString("Château Ouvert"));
        QVERIFY(!QFile::exists(cible + "-wal"));
        QCOMPARE(CopieBase::Verifie(cible), QString("6.00"));
    }

    // A copy that cannot be made says why in French; a name that was there
    // stays as it was, a file begun is removed.
    void copieRatee_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("existe déjà") << "existe" << "existe déjà";
        QTest::newRow("disque plein") << "plein" << "Le disque est plein.";
        QTest::newRow("dossier absent") << "dossier" << "ne peut pas être écrit";
        QTest::newRow("source qui n'est pas une base") << "source" << "n'est pas une base de données";
    }
    void copieRatee()
    {
        QFETCH(QString, cas);
        QFETCH(QString, erreur);
        Fixture::FichierBase f;
        QString source = f.Chemin();
        QString cible = f.Dossier() + "/Save202601020304.mdb";
        if (cas == "existe") {
            CopieBase::Copie(source, cible);
        } else if (cas == "plein") {
            if (!QFile::exists("/dev/full"))
                QSKIP("no /dev/full here");
            QVERIFY(QFile::link("/dev/full", cible));
        } else if (cas == "dossier") {
            cible = f.Dossier() + "/absent/Save202601020304.mdb";
        } else {
            source = f.Dossier() + "/texte.mdb";
            ecrit(source, QByteArray("pas une base ").repeated(100));
        }
        const QFileInfo avant(cible);
        const QByteArray octets = cas == "plein" ? QByteArray() : contenu(cible);
        try {
            CopieBase::Copie(source, cible);
            QFAIL("copied");
        } catch (const DbError& e) {
            QVERIFY2(e.description().contains(erreur), qPrintable(e.description()));
        }
        if (cas == "existe") {
            QCOMPARE(contenu(cible), octets);
        } else if (cas == "plein") {
            QVERIFY(QFileInfo(cible).isSymLink());
        } else {
            QVERIFY(!QFileInfo::exists(cible));
        }
    }

    // A restore puts the copy in place: the file open again shows the
    // copy's rows, no temporary file stays, the copy itself is untouched.
    void remplacement()
    {
        Fixture::BaseOuverte base;
        Fixture::Achat a;
        a.nom = "Avant";
        Fixture::AjouteAchat(a);
        const QString copie = base.Dossier() + "/Save200611051407.mdb";
        CopieBase::Copie(base.Chemin(), copie);
        g_pAccesBase->Execute("UPDATE CAVE SET [Nom vin] = 'Après'");
        Fixture::AjouteAchat(a);
        const QByteArray octetsCopie = contenu(copie);

        const CopieBase::Resultat r = CopieBase::Remplace(*g_pAccesBase, copie);
        QVERIFY2(r.fait, qPrintable(r.erreur));
        QVERIFY(r.ouverte);
        QVERIFY(r.erreur.isEmpty());
        QCOMPARE(r.version, QString("6.00"));
        QVERIFY(g_pAccesBase->EstOuverte());
        QCOMPARE(Fixture::Valeur("SELECT group_concat([Nom vin]) FROM CAVE").toString(), QString("Avant"));
        // Writes go to the restored file.
        Fixture::AjouteAchat(a);
        QCOMPARE(Fixture::Compte("CAVE"), 2);
        QCOMPARE(contenu(copie), octetsCopie);
        QCOMPARE(cachees(base.Dossier()), QStringList());
        // The file replaced stays beside it as a saved copy of this minute.
        QCOMPARE(QFileInfo(r.gardee).fileName(), "Save" + QDateTime::currentDateTime().toString("yyyyMMddHHmm")
                                                     + "-avant-restauration.mdb");
        QCOMPARE(CopieBase::Verifie(r.gardee), QString("6.00"));
        QCOMPARE(noms(r.gardee), QString("Après,Avant"));
    }

    // A copy refused leaves the open file as it was, open.
    void remplacementRefuse_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("copie abîmée") << "texte" << "n'est pas une base de données Tonnelix";
        QTest::newRow("copie absente") << "absente" << "introuvable";
        QTest::newRow("base tenue par un autre programme") << "tenue" << "utilisée par un autre programme";
        for (const QString& cas : Etrangeres)
            QTest::newRow(qPrintable(cas)) << cas << raisonEtrangere(cas);
    }
    void remplacementRefuse()
    {
        QFETCH(QString, cas);
        QFETCH(QString, erreur);
        CAccesBase::FixeDelaiOccupe(200);
        Fixture::BaseOuverte base;
        Fixture::Achat a;
        a.nom = "Vivant";
        Fixture::AjouteAchat(a);
        const QString copie = base.Dossier() + "/Save200611051407.mdb";
        std::unique_ptr<CAccesBase> autre;
        if (Etrangeres.contains(cas)) {
            faitEtrangere(copie, cas);
        } else if (cas == "texte") {
            ecrit(copie, QByteArray("abîmé ").repeated(500));
        } else if (cas == "tenue") {
            faitBase(copie, "6.00", "Copie");
            autre = std::make_unique<CAccesBase>(base.Chemin(), 1);
            autre->Valeur("SELECT count(*) FROM CAVE");
        }
        const CopieBase::Resultat r = CopieBase::Remplace(*g_pAccesBase, copie);
        CAccesBase::FixeDelaiOccupe(5000);
        QVERIFY(!r.fait);
        QVERIFY(r.ouverte);
        QVERIFY2(r.erreur.contains(erreur), qPrintable(r.erreur));
        QVERIFY(g_pAccesBase->EstOuverte());
        QCOMPARE(Fixture::Valeur("SELECT group_concat([Nom vin]) FROM CAVE").toString(), QString("Vivant"));
        autre.reset();
        QCOMPARE(integrite(base.Chemin()), QString("ok"));
        QCOMPARE(cachees(base.Dossier()), QStringList());
        QCOMPARE(QDir(base.Dossier()).entryList({"*avant-restauration*"}), QStringList());
    }

    // The program killed between the copy and the rename: the live file is
    // whole and sound, with its own rows.
    void tueEntreLaCopieEtLeRenommage()
    {
        Fixture::FichierBase live;
        {
            CAccesBase b(live.Chemin(), 1);
            b.Execute("INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock) VALUES ('Vivant', 1, 2010, 6)");
        }
        QTemporaryDir d;
        const QString copie = live.Dossier() + "/Save200611051407.mdb";
        faitBase(copie, "6.00", "Copie");

        QProcess p;
        QVERIFY(Fixture::LanceAide(p, "tonnelix_aide_restauration", {live.Chemin(), copie}, "copie faite"));
        // The copy is there beside the file, not yet in its place.
        QCOMPARE(cachees(live.Dossier()).size(), 1);
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);

        QCOMPARE(integrite(live.Chemin()), QString("ok"));
        QCOMPARE(noms(live.Chemin()), QString("Vivant"));
        QCOMPARE(noms(copie), QString("Copie"));
        CAccesBase b(live.Chemin(), 1);
        QVERIFY(b.EstOuverte());
        // The next backup removes the hidden copy the kill left.
        const CopieBase::Resultat r = CopieBase::Sauvegarde(b, live.Dossier() + "/Save200611051408.mdb");
        QVERIFY2(r.fait, qPrintable(r.erreur));
        QCOMPARE(cachees(live.Dossier()), QStringList());
    }

    // A backup copies whatever the cellar holds: it is checked whole, not
    // as a cellar a restore would take.
    void sauvegardeDeToutFichier()
    {
        Fixture::BaseOuverte base;
        g_pAccesBase->Execute("CREATE TRIGGER garde BEFORE DELETE ON CAVE BEGIN SELECT 1; END");
        const QString cible = base.Dossier() + "/Save200611051407.mdb";
        const CopieBase::Resultat r = CopieBase::Sauvegarde(*g_pAccesBase, cible);
        QVERIFY2(r.fait, qPrintable(r.erreur));
        QCOMPARE(integrite(cible), QString("ok"));
        QCOMPARE(cachees(base.Dossier()), QStringList());
    }

    // A backup killed between its copy and its rename leaves nothing under
    // the backup's name; the next restore removes its hidden copy.
    void sauvegardeTueeAvantLeRenommage()
    {
        Fixture::FichierBase live;
        {
            CAccesBase b(live.Chemin(), 1);
            b.Execute("INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock) VALUES ('Vivant', 1, 2010, 6)");
        }
        const QString cible = live.Dossier() + "/Save200611051407.mdb";
        QProcess p;
        QVERIFY(Fixture::LanceAide(p, "tonnelix_aide_restauration", {"sauvegarde", live.Chemin(), cible}, "copie faite"));
        QCOMPARE(cachees(live.Dossier()).size(), 1);
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        QVERIFY(!QFileInfo::exists(cible));
        QCOMPARE(cachees(live.Dossier()).size(), 1);

        const QString copie = live.Dossier() + "/Save200001010000.mdb";
        faitBase(copie, "6.00", "Copie");
        CAccesBase b(live.Chemin(), 1);
        const CopieBase::Resultat r = CopieBase::Remplace(b, copie);
        QVERIFY2(r.fait, qPrintable(r.erreur));
        QCOMPARE(cachees(live.Dossier()), QStringList());
    }

    // Backups killed at random moments, many times: every file the restore
    // dialog lists is a whole, sound copy, with no journal beside it.
    void sauvegardesTueesAuHasard()
    {
        Fixture::FichierBase live;
        {
            CAccesBase b(live.Chemin(), 1);
            for (int i = 0; i < 300; ++i)
                b.Execute("INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock) VALUES (?, 1, 2010, 6)",
                          {QString("Vin %1 ").arg(i).repeated(20)});
        }
        QTemporaryDir d;
        int copies = 0;
        for (int essai = 0; essai < 25; ++essai) {
            QProcess p;
            QVERIFY(Fixture::LanceAide(p, "tonnelix_aide_restauration", {"boucle", live.Chemin(), d.path()}, "pret"));
            QTest::qWait(int(QRandomGenerator::global()->bounded(60)));
            p.kill();
            QVERIFY(p.waitForFinished(10000));
            const QStringList listees = QDir(d.path()).entryList({"sav*.mdb"}, QDir::Files);
            for (const QString& nom : listees) {
                const QString chemin = d.path() + "/" + nom;
                QVERIFY2(!QFileInfo::exists(chemin + "-journal"), qPrintable(nom));
                try {
                    CopieBase::Verifie(chemin);
                } catch (const DbError& e) {
                    QFAIL(qPrintable(nom + " : " + e.description()));
                }
                QFile::remove(chemin);
                ++copies;
            }
        }
        qInfo("%d copies entières vérifiées", copies);
    }

    // After a backup or a restore, the program holds the cellar as it did
    // before: a reader from another program leaves its journal in place,
    // another program is refused while it writes, and what it records then
    // is in the file after a kill.
    void verrousApresLaCopie_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::newRow("sans copie") << "-";
        QTest::newRow("après une sauvegarde") << "sauvegarde";
        QTest::newRow("après une restauration") << "restauration";
    }
    void verrousApresLaCopie()
    {
        QFETCH(QString, commande);
        Fixture::FichierBase live;
        {
            CAccesBase b(live.Chemin(), 1);
            b.Execute("INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock) VALUES ('Vivant', 1, 2010, 6)");
        }
        QTemporaryDir sauvegardes;
        QString argument = commande == "sauvegarde" ? sauvegardes.path() : "-";
        if (commande == "restauration") {
            argument = live.Dossier() + "/Save200611051407.mdb";
            CopieBase::Copie(live.Chemin(), argument);
        }
        QProcess p;
        QVERIFY(Fixture::LanceAide(p, "tonnelix_aide_restauration", {"tient", live.Chemin(), argument}, "pret"));
        QVERIFY(verrousDe(p.processId(), live.Chemin()) > 0);

        // Another program reads the cellar once, as sqlite3 or a second
        // Tonnelix would.
        QVERIFY(Fixture::ExecuteAPart(live.Chemin(), {"SELECT count(*) FROM CAVE"}));
        QVERIFY(QFileInfo::exists(live.Chemin() + "-wal"));
        QVERIFY(QFileInfo::exists(live.Chemin() + "-shm"));
        QCOMPARE(effacesOuverts(p.processId()), QStringList());
        QVERIFY(verrousDe(p.processId(), live.Chemin()) > 0);

        // What the program records now, another program reads.
        QVERIFY(ordonne(p, "achat Après"));
        QCOMPARE(noms(live.Chemin()), QString("Vivant,Après"));
        // While it writes, another program that opens the cellar is refused.
        QVERIFY(ordonne(p, "ecriture"));
        CAccesBase::FixeDelaiOccupe(100);
        {
            Fixture::Repondeur r;
            Fixture::Terminaison fin;
            ParaDB = live.Chemin();
            try {
                CAccesBase b;
                QFAIL("opened while another program writes");
            } catch (const FinProcessus&) {
            }
            CAccesBase::FixeDelaiOccupe(5000);
            QCOMPARE(r.boites.size(), 2);
            QVERIFY2(r.boites[1].texte.startsWith("La base de données est utilisée par un autre programme"),
                     qPrintable(r.boites[1].texte));
        }
        CAccesBase::FixeDelaiOccupe(5000);
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(noms(live.Chemin()), QString("Vivant,Après"));
        QCOMPARE(integrite(live.Chemin()), QString("ok"));
    }

    // The cellar open here is never opened beside the engine, by its name
    // or through a link (a file to import chosen by the user, say): the
    // program keeps its locks on it.
    void baseOuverteJamaisLueACote()
    {
        Fixture::BaseOuverte base;
        const qint64 moi = QCoreApplication::applicationPid();
        QVERIFY(verrousDe(moi, base.Chemin()) > 0);
        const QString lien = base.Dossier() + "/lien.txt";
        const QString second = base.Dossier() + "/second.txt";
        QVERIFY(QFile::link(base.Chemin(), lien));
        QVERIFY(::link(QFile::encodeName(base.Chemin()).constData(), QFile::encodeName(second).constData()) == 0);
        for (const QString& nom : {base.Chemin(), lien, second}) {
            QFile f;
            qint64 taille = 0;
            QCOMPARE(Fichiers::OuvreEnLecture(f, nom, qint64(1) << 30, &taille), Fichiers::Refus::Illisible);
            QVERIFY(!f.isOpen());
            QVERIFY2(verrousDe(moi, base.Chemin()) > 0, qPrintable(nom));
        }
        // Closed, it is a file like any other.
        g_pAccesBase->Ferme();
        QFile f;
        qint64 taille = 0;
        QCOMPARE(Fichiers::OuvreEnLecture(f, lien, qint64(1) << 30, &taille), Fichiers::Refus::Aucun);
        g_pAccesBase->Rouvre();
    }

    // While the file is closed, every read and write is refused: nothing
    // reaches a file being replaced.
    void baseFermeeRefuseTout()
    {
        Fixture::BaseOuverte base;
        g_pAccesBase->Ferme();
        Fixture::Repondeur r;
        QVERIFY_THROWS_EXCEPTION(DbError, g_pAccesBase->Execute("DELETE FROM CAVE"));
        QVERIFY_THROWS_EXCEPTION(DbError, g_pAccesBase->Valeur("SELECT 1"));
        QVERIFY_THROWS_EXCEPTION(DbError, g_pAccesBase->Colonnes("CAVE"));
        QVERIFY_THROWS_EXCEPTION(DbError, Transaction t);
        QCOMPARE(OuvreRequete("Test::Fermee", "SELECT * FROM CAVE"), 0);
        QCOMPARE(r.Textes(), QStringList{"\nTest::Fermee"});
        g_pAccesBase->Rouvre();
        QCOMPARE(Fixture::Compte("CAVE"), 0);
    }
};

TONNELIX_TEST(TestCopieBase)
#include "tst_copiebase.moc"
