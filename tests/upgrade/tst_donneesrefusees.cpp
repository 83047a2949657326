// Both companion programs refuse at once a data file that is no regular
// file or far too large (a named pipe, a link to /dev/zero, a huge sparse
// file), with their exit code and message, and read every data file before
// they take the cellar's write lock: another program writes to the cellar
// all the while.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "programmesmaj.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sys/stat.h>

using namespace ProgrammesMaj;

namespace {

// Good data files of both programs: only the one replaced is at fault.
Fichiers bons()
{
    return {{"PAYS.csv", "\"FRANCE\";\"FR\"\n"},
            {"PLATS.csv", "\"Agneau\";\n"},
            {"DOMAINES.csv", Cp1252("\"Château Margaux\";\"Bordeaux Rouge\"\n")},
            {"TYPEVIN.csv", Cp1252("1;BR;Bordeaux Rouge;Médoc;Cabernet;10 ans;Graves;Tannique;2005;*1,;1500;16-18\n")}};
}

// Puts in place of the file: a named pipe, a link to /dev/zero, or a
// sparse file of 4 GiB that starts with its good lines.
bool Remplace(const QString& chemin, const QString& genre, const QByteArray& debut)
{
    QFile::remove(chemin);
    if (genre == "tube nommé")
        return ::mkfifo(QFile::encodeName(chemin).constData(), 0600) == 0;
    if (genre == "lien vers /dev/zero")
        return QFile::link("/dev/zero", chemin);
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(debut) == debut.size() && f.resize(qint64(4) << 30);
}

} // namespace

class TestDonneesRefusees : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    void refus_data()
    {
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("genre");
        const QList<QPair<QString, QString>> fichiers{{"Mivorel", "PAYS.csv"},
                                                      {"Quentrel", "PLATS.csv"},
                                                      {"Quentrel", "DOMAINES.csv"},
                                                      {"Quentrel", "TYPEVIN.csv"}};
        for (const auto& [programme, fichier] : fichiers)
            for (const QString genre : {"tube nommé", "lien vers /dev/zero", "fichier énorme"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(programme, fichier, genre)))
                    << programme << fichier << genre;
    }
    void refus()
    {
        QFETCH(QString, programme);
        QFETCH(QString, fichier);
        QFETCH(QString, genre);
        Fixture::FichierBase f("6.00");
        const Fichiers donnees = bons();
        EcritFichiers(f.Dossier(), donnees);
        QVERIFY(Remplace(f.Dossier() + "/" + fichier, genre, donnees.value(fichier)));
        const QString chemin = CopieProgramme(programme, f.Dossier());

        // Another program writes to the cellar all the while the companion
        // runs, each write waiting 2 s at most for the lock (the companion
        // takes it only for an instant, when it opens the cellar).
        QProcess p;
        QElapsedTimer chrono;
        chrono.start();
        Demarre(p, chemin);
        QVERIFY(p.waitForStarted());
        int ecritures = 0;
        QString refus;
        {
            QSqlDatabase autre = QSqlDatabase::addDatabase("QSQLITE", "autre");
            autre.setConnectOptions("QSQLITE_BUSY_TIMEOUT=2000");
            autre.setDatabaseName(f.Chemin());
            QVERIFY(autre.open());
            QSqlQuery q(autre);
            while (refus.isEmpty() && p.state() == QProcess::Running && chrono.elapsed() < 60000) {
                if (!q.exec("INSERT INTO PAYS (Pays, Nic) VALUES ('PORTUGAL', 'PT')"))
                    refus = q.lastError().text();
                else
                    ++ecritures;
                p.waitForFinished(10);
            }
            q = QSqlQuery();
            autre.close();
        }
        QSqlDatabase::removeDatabase("autre");
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
        }
        const qint64 ms = chrono.elapsed();
        qInfo("%s refused in %lld ms (the whole run), %d writes of another program meanwhile", qPrintable(genre), ms,
              ecritures);
        QCOMPARE(refus, QString());
        QVERIFY(ecritures > 0);
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        Resultat r;
        r.code = p.exitCode();
        r.erreurs = QString::fromUtf8(p.readAllStandardError());
        if (r.code != CodeSortie::FichierInvalide)
            qInfo("%s", qUtf8Printable(r.erreurs));
        QCOMPARE(r.code, CodeSortie::FichierInvalide);
        const QString debut = "Le fichier de données « " + fichier + " » ";
        QVERIFY(Contient(r.erreurs,
                         genre == "fichier énorme"
                             ? QStringList{debut + "fait ", "un fichier de données ne dépasse pas"}
                             : QStringList{debut
                                           + "n'est pas un fichier ordinaire (c'est un tube, un "
                                             "périphérique ou une prise)"}));
        // Only the other program's rows; nothing of the fill.
        QCOMPARE(Lignes(f.Chemin(), "SELECT count(*), count(DISTINCT Pays) FROM PAYS"),
                 QStringList{QString("%1|1").arg(ecritures)});
        QCOMPARE(Lignes(f.Chemin(), "SELECT (SELECT count(*) FROM PLATS) + (SELECT count(*) FROM DOMAINES)"),
                 QStringList{"0"});
    }
};

TONNELIX_TEST(TestDonneesRefusees)
#include "tst_donneesrefusees.moc"
